// Test builders of whole document file sets (see DocumentTestSet.h).
#include "VN_Doc_testing/DocumentTestSet.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "VN_Doc/VN_AttributeFile.h"
#include "VN_Doc/VN_GrFormat.h"
#include "VN_Doc/VN_IndexFile.h"
#include "VN_Doc_testing/NgfTestFiles.h"
#include "kernel_testing/FileBytes.h"

namespace tolvan_testing {

namespace {

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return text;
}

std::string DatabaseExtension(const std::string& drawingExtension) {
    // kExtensions lists the drawing extensions first and the database ones after them in the same
    // order, so the partner of entry c lies kCompanionCount further on.
    for (std::uint32_t c = 0; c < VN_Document::kCompanionCount; ++c)
        if (drawingExtension == VN_Document::kExtensions[c])
            return VN_Document::kExtensions[VN_Document::kCompanionCount + c];
    throw std::invalid_argument("no such companion: " + drawingExtension);
}

// A header element of a standalone drawing: scale 100, range (0, 0) .. (40, 40) drawing units.
std::vector<std::uint8_t> HeaderElementBody() {
    std::vector<std::uint8_t> body(GrfHeaderElement::kBodySize, 0);
    VN_GrFormat::StoreF64(body.data() + VN_GrFormat::kHeaderScaleOffset, 100.0);
    const double range[4] = {0.0, 0.0, 40.0, 40.0};
    for (int i = 0; i < 4; ++i)
        VN_GrFormat::StoreF64(body.data() + VN_GrFormat::kHeaderRangeOffset + 8 * i, range[i]);
    return body;
}

}  // namespace

DocumentTestSet::DocumentTestSet(std::string base) : m_base(std::move(base)) {}

// m_markers and m_positions grow together, since BuildCell pairs a Gr# with its position by index.
std::uint32_t DocumentTestSet::AddMarker(std::int32_t x, std::int32_t y) {
    const std::uint32_t gr = m_graphics.AppendMarker(x, y);
    m_markers.push_back(gr);
    m_positions.push_back(CPoint{x, y});
    return gr;
}

std::vector<std::uint32_t> DocumentTestSet::AddMarkerPerCell() {
    std::vector<std::uint32_t> added;
    // The outer loop runs over rows, which gives the promised order: cell (2, 1) gets its marker
    // at (2500, 1500) and index 1 * 4 + 2 = 6.
    for (std::uint32_t j = 0; j < kSide; ++j)
        for (std::uint32_t i = 0; i < kSide; ++i)
            added.push_back(AddMarker(static_cast<std::int32_t>(i) * kCell + kCell / 2,
                                      static_cast<std::int32_t>(j) * kCell + kCell / 2));
    return added;
}

std::uint32_t DocumentTestSet::BuildCell(QudTestFile& file, std::int32_t x0, std::int32_t y0,
                                         std::int32_t size, bool emptyCellsAsBuckets) const {
    // The recursion halves 4000 to 2000 to 1000 and stops on an exact match with kCell, so kSide
    // must stay a power of two.
    if (size == kCell) {
        std::vector<std::uint32_t> entries;
        for (std::size_t k = 0; k < m_markers.size(); ++k) {
            const CPoint p = m_positions[k];
            // The low edges are inclusive and the high edges exclusive, so a marker at x = 1000
            // falls in the second column only. One outside 0 to 3999 in x or y is still in the
            // graphics file but in no bucket.
            if (p.x >= x0 && p.x < x0 + size && p.y >= y0 && p.y < y0 + size) entries.push_back(m_markers[k]);
        }
        if (entries.empty() && !emptyCellsAsBuckets) return VN_QudLayout::kEmptyChild;
        return file.AddBucket(entries);
    }
    const std::int32_t half = size / 2;
    // The root already exists in a new QudTestFile, so only the lower levels allocate a node. Each
    // is allocated before its children are built and filled in by SetNode once their offsets are
    // known.
    const std::uint32_t node = size == kExtent ? QudTestFile::kRoot : file.AddNode();
    // Child order: 0 low x low y, 1 high x low y, 2 low x high y, 3 high x high y.
    const std::array<std::uint32_t, 4> children = {
        BuildCell(file, x0, y0, half, emptyCellsAsBuckets),
        BuildCell(file, x0 + half, y0, half, emptyCellsAsBuckets),
        BuildCell(file, x0, y0 + half, half, emptyCellsAsBuckets),
        BuildCell(file, x0 + half, y0 + half, half, emptyCellsAsBuckets)};
    // The split is the corner the four children share: (2000, 2000) at the root, (3000, 1000) for
    // its child 1.
    file.SetNode(node, children, x0 + half, y0 + half);
    return node;
}

