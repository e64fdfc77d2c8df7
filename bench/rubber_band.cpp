// Rubber bands at 1920 x 1080, the map view over the generated sample:
// - MapView_RubberBand/150: one move of the drawing tool's 150-point polyline band in a map view, from
//   the tool's move to the repainted rectangles on the window (the events to the view, the new band
//   drawn onto the window, the changed part of the old one restored from the image, the paint).
// - Floor_RubberBand/150: QPainter drawing the same polyline onto an RGB32 image of that size.
// Aim: a move under 1 ms and within 2 x its floor.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <vector>

#include "MapViewWorld.h"
#include "QtBench.h"
#include "mapview/CKorvoView.h"
#include "mapview/CViewTracker.h"
#include "shell/CTrackerTool.h"
#include "vn_device/CDeviceLock.h"

namespace {

// The polyline's device points as a user draws one: `count` vertices some 12 pixels apart, waving
// across the window.
std::vector<QPoint> Zigzag(int count) {
    std::vector<QPoint> points;
    for (int i = 0; i < count; ++i)
        points.emplace_back(40 + i * (tolvan_bench::kMapWidth - 80) / count,
                            tolvan_bench::kMapHeight / 2 + static_cast<int>(200.0 * std::sin(i / 8.0)));
    return points;
}

void BM_MapViewRubberBand(benchmark::State& state) {
    static std::unique_ptr<tolvan_bench::MapViewWorld> world;
    if (!world) {
        world = std::make_unique<tolvan_bench::MapViewWorld>(20000);
        tolvan_bench::AtBenchmarksEnd([] { world.reset(); });
    }
    CKorvoView* view = world->Open();
    world->World().WaitRendered(*view);
    QCoreApplication::processEvents();
    CViewTracker tool;
    CTrackerTool* previous = std::exchange(g_drawTracker, &tool);
    tool.SetFlags(1);  // every move reports the whole shape, as the application sets it
    CTrackerSettings settings;
    settings.mask = CTrackerSettings::kTargetView;
    settings.targetView = view;
    tool.SetSettings(settings);
    tool.SetMode(TrackerMode::Polyline);
    tool.Command(TrackerCommand::Start);
    const auto world_of = [&](QPoint device) {
        CPoint point(device.x(), device.y());
        const CDeviceLock lock(*view);
        view->DeviceToWorld(point);
        return point;
    };
    const int count = static_cast<int>(state.range(0));
    const std::vector<QPoint> zigzag = Zigzag(count);
    // count - 1 vertices and the moving point.
    for (int i = 0; i + 1 < count; ++i) {
        const CPoint at = world_of(zigzag[static_cast<size_t>(i)]);
        tool.OnMouse(CTracker::kMouseMove, at.x, at.y);  // the first move only places the moving point
        tool.OnMouse(CTracker::kMouseMove, at.x, at.y);
        tool.OnMouse(CTracker::kMousePress, at.x, at.y);
    }
    const CPoint ends[2] = {world_of(zigzag.back()), world_of(zigzag.back() + QPoint(6, -8))};
    QCoreApplication::processEvents();
    const uint64_t renders = view->GetRenderRequestCount();
    size_t move = 0;
    for (auto _ : state) {
        const CPoint& at = ends[move++ % 2];
        tool.OnMouse(CTracker::kMouseMove, at.x, at.y);
        QCoreApplication::processEvents();  // the repaint of the changed rectangles
    }
    if (view->GetRenderRequestCount() != renders) state.SkipWithError("a band move asked for a render");
    if (tool.PointCount() != static_cast<size_t>(count)) state.SkipWithError("the band lost points");
    tool.Command(TrackerCommand::Reset);
    g_drawTracker = previous;
    world->World().CloseAll();
}

void BM_FloorRubberBand(benchmark::State& state) {
    const std::vector<QPoint> zigzag = Zigzag(static_cast<int>(state.range(0)));
    QImage image(tolvan_bench::kMapWidth, tolvan_bench::kMapHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setPen(QPen(Qt::red, 1));
        painter.drawPolyline(zigzag.data(), static_cast<int>(zigzag.size()));
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_FloorRubberBand)->Name("Floor_RubberBand")->Arg(150)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapViewRubberBand)->Name("MapView_RubberBand")->Arg(150)->Unit(benchmark::kMicrosecond);

}  // namespace
