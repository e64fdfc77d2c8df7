// The map view's navigation on generated samples of 10^6 elements (TOLVAN_BENCH_SIZES, a
// comma-separated list, changes them), its device 1920 x 1080, under the sample's "Sample Network"
// configuration, zoomed x4 into the drawing's middle:
// - MapView_Pan/N: a line step (right, then left, in turn, so the view stays on the drawing) until the
//   strip it uncovered is drawn and shown: the image scrolled and the window painted, the strip
//   requested and rendered, its batches in the image and the window's paint of them.
// - Floor_Pan/N: the same step on a bare device of the same size: the image scroll and the render of
//   that strip, as the view's render thread draws it.
// - MapView_ZoomStep/N: ZoomAtPoint x2 at the centre (then /2, in turn) until the picture is complete
//   and shown: the queued renders cancelled (the flush acknowledged), the whole view drawn again and
//   painted.
// - Floor_ZoomStep/N: the bare render of each new window on the bare device.
// Before timing, a step of the view and of the bare device from the same window must leave the same
// picture (counter agree: 1) and the view's window must show its picture (counter shown: 1); either
// failing is an error of the run. Counter drawn_pixels shows each picture holds the drawing.
// Aim: a pan under 16 ms and within 1.5 x its floor; a zoom step within 1.2 x its floor plus the flush
// acknowledgement.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "MapViewWorld.h"
#include "QtBench.h"
#include "config/CConfigScan.h"
#include "gdi_qt/Dib8Image.h"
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
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int32_t kLineRight = 3;
constexpr int32_t kLineLeft = 1;

using tolvan_bench::DrawnPixels;

bool SameImage(const gdi::Dib8& a, const gdi::Dib8& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int32_t y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.Row(y), b.Row(y), static_cast<size_t>(a.Width())) != 0) return false;
    return true;
}

// The window shows the device's picture: its pixels are the image's through the colour table.
bool ShowsImage(CKorvoView& view) {
    const QImage shown = view.GrabWindowImage();
    QImage expected(shown.size(), QImage::Format_RGB32);
    gdi::Rgb32Surface surface = gdi_qt::SurfaceOf(expected);
    {
        const CDeviceLock lock(view);
        const CRect all(0, 0, shown.width(), shown.height());
        view.Blit(&surface, &all);
    }
    return shown == expected;
}

// The sample open in a lone map view of 1920 x 1080, zoomed x4 into the middle and drawn; beside it a
// bare device of the same size, window and configuration, and the drawing opened for it.
class NavigationWorld {
  public:
    explicit NavigationWorld(uint64_t elements) : m_world(elements) {
        m_world.Profile().WriteInt("Sample Network", "SaveZoom", 0);
        for (int attempt = 0; attempt < 4 && !m_view; ++attempt) {
            CKorvoView* view = Open();
            m_world.WaitRendered(*view);
            const QSize lacking = QSize(kWidth, kHeight) - view->size();
            if (lacking.isNull()) {
                m_view = view;
                break;
            }
            m_world.CloseAll();
            m_world.Frame().resize(m_world.Frame().size() + lacking);
        }
        if (!m_view) {
            std::fprintf(stderr, "no frame size gives the view %dx%d\n", kWidth, kHeight);
            std::exit(1);
        }
        m_view->ZoomAtPoint(CPoint(kWidth / 2, kHeight / 2), 4);
        m_world.WaitRendered(*m_view);
        {
            const CDeviceLock lock(*m_view);
            m_view->GetViewBox(&m_home);
        }
        const std::string plan = m_world.Sample("plan.grf");
        uint32_t buckets = 0;
        CBox extent;
        if (m_drawing.OpenFileSet(plan.c_str(), VN_Document::kOpenDrawing) != vn_ret::Success ||
            m_drawing.GetExtents(extent) != vn_ret::Success ||
            m_drawing.CountQudBuckets(&buckets) != vn_ret::Success) {
            std::fprintf(stderr, "cannot open the sample\n");
            std::exit(1);
        }
        (void)m_drawing.SetQudBucketCount(buckets);
        m_configuration = std::make_shared<CConfiguration>();
        m_configuration->ReadProfile(m_world.Profile(), "Sample Network");
        PrepareViewConfiguration(*m_configuration);
        SetUpFrame(m_device, {&m_configuration->Palette, extent, m_home, kWidth, kHeight});
        const CDeviceLock lock(m_device);
        ApplyConfigurationToDevice(m_device, *m_configuration, ConfigGroup::kEverything, false);
    }
    ~NavigationWorld() { m_world.CloseAll(); }

