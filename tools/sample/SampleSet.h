// The sample data set: one call writes every companion file of a synthetic drawing into a folder, each
// file kind by its own writer (graphics elements so far).
#pragma once

#include <cstdint>
#include <string>

#include "GrfSampleWriter.h"
#include "VN_Doc/VN_Result.h"

namespace tolvan_sample {

struct SampleOptions {
    std::string outDir = "sample";
    uint64_t elements = 50000;  // graphic elements of the drawing
    uint64_t seed = 1;
};

struct SampleSetReport {
    std::string graphicsPath;  // <outDir>/plan.grf
    GrfSampleReport graphics;
};

// Creates the folder when missing and writes the set into it, replacing files of the same names.
// Success, or the first failing writer's code (OpenFailed when the folder cannot be made); `error`
// (optional) then names what failed.
vn_ret WriteSampleSet(const SampleOptions& options, SampleSetReport* report = nullptr,
                      std::string* error = nullptr);

}  // namespace tolvan_sample
