// VN_ConnectTrace: the depth-first walk over the parents and children of non-graphic records behind a
// document's connectivity display: a stack of trace frames, the start record at the bottom, and the records
// the walk has reached in its direction.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "VN_Doc/VN_ConnectSettings.h"
#include "VN_Doc/VN_CurrentItem.h"

class VN_NgfFile;

// The stack and the visited records persist between steps; only kClear empties them. The user-interface
// thread's.
class VN_ConnectTrace {
  public:
    // Results of Step besides those of its commands (VN_TraceCommand).
    static constexpr std::int32_t kRefused = -1;   // kStart over a trace that was not cleared
    static constexpr std::int32_t kNoMemory = -2;  // a frame could not be kept
    static constexpr std::int32_t kUnknown =
        -3;  // an unknown command, or kBackAndForget of an unvisited record

    // records: the file the frames are read from; must outlive the trace.
    explicit VN_ConnectTrace(const VN_NgfFile& records) : m_records(records) {}

    // One step of the trace (VN_TraceCommand). kStart begins at current's Ngr#; a step to a child or parent,
    // and a step back, make current's Ngr# and record type follow the top of the stack.
    std::int32_t Step(std::uint32_t command, VN_CurrentItem& current);
    // Frames on the stack minus 1 (-1 when empty).
    std::int32_t Depth() const { return static_cast<std::int32_t>(m_frames.size()) - 1; }

  private:
    VN_TraceFrame MakeFrame(std::uint32_t ngr) const;
    std::int32_t StepTo(bool children, VN_CurrentItem& current);
    std::int32_t StepBack(bool forget, VN_CurrentItem& current);

    const VN_NgfFile& m_records;
    std::vector<VN_TraceFrame> m_frames;  // the start record at the bottom
    std::set<std::uint32_t> m_visited;    // records reached in the walk's direction
};
