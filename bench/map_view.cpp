// The map view on generated samples of 10^5 and 10^6 elements (TOLVAN_BENCH_SIZES, a comma-separated
// list, changes them), its device 1920 x 1080, under the sample's "Sample Network" configuration:
// - MapView_FirstPicture/N: the open of the drawing in a map view to its first complete picture (every
//   render request handled and the image whole; the window's paint of it comes after, as tolvan-render
//   writes no window either), the drawing's analysis cached; counter open_ms is the
//   part until the view has made its requests. MapView_FirstPictureUncached/N: the same with the
//   analysis computed at every open.
// - MapView_ZoomRedraw/N: the device zoomed x2 at the centre, then Refresh(1), to the complete picture.
// Counter drawn_pixels (neither paper nor desk) shows each picture holds the drawing; render_requests
// that the first picture takes one render of the drawing.
// - Floor_FirstPicture/N and Floor_ZoomRedraw/N: the bare render of the same window on a device of the
//   same size, as tolvan-render draws it (the configuration applied by the view's own code).
// Aim: a zoom redraw within 1.2 x its floor, a first picture within 2 x its floor plus the open.
#include <benchmark/benchmark.h>

#include <QMdiSubWindow>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "MapViewWorld.h"
#include "QtBench.h"
#include "config/CConfigScan.h"
#include "kernel/Profile.h"
#include "mapview/CKorvoView.h"
#include "mapview/ConfigurationChoice.h"
#include "mapview/ConfigurationDevice.h"
#include "mapview_testing/MapViewHarness.h"
#include "shell/CKorvoDoc.h"
#include "ui/CMDIFrameWnd.h"
#include "vn_device/CDeviceLock.h"
#include "vn_draw/CVNRenderDocument.h"
#include "vn_draw/RenderRecipe.h"

