// Pixel regions: pen regions hold exactly the pixels the pens draw, and the set operations.
#include "gdi/PixelRegion.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "gdi/WidePen.h"
#include "gdi_testing/RasterText.h"

namespace gdi {
namespace {

using tolvan_testing::Joined;
using tolvan_testing::MakeImage;
using tolvan_testing::Picture;
using tolvan_testing::PictureOf;

// Draws three random polylines with the pen and builds a region from the same points, counts,
// width and clip, then compares the two pixel by pixel. Widths 0 and 1 are drawn too, so thin
// lines are held to the same rule as wide ones.
TEST(PixelRegion, PenRegionsHoldExactlyTheDrawnPixels) {
    std::mt19937 rng(9);
    std::uniform_int_distribution<int32_t> coord(-5, 35), count(2, 5), width(0, 7);
    for (int i = 0; i < 400; ++i) {
        std::vector<Point> points;
        std::vector<int32_t> counts;
        for (int p = 0; p < 3; ++p) {
            counts.push_back(count(rng));
            for (int32_t k = 0; k < counts.back(); ++k)
                points.push_back({coord(rng), coord(rng)});
        }
        const int32_t w = width(rng);
        // The clip lies wholly inside the 30 by 30 image. FromPolyPolyline is given no image, so a
        // clip reaching past it could put pixels in the region that the image cannot show.
        const Rect clip{2, 1, 27, 29};
        Dib8 image = MakeImage(30, 30);
        ASSERT_TRUE(
            DrawPolyPolyline(image, points.data(), counts.data(), counts.size(), points.size(), 1, w, &clip));
        const PixelRegion region = PixelRegion::FromPolyPolyline(points.data(), counts.data(), counts.size(),
                                                                 points.size(), w, clip);
        int64_t drawn = 0;
        for (int32_t y = 0; y < 30; ++y) {
            for (int32_t x = 0; x < 30; ++x) {
                ASSERT_EQ(image.Pixel(x, y) == 1, region.Contains(x, y)) << x << "," << y << " width " << w;
                drawn += image.Pixel(x, y) == 1;
            }
        }
        // The scan above asks only about pixels of the image; equal totals also rule out region
        // pixels elsewhere.
        EXPECT_EQ(region.PixelCount(), drawn);
        // Spans are sorted and neither overlap nor touch within a row.
        const auto& spans = region.Spans();
        // The right end of a span is exclusive, so the strict comparison rejects touching spans:
        // [2,5) and [5,8) in one row must have been merged into [2,8).
        for (size_t s = 1; s < spans.size(); ++s) {
            ASSERT_TRUE(spans[s - 1].y < spans[s].y ||
                        (spans[s - 1].y == spans[s].y && spans[s - 1].right < spans[s].left));
        }
    }
}

// The count asks for three points and two are given. The result is an empty region, not the part
// that could be built.
TEST(PixelRegion, InvalidCountsGiveAnEmptyRegion) {
    const Point points[] = {{0, 0}, {5, 5}};
    const int32_t counts[] = {3};
    EXPECT_TRUE(PixelRegion::FromPolyPolyline(points, counts, 1, 2, 1, Rect{0, 0, 9, 9}).IsEmpty());
}

TEST(PixelRegion, MinusBoundsAndIntersection) {
    PixelRegionBuilder b;
    b.AddSpan(1, 1, 7);
    b.AddSpan(2, 0, 3);
    b.AddSpan(2, 5, 8);
    // AddPixel takes x first, while AddSpan takes the row first: this is column 4 of row 3.
    b.AddPixel(4, 3);
    b.AddSpan(1, 6, 6);  // empty: ignored
    const PixelRegion a = b.Finish();
    // Covers columns 2 to 5 of rows 0 to 2. Row 1 holds columns 1 to 6 and keeps 1 and 6, so one
    // span is split in two.
    const PixelRegion cut = PixelRegion::FromRect({2, 0, 6, 3});
    const Rect area{0, 0, 8, 4};
    EXPECT_EQ(PictureOf(a, area), (Picture{"........", ".######.", "###..###", "....#..."}));
    EXPECT_EQ(PictureOf(a.Minus(cut), area), (Picture{"........", ".#....#.", "##....##", "....#..."}))
        << Joined(PictureOf(a.Minus(cut), area));
    EXPECT_EQ(PictureOf(a.Intersected({1, 2, 6, 9}), area),
              (Picture{"........", "........", ".##..#..", "....#..."}));
    // Right and bottom are exclusive: the last column is 7 and the last row 3, which gives 8 and
    // 4.
    EXPECT_EQ(a.Bounds(), (Rect{0, 1, 8, 4}));
    EXPECT_EQ(a.Minus(a).Bounds(), Rect{});
    EXPECT_TRUE(a.Minus(a).IsEmpty());
    EXPECT_EQ(a.Minus(PixelRegion{}), a);
    EXPECT_EQ(PixelRegion::FromRect({0, 0, 1, 1}).PixelCount(), 1);
    EXPECT_TRUE(PixelRegion::FromRect({3, 3, 3, 9}).IsEmpty());
}

}  // namespace
}  // namespace gdi