QudTestFile DocumentTestSet::BuildQuadtree(bool emptyCellsAsBuckets) const {
    QudTestFile file;
    BuildCell(file, 0, 0, kExtent, emptyCellsAsBuckets);
    return file;
}

std::string DocumentTestSet::PathOf(const char* drawingExtension, const Files& files) const {
    // The extension is swapped before any upper-casing, because DatabaseExtension compares with
    // the table's own spelling. An unknown name throws only when database names are asked for.
    std::string extension = files.database ? DatabaseExtension(drawingExtension) : drawingExtension;
    std::string base = m_base;
    if (files.upperCase) {
        extension = Upper(extension);
        base = Upper(base);
    }
    return m_folder.Path(base + "." + extension);
}

// Files that are not chosen are skipped, not deleted, so a second Write into the same set leaves
// the earlier ones in place.
std::string DocumentTestSet::Write(const Files& files) {
    if (files.graphics) {
        GrfTestFile graphics;
        if (files.standalone) {
            const std::vector<std::uint8_t> body = HeaderElementBody();
            // Appended first, so the header element lies at Gr# 0 and the markers get other
            // numbers than AddMarker returned.
            graphics.Append(GrfHeaderOfType(VN_GrFormat::kTypeHeader), body);
        }
        // Standalone markers follow the header element at shifted offsets; they are not in the quadtree.
        if (files.standalone) {
            for (const CPoint& p : m_positions)
                graphics.AppendMarker(p.x, p.y);
        } else {
            // Copied byte for byte, so each marker stays at the Gr# that AddMarker returned and
            // that the quadtree's buckets list.
            graphics.Mutable().assign(m_graphics.Bytes().begin(), m_graphics.Bytes().end());
        }
        WriteFileBytes(PathOf("grf", files), graphics.Bytes());
    }
    if (files.quadtree)
        WriteFileBytes(PathOf("qud", files), BuildQuadtree(files.emptyCellsAsBuckets).Bytes());
    // A record file without records; 77 is also the default format id of DbSchemaBuilder.
    if (files.records) WriteFileBytes(PathOf("ngf", files), NgfTestFile(77).Bytes());
    if (files.attribute) {
        VN_AttributeFile header;
        // A refused range throws, so a test cannot go on with a set that lacks its attribute
        // header.
        if (header.SetRange(m_extent) != vn_ret::Success)
            throw std::invalid_argument("the test set's range is refused");
        VN_AttributeFile::Record record;
        header.BuildRecord(record);
        WriteFileBytes(PathOf("atb", files), record);
    }
    if (files.index) {
        const std::string path = PathOf("idx", files);
        WriteFileBytes(path, "");
        VN_IndexFile index;  // an empty file opened for writing becomes a valid, empty index
        if (index.Open(path.c_str(), CZEB_MappedFile::kRead | CZEB_MappedFile::kWrite, 0) != vn_ret::Success)
            throw std::runtime_error("cannot make the index " + path);
        index.Close();
    }
    // Returned even when the graphics file was not chosen, so a case can try to open a set without
    // one.
    return PathOf("grf", files);
}

// SetAccessPrompt hands back the prompt it replaces, which is kept for the destructor. Nested
// objects must therefore end in reverse order, or an earlier prompt would be put back too soon.
ScopedAccessPrompt::ScopedAccessPrompt(VN_AccessPrompt prompt)
    : m_previous(VN_Document::SetAccessPrompt(std::move(prompt))) {}

ScopedAccessPrompt::~ScopedAccessPrompt() {
    VN_Document::SetAccessPrompt(std::move(m_previous));
}

}  // namespace tolvan_testing
