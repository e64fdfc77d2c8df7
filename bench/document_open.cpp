// Benchmark of opening a drawing as a document, on a generated set (1 000 000 elements by default; the
// variable TOLVAN_BENCH_ELEMENTS changes it): the cold open (path, file set, drawing analysis, store
// and read back through an in-memory workspace), the warm open (a cache hit), and the scan with the
// bucket count that the analysis adds, each beside the floor of reading every companion's bytes once,
// in the same run. Counters: ms per pass and the ratios the targets name (cold within 1.15 x the scan
// and count, warm under 0.25 x the floor). The analysis dialog's 250 ms tick is left out by design.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AttributeWriter.h"
#include "GrfSampleWriter.h"
#include "QuadtreeWriter.h"
#include "TolvanCore/CZEB_File_w32.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_LayerHandler.h"
#include "VN_Doc/VN_NgfFile.h"
#include "kernel/MemoryProfile.h"
#include "kernel/Profile.h"
#include "kernel_testing/TempFolder.h"
#include "shell/CDrawingAnalysis.h"
#include "shell/CKorvoDoc.h"
#include "shell_testing/MemoryDrawingInfo.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// The generated set, written once per run, and the document hooks of the benchmark: the in-memory
// workspace and the analysis run without its dialog.
class OpenSet {
  public:
    static OpenSet& Get() {
        static OpenSet set;
        return set;
    }
    const std::string& Path() const { return m_path; }
    const std::vector<std::string>& Companions() const { return m_companions; }
    shell_testing::MemoryDrawingInfo& Keeper() { return m_keeper; }
    std::uint64_t Elements() const { return m_report.elements; }

  private:
    OpenSet() {
        const char* count = std::getenv("TOLVAN_BENCH_ELEMENTS");
        const std::uint64_t elements = count != nullptr ? std::strtoull(count, nullptr, 10) : 1000000;
        const std::string base = m_folder.Path("plan");
        m_path = base + ".grf";
        tolvan_sample::QudWriterReport quadtree;
        bool made = tolvan_sample::WriteSampleGraphics(m_path, elements, 1, &m_report) == vn_ret::Success;
        const tolvan_sample::SampleExtent e = m_report.extent;
        made =
            made && tolvan_sample::WriteSampleQuadtree(m_path, base + ".qud", &quadtree) == vn_ret::Success;
        made = made && tolvan_sample::WriteSampleAttributes(
                           base + ".atb", CBox(e.minX, e.minY, e.maxX, e.maxY)) == vn_ret::Success;
        {
            VN_NgfFile records;
            made = made && records.Open((base + ".ngf").c_str(),
                                        CZEB_File_w32::kModeWrite | CZEB_File_w32::kModeCreateAlways) ==
                               vn_ret::Success;
        }
        if (!made) {
            std::fprintf(stderr, "cannot generate the drawing set in %s\n", m_folder.Path().c_str());
            std::exit(1);
        }
        for (const char* extension : {".grf", ".qud", ".atb", ".ngf"})
            m_companions.push_back(base + extension);
        std::printf("drawing: %llu elements, %u bytes, quadtree of %u buckets\n",
                    static_cast<unsigned long long>(m_report.elements), m_report.fileSize, quadtree.buckets);

        kernel::SetApplicationProfile(std::make_shared<kernel::MemoryProfile>());
        CKorvoDoc::Hooks hooks;
        hooks.findDrawingInfoReceiver = [this]() -> QObject* { return &m_keeper; };
        hooks.showErrors = [] {
            std::fprintf(stderr, "the open reported an error\n");
            std::abort();
        };
        hooks.runAnalysis = [](VN_Document& core, VN_LayerHandler& levels, VN_LayerHandler& fcodes,
                               int32_t& total) {
            CDrawingAnalysis analysis(core);
            if (!analysis.Start()) return CAnalysisOutcome::kCancelled;
            analysis.Join();
            if (analysis.GetResult() != vn_ret::Success) return CAnalysisOutcome::kFailed;
            analysis.GetUsedLayers(levels, fcodes);
            analysis.GetBucketTotal(total);
            return CAnalysisOutcome::kDone;
        };
        CKorvoDoc::SetHooks(std::move(hooks));
    }
    const tolvan_testing::TempFolder m_folder{"tolvan-openbench"};
    std::string m_path;
    std::vector<std::string> m_companions;
    tolvan_sample::GrfSampleReport m_report;
    shell_testing::MemoryDrawingInfo m_keeper;
};

