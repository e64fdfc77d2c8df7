// Test builders of whole document file sets: markers laid out on a grid of quadtree cells, written as a
// graphics file with its quadtree, record file, attribute header and index under names a case chooses;
// and the access prompt the document tests install.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "VN_Doc/VN_Document.h"
#include "VN_Doc_testing/GrTestFiles.h"
#include "VN_Doc_testing/GrfTestFile.h"
#include "VN_Doc_testing/QudTestFile.h"
#include "kernel_testing/TempFolder.h"

namespace tolvan_testing {

class DocumentTestSet {
  public:
    static constexpr std::int32_t kCell = 1000;  // a quadtree bucket covers kCell x kCell world units
    static constexpr std::uint32_t kSide = 4;    // buckets per row and column
    static constexpr std::int32_t kExtent = kCell * static_cast<std::int32_t>(kSide);

    struct Files {
        bool graphics = true;
        bool quadtree = true;
        bool records = true;
        bool attribute = true;
        bool index = true;
        bool database = false;   // the database extensions (dba, dbg, ...)
        bool upperCase = false;  // PLAN.GRF, PLAN.QUD, ...: names as sets copied from Windows have them
        bool emptyCellsAsBuckets = true;  // else a cell without markers is an empty child
        bool standalone = false;          // the graphics file begins with a header element
    };

    // The set lives in a fresh folder removed with the object; base names the files ("plan").
    explicit DocumentTestSet(std::string base = "plan");

    // A marker at (x, y); returns its Gr#. Markers go into the buckets of the cells holding them.
    std::uint32_t AddMarker(std::int32_t x, std::int32_t y);
    // One marker at the centre of every cell; returns their Gr# in row-major order (cell (i, j) at
    // index j * kSide + i).
    std::vector<std::uint32_t> AddMarkerPerCell();
    // The attribute header's drawing range in stored coordinates (default: the grid, 0 .. kExtent).
    void SetExtent(const CBox& extent) { m_extent = extent; }

    // Writes the chosen files; returns the path to open (the graphics file's).
    std::string Write(const Files& files);
    std::string Write() { return Write(Files{}); }
    // The path of a companion file as Write named it ("atb", "grf", ... by the drawing extension).
    std::string PathOf(const char* drawingExtension, const Files& files) const;
    // The set's folder, with a trailing '/'.
    std::string Folder() const { return m_folder.Path() + "/"; }
    std::string BasePath() const { return m_folder.Path(m_base); }
    const std::vector<std::uint32_t>& Markers() const { return m_markers; }

    // The quadtree of the markers: a node per level, split in the middle, down to kSide x kSide buckets.
    QudTestFile BuildQuadtree(bool emptyCellsAsBuckets) const;

  private:
    std::uint32_t BuildCell(QudTestFile& file, std::int32_t x0, std::int32_t y0, std::int32_t size,
                            bool emptyCellsAsBuckets) const;

    TempFolder m_folder;
    const std::string m_base;
    GrfTestFile m_graphics;
    std::vector<std::uint32_t> m_markers;
    std::vector<CPoint> m_positions;
    CBox m_extent{0, 0, kExtent, kExtent};
};

// Installs a file-access prompt for its lifetime and restores the one before.
class ScopedAccessPrompt {
  public:
    explicit ScopedAccessPrompt(VN_AccessPrompt prompt);
    ~ScopedAccessPrompt();
    ScopedAccessPrompt(const ScopedAccessPrompt&) = delete;
    ScopedAccessPrompt& operator=(const ScopedAccessPrompt&) = delete;

  private:
    VN_AccessPrompt m_previous;
};

}  // namespace tolvan_testing
