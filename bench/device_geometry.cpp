// Throughput of the drawing device's per-element hot paths: arc and circle subdivision, and the clipping
// and device conversion of polylines as the GDI device batches them. Inputs are generated like a
// utility network on screen: short street polylines, many small arcs and circles, some crossing the
// view's edge.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "vn_device/CDrawDevice.h"
#include "vn_device/NumericRules.h"
#include "vn_device_testing/TestDevices.h"

namespace {

// A 1600 x 1000 view of a 20 km x 12.5 km district in centimetres (sx = 0.0008 px/cm), or zoomed in.
void ShowDistrict(CDrawDevice& d, double zoomIn) {
    d.SetViewRect(CBox(0, 0, 1600, 1000));
    const auto w = static_cast<int32_t>(2000000 / zoomIn), h = static_cast<int32_t>(1250000 / zoomIn);
    d.ZoomToRect(CBox(-w / 2, -h / 2, w / 2, h / 2));
    d.ResetClipRect();
}

struct ArcInput {
    CPoint points[3];
};

// Arcs about centres within ±spread (x) and ±spread / 2 (y).
std::vector<ArcInput> MakeArcs(size_t n, uint32_t seed, int32_t spread) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int32_t> pos(-spread, spread);
    std::lognormal_distribution<double> radius(std::log(3000.0), 1.0);  // 30 m typical, cm units
    std::uniform_real_distribution<double> angle(0.0, 6.283185308);
    std::vector<ArcInput> arcs(n);
    for (ArcInput& a : arcs) {
        const CPoint m(pos(rng), pos(rng) / 2);
        const double r = radius(rng), a0 = angle(rng), sweep = angle(rng) * 0.5;
        a.points[0] = CPoint(m.x + RoundToInt(r * std::cos(a0)), m.y + RoundToInt(r * std::sin(a0)));
        a.points[1] = m;
        a.points[2] =
            CPoint(m.x + RoundToInt(r * std::cos(a0 - sweep)), m.y + RoundToInt(r * std::sin(a0 - sweep)));
    }
    return arcs;
}

void BM_ArcSubdivision(benchmark::State& state) {
    // Counts the points of the polylines the arcs and circles become, instead of drawing them.
    tolvan_testing::CountingDevice d;
    ShowDistrict(d, static_cast<double>(state.range(0)));
    const std::vector<ArcInput> arcs = MakeArcs(4096, 1, 1000000);
    for (auto _ : state) {
        for (const ArcInput& a : arcs)
            d.Arc(a.points);
    }
    benchmark::DoNotOptimize(d.vertices);
    state.counters["points/s"] =
        benchmark::Counter(static_cast<double>(d.vertices), benchmark::Counter::kIsRate);
    state.counters["arcs/s"] = benchmark::Counter(static_cast<double>(state.iterations() * arcs.size()),
                                                  benchmark::Counter::kIsRate);
    state.counters["points/arc"] =
        static_cast<double>(d.vertices) / static_cast<double>(state.iterations() * arcs.size());
}
BENCHMARK(BM_ArcSubdivision)->Arg(1)->Arg(16)->Arg(256);

void BM_CircleSubdivision(benchmark::State& state) {
    // Counts the points of the polylines the arcs and circles become, instead of drawing them.
    tolvan_testing::CountingDevice d;
    const double zoom = static_cast<double>(state.range(0));
    ShowDistrict(d, zoom);
    // Centres within the view, so that the culling test passes and every circle is subdivided.
    std::vector<ArcInput> circles = MakeArcs(4096, 2, static_cast<int32_t>(1000000 / zoom));
    for (ArcInput& c : circles)
        std::swap(c.points[0], c.points[1]);  // centre, then a point on the circle
    for (auto _ : state) {
        for (const ArcInput& c : circles)
            d.Circle(c.points);
    }
    benchmark::DoNotOptimize(d.vertices);
    state.counters["points/s"] =
        benchmark::Counter(static_cast<double>(d.vertices), benchmark::Counter::kIsRate);
    state.counters["points/circle"] =
        static_cast<double>(d.vertices) / static_cast<double>(state.iterations() * circles.size());
}
BENCHMARK(BM_CircleSubdivision)->Arg(1)->Arg(16)->Arg(256);

// Street polylines: random walks of 2-40 vertices with 5-80 m legs, a part of them leaving the view.
std::vector<std::vector<CPoint>> MakeStreets(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int32_t> pos(-1300000, 1300000);
    std::uniform_int_distribution<int> vertices(2, 40);
    std::uniform_real_distribution<double> leg(500.0, 8000.0), turn(-0.6, 0.6), heading(0.0, 6.283185308);
    std::vector<std::vector<CPoint>> streets(n);
    for (auto& s : streets) {
        double x = pos(rng), y = pos(rng) / 1.6, h = heading(rng);
        const int count = vertices(rng);
        for (int i = 0; i < count; ++i) {
            s.emplace_back(RoundToInt(x), RoundToInt(y));
            h += turn(rng);
            const double l = leg(rng);
            x += std::cos(h) * l;
            y += std::sin(h) * l;
        }
    }
    return streets;
}

// The GDI device's batching loop without the pixels: clip each segment, convert what is visible to
// device points into one reused batch, close pieces that leave the box.
void BM_PolylineClipping(benchmark::State& state) {
    CDrawDevice d;
    ShowDistrict(d, 1.0);
    d.SetClipRect(CBox(-700000, -400000, 700000, 400000));  // a render area inside the view
    const auto streets = MakeStreets(8192, 3);
    std::vector<CPoint> batch;
    std::vector<int32_t> counts;
    batch.reserve(1 << 16);
    counts.reserve(1 << 14);
    uint64_t segments = 0, kept = 0;
    for (auto _ : state) {
        for (const auto& s : streets) {
            int32_t run = 0;
            CPoint lastB;
            for (size_t i = 1; i < s.size(); ++i) {
                CPoint a = s[i - 1], b = s[i];
                const int r = d.ClipSegment(a, b);
                lastB = b;
                if (r == 1 && b == s[i]) {  // entering the box
                    d.WorldToDevice(a);
                    batch.push_back(a);
                    ++run;
                } else if (r == 1) {  // leaving or crossing: the piece ends here
                    d.WorldToDevice(a);
                    d.WorldToDevice(b);
                    batch.push_back(a);
                    batch.push_back(b);
                    counts.push_back(run + 2);
                    run = 0;
                } else if (r == 2) {
                    d.WorldToDevice(a);
                    if (run == 0 || !(a == batch.back())) {
                        batch.push_back(a);
                        ++run;
                    }
                }
            }
            if (run != 0) {
                d.WorldToDevice(lastB);
                batch.push_back(lastB);
                counts.push_back(run + 1);
            }
            segments += s.size() - 1;
            if (batch.size() > 5000) {
                kept += batch.size();
                batch.clear();
                counts.clear();
            }
        }
    }
    kept += batch.size();
    benchmark::DoNotOptimize(kept);
    state.counters["segments/s"] =
        benchmark::Counter(static_cast<double>(segments), benchmark::Counter::kIsRate);
    state.counters["kept"] = static_cast<double>(kept) / static_cast<double>(segments);
}
BENCHMARK(BM_PolylineClipping);

}  // namespace
