// The sample data set: one call writes a complete synthetic drawing file set, a records database file
// set with its schema, and redline overlays into a folder, each file kind by its own writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GrfSampleWriter.h"
#include "NgfWriter.h"
#include "OverlayWriter.h"
#include "QuadtreeWriter.h"
#include "VN_Doc/VN_Result.h"

namespace tolvan_sample {

struct SampleOptions {
    std::string outDir = "sample";
    uint64_t elements = 50000;  // graphic elements of the drawing (the records database has a tenth)
    uint64_t seed = 1;
};

// One file set: its graphics file and what the writers report of it.
struct SampleFileSet {
    std::string graphicsPath;
    GrfSampleReport graphics;
    NgfSampleReport records;
    QudWriterReport quadtree;
    uint32_t fenceNames = 0;  // entries of the index file's name index
};

struct SampleSetReport {
    std::string graphicsPath;  // <outDir>/plan.grf, the drawing (.atb, .grf, .qud, .ngf, .idx)
    GrfSampleReport graphics;  // of the drawing
    SampleFileSet drawing;
    SampleFileSet database;  // <outDir>/records.dbg (.dba, .dbg, .dbq, .dbn, .dbi)
    std::string schemaBase;  // <outDir>/network: the schema's .idx and .fmt of both sets' records
    std::vector<std::string> overlayPaths;  // <outDir>/redline-1.grf and redline-2.grf
    std::vector<OverlayReport> overlays;
};

// Creates the folder when missing and writes the sets into it, replacing files of the same names.
// Success, or the first failing writer's code (OpenFailed when the folder cannot be made); `error`
// (optional) then names what failed.
vn_ret WriteSampleSet(const SampleOptions& options, SampleSetReport* report = nullptr,
                      std::string* error = nullptr);

}  // namespace tolvan_sample
