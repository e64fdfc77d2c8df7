// The whole render pipeline on a generated drawing set (1 000 000 elements by default; the variable
// TOLVAN_BENCH_ELEMENTS changes it): the document replays the full extent through the configuration's
// element filter into the GDI device, which clips, transforms, batches and draws into a 1920 x 1080
// 8-bit image. Three comparisons, each timed interleaved (every iteration runs every engine in turn, CPU
// time of the one drawing thread):
// - BM_FrameOverBytes: a warm full frame with the support files (texts and symbols drawn through the
//   fonts and symbol libraries), and the same render into a device that draws nothing, against a plain
//   byte pass over the mapped graphics file ("x_frame": the frame's cost in byte passes).
// - BM_Polylines: the same pixel polylines, collected once from a recording device, drawn by our device
//   (CDevGDI::PolyPolyline, one call per colour) and by cairo (ANTIALIAS_NONE, each polyline its own
//   path) and QPainter (no antialiasing, ARGB32_Premultiplied), all from the same background.
// - BM_FrameFromBytes: the whole frame from the file's bytes, lines, arcs and circles only (texts,
//   symbols and markers drawn by none): ours as above; the peers replay the same elements through our
//   codec and the same filter and draw the world geometry with their own transform and their own arcs.
// Before timing, each peer's picture must cover the pixels ours covers within one pixel (99 % both
// ways), or the run fails; where lines cross, the colour drawn last wins, and the peers draw element by
// element while ours draws a colour's batch whenever it fills, so colours are compared, not asserted.
// Last, hashes of our picture (full extent and zoomed in) let a speed-up show that it left every pixel
// alone.
//
// With TOLVAN_BENCH_SCREENSHOT=<file.png> the run first renders a 50 000-element set the same way and
// writes the picture (the 8-bit image through its colour table) there.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QTransform>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchFrames.h"
#include "BenchInterleave.h"
#include "BytePass.h"
#include "SampleBundle.h"
#include "SampleSet.h"
#include "VN_Doc/VN_Document.h"
#include "config/CConfigScan.h"
#include "config/CConfiguration.h"
#include "gdi/WidePen.h"
#include "gdi_qt/Dib8Image.h"
#include "vn_device/CDeviceLock.h"
#include "vn_device/CDrawDevice.h"
#include "vn_device_testing/TestDevices.h"
#include "vn_draw/CDevGDI.h"
#include "vn_draw/CVNRenderDocument.h"
#include "vn_draw/RenderRecipe.h"

