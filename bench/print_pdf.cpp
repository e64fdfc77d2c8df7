// Printing a whole drawing: the generated drawing of 10^6 elements (TOLVAN_BENCH_PRINT_ELEMENTS changes
// it) fitted on one A3 page and printed into a PDF file through the print dialog's arithmetic and the
// map print job, against the peer: the same region drawn into a 150 dpi image of the A3 page (1754 x
// 2480 pixels) on the GDI device, as a view draws a frame. Each iteration runs both; the counters give
// their times, the ratio (x_image: the image's time over the print's) and the PDF's size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QPageSize>

#include <cstdlib>
#include <memory>

#include "BenchFrames.h"
#include "BenchInterleave.h"
#include "kernel/MemoryProfile.h"
#include "mapview/CMapPrintJob.h"
#include "shell/CKorvoPrintDialog.h"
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
    times.Report(state, "A3 page");
    state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PrintA3)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
