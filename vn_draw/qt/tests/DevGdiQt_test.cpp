// The Qt adapters of the GDI device: printing through a painter and the clipboard image.
#include "vn_draw_qt/DevGdiQt.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

// Checks printing and clipboard copies pixel by pixel on a device of 8 x 6 pixels, which each
// caller here takes into a unique_ptr. Device y runs upward, so y lands on pixel row 6 - y.
// COLORREF keeps red in its low byte, which makes palette index 2 (0x0000FF) the red the tests
// look for.
CDevGDI* MakeDevice() {
    auto* device = new CDevGDI(5000);
    CPaletteEx palette;
    const COLORREF colors[] = {0xFFFFFF, 0x000000, 0x0000FF};
    palette.CreateFromColors(colors);
    device->SetPalette(&palette);
    device->SetDrawingExtent(CBox(-1000, -1000, 1000, 1000));
    const gdi::Rgb32Surface none{};
    device->Resize(&none, CRect(0, 0, 8, 6));
    return device;
}

TEST(DevGdiQt, PrintsThroughAPainterInThePrintPalette) {
    std::unique_ptr<CDevGDI> device(MakeDevice());
    QImage page(8, 6, QImage::Format_RGB32);
    page.fill(qRgb(9, 9, 9));
    {
        QPainter painter(&page);
        CQtPrintTarget target(painter);
        // Printer mode comes first: it builds the print palette that SelectPrintPalette then hands
        // to the target.
        device->SetTargetMode(TargetMode::Printer);
        device->SelectPrintPalette(&target);
        device->SetColor(2);
        const CPoint line[] = {{1, 4}, {7, 4}};  // pixel row 2
        device->Polyline(2, line);
        device->SetColor(0);                      // white prints black
        const CPoint other[] = {{1, 1}, {7, 1}};  // pixel row 5
        device->Polyline(2, other);
        device->Flush(nullptr, false, false);
        // Leaving printer mode calls the target once more to give back its old palette, so this
        // must happen before the block destroys the target.
        device->SetTargetMode(TargetMode::Image);
    }
    EXPECT_EQ(page.pixel(3, 2), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(3, 5), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(3, 3), qRgb(9, 9, 9));
    EXPECT_EQ(device->GetImage().Pixel(3, 2), 0);  // the image is not drawn while printing
}

TEST(DevGdiQt, ThePrintTargetRefusesBadCountsAndResolvesUnknownIndicesToBlack) {
    QImage page(4, 4, QImage::Format_RGB32);
    page.fill(qRgb(9, 9, 9));
    QPainter painter(&page);
    CQtPrintTarget target(painter);
    // These points reach the painter without the device's flip, so y = 1 is pixel row 1.
    const CPoint pts[] = {{0, 1}, {3, 1}};
    const int32_t bad[] = {1};
    const int32_t good[] = {2};
    EXPECT_FALSE(target.PolyPolyline(pts, bad, 1, 0, 1));
    EXPECT_TRUE(target.PolyPolyline(pts, good, 1, 7, 1));  // no palette selected
    painter.end();
    EXPECT_EQ(page.pixel(1, 1), qRgb(0, 0, 0));
}

TEST(DevGdiQt, ClipboardImageIsTheClippedRegionWithItsColours) {
    std::unique_ptr<CDevGDI> device(MakeDevice());
    device->SetTargetMode(TargetMode::Image);
    device->SetColor(2);
    const CPoint line[] = {{0, 4}, {8, 4}};
    device->Polyline(2, line);
    device->Flush(nullptr, false, false);
    // Clipped to the image, the region covers columns 0 to 7 and rows 1 and 2, hence 8 x 2. The
    // line at y = 4 lies on image row 2, which is row 1 of the copy.
    const QImage image = CopyRegionImage(*device, CRect(-50, 1, 50, 3));
    ASSERT_EQ(image.size(), QSize(8, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(4, 1), qRgb(255, 0, 0));
    EXPECT_TRUE(CopyRegionImage(*device, CRect(20, 20, 30, 30)).isNull());
}

}  // namespace
