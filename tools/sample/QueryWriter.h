// The sample's query files: two queries over the sample network's records, written into the query folder
// ("QueryDocDir") of the sample profile, as the Query Wizard would have written them.
#pragma once

#include <string>
#include <vector>

#include "VN_Doc/VN_Result.h"

namespace tolvan_sample {

struct SampleQueryOptions {
    std::string queryDir;      // the configuration's "QueryDocDir" (ANSI)
    std::string dbFormatPath;  // the records schema ("<base>.fmt") the queries address
};

// Writes "Wooden Poles.QRY" (wooden poles of 15 m and more over the whole database, with a report of
// five columns) and "Transformers by Rating.QRY" (the transformers whose rating is at least a value the
// user gives, in a district the user picks). paths (optional) receives their full paths. Success, or
// WriteFailed with error (optional) naming the file.
vn_ret WriteSampleQueries(const SampleQueryOptions& options, std::vector<std::string>* paths = nullptr,
                          std::string* error = nullptr);

}  // namespace tolvan_sample
