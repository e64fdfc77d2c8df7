// The 8-bit image: sizes it refuses, the bottom-up store, block copies with clipping and overlap, and
// scrolling with the uncovered area it reports.
#include "gdi/Dib8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "gdi_testing/RasterText.h"

namespace gdi {
namespace {

using tolvan_testing::ImageFromPicture;
using tolvan_testing::Joined;
using tolvan_testing::Picture;
using tolvan_testing::PictureOf;

// Checks the 8-bit image against small hand-written pictures whose digits make each moved pixel
// recognisable. The copy and scroll tests are tables of cases, and each case starts from a fresh
// image so that none depends on another. The extreme 32-bit values below serve as sizes, positions
// and shifts, where a plain 32-bit sum such as x + width would overflow.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(Dib8, CreateRefusesUnusableSizesAndKeepsTheOldImage) {
    Dib8 image;
    ASSERT_TRUE(image.Create(5, 3));
    // This pixel and the colour entry below mark the old image, so the checks can tell whether a
    // refused size has disturbed it.
    image.SetPixel(1, 1, 7);
    image.Colors()[3] = {1, 2, 3, 0};
    // Zero and negative sides, one side just over the limit, and a pair whose product is
    // 1,073,676,289 pixels.
    const struct {
        int32_t w, h;
    } refused[] = {{0, 3}, {3, 0}, {-1, 5}, {kMin, kMin}, {Dib8::kMaxSide + 1, 1}, {32767, 32767}};
    for (const auto& r : refused) {
        EXPECT_FALSE(image.Create(r.w, r.h)) << r.w << " x " << r.h;
        EXPECT_EQ(image.Width(), 5);
        EXPECT_EQ(image.Pixel(1, 1), 7);
    }
    ASSERT_TRUE(image.Create(6, 2));
    EXPECT_EQ(image.Pixel(1, 1), 0);                   // new pixels are index 0
    EXPECT_EQ(image.Colors()[3], (Rgbq{1, 2, 3, 0}));  // the colour table is kept
}

TEST(Dib8, RowsAreStoredBottomUpAndPaddedToFourBytes) {
    Dib8 image;
    ASSERT_TRUE(image.Create(5, 3));
    // Five bytes of pixels round up to 8. With three rows, pixel (x, y) is at byte (2 - y) * 8 +
    // x: (0, 0) is at 16 and (4, 2) at 4.
    EXPECT_EQ(image.Stride(), 8);
    image.SetPixel(0, 0, 1);                // top-left
    image.SetPixel(4, 2, 2);                // bottom-right
    EXPECT_EQ(image.Bits()[2 * 8 + 0], 1);  // the top row is stored last
    EXPECT_EQ(image.Bits()[4], 2);          // the bottom row first
    EXPECT_EQ(image.Row(0), image.Bits() + 16);
    // Reads outside the image give 0 even where the stride has padding bytes, as at x = 5.
    EXPECT_EQ(image.Pixel(-1, 0), 0);
    EXPECT_EQ(image.Pixel(5, 0), 0);
    image.SetPixel(kMax, kMin, 9);  // ignored
}

TEST(Dib8, BitBltClipsToBothImagesAndTheClipRectangle) {
    // The 4 x 3 source is smaller than the 5 x 4 target, so even a full copy leaves a border that
    // shows stray writes.
    const Dib8 source = ImageFromPicture({"1234", "5678", "9123"});
    struct Case {
        int32_t dx, dy, w, h, sx, sy;
        const Rect* clip;
        Picture expected;
    };
    const Rect clip{1, 0, 3, 2};
    // Clipping the destination must move the source start by the same amount. A copy to (-1, -1)
    // loses its first row and column, so target pixel (0, 0) receives source pixel (1, 1), the 6.
    // A clip starting at x = 1 likewise begins with the 2 and not the 1. A negative width copies
    // nothing, and neither do the extreme positions.
    const Case cases[] = {
        {0, 0, 4, 3, 0, 0, nullptr, {"1234.", "5678.", "9123.", "....."}},
        {2, 1, 9, 9, 0, 0, nullptr, {".....", "..123", "..567", "..912"}},
        {0, 0, 4, 3, 2, 1, nullptr, {"78...", "23...", ".....", "....."}},    // source runs out
        {-1, -1, 3, 3, 0, 0, nullptr, {"67...", "12...", ".....", "....."}},  // destination starts outside
        {0, 0, 4, 3, 0, 0, &clip, {".23..", ".67..", ".....", "....."}},
        {0, 0, -4, 3, 0, 0, nullptr, {".....", ".....", ".....", "....."}},
        {kMax, kMax, kMax, kMax, kMin, kMin, nullptr, {".....", ".....", ".....", "....."}},
        {kMin, kMin, kMax, kMax, kMin, kMin, nullptr, {".....", ".....", ".....", "....."}},
    };
    for (const Case& c : cases) {
        Dib8 target = tolvan_testing::MakeImage(5, 4);
        BitBlt(target, c.dx, c.dy, c.w, c.h, source, c.sx, c.sy, c.clip);
        EXPECT_EQ(PictureOf(target), c.expected) << c.dx << "," << c.dy << Joined(PictureOf(target));
    }
}

TEST(Dib8, BitBltWithinOneImageCopiesOverlappingBlocksIntact) {
    const Picture start = {"12345", "67891", "23456", "78912"};
    struct Case {
        int32_t dx, dy, sx, sy;
        Picture expected;
    };
    // Each expected picture is what a copy through a separate buffer would give. In the first
    // case, going down from the top row would overwrite row 1 before it is read, and row 2 would
    // become 26123 instead of 26789. In the last case the overlap is within a row: copying bytes
    // from left to right would spread the first 1 over the whole row.
    const Case cases[] = {
        {1, 1, 0, 0, {"12345", "61234", "26789", "72345"}},
        {0, 0, 1, 1, {"78915", "34561", "89126", "78912"}},
        {1, 0, 0, 0, {"11234", "66789", "22345", "78912"}},
    };
    for (const Case& c : cases) {
        Dib8 image = ImageFromPicture(start);
        BitBlt(image, c.dx, c.dy, 4, 3, image, c.sx, c.sy);
        EXPECT_EQ(PictureOf(image), c.expected) << Joined(PictureOf(image));
    }
}

TEST(Dib8, ScrollMovesTheAreaAndReportsWhatItUncovered) {
    const Picture start = {"123456", "234567", "345678", "456789"};
    struct Case {
        int32_t dx, dy;
        Rect area;
        Picture expected;
        // `columns` is the strip uncovered by the horizontal shift, `rows` the one uncovered by
        // the vertical shift, and `bounds` encloses both.
        Rect columns, rows, bounds;
    };
    // Uncovered pixels keep their old values; the scroll only reports them. With shift (1, -2),
    // row 0 takes 34567 from row 2 at x = 1 and keeps its own 1 at x = 0. The two strips each span
    // the full area, so they overlap in the corner, and their bounds are the whole image. When the
    // horizontal shift alone clears the area, it is reported as columns and rows stays empty.
    const Case cases[] = {
        {2, 0, {0, 0, 6, 4}, {"121234", "232345", "343456", "454567"}, {0, 0, 2, 4}, {}, {0, 0, 2, 4}},
        {-1, 0, {0, 0, 6, 4}, {"234566", "345677", "456788", "567899"}, {5, 0, 6, 4}, {}, {5, 0, 6, 4}},
        {0, 1, {0, 0, 6, 4}, {"123456", "123456", "234567", "345678"}, {}, {0, 0, 6, 1}, {0, 0, 6, 1}},
        {1,
         -2,
         {0, 0, 6, 4},
         {"134567", "245678", "345678", "456789"},
         {0, 0, 1, 4},
         {0, 2, 6, 4},
         {0, 0, 6, 4}},
        // Only the area moves; pixels outside it neither move nor receive anything.
        {1, 0, {1, 1, 4, 3}, {"123456", "233467", "344578", "456789"}, {1, 1, 2, 3}, {}, {1, 1, 2, 3}},
        // A shift of the whole width or more moves nothing and uncovers everything.
        {6, 0, {0, 0, 6, 4}, start, {0, 0, 6, 4}, {}, {0, 0, 6, 4}},
        {kMin, kMax, {0, 0, 6, 4}, start, {0, 0, 6, 4}, {}, {0, 0, 6, 4}},
        // The area is clipped to the image.
        {0, -1, {-5, 2, 50, 50}, {"123456", "234567", "456789", "456789"}, {}, {0, 3, 6, 4}, {0, 3, 6, 4}},
        {3, 3, {2, 2, 2, 9}, start, {}, {}, {}},
    };
    for (const Case& c : cases) {
        Dib8 image = ImageFromPicture(start);
        const ScrollExposure e = Scroll(image, c.dx, c.dy, c.area);
        EXPECT_EQ(PictureOf(image), c.expected) << c.dx << "," << c.dy << Joined(PictureOf(image));
        // A default rectangle in the table means the strip must be exactly empty, all zeros, not
        // merely without area.
        EXPECT_EQ(e.columns, c.columns) << c.dx << "," << c.dy;
        EXPECT_EQ(e.rows, c.rows) << c.dx << "," << c.dy;
        EXPECT_EQ(e.bounds, c.bounds) << c.dx << "," << c.dy;
    }
}

}  // namespace
}  // namespace gdi
