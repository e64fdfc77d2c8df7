// Polylines into a 1920 x 1080 image: the 8-bit raster's 1-pixel pen and wide pen against cairo
// (ANTIALIAS_NONE), QPainter (no antialiasing, ARGB32) and, for wide pens, AGG (binary scanlines on an
// 8-bit grey buffer). All engines draw the same polylines in the same run; the end of the run prints
// the speed ratios and how far each peer's pixels agree with ours (they differ at ties and ends, so
// agreement is reported, not asserted).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "agg_basics.h"
#include "agg_conv_stroke.h"
#include "agg_gamma_functions.h"
#include "agg_path_storage.h"
#include "agg_pixfmt_gray.h"
#include "agg_rasterizer_scanline_aa.h"
#include "agg_renderer_base.h"
#include "agg_renderer_scanline.h"
#include "agg_rendering_buffer.h"
#include "agg_scanline_bin.h"
#include "gdi/Dib8.h"
#include "gdi/LinePen.h"
#include "gdi/WidePen.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kWideWidth = 5;

// Map-like polylines: random walks of short to medium segments, some leaving the image.
struct Scene {
    std::vector<gdi::Point> points;
    std::vector<int32_t> counts;
    std::vector<QPoint> qpoints;
    int64_t segments = 0;
    int64_t pixels = 0;  // pixels the 1-pixel pen sets (clipped), overlaps counted each time

    Scene(int polylines, uint32_t seed) {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> startX(-60, kWidth + 60), startY(-60, kHeight + 60), count(2, 12);
        std::uniform_real_distribution<double> angle(0.0, 6.283185307179586), length(2.0, 80.0);
        for (int i = 0; i < polylines; ++i) {
            const int n = count(rng);
            counts.push_back(n);
            gdi::Point p{startX(rng), startY(rng)};
            for (int k = 0; k < n; ++k) {
                points.push_back(p);
                const double a = angle(rng), l = length(rng);
                p = {p.x + static_cast<int32_t>(std::lround(std::cos(a) * l)),
                     p.y + static_cast<int32_t>(std::lround(std::sin(a) * l))};
            }
            segments += n - 1;
        }
        for (const gdi::Point& p : points)
            qpoints.emplace_back(p.x, p.y);
        const gdi::Rect bounds{0, 0, kWidth, kHeight};
        gdi::ForEachSegment(points.data(), counts.data(), counts.size(), [&](gdi::Point a, gdi::Point b) {
            gdi::LineWalk w;
            if (gdi::ClipLine(a, b, bounds, &w)) pixels += w.count;
        });
    }
};

const Scene& Lines() {
    static const Scene scene(20000, 1);
    return scene;
}
const Scene& WideLines() {
    static const Scene scene(2000, 2);
    return scene;
}

// ---- The engines, each drawing a scene once into its own buffer -------------------------------------

void DrawDib8(gdi::Dib8& image, const Scene& s, int width) {
    gdi::DrawPolyPolyline(image, s.points.data(), s.counts.data(), s.counts.size(), s.points.size(), 1,
                          width);
}

// Pixel centres sit on integer coordinates in GDI, on half-integers in cairo and AGG.
void DrawCairo(cairo_t* cr, const Scene& s, int width) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, width > 1 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, width > 1 ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
    size_t at = 0;
    for (int32_t n : s.counts) {
        cairo_move_to(cr, s.points[at].x + 0.5, s.points[at].y + 0.5);
        for (int32_t k = 1; k < n; ++k)
            cairo_line_to(cr, s.points[at + k].x + 0.5, s.points[at + k].y + 0.5);
        at += static_cast<size_t>(n);
    }
    cairo_stroke(cr);
}

void DrawQt(QPainter& painter, const Scene& s, int width) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(QColor(255, 255, 255), width > 1 ? width : 0);  // width 0: the cosmetic pen, as GDI's
    pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
    painter.setPen(pen);
    size_t at = 0;
    for (int32_t n : s.counts) {
        painter.drawPolyline(s.qpoints.data() + at, n);
        at += static_cast<size_t>(n);
    }
}

