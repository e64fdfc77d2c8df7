// Polylines into a 1920 x 1080 image: the 8-bit raster's 1-pixel pen and its wide pen (width 5, round
// caps and joins) against cairo (ANTIALIAS_NONE, on ARGB32 and on 8-bit A8), QPainter (no antialiasing,
// on ARGB32_Premultiplied and on RGB32, the formats its users paint on) and, for the wide pen, AGG
// (binary scanlines on an 8-bit grey buffer). Each engine is configured as its users would: cairo and
// QPainter stroke each polyline as its own path (one path of 20 000 polylines is far slower for cairo).
//
// Each iteration of BM_Engines runs every engine in turn on the same polylines, so the ratios printed
// (peer time over ours, CPU time of the one thread that draws) are taken on the same machine state.
// Before anything is timed the pixels must agree, or the run fails:
// - cairo and AGG follow the same rule as ours for the wide pen (pixel centres inside the covered
//   area): at least 99 % of the lit pixels agree (|ours ∩ theirs| / |ours ∪ theirs|);
// - for the 1-pixel pen cairo lights the pixels whose centre lies in the 1-pixel-wide stroke, ours
//   steps as GDI does (one pixel per step of the major axis, the last point left out): at least 85 %
//   agree exactly;
// - QPainter's rules differ from ours (its cosmetic pen lights about half of the same pixels, its wide
//   pen rounds differently): it is compared by coverage, within 2 % of our lit pixel count;
// - for every peer, at least 99 % of each side's lit pixels have a lit pixel of the other side within
//   one pixel (the stated tolerance at ties and ends).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "BenchInterleave.h"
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

using tolvan_bench::EngineTimes;
using tolvan_bench::Require;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kWideWidth = 5;

// Map-like polylines: random walks of short to medium segments, some leaving the image.
struct Scene {
    std::vector<gdi::Point> points;
    std::vector<int32_t> counts;
    std::vector<QPoint> qpoints;
    int64_t segments = 0;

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
    }
    Scene First(size_t polylines) const {
        Scene out(0, 0);
        size_t at = 0;
        for (size_t i = 0; i < polylines && i < counts.size(); ++i) {
            out.counts.push_back(counts[i]);
            for (int32_t k = 0; k < counts[i]; ++k) {
                out.points.push_back(points[at + k]);
                out.qpoints.push_back(qpoints[at + k]);
            }
            at += static_cast<size_t>(counts[i]);
            out.segments += counts[i] - 1;
        }
        return out;
    }
};

const Scene& SceneFor(int width) {
    static const Scene thin(20000, 1);
    static const Scene wide(2000, 2);
    return width > 1 ? wide : thin;
}

// ---- The engines: each draws a scene into its own canvas, lit pixels nonzero ---------------------------

// Lit pixels of a canvas, one flag per pixel, top row first.
using Mask = std::vector<uint8_t>;

class Engine {
  public:
    virtual ~Engine() = default;
    virtual void Draw(const Scene& s, int width) = 0;
    virtual Mask Lit() const = 0;
    virtual void Clear() = 0;
};

