// How the render's cost grows with the drawing: generated sets of 10^4, 10^5, 10^6 and 4 * 10^6 elements
// (the variable TOLVAN_BENCH_SIZES, a comma-separated list, changes them), each opened as a document and
// shown full extent on a 1920 x 1080 GDI device with the support files, as a map view shows it.
// - BM_FullRender: a warm full-extent frame (the whole file replayed): its time per element should stay
//   flat, the render's time growing linearly with the drawing.
// - BM_FirstWindow: the first render of a 1 % window around the centre in a document just opened (its
//   quadtree not yet counted): its time should follow the window's elements, not the drawing's.
// Each size's set is written once per run into a temporary folder and removed at the end.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchFrames.h"
#include "BenchInterleave.h"

namespace {

using namespace tolvan_bench;

// One set per size, made when first asked for.
struct SizedSet {
    Display display;
    DrawingSet set;
    std::unique_ptr<CDevGDI> device;
    CBox view;
    explicit SizedSet(uint64_t elements) : set(elements) {
        device = MakeDevice(display, set);
        view = WholeView(*device);
    }
    // A window of 1 % of the drawing's area (a tenth across and down) around the centre.
    CBox OnePercent() const {
        const CBox e = set.Extent();
        const int64_t w = (int64_t{e.x2} - e.x1) / 10, h = (int64_t{e.y2} - e.y1) / 10;
        const int64_t cx = (int64_t{e.x1} + e.x2) / 2, cy = (int64_t{e.y1} + e.y2) / 2;
        return CBox(static_cast<int32_t>(cx - w / 2), static_cast<int32_t>(cy - h / 2),
                    static_cast<int32_t>(cx + w / 2), static_cast<int32_t>(cy + h / 2));
    }
};

SizedSet& SetOf(uint64_t elements) {
    static std::map<uint64_t, std::unique_ptr<SizedSet>> sets;
    std::unique_ptr<SizedSet>& s = sets[elements];
    if (!s) s = std::make_unique<SizedSet>(elements);
    return *s;
}

// The configuration's filter, counting the elements it lets through: what a render draws.
class CountingScan final : public CScanProgress {
  public:
    explicit CountingScan(CConfigScan& scan) : m_scan(scan) {}
    bool FilterElement(const uint8_t* header) override {
        const bool pass = m_scan.FilterElement(header);
        elements += pass ? 1 : 0;
        return pass;
    }
    uint64_t elements = 0;

  private:
    CConfigScan& m_scan;
};

void BM_FullRender(benchmark::State& state) {
    const auto elements = static_cast<uint64_t>(state.range(0));
    SizedSet& s = SetOf(elements);
    DrawFrame(s.set.Doc(), s.view, *s.device, s.display);  // warm
    double seconds = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        DrawFrame(s.set.Doc(), s.view, *s.device, s.display);
        seconds += ThreadSeconds() - start;
        benchmark::DoNotOptimize(s.device->GetImage().Bits());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ms"] = 1e3 * seconds / n;
    state.counters["ns_per_element"] = 1e9 * seconds / n / static_cast<double>(elements);
}

void BM_FirstWindow(benchmark::State& state) {
    const auto elements = static_cast<uint64_t>(state.range(0));
    SizedSet& s = SetOf(elements);
    const CBox window = s.OnePercent();
    double seconds = 0;
    uint64_t drawn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        VN_Document doc;  // just opened: nothing of its quadtree counted yet
        if (doc.OpenFileSet(s.set.Base().c_str(), VN_Document::kOpenDrawing) != vn_ret::Success ||
            !doc.GetQudIndex().IsLoaded()) {
            state.SkipWithError("cannot open the set with its quadtree");
            break;
        }
        uint64_t windowElements = 0;
        {
            CConfigScan scan(s.display.config, CConfigScanSwitches::Render(s.display.ScaleOf(*s.device)));
            CountingScan counting(scan);
            CDrawDevice nothing;
            nothing.SetViewRect(CBox(0, 0, kWidth, kHeight));
            nothing.ZoomToRect(s.set.Extent());
            nothing.ResetClipRect();
            VN_RenderCursor* cursor = doc.CreateRenderCursor();
            // The elements the window's render draws.
            const vn_ret counted = doc.RenderArea(cursor, window, nothing, counting);
            (void)doc.DeleteRenderCursor(cursor);  // a null cursor was refused by the render already
            if (counted != vn_ret::Success) {
                state.SkipWithError("the counting render failed");
                break;
            }
            windowElements = counting.elements;
        }
        VN_Document fresh;
        if (fresh.OpenFileSet(s.set.Base().c_str(), VN_Document::kOpenDrawing) != vn_ret::Success) {
            state.SkipWithError("cannot open the set again");
            break;
        }
        CVNRenderDocument document(fresh);
        CConfigScan scan(s.display.config, CConfigScanSwitches::Render(s.display.ScaleOf(*s.device)));
        state.ResumeTiming();
        const double start = ThreadSeconds();
        const CAreaOutcome outcome = CAreaRender(*s.device, document, scan).Run(window);
        seconds += ThreadSeconds() - start;
        if (outcome.result != vn_ret::Success) state.SkipWithError("the window's render failed");
        drawn = windowElements;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ms"] = 1e3 * seconds / n;
    state.counters["window_elements"] = static_cast<double>(drawn);
    state.counters["ns_per_window_element"] = drawn ? 1e9 * seconds / n / static_cast<double>(drawn) : 0.0;
    state.counters["ns_per_drawing_element"] = 1e9 * seconds / n / static_cast<double>(elements);
}

void Sizes(benchmark::internal::Benchmark* b) {
    const char* list = std::getenv("TOLVAN_BENCH_SIZES");
    std::stringstream in(list != nullptr ? list : "10000,100000,1000000,4000000");
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) b->Arg(std::strtoll(item.c_str(), nullptr, 10));
}

BENCHMARK(BM_FullRender)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstWindow)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
