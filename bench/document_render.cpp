// Benchmark of the document's area rendering on a generated drawing set (1 000 000 elements by default;
// the variable TOLVAN_BENCH_ELEMENTS changes it) into a device that only counts vertices: the full-extent
// render (a whole-file replay), a window of 1 % of the drawing's area through the quadtree, and the
// drawing-free scan. Each is timed beside a plain byte pass over the mapped graphics file in the same run
// and reported as "ratio" = its time / the byte pass's time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "AttributeWriter.h"
#include "BytePass.h"
#include "GrfSampleWriter.h"
#include "QuadtreeWriter.h"
#include "TolvanCore/CScanProgress.h"
#include "TolvanCore/CZEB_File_w32.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_NgfFile.h"
#include "kernel_testing/TempFolder.h"
#include "vn_device/CDrawDevice.h"
#include "vn_device_testing/TestDevices.h"

namespace {

// The generated set, written once per run into a temporary folder and opened as a document.
class DrawingSet {
  public:
    static DrawingSet& Get() {
        static DrawingSet set;
        return set;
    }
    VN_Document& Doc() { return m_doc; }
    std::span<const std::uint8_t> Bytes() const { return m_snapshot->bytes; }
    std::uint64_t Elements() const { return m_report.elements; }
    CBox Extent() const { return m_extent; }
    // A window of 1 % of the drawing's area (a tenth across and down) around the centre.
    CBox OnePercent() const {
        const std::int64_t w = (std::int64_t{m_extent.x2} - m_extent.x1) / 10;
        const std::int64_t h = (std::int64_t{m_extent.y2} - m_extent.y1) / 10;
        const std::int64_t cx = (std::int64_t{m_extent.x1} + m_extent.x2) / 2;
        const std::int64_t cy = (std::int64_t{m_extent.y1} + m_extent.y2) / 2;
        return CBox(static_cast<std::int32_t>(cx - w / 2), static_cast<std::int32_t>(cy - h / 2),
                    static_cast<std::int32_t>(cx + w / 2), static_cast<std::int32_t>(cy + h / 2));
    }
    void Show(CDrawDevice& device) const {
        device.SetViewRect(CBox(0, 0, 1000, 1000));
        device.ZoomToRect(m_extent);
    }