    CKorvoView* Open() {
        CKorvoDoc* document = m_world.Open(m_world.Sample("plan.grf") + ", Sample Network");
        CKorvoView* view = MapViewHarness::FirstView(document);
        if (view == nullptr) {
            std::fprintf(stderr, "the sample did not open in a map view\n");
            std::exit(1);
        }
        return view;
    }
    CKorvoView& View() { return *m_view; }
    MapViewHarness& World() { return m_world; }
    CDevGDI& Device() { return m_device; }

    // Both the view and the bare device back at the home window, completely drawn.
    void Home() {
        m_view->ZoomToExtent(ToFrame(m_home));
        m_world.WaitShown(*m_view);
        {
            const CDeviceLock lock(m_device);
            (void)m_device.ZoomToRect(m_home);
        }
        CVNRenderDocument render(m_drawing);
        CConfigScan scan(m_configuration, CConfigScanSwitches::Render(Scale()));
        RenderFrame(m_device, render, DeviceArea(nullptr), scan);
    }
    // The bare pan: the image scrolled and the uncovered strip (grown by 5 pixels) rendered.
    void FloorPan(int32_t code) {
        CRect exposed;
        CBox area;
        {
            const CDeviceLock lock(m_device);
            CPoint shift;
            m_device.Scroll(nullptr, code, &shift, &exposed);
            const CRect strip(exposed.left - 5, exposed.top - 5, exposed.right + 5, exposed.bottom + 5);
            area = DeviceRectToArea(m_device, &strip);
        }
        CVNRenderDocument render(m_drawing);
        CConfigScan scan(m_configuration, CConfigScanSwitches::Render(Scale()));
        CAreaRender(m_device, render, scan).Run(area);
        EndFrame(m_device);
    }
    // The bare zoom step: the zoom at the centre and a whole frame of the new window.
    void FloorZoom(int32_t factor) {
        {
            const CDeviceLock lock(m_device);
            CPoint centre(kWidth / 2, kHeight / 2);
            m_device.DeviceToWorld(centre);
            (void)m_device.ZoomAt(factor, centre);
        }
        CVNRenderDocument render(m_drawing);
        CConfigScan scan(m_configuration, CConfigScanSwitches::Render(Scale()));
        RenderFrame(m_device, render, DeviceArea(nullptr), scan);
    }
    // The view's step and the bare one from the home window leave the same picture, which the view's
    // window shows.
    struct Agreement {
        bool pictures = false;
        bool shown = false;
    };
    Agreement Agree(bool pan) {
        Home();
        if (pan) {
            m_view->Pan(kLineRight, CPoint());
            FloorPan(kLineRight);
        } else {
            m_view->ZoomAtPoint(CPoint(kWidth / 2, kHeight / 2), 2);
            FloorZoom(2);
        }
        m_world.WaitShown(*m_view);
        Agreement agreement;
        agreement.shown = ShowsImage(*m_view);
        const CDeviceLock lock(*m_view);
        const CDeviceLock bare(m_device);
        agreement.pictures = SameImage(m_view->GetImage(), m_device.GetImage());
        return agreement;
    }

  private:
    // The display scale the view's filter has at the device's zoom.
    int32_t Scale() {
        const CDeviceLock lock(m_device);
        return FrameDisplayScale(m_device, *m_configuration);
    }
    CBox DeviceArea(const CRect* rect) {
        const CDeviceLock lock(m_device);
        return DeviceRectToArea(m_device, rect);
    }