namespace {

using tolvan_bench::Display;
using tolvan_bench::DrawFrame;
using tolvan_bench::DrawingSet;
using tolvan_bench::kHeight;
using tolvan_bench::kWidth;
using tolvan_bench::MakeDevice;
using tolvan_bench::WholeView;

// ---- The polylines the peers draw ------------------------------------------------------------------

// Every polyline the render hands the device, in device pixels, grouped by draw colour.
struct ColorGroup {
    uint8_t color = 0;
    std::vector<gdi::Point> points;
    std::vector<int32_t> counts;
    std::vector<QPoint> qpoints;
};

// The polylines of two points or more that the recorder was handed, converted to its device pixels and
// grouped by draw colour.
std::vector<ColorGroup> GroupByColor(const tolvan_testing::RecordingDevice& recorder) {
    std::map<uint8_t, ColorGroup> byColor;
    for (const tolvan_testing::RecordingDevice::Call& line : recorder.Polylines()) {
        if (line.points.size() < 2) continue;
        ColorGroup& g = byColor[line.color];
        g.color = line.color;
        for (CPoint p : line.points) {
            recorder.WorldToDevice(p);
            g.points.push_back({p.x, p.y});
            g.qpoints.emplace_back(p.x, p.y);
        }
        g.counts.push_back(static_cast<int32_t>(line.points.size()));
    }
    std::vector<ColorGroup> groups;
    for (auto& [color, g] : byColor)
        groups.push_back(std::move(g));
    return groups;
}

// 0xFFRRGGBB of a colour-table index.
uint32_t Argb(const gdi::ColorTable& colors, uint8_t index) {
    const gdi::Rgbq& c = colors[index];
    return 0xFF000000u | (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
}

// The drawing, our device showing it, and the polylines the peers draw, made once per run.
struct Pipeline {
    Display display;
    DrawingSet set;
    std::unique_ptr<CDevGDI> device;
    CBox view;  // world units: what the device shows
    std::vector<ColorGroup> groups;
    gdi::ColorTable colors{};
    gdi::Dib8 background;                  // the device's background before any element is drawn
    std::vector<uint32_t> backgroundArgb;  // the same as 0xAARRGGBB rows, top row first
    uint64_t polylines = 0;
    uint64_t vertices = 0;

    static Pipeline& Get() {
        static Pipeline pipeline(Elements());
        return pipeline;
    }

  private:
    static uint64_t Elements() {
        const char* count = std::getenv("TOLVAN_BENCH_ELEMENTS");
        return count != nullptr ? std::strtoull(count, nullptr, 10) : 1000000;
    }
    explicit Pipeline(uint64_t elements) : set(elements) {
        device = MakeDevice(display, set);
        view = WholeView(*device);
        colors = device->GetImage().Colors();
        background = device->GetImage();
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x)
                backgroundArgb.push_back(Argb(colors, background.Row(y)[x]));
        }
        tolvan_testing::RecordingDevice recorder;  // markers, symbols and texts replayed as polylines
        recorder.SetViewRect(CBox(0, 0, kWidth, kHeight));
        recorder.ZoomToRect(set.Extent());
        recorder.ResetClipRect();
        CConfigScan scan(display.config, CConfigScanSwitches::Render(display.ScaleOf(recorder)));
        VN_RenderCursor* cursor = set.Doc().CreateRenderCursor();
        const vn_ret rc = set.Doc().RenderArea(cursor, set.Extent(), recorder, scan);
        (void)set.Doc().DeleteRenderCursor(cursor);  // a null cursor was refused by the render already
        if (rc != vn_ret::Success) std::exit(1);
        groups = GroupByColor(recorder);
        for (const ColorGroup& g : groups) {
            polylines += g.counts.size();
            vertices += g.points.size();
        }
        std::printf("display scale 1:%d, %llu polylines, %llu vertices in %zu colours\n",
                    display.ScaleOf(recorder), static_cast<unsigned long long>(polylines),
                    static_cast<unsigned long long>(vertices), groups.size());
    }
};

// Every peer starts a frame from our background (paper, desk, border and shadow), copied in as the
// frame's clear, so that the pictures compare pixel for pixel.
void CopyBackground(uint8_t* rows, size_t stride, const Pipeline& p) {
    for (int32_t y = 0; y < kHeight; ++y)
        std::memcpy(rows + static_cast<size_t>(y) * stride,
                    &p.backgroundArgb[static_cast<size_t>(y) * kWidth], 4 * static_cast<size_t>(kWidth));
}

// ---- Comparison (a): the same pixel polylines ----------------------------------------------------------