  private:
    DrawingSet() {
        const char* count = std::getenv("TOLVAN_BENCH_ELEMENTS");
        const std::uint64_t elements = count != nullptr ? std::strtoull(count, nullptr, 10) : 1000000;
        const std::string base = (m_dir / "plan").string();
        const auto start = std::chrono::steady_clock::now();
        tolvan_sample::QudWriterReport quadtree;
        bool made =
            tolvan_sample::WriteSampleGraphics(base + ".grf", elements, 1, &m_report) == vn_ret::Success;
        const tolvan_sample::SampleExtent e = m_report.extent;
        m_extent = CBox(e.minX, e.minY, e.maxX, e.maxY);
        made = made &&
               tolvan_sample::WriteSampleQuadtree(base + ".grf", base + ".qud", &quadtree) == vn_ret::Success;
        made = made && tolvan_sample::WriteSampleAttributes(base + ".atb", m_extent) == vn_ret::Success;
        {
            VN_NgfFile records;  // an empty record file: the renders read none
            made = made && records.Open((base + ".ngf").c_str(),
                                        CZEB_File_w32::kModeWrite | CZEB_File_w32::kModeCreateAlways) ==
                               vn_ret::Success;
        }
        made = made && m_doc.OpenFileSet(base.c_str(), VN_Document::kOpenDrawing) == vn_ret::Success &&
               m_doc.GetQudIndex().IsLoaded();
        if (!made) {
            std::fprintf(stderr, "cannot generate the drawing set in %s\n", m_dir.c_str());
            std::exit(1);
        }
        m_snapshot = m_doc.GetGraphicsFile().Snapshot();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf(
            "drawing: %llu elements, %u bytes, quadtree of %u buckets (%u bytes), generated in %.2f s\n",
            static_cast<unsigned long long>(m_report.elements), m_report.fileSize, quadtree.buckets,
            quadtree.fileSize, seconds);
    }
    const tolvan_testing::TempFolder m_folder{"tolvan-docbench"};
    const std::filesystem::path m_dir = m_folder.Path();
    tolvan_sample::GrfSampleReport m_report;
    CBox m_extent;
    VN_Document m_doc;
    std::shared_ptr<const VN_GrfSnapshot> m_snapshot;
};

struct Drawn {
    std::uint64_t vertices = 0;
    std::uint64_t elements = 0;
};

Drawn Render(const CBox& window) {
    DrawingSet& set = DrawingSet::Get();
    // Counts the vertices, and through the filter the elements drawn (the render locks the device once
    // per run of elements, not per element).
    tolvan_testing::CountingDevice device(tolvan_testing::DeviceOptions().TakePrimitives());
    set.Show(device);
    VN_RenderCursor* cursor = set.Doc().CreateRenderCursor();
    class Counting : public CScanProgress {
      public:
        bool FilterElement(const std::uint8_t* header) override {
            const bool pass = CScanProgress::FilterElement(header);
            drawn += pass ? 1 : 0;
            return pass;
        }
        std::uint64_t drawn = 0;
    } progress;
    const vn_ret rc = set.Doc().RenderArea(cursor, window, device, progress);
    (void)set.Doc().DeleteRenderCursor(cursor);  // a null cursor was refused by the render already
    if (rc != vn_ret::Success) std::abort();
    return {device.vertices, progress.drawn};
}

Drawn Scan() {
    // The filter sees every element; count them through it.
    class Counting : public CScanProgress {
      public:
        bool FilterElement(const std::uint8_t* header) override {
            ++seen;
            return CScanProgress::FilterElement(header);
        }
        std::uint64_t seen = 0;
    } progress;
    if (DrawingSet::Get().Doc().ScanGraphics(progress) != vn_ret::Success) std::abort();
    return {0, progress.seen};
}

// The operation and the byte pass in turn, timed in the same run.
void CompareWithBytePass(benchmark::State& state, const std::function<Drawn()>& operation) {
    using Clock = std::chrono::steady_clock;
    DrawingSet& set = DrawingSet::Get();
    const Drawn expected = operation();
    double operationSeconds = 0.0;
    double byteSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::uint64_t sum = SumBytes(set.Bytes());
        benchmark::DoNotOptimize(sum);
        const auto t1 = Clock::now();
        const Drawn drawn = operation();
        const auto t2 = Clock::now();
        if (drawn.vertices != expected.vertices || drawn.elements != expected.elements)
            state.SkipWithError("the operation drew something else on another pass");
        byteSeconds += std::chrono::duration<double>(t1 - t0).count();
        operationSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["op_ms"] = 1000.0 * operationSeconds / n;
    state.counters["bytepass_ms"] = 1000.0 * byteSeconds / n;
    state.counters["ratio"] = operationSeconds / byteSeconds;
    state.counters["elements"] = static_cast<double>(expected.elements);
    state.counters["vertices"] = static_cast<double>(expected.vertices);
}

void BM_FullExtentRender(benchmark::State& state) {
    const CBox extent = DrawingSet::Get().Extent();
    CompareWithBytePass(state, [&] { return Render(extent); });
}

void BM_OnePercentWindowRender(benchmark::State& state) {
    const CBox window = DrawingSet::Get().OnePercent();
    CompareWithBytePass(state, [&] { return Render(window); });
}

void BM_ScanGraphics(benchmark::State& state) {
    CompareWithBytePass(state, [] { return Scan(); });
}

BENCHMARK(BM_FullExtentRender)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OnePercentWindowRender)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ScanGraphics)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
