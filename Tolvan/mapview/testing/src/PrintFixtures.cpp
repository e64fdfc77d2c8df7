// The map print's test fixtures.
#include "mapview_testing/PrintFixtures.h"

#include <QPrinter>
#include <QString>

#include <cstdlib>

#include "kernel/StringTable.h"
#include "ui_testing/QtTestEnvironment.h"

namespace mapview_testing {

// Prints a map into a PDF and measures the result in pixels. SetUp readies the view device and the
// configuration, MakeDialog builds a one-page dialog that writes to the shared pdf path, and
// Source bundles what a print job reads. After printing, Rasterise turns the PDF into an image and
// leaves the corner of the paint rectangle in origin, and DarkColumns finds the vertical lines in
// that image.
std::vector<double> DarkColumns(const QImage& image, int minimum, int top, int bottom) {
    // A negative bottom means down to the last row; bottom itself is not scanned.
    if (bottom < 0) bottom = image.height();
    std::vector<int> counts(static_cast<size_t>(image.width()), 0);
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++counts[static_cast<size_t>(x)];
    std::vector<double> centres;
    for (int x = 0; x < image.width();) {
        if (counts[static_cast<size_t>(x)] < minimum) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < image.width() && counts[static_cast<size_t>(x)] >= minimum)
            ++x;
        // x has stopped one past the run: dark columns 10 to 13 leave start = 10 and x = 14, which
        // gives (10 + 14 - 1) / 2.0 = 11.5.
        centres.push_back((start + x - 1) / 2.0);
    }
    return centres;
}

void MapPrintFixture::SetUp() {
    pdf = ui_testing::PrivateHome().toStdString() + "/map.pdf";
    kernel::SetResourceLanguage(kernel::ResourceLanguage::English);
    configuration.LevelLayers.SetOff(PrintTestDrawing::kFenceLevel);
    viewDevice.Lock();
    viewDevice.SetPalette(&configuration.Palette);
    viewDevice.SetDrawingExtent(CBox(0, 0, 20000, 20000));
    const gdi::Rgb32Surface none{};
    viewDevice.Resize(&none, CRect(0, 0, 200, 200));
    viewDevice.ZoomToRect(CBox(0, 0, 20000, 20000));
    viewDevice.Unlock();
}

std::unique_ptr<CKorvoPrintDialog> MapPrintFixture::MakeDialog(int32_t unit, const char* paper,
                                                               const char* ground, int32_t side) {
    auto dialog = std::make_unique<CKorvoPrintDialog>(nullptr, profile);
    dialog->SetPdfOutput(pdf);
    dialog->SetScale(100.0);
    dialog->SetUnits(unit);
    dialog->SetTitle("map.grf");
    dialog->SetViewRect(CRect(0, side, side, 0));
    dialog->GetTitleBlock().Settings().outlinePage = false;
    dialog->OnInitDialog();
    dialog->GetModel().OnCustom();
    dialog->GetModel().OnScaleTextsChanged(paper, ground);
    EXPECT_EQ(dialog->GetPageCount(), 1);
    return dialog;
}

CMapPrintSource MapPrintFixture::Source(std::vector<VN_Document*> documents, VN_Document* own) {
    CMapPrintSource source;
    source.viewDevice = &viewDevice;
    source.configuration = &configuration;
    source.displayScale = 1000;
    source.documents = std::move(documents);
    source.drawing = own;
    return source;
}

QImage MapPrintFixture::Rasterise(QPrinter& printer) {
    const std::string base = ui_testing::PrivateHome().toStdString() + "/page";
    // With -singlefile only the first page is drawn and its file name gets no page number, hence
    // base + ".png" below. Tests subtract origin from columns of this image, so kDpi has to match
    // the 300 here.
    const std::string command = "pdftoppm -r 300 -png -singlefile '" + pdf + "' '" + base + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    origin = printer.pageLayout().paintRectPixels(kDpi).topLeft();
    QImage image(QString::fromStdString(base + ".png"));
    EXPECT_FALSE(image.isNull());
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace mapview_testing