// Pixel centres sit on integer coordinates in GDI, on half-integers in cairo.
void DrawCairo(cairo_surface_t* surface, cairo_t* cr, const Pipeline& p) {
    cairo_surface_flush(surface);
    CopyBackground(cairo_image_surface_get_data(surface),
                   static_cast<size_t>(cairo_image_surface_get_stride(surface)), p);
    cairo_surface_mark_dirty(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    for (const ColorGroup& g : p.groups) {
        const gdi::Rgbq& c = p.colors[g.color];
        cairo_set_source_rgb(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
        size_t at = 0;
        for (int32_t n : g.counts) {
            cairo_move_to(cr, g.points[at].x + 0.5, g.points[at].y + 0.5);
            for (int32_t k = 1; k < n; ++k)
                cairo_line_to(cr, g.points[at + k].x + 0.5, g.points[at + k].y + 0.5);
            cairo_stroke(cr);  // each polyline its own path, as cairo's users draw
            at += static_cast<size_t>(n);
        }
    }
    cairo_surface_flush(surface);
}

void DrawQt(QImage& image, const Pipeline& p) {
    CopyBackground(image.bits(), static_cast<size_t>(image.bytesPerLine()), p);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const ColorGroup& g : p.groups) {
        QPen pen(QColor::fromRgb(Argb(p.colors, g.color)), 0);  // width 0: the cosmetic pen, as GDI's
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        size_t at = 0;
        for (int32_t n : g.counts) {
            painter.drawPolyline(g.qpoints.data() + at, n);
            at += static_cast<size_t>(n);
        }
    }
}

// Our device drawing the same polylines: one PolyPolyline per colour, on its painted background.
void DrawDevice(CDevGDI& device, const Pipeline& p) {
    const CDeviceLock lock(device);
    device.PaintBackground(nullptr, nullptr);
    for (const ColorGroup& g : p.groups)
        device.PolyPolyline(reinterpret_cast<const CPoint*>(g.points.data()), g.counts.data(),
                            g.counts.size(), g.color, 1);
}
static_assert(sizeof(CPoint) == sizeof(gdi::Point));

// ---- Comparison (b): the frame from the file's bytes ------------------------------------------------------

// A peer's side of the frame: the document replays the elements through our codec and the same filter
// into this device, which hands the world geometry of each element (its polylines, and its arcs and
// circles as arcs) to the peer, to transform and draw its own way. The element's colour is the one our
// device draws it in.
class PeerSink : public CDrawDevice {
  public:
    // The world-to-pixel transform of the view: x' = x * sx + ox, y' = bottom - (y * sy + oy).
    void Show(const CDrawDevice& view) {
        CBox rect;
        view.GetDeviceRect(&rect);
        m_sx = view.GetScale().x;
        m_sy = view.GetScale().y;
        m_ox = view.GetOffset().x;
        m_oy = view.GetOffset().y;
        m_bottom = rect.y2;
    }
    bool Lock() override { return true; }
    // The replay holds the lock for runs of elements; the end of a run ends its last element.
    bool Unlock() override {
        EndElement();
        return true;
    }
    void DrawString(std::string_view, CPoint) override {}
    void DrawSymbol(CPoint) override {}
    void DrawMarker(const CPoint*) override {}

  protected:
    struct ArcAngles {
        double cx, cy, r, start, sweep;  // world units; sweep < 0 is clockwise
    };
    // The arc as our device reads it: clockwise from points[0] to points[2] about points[1].
    static bool Clockwise(const CPoint* pts, ArcAngles& a) {
        a.cx = pts[1].x;
        a.cy = pts[1].y;
        a.r = std::hypot(static_cast<double>(pts[0].x) - a.cx, static_cast<double>(pts[0].y) - a.cy);
        const double a0 = std::atan2(pts[0].y - a.cy, pts[0].x - a.cx);
        const double a2 = std::atan2(pts[2].y - a.cy, pts[2].x - a.cx);
        double w = a0 - a2;
        if (w < 0) w += 2 * M_PI;
        a.start = a0;
        a.sweep = -w;
        return !(pts[0] == pts[2]) && a.r > 0;
    }
    // Called before a shape of the current element goes into the peer's path: the element's colour is
    // noted. The first shape of another element ends the one before it (the replay sets no state that would
    // tell, as it hands the device only the line styles and widths that change).
    void Mark() {
        if (m_drawn && GetElementNumber() == m_pathElement && GetElementOwner() == m_pathOwner) return;
        EndElement();
        m_drawn = true;
        m_pathElement = GetElementNumber();
        m_pathOwner = GetElementOwner();
        m_pathColor = GetDrawColor();
    }
    // Draws the element's path, when it has one, in the colour of that element.
    void EndElement() {
        if (!m_drawn) return;
        m_drawn = false;
        Stroke(m_pathColor);
    }
    virtual void Stroke(uint8_t color) = 0;
    double m_sx = 1, m_sy = 1, m_ox = 0, m_oy = 0, m_bottom = 0;

  private:
    bool m_drawn = false;
    uint32_t m_pathElement = 0;
    uint32_t m_pathOwner = 0;
    uint8_t m_pathColor = 0;
};

class CairoSink final : public PeerSink {
  public:
    CairoSink(cairo_t* cr, const gdi::ColorTable& colors) : m_cr(cr), m_colors(colors) {}
    void Begin() {
        cairo_matrix_t m;
        cairo_matrix_init(&m, m_sx, 0, 0, -m_sy, m_ox + 0.5, m_bottom - m_oy + 0.5);
        cairo_set_matrix(m_cr, &m);
        cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_MITER);
    }
    void DrawPolyline(int count, const CPoint* pts) override {
        Mark();
        cairo_move_to(m_cr, pts[0].x, pts[0].y);
        for (int i = 1; i < count; ++i)
            cairo_line_to(m_cr, pts[i].x, pts[i].y);
    }
    void DrawArc(const CPoint* pts, const double*) override {
        ArcAngles a;
        if (!Clockwise(pts, a)) return;
        Mark();
        cairo_new_sub_path(m_cr);
        cairo_arc_negative(m_cr, a.cx, a.cy, a.r, a.start, a.start + a.sweep);
    }
    void DrawArcReverse(const CPoint* pts, const double* exact) override {
        const CPoint reversed[3] = {pts[2], pts[1], pts[0]};
        DrawArc(reversed, exact);
    }
    void DrawCircle(const CPoint* pts) override {
        const double r =
            std::hypot(static_cast<double>(pts[1].x) - pts[0].x, static_cast<double>(pts[1].y) - pts[0].y);
        Mark();
        cairo_new_sub_path(m_cr);
        cairo_arc(m_cr, pts[0].x, pts[0].y, r, 0, 2 * M_PI);
    }

  private:
    void Stroke(uint8_t color) override {
        const gdi::Rgbq& c = m_colors[color];
        cairo_set_source_rgb(m_cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
        // The pen is one pixel wide whatever the transform: the path is in pixels once built.
        cairo_save(m_cr);
        cairo_identity_matrix(m_cr);
        cairo_set_line_width(m_cr, 1.0);
        cairo_stroke(m_cr);
        cairo_restore(m_cr);
    }
    cairo_t* const m_cr;
    const gdi::ColorTable& m_colors;
};

class QtSink final : public PeerSink {
  public:
    QtSink(QPainter& painter, const gdi::ColorTable& colors) : m_painter(painter), m_colors(colors) {}
    void Begin() {
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setTransform(QTransform(m_sx, 0, 0, -m_sy, m_ox, m_bottom - m_oy));
    }
    void DrawPolyline(int count, const CPoint* pts) override {
        Mark();
        m_path.moveTo(pts[0].x, pts[0].y);
        for (int i = 1; i < count; ++i)
            m_path.lineTo(pts[i].x, pts[i].y);
    }
    // In the path's own terms an angle runs counter-clockwise with y downwards; the transform turns y
    // up, so a world angle a is the path's angle -a.
    void DrawArc(const CPoint* pts, const double*) override {
        ArcAngles a;
        if (!Clockwise(pts, a)) return;
        Mark();
        const QRectF box(a.cx - a.r, a.cy - a.r, 2 * a.r, 2 * a.r);
        const double degrees = 180.0 / M_PI;
        m_path.arcMoveTo(box, -a.start * degrees);
        m_path.arcTo(box, -a.start * degrees, -a.sweep * degrees);
    }
    void DrawArcReverse(const CPoint* pts, const double* exact) override {
        const CPoint reversed[3] = {pts[2], pts[1], pts[0]};
        DrawArc(reversed, exact);
    }
    void DrawCircle(const CPoint* pts) override {
        const double r =
            std::hypot(static_cast<double>(pts[1].x) - pts[0].x, static_cast<double>(pts[1].y) - pts[0].y);
        Mark();
        m_path.addEllipse(QPointF(pts[0].x, pts[0].y), r, r);
    }

  private:
    void Stroke(uint8_t color) override {
        QPen pen(QColor::fromRgb(Argb(m_colors, color)), 0);  // cosmetic: one pixel wide
        pen.setCapStyle(Qt::FlatCap);
        m_painter.strokePath(m_path, pen);
        m_path.clear();
    }
    QPainter& m_painter;
    const gdi::ColorTable& m_colors;
    QPainterPath m_path;
};

// The peers' frames: the same background, the whole file replayed through the lines-only filter.
void FrameCairo(cairo_surface_t* surface, cairo_t* cr, Pipeline& p) {
    cairo_surface_flush(surface);
    CopyBackground(cairo_image_surface_get_data(surface),
                   static_cast<size_t>(cairo_image_surface_get_stride(surface)), p);
    cairo_surface_mark_dirty(surface);
    CairoSink sink(cr, p.colors);
    sink.SetViewRect(CBox(0, 0, kWidth, kHeight));
    sink.ZoomToRect(p.set.Extent());
    sink.ResetClipRect();
    sink.Show(*p.device);
    sink.Begin();
    CConfigScan scan(p.display.linesOnly, CConfigScanSwitches::Render(p.display.ScaleOf(*p.device)));
    if (p.set.Doc().GetGraphicsFile().DrawAllElements(&sink, &scan) != vn_ret::Success) std::exit(1);
    cairo_surface_flush(surface);
}

void FrameQt(QImage& image, Pipeline& p) {
    CopyBackground(image.bits(), static_cast<size_t>(image.bytesPerLine()), p);
    QPainter painter(&image);
    QtSink sink(painter, p.colors);
    sink.SetViewRect(CBox(0, 0, kWidth, kHeight));
    sink.ZoomToRect(p.set.Extent());
    sink.ResetClipRect();
    sink.Show(*p.device);
    sink.Begin();
    CConfigScan scan(p.display.linesOnly, CConfigScanSwitches::Render(p.display.ScaleOf(*p.device)));
    if (p.set.Doc().GetGraphicsFile().DrawAllElements(&sink, &scan) != vn_ret::Success) std::exit(1);
}

// ---- Agreement ----------------------------------------------------------------------------------------

// 0xAARRGGBB rows of our device's image.
std::vector<uint32_t> OurPixels(const Pipeline& p) {
    std::vector<uint32_t> out(static_cast<size_t>(kWidth) * kHeight);
    const gdi::Dib8& ours = p.device->GetImage();
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            out[static_cast<size_t>(y) * kWidth + x] = Argb(p.colors, ours.Row(y)[x]);
    return out;
}

std::vector<uint32_t> RowsOf(const unsigned char* data, size_t stride) {
    std::vector<uint32_t> out(static_cast<size_t>(kWidth) * kHeight);
    for (int32_t y = 0; y < kHeight; ++y)
        std::memcpy(&out[static_cast<size_t>(y) * kWidth], data + static_cast<size_t>(y) * stride,
                    4 * static_cast<size_t>(kWidth));
    for (uint32_t& v : out)
        v |= 0xFF000000u;
    return out;
}

// Share (percent) of the pixels `a` drew on (not the background) with a pixel `b` drew on within one.
double NearShare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const Pipeline& p) {
    const auto drawn = [&](const std::vector<uint32_t>& v, int x, int y) {
        const size_t i = static_cast<size_t>(y) * kWidth + x;
        return v[i] != p.backgroundArgb[i];
    };
    int64_t lit = 0, near = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (!drawn(a, x, y)) continue;
            ++lit;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = x + dx >= 0 && y + dy >= 0 && x + dx < kWidth && y + dy < kHeight &&
                            drawn(b, x + dx, y + dy);
            near += found;
        }
    return lit ? 100.0 * static_cast<double>(near) / static_cast<double>(lit) : 100.0;
}

