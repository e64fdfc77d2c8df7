// VN_HitCandidates: the elements a document's last hit test found, nearest first, handed out one at a time
// to become the current item.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "VN_Doc/VN_Result.h"

class CScanProgress;
class VN_GraphicsFile;
class VN_NgfFile;
struct HitRecord;

// A value; the user-interface thread's. The read position never refers to a list that has since changed.
class VN_HitCandidates {
  public:
    // The candidates among the hits, in their order: every hit when records is null (a standalone graphics
    // file); else each hit whose element has no record, whose record cannot be read, or whose record type
    // filter's record filter accepts. The code of an element read that failed, out then empty.
    static vn_ret Collect(const std::vector<HitRecord>& hits, VN_GraphicsFile& graphics,
                          const VN_NgfFile* records, CScanProgress& filter, std::vector<std::uint32_t>& out);

    // Takes the candidates (leaving candidates with the old ones); the next one handed out is the first.
    void Replace(std::vector<std::uint32_t>& candidates);
    void Clear();
    // The next candidate into gr; false when none is left. The list empties after its last.
    bool Next(std::uint32_t& gr);
    std::size_t Remaining() const { return m_candidates.size() - m_read; }

  private:
    std::vector<std::uint32_t> m_candidates;  // Gr#, nearest first
    std::size_t m_read = 0;                   // the next one Next hands out
};
