// Map printing into PDF files, measured as pdftoppm draws them at 300 dpi: lines a known ground distance
// apart land the paper distance apart, the titleblock's band sits above or below the map, the clip
// polygon comes from the view's own drawing, level 5000 stays out when asked, the view's device and
// configuration are unchanged, a cancel stops the print, a PDF file is replaced all or nothing, and the
// preview hands its dialog back. The
// render of the view during a print is threads/PrintThreads_test.cpp.
#include "mapview/CMapPrintJob.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>

#include "VN_Doc/VN_Field.h"
#include "mapview/CKorvoPreviewView.h"
#include "mapview_testing/PrintFixtures.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

using mapview_testing::DarkColumns;
using Drawing = mapview_testing::PrintTestDrawing;
using MapPrintTest = mapview_testing::MapPrintFixture;

TEST_F(MapPrintTest, LinesLandAtTheStatedScale) {
    struct Case {
        const char* what;
        int32_t unit;
        const char* paper;
        const char* ground;
        int32_t first, second;  // x of the two lines
        int32_t side;           // the region printed: (0, 0) .. (side, side)
        double firstPixels;     // the first line's distance from the page's left edge at 300 dpi
        double pixels;          // the lines' distance
    };
    const Case cases[] = {
        {"100 feet at 1in:100ft", 5, "1in", "100ft", 1000, 11000, 20000, 30.0, 300.0},
        {"10 metres at 1cm:1m", 2, "1cm", "1m", 100, 1100, 1500, 118.1, 1181.1},
    };
    for (const Case& c : cases) {
        Drawing drawing(c.first, c.second, c.first + 1);
        ASSERT_TRUE(drawing.opened);
        auto dialog = MakeDialog(c.unit, c.paper, c.ground, c.side);
        CMapPrintJob job(Source({&drawing.document}, &drawing.document), false, false);
        ASSERT_TRUE(job.Print(*dialog)) << c.what;
        const QImage page = Rasterise(dialog->GetPrinter());
        const std::vector<double> lines = DarkColumns(page, 150);
        ASSERT_EQ(lines.size(), 2u) << c.what;  // the redline lies on the first line
        EXPECT_NEAR(lines[0] - origin.x(), c.firstPixels, 2.0) << c.what;
        EXPECT_NEAR(lines[1] - lines[0], c.pixels, 2.0) << c.what;
    }
}

TEST_F(MapPrintTest, TheMapFillsThePageBesideTheTitleBlockBand) {
    Drawing drawing;
    ASSERT_TRUE(drawing.opened);
    for (const int placement : {0, 1}) {
        auto dialog = MakeDialog(5, "1in", "100ft");
        dialog->GetTitleBlock().Settings().placement = placement;
        dialog->GetModel().Recompute();
        const std::optional<PrintPage> page = dialog->GetModel().GetPages().GetPage(1);
        ASSERT_TRUE(page);
        CMapPrintJob job(Source({&drawing.document}, &drawing.document), false, false);
        ASSERT_TRUE(job.Print(*dialog));
        const QImage image = Rasterise(dialog->GetPrinter());
        const int band = page->titleBlockPixels * MapPrintTest::kDpi / dialog->GetPrinter().resolution();
        const int height = dialog->GetPrinter().pageLayout().paintRectPixels(MapPrintTest::kDpi).height();
        // The lines run from the drawing's y = 0, the page's lower edge, 2 inches up: they end on the
        // band for a footer and on the paper's printable edge for a header.
        const int lowest = origin.y() + height - (placement == 1 ? band : 0);
        const int top = lowest - 600;
        EXPECT_EQ(DarkColumns(image, 25, lowest - 30, lowest).size(), 3u) << placement;
        EXPECT_EQ(DarkColumns(image, 25, top + 10, top + 40).size(), 3u) << placement;
        EXPECT_EQ(DarkColumns(image, 25, top - 40, top - 10).size(), 0u) << placement;
    }
}

TEST_F(MapPrintTest, TheClipPolygonIsTheViewsOwnEvenWhenAnOverlayIsShown) {
    Drawing drawing;
    Drawing overlay(1000, 11000, 15000, 5000, 50000);  // its Gr# 0 is a fence around the other lines
    ASSERT_TRUE(drawing.opened && overlay.opened);
    auto dialog = MakeDialog(5, "1in", "100ft");
    dialog->GetModel().SetPolygonList({VN_Field("West", 1, drawing.fence)});
    dialog->GetModel().SetPolygonRegions({CBox(0, 0, 20000, 20000)});
    dialog->GetModel().OnPolygons();
    dialog->GetModel().SetChosenPolygons({static_cast<int32_t>(drawing.fence)});
    dialog->GetModel().OnCustom();
    dialog->GetModel().OnScaleTextsChanged("1in", "100ft");
    ASSERT_EQ(dialog->GetModel().GetPages().GetRegions()[0].clipPolygon, static_cast<int32_t>(drawing.fence));
    CMapPrintJob job(Source({&drawing.document, &overlay.document}, &drawing.document), false, false);
    ASSERT_TRUE(job.Print(*dialog));
    const std::vector<double> lines = DarkColumns(Rasterise(dialog->GetPrinter()), 150);
    ASSERT_EQ(lines.size(), 1u);  // the first line only: the others lie outside "West"
    EXPECT_NEAR(lines[0] - origin.x(), 30.0, 2.0);
}