// Every companion's bytes read once (from the page cache after the first pass); their sum.
std::uint64_t ReadAllBytes() {
    static std::vector<unsigned char> buffer(1 << 20);
    std::uint64_t sum = 0;
    for (const std::string& path : OpenSet::Get().Companions()) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0) std::abort();
        for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) {
            for (ssize_t i = 0; i < got; i += 64)
                sum += buffer[static_cast<size_t>(i)];
        }
        ::close(fd);
    }
    return sum;
}

double FloorSeconds() {
    static const double floor = [] {
        ReadAllBytes();  // into the page cache
        const int passes = 10;
        const auto start = Clock::now();
        for (int i = 0; i < passes; ++i)
            benchmark::DoNotOptimize(ReadAllBytes());
        return Seconds(start) / passes;
    }();
    return floor;
}

void Report(benchmark::State& state, double seconds, double versus, const char* ratioName) {
    const double n = static_cast<double>(state.iterations());
    state.counters["ms"] = 1000.0 * seconds / n;
    state.counters["floor_ms"] = 1000.0 * FloorSeconds();
    state.counters["ratio_to_floor"] = seconds / n / FloorSeconds();
    if (ratioName != nullptr) state.counters[ratioName] = seconds / n / versus;
    state.counters["elements"] = static_cast<double>(OpenSet::Get().Elements());
}

double ScanAndCountOnce() {
    VN_Document document;
    if (document.OpenFileSet(OpenSet::Get().Path().c_str(), VN_Document::kOpenDrawing) != vn_ret::Success)
        std::abort();
    const auto start = Clock::now();
    CLevelFcodeCollector collector;
    if (document.ScanGraphics(collector) != vn_ret::Success) std::abort();
    std::uint32_t total = 0;
    (void)document.CountQudBuckets(&total);
    const double seconds = Seconds(start);
    benchmark::DoNotOptimize(total);
    return seconds;
}

double ScanAndCountSeconds() {
    static const double each = [] {
        double sum = 0.0;
        for (int i = 0; i < 3; ++i)
            sum += ScanAndCountOnce();
        return sum / 3;
    }();
    return each;
}

void BM_ReadBytesFloor(benchmark::State& state) {
    OpenSet::Get();
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(ReadAllBytes());
        const double pass = Seconds(start);
        seconds += pass;
        state.SetIterationTime(pass);
    }
    Report(state, seconds, 0.0, nullptr);
}

void BM_OpenCold(benchmark::State& state) {
    OpenSet& set = OpenSet::Get();
    const double scanAndCount = ScanAndCountSeconds();
    double seconds = 0.0;
    for (auto _ : state) {
        set.Keeper().Entries().clear();  // nothing cached: the analysis runs, is stored and read back
        const auto start = Clock::now();
        {
            CKorvoDoc document;
            if (!document.OnOpenDocument(set.Path() + ", <Auto>")) std::abort();
        }
        const double pass = Seconds(start);
        seconds += pass;
        state.SetIterationTime(pass);
    }
    Report(state, seconds, scanAndCount, "ratio_to_scan_and_count");
}

void BM_OpenWarm(benchmark::State& state) {
    OpenSet& set = OpenSet::Get();
    {
        set.Keeper().Entries().clear();
        CKorvoDoc primer;
        if (!primer.OnOpenDocument(set.Path())) std::abort();
    }
    const int sets = set.Keeper().sets;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            CKorvoDoc document;
            if (!document.OnOpenDocument(set.Path() + ", <Auto>")) std::abort();
        }
        const double pass = Seconds(start);
        seconds += pass;
        state.SetIterationTime(pass);
    }
    // No store: every pass was a hit.
    if (set.Keeper().sets != sets) state.SkipWithError("a warm open missed");
    Report(state, seconds, 0.0, nullptr);
}

void BM_ScanAndCount(benchmark::State& state) {
    OpenSet::Get();
    double seconds = 0.0;
    for (auto _ : state) {
        const double pass = ScanAndCountOnce();
        seconds += pass;
        state.SetIterationTime(pass);
    }
    Report(state, seconds, 0.0, nullptr);
}

BENCHMARK(BM_ReadBytesFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_OpenCold)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_OpenWarm)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_ScanAndCount)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

}  // namespace
