// The whole render pipeline on a generated drawing set (1 000 000 elements by default; the variable
// TOLVAN_BENCH_ELEMENTS changes it): the document replays the full extent through the configuration's
// element filter into the GDI device, which clips, transforms, batches and draws into a 1920 x 1080
// 8-bit image. The same pixel polylines, collected once from a recording device outside the timing, are
// drawn by cairo (ANTIALIAS_NONE, 1-pixel lines), by QPainter (no antialiasing, ARGB32) and by the bare
// 8-bit raster, in the same run; the end of the run prints each peer's time over ours. The peers get the
// polylines already in pixels and grouped by colour, so they skip the file, the filter and the transform
// that ours includes; the same render into a device that draws nothing shows that share of ours. Last,
// hashes of our picture (full extent and zoomed in) let a speed-up show that it left every pixel alone.
//
// With TOLVAN_BENCH_SCREENSHOT=<file.png> the run first renders a 50 000-element set the same way and
// writes the picture (the 8-bit image through its colour table) there.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SampleBundle.h"
#include "SampleSet.h"
#include "VN_Doc/VN_Document.h"
#include "config/CConfigScan.h"
#include "config/CConfiguration.h"
#include "gdi/WidePen.h"
#include "gdi_qt/Dib8Image.h"
#include "vn_device/CDeviceLock.h"
#include "vn_device/CDrawDevice.h"
#include "vn_draw/CDevGDI.h"
#include "vn_draw/CVNRenderDocument.h"
#include "vn_draw/RenderRecipe.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr uint32_t kBatchLimit = 5000;  // the configuration's default points per batch