TEST_F(MapPrintTest, ExcludedRedlinesAndBlackOnWhiteLeaveTheViewAsItWas) {
    Drawing drawing;
    ASSERT_TRUE(drawing.opened);
    auto dialog = MakeDialog(5, "1in", "100ft");
    const CPaletteEx palette = viewDevice.GetDevicePalette();
    CBox clip;
    viewDevice.GetClipRect(&clip);
    const CDoublePoint scale = viewDevice.GetScale();
    CMapPrintJob job(Source({&drawing.document}, &drawing.document), true, true);
    ASSERT_TRUE(job.Print(*dialog));
    EXPECT_EQ(DarkColumns(Rasterise(dialog->GetPrinter()), 150).size(), 2u);  // level 5000 left out
    EXPECT_TRUE(configuration.LevelLayers.IsOn(5000));
    EXPECT_TRUE(configuration.FcodeLayers.IsOn(5000));
    EXPECT_FALSE(job.GetConfiguration().LevelLayers.IsOn(5000));
    EXPECT_EQ(viewDevice.GetDevicePalette(), palette);
    CBox after;
    viewDevice.GetClipRect(&after);
    EXPECT_EQ(after, clip);
    EXPECT_EQ(viewDevice.GetScale().x, scale.x);
    EXPECT_EQ(viewDevice.GetTargetMode(), TargetMode::None);
}

TEST_F(MapPrintTest, ACancelStopsThePrint) {
    Drawing drawing;
    ASSERT_TRUE(drawing.opened);
    auto dialog = MakeDialog(5, "1in", "100ft");
    CMapPrintJob job(Source({&drawing.document}, &drawing.document), false, false);
    int calls = 0;
    job.SetProgress([&calls](int32_t) { return ++calls < 1; });
    EXPECT_FALSE(job.Print(*dialog));
    EXPECT_TRUE(job.WasCancelled());
    EXPECT_EQ(calls, 1);
}

// An earlier file of the PDF's name stays as it was when the print is cancelled or the file is read-only
// (for root too: it has no write bit); a finished print replaces it. A name the file layer cannot take
// is refused.
TEST_F(MapPrintTest, APdfIsReplacedAllOrNothing) {
    Drawing drawing;
    ASSERT_TRUE(drawing.opened);
    const struct {
        const char* what;
        bool cancel;
        QFileDevice::Permissions permissions;
        bool printed;
    } cases[] = {
        {"cancelled", true, QFileDevice::ReadOwner | QFileDevice::WriteOwner, false},
        {"read-only", false, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther, false},
        {"finished", false, QFileDevice::ReadOwner | QFileDevice::WriteOwner, true},
    };
    const QString path = QString::fromStdString(pdf);
    for (const auto& c : cases) {
        QFile::remove(path);
        {
            QFile earlier(path);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        QFile::setPermissions(path, c.permissions);
        auto dialog = MakeDialog(5, "1in", "100ft");
        CMapPrintJob job(Source({&drawing.document}, &drawing.document), false, false);
        job.SetProgress([&c](int32_t) { return !c.cancel; });
        EXPECT_EQ(job.Print(*dialog), c.printed) << c.what;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.what;
        EXPECT_EQ(file.read(7), c.printed ? "%PDF-1." : "earlier") << c.what;
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // A name without a Windows-1252 form is refused, not written under another name.
    auto dialog = MakeDialog(5, "1in", "100ft");
    const QString cyrillic = QString::fromStdString(pdf + "-\u043f.pdf");
    dialog->GetPrinter().setOutputFileName(cyrillic);
    CMapPrintJob job(Source({&drawing.document}, &drawing.document), false, false);
    EXPECT_FALSE(job.Print(*dialog));
    EXPECT_FALSE(QFile::exists(cyrillic));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf + "-?.pdf")));
}

// The preview draws the job's pages, two side by side when there are several, and its Print button hands
// the same dialog back.
TEST_F(MapPrintTest, PreviewShowsThePagesAndHandsTheDialogBackToPrint) {
    Drawing drawing;
    ASSERT_TRUE(drawing.opened);
    auto dialog = MakeDialog(5, "1in", "100ft");
    dialog->GetModel().OnScaleTextsChanged("1in", "10ft");  // 200 feet at 10 feet an inch: several pages
    const int32_t pages = dialog->GetPageCount();
    ASSERT_GT(pages, 1);
    CKorvoPrintDialog* handed = dialog.get();
    auto job = std::make_unique<CMapPrintJob>(Source({&drawing.document}, &drawing.document), false, false);
    std::unique_ptr<CKorvoPrintDialog> back;
    CKorvoPreviewView preview(nullptr, std::move(dialog), std::move(job),
                              [&back](std::unique_ptr<CKorvoPrintDialog> d) { back = std::move(d); });
    preview.show();
    preview.Preview()->updatePreview();
    EXPECT_EQ(preview.Preview()->pageCount(), pages);
    EXPECT_EQ(preview.Preview()->viewMode(), QPrintPreviewWidget::FacingPagesView);
    preview.findChild<QPushButton*>("58116")->click();
    ASSERT_EQ(back.get(), handed);
    EXPECT_FALSE(back->GetModel().IsPreview());
    EXPECT_FALSE(preview.isVisible());
}

}  // namespace
