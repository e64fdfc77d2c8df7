// Writes the sample data set, one writer per file kind.
#include "SampleSet.h"

#include <algorithm>
#include <filesystem>

#include "AttributeWriter.h"
#include "IndexWriter.h"
#include "SampleFiles.h"
#include "TolvanCore/CZEB_FilePaths.h"
#include "TolvanCore/CZEB_File_w32.h"
#include "VN_Doc/VN_NgfFile.h"

namespace tolvan_sample {
namespace {

// The five companions of one set: graphics first, then the records (which store their Ngr# in the
// elements), the quadtree of the finished elements, the attribute header and the index. A set of no
// elements is its empty graphics file with an empty record file and attribute header.
vn_ret WriteFileSet(const std::string& base, bool database, uint64_t elements, uint64_t seed,
                    const std::string& schemaBase, SampleFileSet& out, std::string& failed) {
    const auto path = [&](const char* drawing, const char* records) {
        return base + "." + (database ? records : drawing);
    };
    out.graphicsPath = path("grf", "dbg");
    failed = out.graphicsPath;
    if (const vn_ret rc = WriteSampleGraphics(out.graphicsPath, elements, seed, &out.graphics);
        rc != vn_ret::Success)
        return rc;
    failed = path("ngf", "dbn");
    // An empty drawing (no elements asked for) has no records, buckets or names to write: an empty
    // record file and an attribute header make it a set that opens.
    if (out.graphics.elements == 0) {
        VN_NgfFile records;
        if (const vn_ret rc =
                records.Open(failed.c_str(), CZEB_File_w32::kModeWrite | CZEB_File_w32::kModeCreateAlways);
            rc != vn_ret::Success)
            return rc;
        failed = path("atb", "dba");
        return WriteSampleAttributes(failed, CBox());
    }
    NgfSampleOptions recordOptions;
    recordOptions.seed = seed;
    if (const vn_ret rc =
            WriteSampleRecords(out.graphicsPath, failed, schemaBase, recordOptions, &out.records);
        rc != vn_ret::Success)
        return rc;
    failed = path("qud", "dbq");
    if (const vn_ret rc = WriteSampleQuadtree(out.graphicsPath, failed, &out.quadtree); rc != vn_ret::Success)
        return rc;
    failed = path("atb", "dba");
    const SampleExtent& e = out.graphics.extent;
    if (const vn_ret rc = WriteSampleAttributes(failed, CBox(e.minX, e.minY, e.maxX, e.maxY));
        rc != vn_ret::Success)
        return rc;
    failed = path("idx", "dbi");
    return WriteSampleIndex(out.graphicsPath, failed, &out.fenceNames);
}

}  // namespace

vn_ret WriteSampleSet(const SampleOptions& options, SampleSetReport* report, std::string* error) {
    SampleSetReport result;
    if (!CZEB_MakeFolders(options.outDir)) {
        if (error != nullptr) *error = "cannot create " + options.outDir;
        return vn_ret::OpenFailed;
    }
    const std::filesystem::path dir(options.outDir);
    result.schemaBase = (dir / "network").string();
    std::string failed;
    vn_ret rc = WriteFileSet((dir / "plan").string(), false, options.elements, options.seed,
                             result.schemaBase, result.drawing, failed);
    if (rc == vn_ret::Success) {
        const uint64_t records = std::max<uint64_t>(200, options.elements / 10);
        rc = WriteFileSet((dir / "records").string(), true, records, options.seed + 1, result.schemaBase,
                          result.database, failed);
    }
    const SampleExtent& e = result.drawing.graphics.extent;
    for (uint32_t variant = 0; rc == vn_ret::Success && variant < 2; ++variant) {
        const std::string overlay = (dir / ("redline-" + std::to_string(variant + 1) + ".grf")).string();
        OverlayReport written;
        failed = overlay;
        rc = WriteSampleOverlay(overlay, CBox(e.minX, e.minY, e.maxX, e.maxY), options.seed, variant,
                                &written);
        result.overlayPaths.push_back(overlay);
        result.overlays.push_back(written);
    }
    if (rc != vn_ret::Success) {
        if (error != nullptr) *error = "cannot write " + failed;
        return rc;
    }
    result.graphicsPath = result.drawing.graphicsPath;
    result.graphics = result.drawing.graphics;
    if (report != nullptr) *report = result;
    return vn_ret::Success;
}

}  // namespace tolvan_sample
