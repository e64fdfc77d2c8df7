// tolvan-sample: writes the synthetic sample data (a utility network drawing set, a records database set
// with its schema, two redline overlays), its support files and the sample profile Tolvan.ini into a
// folder.
//   tolvan-sample [--out DIR] [--elements N] [--seed S]
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "SampleBundle.h"

namespace {

void Usage(FILE* out) {
    std::fprintf(out,
                 "usage: tolvan-sample [--out DIR] [--elements N] [--seed S]\n"
                 "  --out DIR       folder of the set (default: sample); DIR/plan.grf is the drawing\n"
                 "  --elements N    graphic elements of the drawing (default: 50000)\n"
                 "  --seed S        seed of the synthetic network (default: 1); same seed, same bytes\n");
}

bool ParseCount(const char* text, uint64_t& out) {
    if (text == nullptr || *text == '\0' || *text == '-') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = value;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    tolvan_sample::SampleOptions options;
    // Options come in pairs: the name, then its value.
    int i = 1;
    while (i < argc) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        }
        bool ok = false;
        if (arg == "--out" && value != nullptr) {
            options.outDir = value;
            ok = true;
        } else if (arg == "--elements") {
            ok = ParseCount(value, options.elements);
        } else if (arg == "--seed") {
            ok = ParseCount(value, options.seed);
        }
        if (!ok) {
            std::fprintf(stderr, "tolvan-sample: bad argument '%s'\n", arg.c_str());
            Usage(stderr);
            return 2;
        }
        i += 2;
    }
    tolvan_sample::SampleBundleReport bundle;
    std::string error;
    if (const vn_ret rc = tolvan_sample::WriteSampleBundle(options, &bundle, &error); rc != vn_ret::Success) {
        std::fprintf(stderr, "tolvan-sample: %s (code %u)\n", error.c_str(), VN_Code(rc));
        return 1;
    }
    const tolvan_sample::SampleSetReport& report = bundle.sets;
    const tolvan_sample::SupportFileSet& files = bundle.files;
    const auto printSet = [](const tolvan_sample::SampleFileSet& set) {
        std::printf(
            "%s: %llu elements (%llu deleted, %llu relocated), %u bytes; %u records; quadtree of %u "
            "buckets; %u fence names indexed\n",
            set.graphicsPath.c_str(), static_cast<unsigned long long>(set.graphics.elements),
            static_cast<unsigned long long>(set.graphics.deleted),
            static_cast<unsigned long long>(set.graphics.relocated), set.graphics.fileSize,
            set.records.transformers + set.records.poles + set.records.customers + set.records.cables,
            set.quadtree.buckets, set.fenceNames);
    };
    printSet(report.drawing);
    printSet(report.database);
    std::printf("%s.idx, %s.fmt: the records schema\n", report.schemaBase.c_str(), report.schemaBase.c_str());
    for (size_t k = 0; k < report.overlayPaths.size(); ++k)
        std::printf("%s: redline overlay of %u elements\n", report.overlayPaths[k].c_str(),
                    report.overlays[k].elements);
    std::printf("%s, %s, %s, %s, %s: the support files (%s)\n", files.fontList.c_str(),
                files.lineStyles.c_str(), files.quickSymbols.c_str(), files.symbols.c_str(),
                files.layerNames.c_str(), files.hersheyFonts ? "Hershey fonts" : "built-in glyphs");
    std::printf("%s: the sample profile\n", bundle.iniPath.c_str());
    return 0;
}
