// PatBlt on the 8-bit image: each raster operation, pattern alignment to the image origin, clipping.
#include "gdi/Fill.h"

#include <gtest/gtest.h>

#include <limits>

#include "gdi_testing/RasterText.h"

namespace gdi {
namespace {

using tolvan_testing::ImageFromPicture;
using tolvan_testing::Joined;
using tolvan_testing::Picture;
using tolvan_testing::PictureOf;

// Runs PatBlt over small pictures, one case per raster operation plus clipping and an empty
// rectangle, and compares the whole image so that writes outside the rectangle show too. The later
// tests cover what pictures cannot: exact inverted values, since most indexes print as '?', the
// refusal of an unknown operation, and the brush lookup at coordinates no image has.
TEST(Fill, RasterOperations) {
    const Picture start = {"......", ".1234.", ".5678.", "......"};
    const Brush solid = Brush::Solid(3);
    const Brush checker = Brush::Pattern(Pattern8::Checkerboard(), 1, 2);
    const Rect clip{0, 0, 3, 4};
    struct Case {
        const char* what;
        Rect rect;
        PatRop rop;
        const Brush* brush;
        const Rect* clip;
        Picture expected;
    };
    // Pattern invert combines pixel and brush by exclusive or: at (1, 1) the sum is even, so the
    // brush gives 1 and 1 ^ 1 is 0; at (4, 1) it gives 2 and 4 ^ 2 is 6. Destination invert turns
    // 1 into 254, printed as '?'. Blackness and whiteness write 0 and 255 whatever the brush
    // holds.
    const Case cases[] = {
        {"solid copy",
         {1, 1, 5, 3},
         PatRop::PatCopy,
         &solid,
         nullptr,
         {"......", ".3333.", ".3333.", "......"}},
        // The pattern belongs to the image's origin, not the rectangle's: bit (x, y) is (x + y) & 1.
        {"pattern copy",
         {1, 0, 6, 3},
         PatRop::PatCopy,
         &checker,
         nullptr,
         {".21212", ".12121", ".21212", "......"}},
        {"pattern invert",
         {1, 1, 5, 3},
         PatRop::PatInvert,
         &checker,
         nullptr,
         {"......", "...26.", ".7759.", "......"}},
        {"destination invert",
         {1, 1, 3, 2},
         PatRop::DstInvert,
         &solid,
         nullptr,
         {"......", ".??34.", ".5678.", "......"}},
        {"blackness",
         {0, 1, 6, 2},
         PatRop::Blackness,
         &solid,
         nullptr,
         {"......", "......", ".5678.", "......"}},
        {"whiteness",
         {2, 2, 9, 9},
         PatRop::Whiteness,
         &solid,
         nullptr,
         {"......", ".1234.", ".5####", "..####"}},
        {"clip", {0, 0, 6, 4}, PatRop::PatCopy, &solid, &clip, {"333...", "33334.", "33378.", "333..."}},
        {"empty rectangle", {4, 1, 2, 3}, PatRop::PatCopy, &solid, nullptr, start},
    };
    for (const Case& c : cases) {
        Dib8 image = ImageFromPicture(start);
        // The result is true even for the empty rectangle: nothing to draw still counts as
        // success.
        EXPECT_TRUE(PatBlt(image, c.rect, c.rop, *c.brush, c.clip));
        EXPECT_EQ(PictureOf(image), c.expected) << c.what << Joined(PictureOf(image));
    }
}

TEST(Fill, DestinationInvertFlipsEveryIndexBit) {
    Dib8 image = tolvan_testing::MakeImage(2, 1);
    image.SetPixel(0, 0, 0x0F);
    image.SetPixel(1, 0, 0xA5);
    // The brush index is 0 here and plays no part; each pixel is combined with 0xFF, so 0xA5
    // becomes 0x5A.
    PatBlt(image, image.Bounds(), PatRop::DstInvert, Brush::Solid(0));
    EXPECT_EQ(image.Pixel(0, 0), 0xF0);
    EXPECT_EQ(image.Pixel(1, 0), 0x5A);
}

TEST(Fill, UnknownOperationChangesNothing) {
    Dib8 image = tolvan_testing::MakeImage(3, 3, 4);
    // The cast yields a value that PatBlt does not handle; it must report false and leave the 4 in
    // place rather than fall back to the brush's 1.
    EXPECT_FALSE(PatBlt(image, image.Bounds(), static_cast<PatRop>(0x00CC0020), Brush::Solid(1)));
    EXPECT_EQ(image.Pixel(1, 1), 4);
}

TEST(Fill, PatternAtNegativeAndHugeCoordinatesFollowsTheOrigin) {
    const Brush checker = Brush::Pattern(Pattern8::Checkerboard(), 1, 2);
    // The list is used for both axes, so every pair is tried. It has negative values, both sides
    // of the 8-pixel pattern edge, and the ends of the range.
    const int32_t xs[] = {
        -9, -1, 0, 7, 8, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};
    for (int32_t x : xs) {
        for (int32_t y : xs) {
            // The sum is taken in 64 bits because two maximum values do not fit in 32. Comparing
            // with 0 rather than 1 matters for negative sums: -9 % 2 is -1 in C++.
            const bool odd = ((static_cast<int64_t>(x) + y) % 2) != 0;
            EXPECT_EQ(checker.At(x, y), odd ? 2 : 1) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace gdi
