// Benchmark of the whole-file replay of a generated drawing (1 000 000 elements by default; the variable
// TOLVAN_BENCH_ELEMENTS changes it) into a device that only counts vertices, against a plain sequential
// pass that sums the same mapped bytes. The comparison benchmark times both in one run and reports
// replay time / byte-sum time as "ratio", and the heap allocations of one replay pass as "allocs".
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "BytePass.h"
#include "GrfSampleWriter.h"
#include "TolvanCore/CScanProgress.h"
#include "VN_Doc/VN_GraphicsFile.h"
#include "kernel_testing/TempFolder.h"
#include "vn_device/CDrawDevice.h"
#include "vn_device_testing/TestDevices.h"

namespace {

std::atomic<std::uint64_t> g_allocations{0};

}  // namespace

// Counts every heap allocation of the process, so that the replay can show it makes none per element.
// The replacements pair malloc with free, which g++ cannot see through (it takes the free below for a
// mismatch with the new above).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// The generated drawing, written once per run into a temporary folder and mapped read-only.
class Drawing {
  public:
    static Drawing& Get() {
        static Drawing drawing;
        return drawing;
    }
    VN_GraphicsFile& File() { return m_file; }
    std::span<const std::uint8_t> Bytes() const { return m_snapshot->bytes; }
    std::uint64_t Elements() const { return m_report.elements; }

  private:
    Drawing() {
        const char* count = std::getenv("TOLVAN_BENCH_ELEMENTS");
        const std::uint64_t elements = count != nullptr ? std::strtoull(count, nullptr, 10) : 1000000;
        const std::string path = (m_dir / "plan.grf").string();
        const auto start = std::chrono::steady_clock::now();
        if (tolvan_sample::WriteSampleGraphics(path, elements, 1, &m_report) != vn_ret::Success ||
            m_file.Open(path.c_str(), CZEB_File_w32::kModeRead | CZEB_File_w32::kModeOpenExisting) !=
                vn_ret::Success) {
            std::fprintf(stderr, "cannot generate the drawing in %s\n", m_dir.c_str());
            std::exit(1);
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m_snapshot = m_file.Snapshot();
        std::printf("drawing: %llu elements, %u bytes, generated in %.2f s\n",
                    static_cast<unsigned long long>(m_report.elements), m_report.fileSize, seconds);
    }
    ~Drawing() {
        m_snapshot.reset();
        m_file.Close();
    }

    const tolvan_testing::TempFolder m_folder{"tolvan-bench"};
    const std::filesystem::path m_dir = m_folder.Path();
    tolvan_sample::GrfSampleReport m_report;
    VN_GraphicsFile m_file;
    std::shared_ptr<const VN_GrfSnapshot> m_snapshot;
};

std::uint64_t Replay(VN_GraphicsFile& file) {
    tolvan_testing::CountingDevice device(tolvan_testing::DeviceOptions().TakePrimitives());
    CScanProgress progress;
    if (file.DrawAllElements(&device, &progress) != vn_ret::Success) std::abort();
    return device.vertices;
}

void BM_Replay(benchmark::State& state) {
    Drawing& drawing = Drawing::Get();
    std::uint64_t vertices = 0;
    for (auto _ : state) {
        vertices = Replay(drawing.File());
        benchmark::DoNotOptimize(vertices);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * drawing.Elements()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * drawing.Bytes().size()));
    state.counters["vertices"] = static_cast<double>(vertices);
}

void BM_ByteSum(benchmark::State& state) {
    Drawing& drawing = Drawing::Get();
    for (auto _ : state) {
        std::uint64_t sum = SumBytes(drawing.Bytes());
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * drawing.Bytes().size()));
}

// Both passes in turn, timed in the same run; the ratio is replay time over byte-sum time.
void BM_ReplayOverByteSum(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Drawing& drawing = Drawing::Get();
    const std::uint64_t expected = Replay(drawing.File());
    double replaySeconds = 0.0;
    double sumSeconds = 0.0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::uint64_t sum = SumBytes(drawing.Bytes());
        benchmark::DoNotOptimize(sum);
        const auto t1 = Clock::now();
        const std::uint64_t before = g_allocations.load();
        const std::uint64_t vertices = Replay(drawing.File());
        allocations = g_allocations.load() - before;
        const auto t2 = Clock::now();
        if (vertices != expected) state.SkipWithError("the replay counted different vertices");
        sumSeconds += std::chrono::duration<double>(t1 - t0).count();
        replaySeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["replay_ms"] = 1000.0 * replaySeconds / n;
    state.counters["bytesum_ms"] = 1000.0 * sumSeconds / n;
    state.counters["ratio"] = replaySeconds / sumSeconds;
    state.counters["allocs"] = static_cast<double>(allocations);
    state.counters["ns_per_element"] = 1e9 * replaySeconds / n / static_cast<double>(drawing.Elements());
}

BENCHMARK(BM_Replay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ByteSum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayOverByteSum)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
