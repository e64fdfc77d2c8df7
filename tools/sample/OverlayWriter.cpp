// Writes the sample redline overlays through VN_Document (see OverlayWriter.h).
#include "OverlayWriter.h"

#include <cstdio>
#include <vector>

#include "SampleRandom.h"
#include "TolvanCore/CZEB_FilePaths.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_GrRecord.h"

namespace tolvan_sample {
namespace {

// Draws a few redline shapes around a seeded random point and writes them as a new overlay file
// set. Redlines picks the point, builds the variant's records with Line and Note, and stamps them
// with the shared colour and level. WriteSampleOverlay appends the records one by one, widens the
// attribute header's range by each record's extents, then saves the attribute file before the
// document. The caller's report is written only after the last step has succeeded, so a failing
// call leaves it as it was.
constexpr std::uint8_t kRedlineColour = 2;
constexpr std::int16_t kRedlineLevel = 63;

VN_GrRecord Line(std::vector<VN_GrfPoint> vertices, std::vector<std::uint8_t> listA = {}) {
    VN_GrRecord record(VN_GrFormat::kTypeLine);
    record.SetVertices(vertices, listA);
    return record;
}

VN_GrRecord Note(VN_GrfPoint at, const char* text) {
    VN_GrRecord record(VN_GrFormat::kTypeText);
    record.SetOrigin(at);
    record.SetTextSize(120, 200);
    record.SetText(text);
    return record;
}

// The redlines of one variant, around a point picked in the extent's middle half.
std::vector<VN_GrRecord> Redlines(const CBox& extent, std::uint64_t seed, std::uint32_t variant) {
    // The two variants of one seed get different sequences: seed 7 gives 217 for variant 0 and 218
    // for variant 1.
    SampleRandom random(seed * 31 + variant);
    // The subtraction runs in 64 bits because the distance between two 32-bit coordinates can
    // exceed 32 bits.
    const std::int64_t width = std::int64_t{extent.x2} - extent.x1;
    const std::int64_t height = std::int64_t{extent.y2} - extent.y1;
    // A width of 10000 gives x1 + 2500 plus a draw bounded by 5001. The + 1 keeps that bound at 1
    // when the extent has no width.
    const auto x = static_cast<std::int32_t>(
        extent.x1 + width / 4 +
        static_cast<std::int64_t>(random.Below(static_cast<std::uint32_t>(width / 2 + 1))));
    const auto y = static_cast<std::int32_t>(
        extent.y1 + height / 4 +
        static_cast<std::int64_t>(random.Below(static_cast<std::uint32_t>(height / 2 + 1))));
    std::vector<VN_GrRecord> records;
    // Only the parity selects the shapes, so variant 2 draws those of variant 0 around another
    // point.
    if (variant % 2 == 0) {
        records.push_back(
            Line({{x, y}, {x + 4000, y + 300}, {x + 4200, y + 3800}, {x - 200, y + 3500}, {x, y}}));
        records.push_back(Line({{x + 1000, y + 1000},
                                {x + 2000, y + 1000},
                                {x + 2000, y + 1600},
                                {x + 1000, y + 1600},
                                {x + 1000, y + 1000}}));
        records.push_back(Note({x + 1000, y + 1800}, "Check pole numbers"));
    } else {
        // A full circle: three vertices, the centre in the middle, the arc list {2}.
        records.push_back(Line({{x + 600, y}, {x, y}, {x + 600, y}}, {2}));
        std::vector<VN_GrfPoint> freehand;
        // The 24 points run from x + 700 to x + 2080 in steps of 60. Their random heights are
        // drawn after the point itself, so adding a draw before this loop changes the line.
        for (std::int32_t i = 0; i < 24; ++i)
            freehand.push_back({x + 700 + 60 * i, y + random.Between(-150, 150)});
        records.push_back(Line(freehand));
        VN_GrRecord marker(VN_GrFormat::kTypeMarker);
        marker.SetOrigin({x, y});
        marker.SetMarkerNumber(3);
        records.push_back(marker);
        records.push_back(Note({x + 700, y + 400}, "Replace cable section"));
    }
    for (VN_GrRecord& record : records) {
        record.SetColor(kRedlineColour);
        record.SetLevel(kRedlineLevel);
    }
    return records;
}

}  // namespace

vn_ret WriteSampleOverlay(const std::string& grfPath, const CBox& extent, std::uint64_t seed,
                          std::uint32_t variant, OverlayReport* report) {
    // The result of std::remove is ignored, so a companion that does not exist yet is no error.
    for (std::uint32_t c = 0; c < VN_Document::kCompanionCount; ++c)
        std::remove(CZEB_SetExtension(grfPath, VN_Document::kExtensions[c]).c_str());
    OverlayReport result;
    VN_Document overlay;
    // Opening a new overlay creates its files: the graphics file with the signature element, the
    // record file's header and the attribute header's default record (it has no quadtree).
    if (const vn_ret rc = overlay.OpenFileSet(grfPath.c_str(), VN_Document::kOpenOverlay);
        rc != vn_ret::Success)
        return rc;
    for (VN_GrRecord& record : Redlines(extent, seed, variant)) {
        if (const vn_ret rc = overlay.GetGraphicsFile().WriteElement(VN_GraphicsFile::kAppend, record);
            rc != vn_ret::Success)
            return rc;
        CBox box;
        (void)record.GetExtents(box);  // always succeeds
        if (const vn_ret rc = overlay.GetAttributeFile().ExtendRange(box); rc != vn_ret::Success) return rc;
        overlay.SetModified(true);
        ++result.elements;
    }
    if (const vn_ret rc = overlay.SaveAttributeFile(); rc != vn_ret::Success) return rc;
    if (const vn_ret rc = overlay.Save(nullptr); rc != vn_ret::Success) return rc;
    // The range is read back from the document, so the report shows what the header holds rather
    // than a sum made here.
    if (const vn_ret rc = overlay.GetExtents(result.range); rc != vn_ret::Success) return rc;
    if (report != nullptr) *report = result;
    return vn_ret::Success;
}

}  // namespace tolvan_sample
