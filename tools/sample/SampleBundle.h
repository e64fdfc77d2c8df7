// The whole sample folder in one call: the drawing and records sets, their support files and the
// sample profile Tolvan.ini whose configurations name them. Used by tolvan-sample and the tests.
#pragma once

#include <string>
#include <vector>

#include "SampleSet.h"
#include "SupportWriter.h"

class CDrawDevice;

namespace tolvan_sample {

struct SampleBundleReport {
    SampleSetReport sets;
    SupportFileSet files;
    std::string iniPath;                  // <outDir>/Tolvan.ini
    std::vector<std::string> queryPaths;  // the query files in the profile's query folder (outDir)
};

// Writes the sets (WriteSampleSet), then the support files into the same folder, then the profile
// (drawing <outDir>/plan.grf, schema <schemaBase>.fmt, document and query folder outDir), then the
// query files into that query folder. Success or the first failing writer's code; error (optional)
// names what failed.
vn_ret WriteSampleBundle(const SampleOptions& options, SampleBundleReport* report = nullptr,
                         std::string* error = nullptr);

// Defines the support files into a device as a view does when it applies a configuration: fonts, line
// styles, quick symbols, then the symbol library (which replaces quick symbols of the same numbers).
// Each reader takes the device lock itself; the caller must not hold it from another thread. Success or
// the first failing reader's code; error (optional) names the file.
vn_ret DefineSupportFiles(const SupportFileSet& files, CDrawDevice* device, std::string* error = nullptr);

}  // namespace tolvan_sample