struct AggCanvas {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(static_cast<size_t>(kWidth) * kHeight, 0);
    agg::rendering_buffer buffer{pixels.data(), kWidth, kHeight, kWidth};
    agg::pixfmt_gray8 format{buffer};
    agg::renderer_base<agg::pixfmt_gray8> base{format};
    agg::renderer_scanline_bin_solid<agg::renderer_base<agg::pixfmt_gray8>> solid{base};
    agg::rasterizer_scanline_aa<> rasterizer;
    agg::scanline_bin scanline;
    AggCanvas() { rasterizer.gamma(agg::gamma_threshold(0.5)); }  // a pixel is set when half covered
};

void DrawAgg(AggCanvas& c, const Scene& s, int width) {
    agg::path_storage path;
    size_t at = 0;
    for (int32_t n : s.counts) {
        path.move_to(s.points[at].x + 0.5, s.points[at].y + 0.5);
        for (int32_t k = 1; k < n; ++k)
            path.line_to(s.points[at + k].x + 0.5, s.points[at + k].y + 0.5);
        at += static_cast<size_t>(n);
    }
    agg::conv_stroke<agg::path_storage> stroke(path);
    stroke.width(width);
    stroke.line_cap(agg::round_cap);
    stroke.line_join(agg::round_join);
    c.rasterizer.reset();
    c.rasterizer.add_path(stroke);
    c.solid.color(agg::gray8(255));
    agg::render_scanlines(c.rasterizer, c.scanline, c.solid);
}

// ---- Benchmarks ---------------------------------------------------------------------------------------

// Segments per second; for the 1-pixel pen also the pixels it sets per second.
void SetCounters(benchmark::State& state, const Scene& s, int width) {
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(s.segments), benchmark::Counter::kIsIterationInvariantRate);
    if (width <= 1) {
        state.counters["pixels/s"] =
            benchmark::Counter(static_cast<double>(s.pixels), benchmark::Counter::kIsIterationInvariantRate);
    }
}

const Scene& SceneFor(int width) {
    return width > 1 ? WideLines() : Lines();
}

void BM_Dib8(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    gdi::Dib8 image;
    image.Create(kWidth, kHeight);
    for (auto _ : state) {
        DrawDib8(image, SceneFor(width), width);
        benchmark::DoNotOptimize(image.Bits());
        benchmark::ClobberMemory();
    }
    SetCounters(state, SceneFor(width), width);
}

void BM_Cairo(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        DrawCairo(cr, SceneFor(width), width);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    SetCounters(state, SceneFor(width), width);
}

void BM_QPainter(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(0);
    QPainter painter(&image);
    for (auto _ : state) {
        DrawQt(painter, SceneFor(width), width);
        benchmark::DoNotOptimize(image.constBits());
    }
    SetCounters(state, SceneFor(width), width);
}