class Dib8Engine final : public Engine {
  public:
    Dib8Engine() { m_image.Create(kWidth, kHeight); }
    void Draw(const Scene& s, int width) override {
        gdi::DrawPolyPolyline(m_image, s.points.data(), s.counts.data(), s.counts.size(), s.points.size(), 1,
                              width);
        benchmark::DoNotOptimize(m_image.Bits());
    }
    Mask Lit() const override {
        Mask m(static_cast<size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                m[static_cast<size_t>(y) * kWidth + x] = m_image.Row(y)[x] != 0;
        return m;
    }
    void Clear() override { std::memset(m_image.Bits(), 0, static_cast<size_t>(m_image.Stride()) * kHeight); }

  private:
    gdi::Dib8 m_image;
};

// Pixel centres sit on integer coordinates in GDI, on half-integers in cairo and AGG.
class CairoEngine final : public Engine {
  public:
    explicit CairoEngine(cairo_format_t format)
        : m_format(format),
          m_surface(cairo_image_surface_create(format, kWidth, kHeight)),
          m_cr(cairo_create(m_surface)) {}
    ~CairoEngine() override {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    void Draw(const Scene& s, int width) override {
        cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_source_rgba(m_cr, 1, 1, 1, 1);
        cairo_set_line_width(m_cr, width);
        cairo_set_line_cap(m_cr, width > 1 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(m_cr, width > 1 ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
        size_t at = 0;
        for (int32_t n : s.counts) {
            cairo_move_to(m_cr, s.points[at].x + 0.5, s.points[at].y + 0.5);
            for (int32_t k = 1; k < n; ++k)
                cairo_line_to(m_cr, s.points[at + k].x + 0.5, s.points[at + k].y + 0.5);
            cairo_stroke(m_cr);  // each polyline its own path
            at += static_cast<size_t>(n);
        }
        cairo_surface_flush(m_surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(m_surface));
    }
    Mask Lit() const override {
        const unsigned char* data = cairo_image_surface_get_data(m_surface);
        const int stride = cairo_image_surface_get_stride(m_surface);
        const int bytes = m_format == CAIRO_FORMAT_A8 ? 1 : 4;
        Mask m(static_cast<size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                uint32_t v = 0;
                std::memcpy(&v, data + static_cast<size_t>(y) * stride + bytes * x,
                            static_cast<size_t>(bytes));
                m[static_cast<size_t>(y) * kWidth + x] = v != 0;
            }
        return m;
    }
    void Clear() override {
        cairo_surface_flush(m_surface);
        std::memset(cairo_image_surface_get_data(m_surface), 0,
                    static_cast<size_t>(cairo_image_surface_get_stride(m_surface)) * kHeight);
        cairo_surface_mark_dirty(m_surface);
    }

  private:
    const cairo_format_t m_format;
    cairo_surface_t* const m_surface;
    cairo_t* const m_cr;
};

class QtEngine final : public Engine {
  public:
    explicit QtEngine(QImage::Format format) : m_image(kWidth, kHeight, format) { Clear(); }
    void Draw(const Scene& s, int width) override {
        QPainter painter(&m_image);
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
        painter.end();
        benchmark::DoNotOptimize(m_image.constBits());
    }
    Mask Lit() const override {
        Mask m(static_cast<size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
            for (int x = 0; x < kWidth; ++x)
                m[static_cast<size_t>(y) * kWidth + x] = (row[x] & 0x00FFFFFFu) != 0;
        }
        return m;
    }
    void Clear() override { m_image.fill(QColor(0, 0, 0)); }

  private:
    QImage m_image;
};

class AggEngine final : public Engine {
  public:
    AggEngine() { m_rasterizer.gamma(agg::gamma_threshold(0.5)); }  // a pixel is set when half covered
    void Draw(const Scene& s, int width) override {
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
        m_rasterizer.reset();
        m_rasterizer.add_path(stroke);
        m_solid.color(agg::gray8(255));
        agg::render_scanlines(m_rasterizer, m_scanline, m_solid);
        benchmark::DoNotOptimize(m_pixels.data());
    }
    Mask Lit() const override {
        Mask m(m_pixels.size());
        for (size_t i = 0; i < m.size(); ++i)
            m[i] = m_pixels[i] != 0;
        return m;
    }
    void Clear() override { std::fill(m_pixels.begin(), m_pixels.end(), 0); }

  private:
    std::vector<uint8_t> m_pixels = std::vector<uint8_t>(static_cast<size_t>(kWidth) * kHeight, 0);
    agg::rendering_buffer m_buffer{m_pixels.data(), kWidth, kHeight, kWidth};
    agg::pixfmt_gray8 m_format{m_buffer};
    agg::renderer_base<agg::pixfmt_gray8> m_base{m_format};
    agg::renderer_scanline_bin_solid<agg::renderer_base<agg::pixfmt_gray8>> m_solid{m_base};
    agg::rasterizer_scanline_aa<> m_rasterizer;
    agg::scanline_bin m_scanline;
};

struct NamedEngine {
    std::string name;
    std::unique_ptr<Engine> engine;
    enum Rule { Ours, SameRule, OwnRule } rule;
    double exactShare;  // least share of lit pixels that must agree exactly (SameRule)
};

std::vector<NamedEngine> EnginesFor(int width) {
    std::vector<NamedEngine> e;
    e.push_back({"ours", std::make_unique<Dib8Engine>(), NamedEngine::Ours, 0});
    const double cairoShare = width > 1 ? 99.0 : 85.0;
    e.push_back(
        {"cairo", std::make_unique<CairoEngine>(CAIRO_FORMAT_ARGB32), NamedEngine::SameRule, cairoShare});
    e.push_back(
        {"cairo_a8", std::make_unique<CairoEngine>(CAIRO_FORMAT_A8), NamedEngine::SameRule, cairoShare});
    e.push_back({"qpainter", std::make_unique<QtEngine>(QImage::Format_ARGB32_Premultiplied),
                 NamedEngine::OwnRule, 0});
    e.push_back(
        {"qpainter_rgb32", std::make_unique<QtEngine>(QImage::Format_RGB32), NamedEngine::OwnRule, 0});
    if (width > 1) e.push_back({"agg", std::make_unique<AggEngine>(), NamedEngine::SameRule, 99.0});
    return e;
}

// ---- Agreement ----------------------------------------------------------------------------------------

int64_t Count(const Mask& m) {
    int64_t n = 0;
    for (uint8_t v : m)
        n += v;
    return n;
}

// Share (percent) of a's lit pixels that have a lit pixel of b within one pixel (3 x 3).
double NearShare(const Mask& a, const Mask& b) {
    int64_t lit = 0, near = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (!a[static_cast<size_t>(y) * kWidth + x]) continue;
            ++lit;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int u = x + dx, v = y + dy;
                    found = u >= 0 && v >= 0 && u < kWidth && v < kHeight &&
                            b[static_cast<size_t>(v) * kWidth + u];
                }
            near += found;
        }
    }
    return lit ? 100.0 * static_cast<double>(near) / static_cast<double>(lit) : 100.0;
}

// Draws the first polylines of the scene with every engine and checks each peer against ours.
void CheckAgreement(std::vector<NamedEngine>& engines, int width) {
    static std::vector<int> checked;  // the benchmark's function runs more than once per width
    if (std::find(checked.begin(), checked.end(), width) != checked.end()) return;
    checked.push_back(width);
    const Scene few = SceneFor(width).First(width > 1 ? 100 : 300);
    std::vector<Mask> masks;
    for (NamedEngine& e : engines) {
        e.engine->Clear();
        e.engine->Draw(few, width);
        masks.push_back(e.engine->Lit());
        e.engine->Clear();
    }
    const Mask& ours = masks[0];
    const int64_t litOurs = Count(ours);
    std::printf("Pixel agreement, width %d, %zu polylines (ours light %lld pixels):\n", width,
                few.counts.size(), static_cast<long long>(litOurs));
    for (size_t i = 1; i < engines.size(); ++i) {
        const Mask& theirs = masks[i];
        int64_t both = 0, either = 0;
        for (size_t k = 0; k < ours.size(); ++k) {
            both += ours[k] && theirs[k];
            either += ours[k] || theirs[k];
        }
        const double exact = either ? 100.0 * static_cast<double>(both) / static_cast<double>(either) : 100.0;
        const int64_t litTheirs = Count(theirs);
        const double coverage =
            100.0 * static_cast<double>(litTheirs - litOurs) / static_cast<double>(litOurs);
        const double nearOurs = NearShare(ours, theirs), nearTheirs = NearShare(theirs, ours);
        std::printf(
            "  %-15s %6.2f %% agree exactly, coverage %+6.2f %%, within one pixel %6.2f %% / %6.2f %%\n",
            engines[i].name.c_str(), exact, coverage, nearOurs, nearTheirs);
        const std::string what = engines[i].name + " at width " + std::to_string(width);
        if (engines[i].rule == NamedEngine::SameRule)
            Require(exact >= engines[i].exactShare, (what + ": exact agreement").c_str());
        else
            Require(std::abs(coverage) <= 2.0, (what + ": coverage").c_str());
        Require(nearOurs >= 99.0 && nearTheirs >= 99.0, (what + ": agreement within one pixel").c_str());
    }
}

// ---- Benchmarks ---------------------------------------------------------------------------------------

void BM_Engines(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    std::vector<NamedEngine> engines = EnginesFor(width);
    CheckAgreement(engines, width);
    std::vector<std::string> names;
    for (const NamedEngine& e : engines)
        names.push_back(e.name);
    EngineTimes times(names);
    const Scene& scene = SceneFor(width);
    for (auto _ : state) {
        for (size_t i = 0; i < engines.size(); ++i)
            times.Time(i, [&] { engines[i].engine->Draw(scene, width); });
    }
    state.counters["segments"] = static_cast<double>(scene.segments);
    times.Report(state, width > 1 ? "Wide pen (width 5)" : "1-pixel pen");
}

BENCHMARK(BM_Engines)->Arg(1)->Arg(kWideWidth)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
