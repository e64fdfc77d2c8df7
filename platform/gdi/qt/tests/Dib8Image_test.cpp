// The Qt side of the raster: wrapping without copying, upright painting, clipboard copies, surfaces.
#include "gdi_qt/Dib8Image.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace gdi_qt {
namespace {

// Checks wrapping, painting, copying and the surface view against one 5 x 3 image. Its pixels hold
// the indices 1 to 15, each used once, and each index has its own colour, so a flipped row or
// shifted column gives a wrong value. Expected colours come from the image's own pixel access in
// picture coordinates, independent of any QImage.
gdi::Dib8 Sample() {
    gdi::Dib8 image;
    image.Create(5, 3);
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 5; ++x)
            image.SetPixel(x, y, static_cast<uint8_t>(1 + x + 5 * y));
    }
    for (int i = 0; i < 256; ++i) {
        image.Colors()[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                             static_cast<uint8_t>(i / 2), 0};
    }
    return image;
}

QRgb Expected(const gdi::Dib8& image, int32_t x, int32_t y) {
    const gdi::Rgbq c = image.Colors()[image.Pixel(x, y)];
    return qRgb(c.red, c.green, c.blue);
}

TEST(Dib8Image, WrapSharesTheStoredRowsBottomRowFirst) {
    const gdi::Dib8 image = Sample();
    const QImage wrapped = WrapStoredRows(image);
    ASSERT_FALSE(wrapped.isNull());
    // Equal addresses prove that no pixels were copied.
    EXPECT_EQ(wrapped.constBits(), image.Bits());
    EXPECT_EQ(wrapped.bytesPerLine(), image.Stride());
    // Stored row 0 is picture row 2, so this index is 1 + 0 + 5 * 2 = 11.
    EXPECT_EQ(wrapped.pixelIndex(0, 0), image.Pixel(0, 2));
    EXPECT_EQ(wrapped.pixel(4, 2), Expected(image, 4, 0));
    EXPECT_TRUE(WrapStoredRows(gdi::Dib8{}).isNull());
}

TEST(Dib8Image, DrawPaintsUprightAndClipped) {
    const gdi::Dib8 image = Sample();
    QImage target(8, 6, QImage::Format_RGB32);
    target.fill(qRgb(1, 2, 3));
    {
        // The inner scope ends the painter before the target's pixels are read.
        QPainter painter(&target);
        DrawDib8(painter, QPoint(2, 1), image, gdi::Rect{1, -4, 9, 2});  // clipped to x 1..4, y 0..1
    }
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Source (1 + sx, 0 + sy) lands at (2 + sx, 1 + 4 + sy): the part above the image is skipped.
            const int sx = x - 2 + 1, sy = y - 5;
            // The target has 6 rows, so picture row 0 shows at y 5, x 2 to 5, and row 1 would fall
            // at y 6, below it.
            const bool covered = sx >= 1 && sx <= 4 && sy >= 0 && sy <= 1;
            EXPECT_EQ(target.pixel(x, y), covered ? Expected(image, sx, sy) : qRgb(1, 2, 3)) << x << "," << y;
        }
    }
}

TEST(Dib8Image, CopyIsUprightWithTheColourTable) {
    const gdi::Dib8 image = Sample();
    // Clipping leaves columns 3 to 4 and rows 1 to 2, so the corners checked below hold 9 and 15.
    const QImage copy = CopyDib8(image, gdi::Rect{3, 1, 99, 99});
    ASSERT_EQ(copy.size(), QSize(2, 2));
    EXPECT_EQ(copy.format(), QImage::Format_Indexed8);
    EXPECT_EQ(copy.pixelIndex(0, 0), image.Pixel(3, 1));
    EXPECT_EQ(copy.pixelIndex(1, 1), image.Pixel(4, 2));
    EXPECT_EQ(copy.pixel(1, 0), Expected(image, 4, 1));
    // Column 5 is already past the half-open right edge.
    EXPECT_TRUE(CopyDib8(image, gdi::Rect{5, 0, 9, 3}).isNull());
}

TEST(Dib8Image, SurfaceOfTrueColourImagesOnly) {
    QImage rgb(3, 2, QImage::Format_RGB32);
    const gdi::Rgb32Surface s = SurfaceOf(rgb);
    EXPECT_EQ(s.width, 3);
    EXPECT_EQ(s.height, 2);
    // Reading this back through the QImage shows that the surface points at the image's own
    // pixels, not at a copy made by detaching.
    s.Row(1)[2] = 0xFF112233u;
    EXPECT_EQ(rgb.pixel(2, 1), 0xFF112233u);
    QImage gray(3, 2, QImage::Format_Grayscale8);
    EXPECT_EQ(SurfaceOf(gray).pixels, nullptr);
}

}  // namespace
}  // namespace gdi_qt