// A generated drawing set in a temporary folder, opened as a document.
class DrawingSet {
  public:
    explicit DrawingSet(uint64_t elements) {
        m_dir = std::filesystem::temp_directory_path() /
                ("tolvan-pipeline-" + std::to_string(::getpid()) + "-" + std::to_string(elements));
        const auto start = std::chrono::steady_clock::now();
        tolvan_sample::SampleSetReport report;
        std::string error;
        const std::string base = (m_dir / "plan").string();
        if (tolvan_sample::WriteSampleSet({m_dir.string(), elements, 1}, &report, &error) !=
                vn_ret::Success ||
            tolvan_sample::WriteSupportFiles({m_dir.string()}, &m_files, &error) != vn_ret::Success ||
            m_doc.OpenFileSet(base.c_str(), VN_Document::kOpenDrawing) != vn_ret::Success ||
            m_doc.GetExtents(m_extent) != vn_ret::Success) {
            std::fprintf(stderr, "cannot generate or open the drawing set in %s: %s\n", m_dir.c_str(),
                         error.c_str());
            std::exit(1);
        }
        std::printf("drawing: %llu elements, %u bytes, generated in %.2f s\n",
                    static_cast<unsigned long long>(report.graphics.elements), report.graphics.fileSize,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    ~DrawingSet() {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    DrawingSet(const DrawingSet&) = delete;
    DrawingSet& operator=(const DrawingSet&) = delete;

    VN_Document& Doc() { return m_doc; }
    CBox Extent() const { return m_extent; }
    // The sample configuration's fonts, line styles and symbols beside the drawing.
    const tolvan_sample::SupportFileSet& Files() const { return m_files; }

  private:
    std::filesystem::path m_dir;
    tolvan_sample::SupportFileSet m_files;
    VN_Document m_doc;
    CBox m_extent;
};

// The default configuration with its palette built, and the display scale of a full-extent view.
struct Display {
    std::shared_ptr<CConfiguration> config = std::make_shared<CConfiguration>();
    CPaletteEx palette;
    Display() { config->BuildPalette(&palette); }
    int32_t ScaleOf(const CDrawDevice& device) const { return FrameDisplayScale(device, *config); }
};

// A GDI device drawing into a kWidth x kHeight image, showing the whole drawing on its background, with
// the set's support files defined into it as a view applies its configuration.
std::unique_ptr<CDevGDI> MakeDevice(const Display& display, const DrawingSet& set) {
    const CBox extent = set.Extent();
    auto device = std::make_unique<CDevGDI>(kBatchLimit);
    std::string error;
    if (tolvan_sample::DefineSupportFiles(set.Files(), device.get(), &error) != vn_ret::Success) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    if (!SetUpFrame(*device, {&display.palette, extent, extent, kWidth, kHeight})) {
        std::fprintf(stderr, "the drawing's extent gives no valid view\n");
        std::exit(1);
    }
    BeginFrame(*device);
    return device;
}

// The world area of the device's whole view, as a map view requests it.
CBox WholeView(CDevGDI& device) {
    const CDeviceLock lock(device);
    return DeviceRectToArea(device, nullptr);
}

// One frame: background, the document's render of `area`, the remaining batches.
void DrawFrame(VN_Document& doc, const CBox& area, CDevGDI& device, const Display& display) {
    CConfigScan scan(display.config, CConfigScanSwitches::Render(display.ScaleOf(device)));
    CVNRenderDocument document(doc);
    if (const vn_ret rc = RenderFrame(device, document, area, scan).result; rc != vn_ret::Success) {
        std::fprintf(stderr, "the render failed (%d)\n", static_cast<int>(rc));
        std::exit(1);
    }
}

// ---- The polylines the peers draw ------------------------------------------------------------------

// Every polyline the render hands the device, in device pixels, grouped by draw colour.
struct ColorGroup {
    uint8_t color = 0;
    std::vector<gdi::Point> points;
    std::vector<int32_t> counts;
    std::vector<QPoint> qpoints;
};

class PolylineRecorder : public CDrawDevice {
  public:
    void DrawPolyline(int count, const CPoint* points) override {
        if (count < 2) return;
        std::vector<gdi::Point>& pts = m_points[GetDrawColor()];
        for (int i = 0; i < count; ++i) {
            CPoint p = points[i];
            WorldToDevice(p);
            pts.push_back({p.x, p.y});
        }
        m_counts[GetDrawColor()].push_back(count);
    }
    std::vector<ColorGroup> Groups() const {
        std::vector<ColorGroup> groups;
        for (const auto& [color, pts] : m_points) {
            ColorGroup g;
            g.color = color;
            g.points = pts;
            g.counts = m_counts.at(color);
            for (const gdi::Point& p : pts)
                g.qpoints.emplace_back(p.x, p.y);
            groups.push_back(std::move(g));
        }
        return groups;
    }

  private:
    std::map<uint8_t, std::vector<gdi::Point>> m_points;
    std::map<uint8_t, std::vector<int32_t>> m_counts;
};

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
        PolylineRecorder recorder;
        recorder.SetViewRect(CBox(0, 0, kWidth, kHeight));
        recorder.ZoomToRect(set.Extent());
        recorder.ResetClipRect();
        CConfigScan scan(display.config, CConfigScanSwitches::Render(display.ScaleOf(recorder)));
        VN_RenderCursor* cursor = set.Doc().CreateRenderCursor();
        const vn_ret rc = set.Doc().RenderArea(cursor, set.Extent(), recorder, scan);
        set.Doc().DeleteRenderCursor(cursor);
        if (rc != vn_ret::Success) std::exit(1);
        groups = recorder.Groups();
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
            at += static_cast<size_t>(n);
        }
        cairo_stroke(cr);
    }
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

void DrawDib8(gdi::Dib8& image, const Pipeline& p) {
    std::memcpy(image.Bits(), p.background.Bits(), static_cast<size_t>(image.Stride()) * kHeight);
    for (const ColorGroup& g : p.groups)
        gdi::DrawPolyPolyline(image, g.points.data(), g.counts.data(), g.counts.size(), g.points.size(),
                              g.color, 1);
}

// ---- Benchmarks ---------------------------------------------------------------------------------------

void SetCounters(benchmark::State& state) {
    const Pipeline& p = Pipeline::Get();
    state.counters["vertices/s"] =
        benchmark::Counter(static_cast<double>(p.vertices), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DocumentToDevGdi(benchmark::State& state) {
    Pipeline& p = Pipeline::Get();
    for (auto _ : state) {
        DrawFrame(p.set.Doc(), p.view, *p.device, p.display);
        benchmark::DoNotOptimize(p.device->GetImage().Bits());
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

// The document's part alone: the same render into a device that draws nothing.
void BM_DocumentToNullDevice(benchmark::State& state) {
    Pipeline& p = Pipeline::Get();
    CDrawDevice device;
    device.SetViewRect(CBox(0, 0, kWidth, kHeight));
    device.ZoomToRect(p.set.Extent());
    device.ResetClipRect();
    for (auto _ : state) {
        CConfigScan scan(p.display.config, CConfigScanSwitches::Render(p.display.ScaleOf(device)));
        VN_RenderCursor* cursor = p.set.Doc().CreateRenderCursor();
        if (p.set.Doc().RenderArea(cursor, p.set.Extent(), device, scan) != vn_ret::Success)
            state.SkipWithError("the render failed");
        p.set.Doc().DeleteRenderCursor(cursor);
    }
    SetCounters(state);
}

void BM_Cairo(benchmark::State& state) {
    const Pipeline& p = Pipeline::Get();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        DrawCairo(surface, cr, p);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    SetCounters(state);
}

void BM_QPainter(benchmark::State& state) {
    const Pipeline& p = Pipeline::Get();
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    for (auto _ : state) {
        DrawQt(image, p);
        benchmark::DoNotOptimize(image.constBits());
    }
    SetCounters(state);
}

void BM_Dib8Polylines(benchmark::State& state) {
    const Pipeline& p = Pipeline::Get();
    gdi::Dib8 image;
    image.Create(kWidth, kHeight);
    for (auto _ : state) {
        DrawDib8(image, p);
        benchmark::DoNotOptimize(image.Bits());
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

BENCHMARK(BM_DocumentToDevGdi)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DocumentToNullDevice)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Cairo)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_QPainter)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Dib8Polylines)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ---- Agreement and the screenshot ---------------------------------------------------------------------

// Over the pixels either side drew on (where the pictures are not both still the background): the share
// whose colour differs from ours, and the share only one side drew on. Where lines cross, the colour
// drawn last wins, and the peers draw colour after colour while ours draws a colour's batch whenever it
// fills, so dense drawings differ in colour more than in coverage.
void PrintAgreement(const char* peer, const Pipeline& p, const std::vector<uint32_t>& theirs) {
    int64_t lit = 0, differ = 0, oneSided = 0;
    const gdi::Dib8& ours = p.device->GetImage();
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * kWidth + x;
            const uint32_t a = Argb(p.colors, ours.Row(y)[x]);
            const uint32_t b = theirs[i] | 0xFF000000u;
            if (a == p.backgroundArgb[i] && b == p.backgroundArgb[i]) continue;
            ++lit;
            differ += a != b;
            oneSided += (a == p.backgroundArgb[i]) != (b == p.backgroundArgb[i]);
        }
    }
    const auto percent = [lit](int64_t n) {
        return lit ? 100.0 * static_cast<double>(n) / static_cast<double>(lit) : 0.0;
    };
    std::printf(
        "  %-9s of %lld drawn pixels %6.2f %% differ in colour from ours, %6.2f %% are drawn by one "
        "side only\n",
        peer, static_cast<long long>(lit), percent(differ), percent(oneSided));
}

void PrintAgreements(const Pipeline& p) {
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
        cairo_t* cr = cairo_create(surface);
        DrawCairo(surface, cr, p);
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int32_t y = 0; y < kHeight; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * kWidth], data + static_cast<size_t>(y) * stride,
                        4 * static_cast<size_t>(kWidth));
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    std::printf("Pixel agreement with the full-extent render:\n");
    PrintAgreement("cairo", p, pixels);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    DrawQt(image, p);
    for (int32_t y = 0; y < kHeight; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * kWidth], image.constScanLine(y),
                    4 * static_cast<size_t>(kWidth));
    PrintAgreement("QPainter", p, pixels);
}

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

// Keeps the CPU time of every run (all engines draw on the calling thread; on a busy machine the CPU
// time is the steadier figure) so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "mean")
                times[r.run_name.function_name] = r.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

void PrintRatios(const std::map<std::string, double>& times) {
    const auto ours = times.find("BM_DocumentToDevGdi");
    if (ours == times.end()) return;
    std::printf("Full-extent render, %d x %d: CPU time of each peer over ours (above 1: ours is faster)\n",
                kWidth, kHeight);
    for (const char* peer : {"BM_Cairo", "BM_QPainter", "BM_Dib8Polylines", "BM_DocumentToNullDevice"}) {
        const auto it = times.find(peer);
        if (it != times.end()) std::printf("  %-22s %7.2f x\n", peer + 3, it->second / ours->second);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (const char* shot = std::getenv("TOLVAN_BENCH_SCREENSHOT")) WriteScreenshot(shot);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter.times);
    PrintAgreements(Pipeline::Get());
    PrintImageHashes(Pipeline::Get());
    benchmark::Shutdown();
    return 0;
}