// Prints how a peer's picture compares with ours and fails the run when their coverage differs by more
// than one pixel for over 1 % of either side's pixels.
void CheckAgreement(const char* what, const Pipeline& p, const std::vector<uint32_t>& ours,
                    const std::vector<uint32_t>& theirs) {
    int64_t lit = 0, differ = 0, oneSided = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        const bool a = ours[i] != p.backgroundArgb[i], b = theirs[i] != p.backgroundArgb[i];
        if (!a && !b) continue;
        ++lit;
        differ += ours[i] != theirs[i];
        oneSided += a != b;
    }
    const double nearOurs = NearShare(ours, theirs, p), nearTheirs = NearShare(theirs, ours, p);
    const auto percent = [lit](int64_t n) {
        return lit ? 100.0 * static_cast<double>(n) / static_cast<double>(lit) : 0.0;
    };
    std::printf(
        "  %-28s %lld drawn pixels: %6.2f %% differ in colour, %6.2f %% drawn by one side only, within one "
        "pixel %6.2f %% / %6.2f %%\n",
        what, static_cast<long long>(lit), percent(differ), percent(oneSided), nearOurs, nearTheirs);
    tolvan_bench::Require(nearOurs >= 99.0 && nearTheirs >= 99.0, what);
}

void CheckAgreements(Pipeline& p) {
    static bool checked = false;
    if (checked) return;
    checked = true;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const auto cairoRows = [&] {
        return RowsOf(cairo_image_surface_get_data(surface),
                      static_cast<size_t>(cairo_image_surface_get_stride(surface)));
    };
    const auto qtRows = [&] { return RowsOf(image.constBits(), static_cast<size_t>(image.bytesPerLine())); };

    std::printf("Pixel agreement with ours:\n");
    DrawDevice(*p.device, p);
    const std::vector<uint32_t> polylines = OurPixels(p);
    DrawCairo(surface, cr, p);
    CheckAgreement("cairo, the same polylines", p, polylines, cairoRows());
    DrawQt(image, p);
    CheckAgreement("QPainter, the same polylines", p, polylines, qtRows());

    DrawFrame(p.set.Doc(), p.view, *p.device, p.display, true);
    const std::vector<uint32_t> frame = OurPixels(p);
    FrameCairo(surface, cr, p);
    CheckAgreement("cairo, the frame from bytes", p, frame, cairoRows());
    FrameQt(image, p);
    CheckAgreement("QPainter, the frame from bytes", p, frame, qtRows());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// ---- Benchmarks ---------------------------------------------------------------------------------------

void BM_FrameOverBytes(benchmark::State& state) {
    Pipeline& p = Pipeline::Get();
    const std::shared_ptr<const VN_GrfSnapshot> bytes = p.set.Doc().GetGraphicsFile().Snapshot();
    CDrawDevice nothing;
    nothing.SetViewRect(CBox(0, 0, kWidth, kHeight));
    nothing.ZoomToRect(p.set.Extent());
    nothing.ResetClipRect();
    tolvan_bench::EngineTimes times({"bytes", "frame", "document"});
    for (auto _ : state) {
        times.Time(0, [&] { benchmark::DoNotOptimize(SumBytes(bytes->bytes)); });
        times.Time(1, [&] {
            DrawFrame(p.set.Doc(), p.view, *p.device, p.display);
            benchmark::DoNotOptimize(p.device->GetImage().Bits());
        });
        times.Time(2, [&] {
            CConfigScan scan(p.display.config, CConfigScanSwitches::Render(p.display.ScaleOf(nothing)));
            VN_RenderCursor* cursor = p.set.Doc().CreateRenderCursor();
            if (p.set.Doc().RenderArea(cursor, p.set.Extent(), nothing, scan) != vn_ret::Success)
                state.SkipWithError("the render failed");
            (void)p.set.Doc().DeleteRenderCursor(cursor);  // a null cursor was refused by the render already
        });
    }
    times.Report(state, "full frame and drawing-free render over the byte pass");
}

void BM_Polylines(benchmark::State& state) {
    Pipeline& p = Pipeline::Get();
    CheckAgreements(p);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    tolvan_bench::EngineTimes times({"ours", "cairo", "qpainter"});
    for (auto _ : state) {
        times.Time(0, [&] { DrawDevice(*p.device, p); });
        times.Time(1, [&] { DrawCairo(surface, cr, p); });
        times.Time(2, [&] { DrawQt(image, p); });
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    state.counters["polylines"] = static_cast<double>(p.polylines);
    times.Report(state, "the same pixel polylines");
}

void BM_FrameFromBytes(benchmark::State& state) {
    Pipeline& p = Pipeline::Get();
    CheckAgreements(p);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    tolvan_bench::EngineTimes times({"ours", "cairo", "qpainter"});
    for (auto _ : state) {
        times.Time(0, [&] { DrawFrame(p.set.Doc(), p.view, *p.device, p.display, true); });
        times.Time(1, [&] { FrameCairo(surface, cr, p); });
        times.Time(2, [&] { FrameQt(image, p); });
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    times.Report(state, "the frame from the file's bytes, lines only");
}

BENCHMARK(BM_FrameOverBytes)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Polylines)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameFromBytes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ---- Hashes and the screenshot --------------------------------------------------------------------------

uint64_t ImageHash(const gdi::Dib8& image) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            hash ^= image.Row(y)[x];
            hash *= 0x100000001B3ull;
        }
    }
    return hash;
}