    MapViewHarness m_world;
    CKorvoView* m_view = nullptr;
    CBox m_home;
    VN_Document m_drawing;
    std::shared_ptr<CConfiguration> m_configuration;
    CDevGDI m_device{CView_DevGDI::kBatchLimit};
};

NavigationWorld& WorldOf(uint64_t elements) {
    static std::map<uint64_t, std::unique_ptr<NavigationWorld>> worlds;
    std::unique_ptr<NavigationWorld>& world = worlds[elements];
    if (!world) {
        world = std::make_unique<NavigationWorld>(elements);
        tolvan_bench::AtBenchmarksEnd([] { worlds.clear(); });
    }
    return *world;
}

// Records the agreement of a step as counters; a disagreement is an error of the run.
bool Checked(benchmark::State& state, const NavigationWorld::Agreement& agreement) {
    state.counters["agree"] = agreement.pictures ? 1 : 0;
    state.counters["shown"] = agreement.shown ? 1 : 0;
    if (!agreement.pictures) state.SkipWithError("the view's picture differs from the floor's");
    if (agreement.pictures && !agreement.shown) state.SkipWithError("the window does not show the picture");
    return agreement.pictures && agreement.shown;
}

void BM_MapViewPan(benchmark::State& state) {
    NavigationWorld& world = WorldOf(static_cast<uint64_t>(state.range(0)));
    if (!Checked(state, world.Agree(true))) return;
    world.Home();
    CKorvoView& view = world.View();
    bool right = true;
    for (auto _ : state) {
        view.Pan(right ? kLineRight : kLineLeft, CPoint());
        if (!world.World().WaitShown(view)) state.SkipWithError("the strip was not shown");
        right = !right;
    }
    state.counters["drawn_pixels"] = static_cast<double>(DrawnPixels(view));
}

void BM_FloorPan(benchmark::State& state) {
    NavigationWorld& world = WorldOf(static_cast<uint64_t>(state.range(0)));
    world.Home();
    bool right = true;
    for (auto _ : state) {
        world.FloorPan(right ? kLineRight : kLineLeft);
        right = !right;
    }
    state.counters["drawn_pixels"] = static_cast<double>(DrawnPixels(world.Device()));
}

void BM_MapViewZoomStep(benchmark::State& state) {
    NavigationWorld& world = WorldOf(static_cast<uint64_t>(state.range(0)));
    if (!Checked(state, world.Agree(false))) return;
    world.Home();
    CKorvoView& view = world.View();
    bool in = true;
    for (auto _ : state) {
        view.ZoomAtPoint(CPoint(kWidth / 2, kHeight / 2), in ? 2 : -2);
        if (!world.World().WaitShown(view)) state.SkipWithError("the picture was not shown");
        in = !in;
    }
    state.counters["drawn_pixels"] = static_cast<double>(DrawnPixels(view));
}

void BM_FloorZoomStep(benchmark::State& state) {
    NavigationWorld& world = WorldOf(static_cast<uint64_t>(state.range(0)));
    world.Home();
    bool in = true;
    for (auto _ : state) {
        world.FloorZoom(in ? 2 : -2);
        in = !in;
    }
    state.counters["drawn_pixels"] = static_cast<double>(DrawnPixels(world.Device()));
}

void Sizes(benchmark::internal::Benchmark* b) {
    const char* list = std::getenv("TOLVAN_BENCH_SIZES");
    std::stringstream in(list != nullptr ? list : "1000000");
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) b->Arg(std::strtoll(item.c_str(), nullptr, 10));
}

BENCHMARK(BM_FloorPan)->Name("Floor_Pan")->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapViewPan)->Name("MapView_Pan")->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorZoomStep)->Name("Floor_ZoomStep")->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapViewZoomStep)->Name("MapView_ZoomStep")->Apply(Sizes)->Unit(benchmark::kMillisecond);

}  // namespace