namespace {

using mapview_testing::MapViewHarness;
constexpr int kWidth = tolvan_bench::kMapWidth;
constexpr int kHeight = tolvan_bench::kMapHeight;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The window zoomed x2 at its centre: half as wide and high.
CBox ZoomedAtCentre(const CBox& window) {
    const int64_t cx = (int64_t{window.x1} + window.x2) / 2, cy = (int64_t{window.y1} + window.y2) / 2;
    const int64_t w = (int64_t{window.x2} - window.x1) / 4, h = (int64_t{window.y2} - window.y1) / 4;
    return CBox(static_cast<int32_t>(cx - w), static_cast<int32_t>(cy - h), static_cast<int32_t>(cx + w),
                static_cast<int32_t>(cy + h));
}

using tolvan_bench::DrawnPixels;

// One sample per size, with a main frame sized so that a lone map view's device is 1920 x 1080.
using SizedWorld = tolvan_bench::MapViewWorld;

SizedWorld& WorldOf(uint64_t elements) {
    static std::map<uint64_t, std::unique_ptr<SizedWorld>> worlds;
    std::unique_ptr<SizedWorld>& world = worlds[elements];
    if (!world) {
        world = std::make_unique<SizedWorld>(elements);
        tolvan_bench::AtBenchmarksEnd([] { worlds.clear(); });
    }
    return *world;
}

void FirstPicture(benchmark::State& state, bool cached) {
    SizedWorld& sized = WorldOf(static_cast<uint64_t>(state.range(0)));
    double total = 0, open = 0;
    for (auto _ : state) {
        if (!cached) sized.World().keeper.Entries().clear();
        const auto start = std::chrono::steady_clock::now();
        CKorvoView* view = sized.Open();
        open += Seconds(start);
        if (!sized.World().WaitRendered(*view)) state.SkipWithError("the first picture did not complete");
        total += Seconds(start);
        state.counters["drawn_pixels"] = static_cast<double>(DrawnPixels(*view));
        state.counters["render_requests"] = static_cast<double>(view->GetRenderRequestCount());
        state.PauseTiming();
        sized.World().CloseAll();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ms"] = 1e3 * total / n;
    state.counters["open_ms"] = 1e3 * open / n;
}

void BM_MapViewFirstPicture(benchmark::State& state) {
    FirstPicture(state, true);
}

void BM_MapViewFirstPictureUncached(benchmark::State& state) {
    FirstPicture(state, false);
}

void BM_MapViewZoomRedraw(benchmark::State& state) {
    SizedWorld& sized = WorldOf(static_cast<uint64_t>(state.range(0)));
    CKorvoView* view = sized.Open();
    sized.World().WaitRendered(*view);
    CBox home;
    (void)view->GetKorvoDoc()->GetCoreDocument().GetViewExtents(home);
    const CBox zoomed = ZoomedAtCentre(home);
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            const CDeviceLock lock(*view);
            view->ZoomToRect(home);
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        {
            const CDeviceLock lock(*view);
            if (!view->ZoomToRect(zoomed)) state.SkipWithError("the zoom was refused");
        }
        view->Refresh(true);
        if (!sized.World().WaitRendered(*view)) state.SkipWithError("the redraw did not complete");
        total += Seconds(start);
    }
    state.counters["ms"] = 1e3 * total / static_cast<double>(state.iterations());
    state.counters["drawn_pixels"] = static_cast<double>(DrawnPixels(*view));
    sized.World().CloseAll();
}

// The bare render of the view's first window (zoomed x2 for the zoom floor) on a 1920 x 1080 device, as
// tolvan-render draws it: the drawing opened afresh (its bucket total known, as the cached analysis has
// it), the configuration applied by the view's code, one frame. Counter open_ms: the document's open.
void Floor(benchmark::State& state, bool zoomed) {
    SizedWorld& sized = WorldOf(static_cast<uint64_t>(state.range(0)));
    MapViewHarness& world = sized.World();
    const std::string plan = world.Sample("plan.grf");
    uint32_t buckets = 0;
    CBox extent, window;
    {
        VN_Document counted;
        if (counted.OpenFileSet(plan.c_str(), VN_Document::kOpenDrawing) != vn_ret::Success ||
            counted.GetExtents(extent) != vn_ret::Success ||
            counted.GetViewExtents(window) != vn_ret::Success ||
            counted.CountQudBuckets(&buckets) != vn_ret::Success) {
            state.SkipWithError("cannot open the sample");
            return;
        }
    }
    auto configuration = std::make_shared<CConfiguration>();
    configuration->ReadProfile(world.Profile(), "Sample Network");
    PrepareViewConfiguration(*configuration);
    CDevGDI device(CView_DevGDI::kBatchLimit);
    SetUpFrame(device,
               {&configuration->Palette, extent, zoomed ? ZoomedAtCentre(window) : window, kWidth, kHeight});
    int32_t scale = 0;
    CBox area;
    {
        const CDeviceLock lock(device);
        ApplyConfigurationToDevice(device, *configuration, ConfigGroup::kEverything, false);
        scale = FrameDisplayScale(device, *configuration);
        area = DeviceRectToArea(device, nullptr);
    }
    double total = 0, open = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto opening = std::chrono::steady_clock::now();
        auto document = std::make_unique<VN_Document>();
        if (document->OpenFileSet(plan.c_str(), VN_Document::kOpenDrawing) != vn_ret::Success) {
            state.SkipWithError("cannot open the sample");
            break;
        }
        (void)document->SetQudBucketCount(buckets);
        open += Seconds(opening);
        CVNRenderDocument render(*document);
        CConfigScan scan(configuration, CConfigScanSwitches::Render(scale));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (RenderFrame(device, render, area, scan).result != vn_ret::Success)
            state.SkipWithError("render failed");
        total += Seconds(start);
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ms"] = 1e3 * total / n;
    state.counters["open_ms"] = 1e3 * open / n;
    state.counters["drawn_pixels"] = static_cast<double>(DrawnPixels(device));
}

void BM_FloorFirstPicture(benchmark::State& state) {
    Floor(state, false);
}

void BM_FloorZoomRedraw(benchmark::State& state) {
    Floor(state, true);
}

void Sizes(benchmark::internal::Benchmark* b) {
    const char* list = std::getenv("TOLVAN_BENCH_SIZES");
    std::stringstream in(list != nullptr ? list : "100000,1000000");
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) b->Arg(std::strtoll(item.c_str(), nullptr, 10));
}

BENCHMARK(BM_FloorFirstPicture)->Name("Floor_FirstPicture")->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapViewFirstPicture)->Name("MapView_FirstPicture")->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapViewFirstPictureUncached)
    ->Name("MapView_FirstPictureUncached")
    ->Apply(Sizes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_FloorZoomRedraw)->Name("Floor_ZoomRedraw")->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapViewZoomRedraw)->Name("MapView_ZoomRedraw")->Apply(Sizes)->Unit(benchmark::kMillisecond);

}  // namespace
