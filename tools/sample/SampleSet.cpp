// Writes the sample data set, one writer per file kind.
#include "SampleSet.h"

#include <filesystem>
#include <system_error>

namespace tolvan_sample {

vn_ret WriteSampleSet(const SampleOptions& options, SampleSetReport* report, std::string* error) {
    SampleSetReport result;
    std::error_code ec;
    std::filesystem::create_directories(options.outDir, ec);
    if (ec) {
        if (error != nullptr) *error = "cannot create " + options.outDir + ": " + ec.message();
        return vn_ret::OpenFailed;
    }
    result.graphicsPath = (std::filesystem::path(options.outDir) / "plan.grf").string();
    const vn_ret rc =
        WriteSampleGraphics(result.graphicsPath, options.elements, options.seed, &result.graphics);
    if (rc != vn_ret::Success) {
        if (error != nullptr) *error = "cannot write " + result.graphicsPath;
        return rc;
    }
    if (report != nullptr) *report = result;
    return vn_ret::Success;
}

}  // namespace tolvan_sample
