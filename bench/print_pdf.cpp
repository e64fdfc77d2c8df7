// Printing a whole drawing: the generated drawing of 10^6 elements (TOLVAN_BENCH_PRINT_ELEMENTS changes
// it) fitted on one A3 page and printed into a PDF file through the print dialog's arithmetic and the
// map print job, against the peer: the same region drawn into a 150 dpi image of the A3 page (1754 x
// 2480 pixels) on the GDI device, as a view draws a frame. Each iteration runs both; the counters give
// their times, the ratio (x_image: the image's time over the print's) and the PDF's size. Before the
// figures count, the two must agree: the ink of the PDF's page (drawn by pdftoppm) and of the image has
// the same shape, and the PDF's fills the paper's width or height.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "BenchFrames.h"
#include "BenchInterleave.h"
#include "kernel/MemoryProfile.h"
#include "mapview/CMapPrintJob.h"
#include "shell/CKorvoPrintDialog.h"
#include "shell/CTitleBlock.h"
#include "ui/AnsiText.h"

namespace {

using namespace tolvan_bench;

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_print_pdf";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

uint64_t Elements() {
    const char* text = std::getenv("TOLVAN_BENCH_PRINT_ELEMENTS");
    return text && std::atoll(text) > 0 ? static_cast<uint64_t>(std::atoll(text)) : 1000000;
}

// The bounding box of the pixels for which `ink(x, y)` holds, as a width over height and the box's
// share of the picture's width and height.
struct InkShape {
    double aspect = 0, widthShare = 0, heightShare = 0;
};

template <class Ink>
InkShape ShapeOfInk(int width, int height, Ink ink) {
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (ink(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    Require(right >= left, "ink on the page");
    const double w = right - left + 1, h = bottom - top + 1;
    return {w / h, w / width, h / height};
}

// The PDF's page drawn by pdftoppm at 30 dpi, and the image (ink: any index but the paper's, the most
// frequent one, and the desk's around it, in its corner) must show the same shape, the PDF's fitted to
// its paper.
void CheckTheyAgree(const std::string& pdf, const std::string& base, const gdi::Dib8& image) {
    const std::string command = "pdftoppm -r 30 -gray -png -singlefile '" + pdf + "' '" + base + "'";
    Require(std::system(command.c_str()) == 0, "pdftoppm draws the PDF");
    const QImage page(ui::FromAnsi(base + ".png"));
    Require(!page.isNull(), "the PDF's page as a picture");
    const InkShape printed =
        ShapeOfInk(page.width(), page.height(), [&](int x, int y) { return qGray(page.pixel(x, y)) < 224; });
    std::map<uint8_t, size_t> counts;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            ++counts[image.Row(y)[x]];
    const uint8_t background = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                   return a.second < b.second;
                               })->first;
    const uint8_t desk = image.Row(0)[0];
    const InkShape drawn = ShapeOfInk(image.Width(), image.Height(), [&](int x, int y) {
        return image.Row(y)[x] != background && image.Row(y)[x] != desk;
    });
    std::printf(
        "ink width / height: PDF %.4f, image %.4f; the PDF's ink spans %.0f %% x %.0f %% of the page\n",
        printed.aspect, drawn.aspect, 100 * printed.widthShare, 100 * printed.heightShare);
    Require(std::abs(printed.aspect / drawn.aspect - 1) < 0.03, "the PDF and the image show the same shape");
    Require(std::max(printed.widthShare, printed.heightShare) > 0.85, "the PDF's drawing fills its paper");
}

void BM_PrintA3(benchmark::State& state) {
    App();
    static tolvan_bench::Display display;
    static DrawingSet set(Elements());
    static std::unique_ptr<CDevGDI> view = MakeDevice(display, set);
    const tolvan_testing::TempFolder folder{"tolvan-print"};
    const std::string pdf = folder.Path("plan.pdf");
    const CBox extent = set.Extent();

    CDevGDI image(kBatchLimit);
    {
        std::string error;
        Require(tolvan_sample::DefineSupportFiles(set.Files(), &image, &error) == vn_ret::Success,
                "support files");
    }
    EngineTimes times({"print", "image"});
    qint64 bytes = 0;
    for (auto _ : state) {
        auto profile = std::make_shared<kernel::MemoryProfile>();
        // No titleblock and no outline: the page's ink is the map's alone.
        for (const char* key : {CTitleBlockSettings::kDateColumnKey, CTitleBlockSettings::kTitleColumnKey,
                                CTitleBlockSettings::kPageColumnKey, CTitleBlockSettings::kScaleColumnKey})
            profile->WriteInt(CTitleBlockSettings::kSection, key, static_cast<int>(TitleBlockColumn::None));
        profile->WriteInt(CTitleBlockSettings::kSection, CTitleBlockSettings::kOutlinePageKey, 0);
        CKorvoPrintDialog dialog(nullptr, profile);
        dialog.SetPdfOutput(pdf);
        dialog.GetPrinter().setPageSize(QPageSize(QPageSize::A3));
        dialog.SetScale(set.Doc().GetScale());
        dialog.SetUnits(display.config->Unit != 0 ? 2 : 5);
        dialog.SetTitle("plan.grf");
        dialog.SetViewRect(CRect(extent.x1, extent.y2, extent.x2, extent.y1));
        dialog.OnInitDialog();
        Require(dialog.GetPageCount() == 1, "the drawing fits on one page");
        times.Time(0, [&] {
            CMapPrintSource source;
            source.viewDevice = view.get();
            source.configuration = display.config.get();
            source.displayScale = display.ScaleOf(*view);
            source.documents = {&set.Doc()};
            source.drawing = &set.Doc();
            CMapPrintJob job(source, false, false);
            Require(job.Print(dialog), "the print");
        });
        bytes = QFileInfo(ui::FromAnsi(pdf)).size();
        Require(bytes > 0, "the PDF was written");
        times.Time(1, [&] {
            Require(SetUpFrame(image, {&display.palette, extent, extent, 1754, 2480}), "the A3 image");
            DrawFrame(set.Doc(), extent, image, display);
        });
        benchmark::DoNotOptimize(image.GetImage().Bits());
    }
    CheckTheyAgree(pdf, folder.Path("page"), image.GetImage());
    times.Report(state, "A3 page");
    state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PrintA3)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