void BM_Agg(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    AggCanvas canvas;
    for (auto _ : state) {
        DrawAgg(canvas, SceneFor(width), width);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
    SetCounters(state, SceneFor(width), width);
}

BENCHMARK(BM_Dib8)->Arg(1)->Arg(kWideWidth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cairo)->Arg(1)->Arg(kWideWidth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainter)->Arg(1)->Arg(kWideWidth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Agg)->Arg(kWideWidth)->Unit(benchmark::kMillisecond);

// ---- Pixel agreement ----------------------------------------------------------------------------------

// Lit pixels of each engine for the first polylines of a scene, as one flag per pixel.
using Mask = std::vector<uint8_t>;

Scene Subset(const Scene& s, size_t polylines) {
    Scene out(0, 0);
    size_t at = 0;
    for (size_t i = 0; i < polylines && i < s.counts.size(); ++i) {
        out.counts.push_back(s.counts[i]);
        for (int32_t k = 0; k < s.counts[i]; ++k)
            out.points.push_back(s.points[at + k]);
        at += static_cast<size_t>(s.counts[i]);
    }
    for (const gdi::Point& p : out.points)
        out.qpoints.emplace_back(p.x, p.y);
    return out;
}

Mask MaskDib8(const Scene& s, int width) {
    gdi::Dib8 image;
    image.Create(kWidth, kHeight);
    DrawDib8(image, s, width);
    Mask m(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            m[static_cast<size_t>(y) * kWidth + x] = image.Row(y)[x] != 0;
    }
    return m;
}

Mask MaskCairo(const Scene& s, int width) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    DrawCairo(cr, s, width);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    Mask m(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint32_t v;
            std::memcpy(&v, data + static_cast<size_t>(y) * stride + 4 * x, 4);
            m[static_cast<size_t>(y) * kWidth + x] = v != 0;
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return m;
}

Mask MaskQt(const Scene& s, int width) {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(0);
    {
        QPainter painter(&image);
        DrawQt(painter, s, width);
    }
    Mask m(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < kWidth; ++x)
            m[static_cast<size_t>(y) * kWidth + x] = row[x] != 0;
    }
    return m;
}

Mask MaskAgg(const Scene& s, int width) {
    AggCanvas canvas;
    DrawAgg(canvas, s, width);
    Mask m(canvas.pixels.size());
    for (size_t i = 0; i < m.size(); ++i)
        m[i] = canvas.pixels[i] != 0;
    return m;
}

// |a ∩ b| / |a ∪ b| in percent, and how many pixels each engine set.
void PrintAgreement(const char* peer, const Mask& ours, const Mask& theirs) {
    int64_t both = 0, either = 0, a = 0, b = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        both += ours[i] && theirs[i];
        either += ours[i] || theirs[i];
        a += ours[i];
        b += theirs[i];
    }
    std::printf("  %-9s %6.2f %% of lit pixels agree (ours %lld, theirs %lld)\n", peer,
                either ? 100.0 * static_cast<double>(both) / static_cast<double>(either) : 100.0,
                static_cast<long long>(a), static_cast<long long>(b));
}

// Keeps the real time of every run so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // A plain run, or the mean of repetitions.
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "mean") {
                times[r.run_name.str()] = r.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

void PrintRatios(const std::map<std::string, double>& times, const char* width) {
    const auto ours = times.find(std::string("BM_Dib8/") + width);
    if (ours == times.end()) return;
    std::printf("Width %s: time of each peer over ours (above 1: ours is faster)\n", width);
    for (const char* peer : {"Cairo", "QPainter", "Agg"}) {
        const auto it = times.find(std::string("BM_") + peer + "/" + width);
        if (it != times.end()) std::printf("  %-9s %7.2f x\n", peer, it->second / ours->second);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter.times, "1");
    PrintRatios(reporter.times, "5");

    const Scene few = Subset(Lines(), 300);
    const Mask ours = MaskDib8(few, 1);
    std::printf("Pixel agreement, 1-pixel pen, %zu polylines:\n", few.counts.size());
    PrintAgreement("cairo", ours, MaskCairo(few, 1));
    PrintAgreement("QPainter", ours, MaskQt(few, 1));
    const Scene fewWide = Subset(WideLines(), 100);
    const Mask oursWide = MaskDib8(fewWide, kWideWidth);
    std::printf("Pixel agreement, width %d pen, %zu polylines:\n", kWideWidth, fewWide.counts.size());
    PrintAgreement("cairo", oursWide, MaskCairo(fewWide, kWideWidth));
    PrintAgreement("QPainter", oursWide, MaskQt(fewWide, kWideWidth));
    PrintAgreement("AGG", oursWide, MaskAgg(fewWide, kWideWidth));
    benchmark::Shutdown();
    return 0;
}
