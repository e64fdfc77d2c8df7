// Benchmark of opening a drawing as a document, on a generated set (1 000 000 elements by default; the
// variable TOLVAN_BENCH_ELEMENTS changes it): the cold open (path, file set, drawing analysis, store
// and read back through an in-memory workspace), the warm open (a cache hit), and the scan with the
// bucket count that the analysis adds, each beside the floor of reading every companion's bytes once,
// in the same run. Counters: ms per pass and the ratios the targets name (cold within 1.15 x the scan
// and count, warm under 0.25 x the floor); the cold ratio is taken against a scan and count run after
// each open, and also given in CPU time (the worker's included), which waiting for a processor on a
// loaded machine does not inflate. The close after an open is timed apart (close_ms), as the scan and
// count leaves out its own. The analysis dialog's 250 ms tick is left out by design.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AttributeWriter.h"
#include "GrfSampleWriter.h"
#include "QtBench.h"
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
#include "shell_testing/HeadlessAnalysis.h"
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
    // Made at the first benchmark and deleted after the last, while main's QApplication, through which
    // the messages to the workspace go, still exists (QtBench.h).
    static OpenSet& Get() {
        static OpenSet* const set = [] {
            auto* made = new OpenSet;
            tolvan_bench::AtBenchmarksEnd([made] {
                CKorvoDoc::SetHooks({});
                delete made;
            });
            return made;
        }();
        return *set;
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
        hooks.runAnalysis = shell_testing::RunAnalysisHeadless;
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

// The wall time of a pass and the CPU time the whole process spent in it (the analysis worker's
// included), so that a figure taken on a loaded machine can tell work from waiting for a processor.
struct Pass {
    double wall = 0.0;
    double cpu = 0.0;
    Pass& operator+=(const Pass& other) {
        wall += other.wall;
        cpu += other.cpu;
        return *this;
    }
};

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

class PassTimer {
  public:
    Pass Stop() const { return {Seconds(m_wall), ProcessSeconds() - m_cpu}; }

  private:
    Clock::time_point m_wall = Clock::now();
    double m_cpu = ProcessSeconds();
};

void Report(benchmark::State& state, const Pass& total) {
    const double n = static_cast<double>(state.iterations());
    state.counters["ms"] = 1000.0 * total.wall / n;
    state.counters["cpu_ms"] = 1000.0 * total.cpu / n;
    state.counters["floor_ms"] = 1000.0 * FloorSeconds();
    state.counters["ratio_to_floor"] = total.wall / n / FloorSeconds();
    state.counters["elements"] = static_cast<double>(OpenSet::Get().Elements());
}

// One open of the set as a document under "<Auto>"; the close that follows is timed apart, as the
// scan and count leaves out its own.
struct OpenPass {
    Pass open;
    Pass close;
};

OpenPass OpenOnce() {
    auto document = std::make_unique<CKorvoDoc>();
    OpenPass pass;
    const PassTimer opening;
    if (!document->OnOpenDocument(OpenSet::Get().Path() + ", <Auto>")) std::abort();
    pass.open = opening.Stop();
    const PassTimer closing;
    document.reset();  // unmaps the pages the scan touched
    pass.close = closing.Stop();
    return pass;
}

void ReportClose(benchmark::State& state, const Pass& closes) {
    state.counters["close_ms"] = 1000.0 * closes.wall / static_cast<double>(state.iterations());
}

Pass ScanAndCountOnce() {
    VN_Document document;
    if (document.OpenFileSet(OpenSet::Get().Path().c_str(), VN_Document::kOpenDrawing) != vn_ret::Success)
        std::abort();
    const PassTimer timer;
    CLevelFcodeCollector collector;
    if (document.ScanGraphics(collector) != vn_ret::Success) std::abort();
    std::uint32_t total = 0;
    (void)document.CountQudBuckets(&total);
    const Pass pass = timer.Stop();
    benchmark::DoNotOptimize(total);
    return pass;
}

void BM_ReadBytesFloor(benchmark::State& state) {
    OpenSet::Get();
    Pass total;
    for (auto _ : state) {
        const PassTimer timer;
        benchmark::DoNotOptimize(ReadAllBytes());
        const Pass pass = timer.Stop();
        total += pass;
        state.SetIterationTime(pass.wall);
    }
    Report(state, total);
}

// Each cold open is followed by a scan and count, outside its time: the ratio is taken against passes
// made under the same load.
void BM_OpenCold(benchmark::State& state) {
    OpenSet& set = OpenSet::Get();
    const int sets = set.Keeper().sets;
    Pass opens, closes, peers;
    for (auto _ : state) {
        set.Keeper().Entries().clear();  // nothing cached: the analysis runs, is stored and read back
        const OpenPass pass = OpenOnce();
        opens += pass.open;
        closes += pass.close;
        state.SetIterationTime(pass.open.wall);
        peers += ScanAndCountOnce();
    }
    // Every pass stored its analysis.
    if (set.Keeper().sets - sets != static_cast<int>(state.iterations()))
        state.SkipWithError("a cold open stored no analysis");
    Report(state, opens);
    ReportClose(state, closes);
    state.counters["scan_and_count_ms"] = 1000.0 * peers.wall / static_cast<double>(state.iterations());
    state.counters["ratio_to_scan_and_count"] = opens.wall / peers.wall;
    state.counters["cpu_ratio_to_scan_and_count"] = opens.cpu / peers.cpu;
}

void BM_OpenWarm(benchmark::State& state) {
    OpenSet& set = OpenSet::Get();
    {
        set.Keeper().Entries().clear();
        CKorvoDoc primer;
        if (!primer.OnOpenDocument(set.Path())) std::abort();
    }
    if (set.Keeper().Entries().empty()) state.SkipWithError("the first open stored no analysis");
    const int sets = set.Keeper().sets;
    const int gets = set.Keeper().gets;
    Pass opens, closes;
    for (auto _ : state) {
        const OpenPass pass = OpenOnce();
        opens += pass.open;
        closes += pass.close;
        state.SetIterationTime(pass.open.wall);
    }
    // Every pass asked for the analysis, and none stored one: each was a hit.
    if (set.Keeper().sets != sets || set.Keeper().gets - gets != static_cast<int>(state.iterations()))
        state.SkipWithError("a warm open missed");
    Report(state, opens);
    ReportClose(state, closes);
}

void BM_ScanAndCount(benchmark::State& state) {
    OpenSet::Get();
    Pass total;
    for (auto _ : state) {
        const Pass pass = ScanAndCountOnce();
        total += pass;
        state.SetIterationTime(pass.wall);
    }
    Report(state, total);
}

BENCHMARK(BM_ReadBytesFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_OpenCold)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_OpenWarm)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_ScanAndCount)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

}  // namespace
