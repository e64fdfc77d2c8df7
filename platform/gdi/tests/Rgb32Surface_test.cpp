// The window surface: copies through the colour table, region restores, fills, the checkerboard shade
// and scrolling.
#include "gdi/Rgb32Surface.h"

#include <gtest/gtest.h>

#include "gdi_testing/RasterText.h"

namespace gdi {
namespace {

using tolvan_testing::ImageFromPicture;
using tolvan_testing::OwnedSurface;

// Entry 0 stays zero and becomes opaque black. The fourth byte of entry 2 is 7, to show that it
// does not reach the result, whose top byte is FF.
Rgb32Table Table() {
    ColorTable colors{};
    colors[1] = {0x30, 0x20, 0x10, 0};  // blue, green, red
    colors[2] = {0xFF, 0x00, 0x00, 7};
    return MakeRgb32Table(colors);
}

TEST(Rgb32Surface, ColourTableAndColorRefConversions) {
    const Rgb32Table t = Table();
    EXPECT_EQ(t[0], 0xFF000000u);
    EXPECT_EQ(t[1], 0xFF102030u);
    EXPECT_EQ(t[2], 0xFF0000FFu);
    // A COLORREF holds red in its lowest byte, a surface pixel holds blue there, so the outer two
    // colour bytes change places: A0 moves up and C0 moves down.
    EXPECT_EQ(Rgb32FromColorRef(0x00C0B0A0u), 0xFFA0B0C0u);
    EXPECT_EQ(Rgb32FromColorRef(0xFF808080u), 0xFF808080u);  // the flags byte is dropped
}

TEST(Rgb32Surface, CopiesClipToImageSurfaceAndClip) {
    const Dib8 image = ImageFromPicture({"121", "212"});
    OwnedSurface s(4, 3, 0xFFFFFFFFu);
    const Rect clip{1, 0, 9, 9};
    // The rectangle and the clip both reach past the 3 by 2 image and the 4 by 3 surface. What
    // remains is columns 1 and 2 of rows 0 and 1, and each image pixel lands at its own
    // coordinates.
    CopyToSurface(s.surface, image, {-5, -5, 50, 50}, Table(), &clip);
    EXPECT_EQ(s.surface.Pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(s.surface.Pixel(1, 0), 0xFF0000FFu);
    EXPECT_EQ(s.surface.Pixel(2, 1), 0xFF0000FFu);
    EXPECT_EQ(s.surface.Pixel(3, 0), 0xFFFFFFFFu);  // beyond the image
    EXPECT_EQ(s.surface.Pixel(1, 2), 0xFFFFFFFFu);
}

TEST(Rgb32Surface, RegionCopyAndFillTouchOnlyTheRegion) {
    const Dib8 image = ImageFromPicture({"1111", "1111"});
    OwnedSurface s(4, 2, 5);
    PixelRegionBuilder b;
    b.AddSpan(0, 1, 3);
    // Starts left of the surface, so only column 0 of row 1 can be written, which is index 4 of
    // the pixel array.
    b.AddSpan(1, -4, 1);
    b.AddSpan(7, 0, 4);  // outside the surface
    const PixelRegion region = b.Finish();
    CopyToSurface(s.surface, image, region, Table());
    EXPECT_EQ(s.pixels, (std::vector<uint32_t>{5, 0xFF102030u, 0xFF102030u, 5, 0xFF102030u, 5, 5, 5}));
    // The fill value is stored as it is, without passing through the colour table.
    FillRegion(s.surface, region, 9);
    EXPECT_EQ(s.pixels, (std::vector<uint32_t>{5, 9, 9, 5, 9, 5, 5, 5}));
    // Only pixel (3, 0) of this rectangle lies on the surface.
    FillRect(s.surface, {3, -1, 9, 1}, 7);
    EXPECT_EQ(s.pixels, (std::vector<uint32_t>{5, 9, 9, 7, 9, 5, 5, 5}));
}

TEST(Rgb32Surface, ShadeSetsOddPixelsAndOrsTheOthers) {
    OwnedSurface s(4, 3, 0xFF000010u);
    // The parity of x + y picks the operation: (2, 1) has sum 3 and is replaced by the first
    // value, (1, 1) has sum 2 and is ORed with the second, giving FF000010 | 00000100 = FF000110.
    // Row 0 and column 0 lie outside the rectangle and keep their value.
    ShadeCheckerboard(s.surface, {1, 1, 9, 9}, 0xFF0000AAu, 0x00000100u);
    const uint32_t odd = 0xFF0000AAu, even = 0xFF000110u, out = 0xFF000010u;
    EXPECT_EQ(s.pixels,
              (std::vector<uint32_t>{out, out, out, out, out, even, odd, even, out, odd, even, odd}));
}

TEST(Rgb32Surface, ScrollMovesPixels) {
    OwnedSurface s(3, 2, 0);
    for (uint32_t i = 0; i < 6; ++i)
        s.pixels[i] = i + 1;
    // Moves the content one column left and one row down, so the 2 at (1, 0) arrives at (0, 1).
    // Pixels that receive nothing keep their old values, here the whole top row and the 6, and the
    // caller learns from the result which strips to repaint.
    const ScrollExposure e = Scroll(s.surface, -1, 1, s.surface.Bounds());
    EXPECT_EQ(s.pixels, (std::vector<uint32_t>{1, 2, 3, 2, 3, 6}));
    EXPECT_EQ(e.bounds, (Rect{0, 0, 3, 2}));
    // The two strips overlap at (2, 0), and the bounds are the smallest rectangle around both.
    EXPECT_EQ(e.columns, (Rect{2, 0, 3, 2}));
    EXPECT_EQ(e.rows, (Rect{0, 0, 3, 1}));
}

}  // namespace
}  // namespace gdi