// FNV-1a of a frame of ours, of the full extent and of a view zoomed in eight times (where most lines
// cross the clip box): a change to the device's code that alters a single pixel shows here.
void PrintImageHashes(Pipeline& p) {
    DrawFrame(p.set.Doc(), p.view, *p.device, p.display);
    const uint64_t full = ImageHash(p.device->GetImage());
    const std::unique_ptr<CDevGDI> zoomed = MakeDevice(p.display, p.set);
    CBox extent = p.set.Extent();
    {
        const CDeviceLock lock(*zoomed);
        zoomed->ZoomAt(8, extent.Center());
        zoomed->ResetClipRect();
    }
    // The whole drawing is asked for: the document replays every element, clipped to the view.
    DrawFrame(p.set.Doc(), p.set.Extent(), *zoomed, p.display);
    std::printf("Pictures of ours: full extent FNV-1a %016llx, zoomed in %016llx\n",
                static_cast<unsigned long long>(full),
                static_cast<unsigned long long>(ImageHash(zoomed->GetImage())));
}

void WriteScreenshot(const char* path) {
    const Display display;
    DrawingSet set(50000);
    const std::unique_ptr<CDevGDI> device = MakeDevice(display, set);
    DrawFrame(set.Doc(), WholeView(*device), *device, display);
    const gdi::Dib8& image = device->GetImage();
    if (!gdi_qt::CopyDib8(image, image.Bounds()).save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", path);
        std::exit(1);
    }
    std::printf("screenshot of a 50000-element drawing: %s\n", path);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (const char* shot = std::getenv("TOLVAN_BENCH_SCREENSHOT")) WriteScreenshot(shot);
    benchmark::RunSpecifiedBenchmarks();
    PrintImageHashes(Pipeline::Get());
    benchmark::Shutdown();
    return 0;
}
