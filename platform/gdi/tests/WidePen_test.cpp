// The wide pen: round caps and dots, the outline tie rule, row spans that agree with the exact pixel
// test, clipping, and segments reaching far outside the image.
#include "gdi/WidePen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "Capsule.h"
#include "gdi_testing/RasterText.h"

namespace gdi {
namespace {

using tolvan_testing::Joined;
using tolvan_testing::MakeImage;
using tolvan_testing::Picture;
using tolvan_testing::PictureOf;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Paints one segment with colour 1 on a fresh image and returns it as text, so that a case can be
// compared with a drawn picture.
Picture Draw(int32_t w, int32_t h, Point a, Point b, int32_t width) {
    Dib8 image = MakeImage(w, h);
    WidePen(image, 1, width).Line(a, b);
    return PictureOf(image);
}

TEST(WidePen, CapsJoinsAndDots) {
    struct Case {
        const char* what;
        Point a, b;
        int32_t width;
        Picture picture;
    };
    // Width 5 means a radius of 2.5. Two rows from the axis the cap reaches sqrt(6.25 - 4) = 1.5
    // beyond the ends, so the segment from 3 to 7 covers columns 2 to 8 there, against 1 to 9 on
    // the axis. For even widths pixels can lie exactly on the outline: the width 2 dot at (2, 2)
    // takes (2, 1) and (1, 2) but not (3, 2) and (2, 3).
    const Case cases[] = {
        {"width 5: round caps shorten the outer rows",
         {3, 3},
         {7, 3},
         5,
         {"...........", "..1111111..", ".111111111.", ".111111111.", ".111111111.", "..1111111..",
          "..........."}},
        {"width 2: the top and left outline is taken, the bottom and right is not",
         {1, 1},
         {4, 1},
         2,
         {".1111.", "11111.", "......"}},
        {"width 2 dot", {2, 2}, {2, 2}, 2, {".....", "..1..", ".11..", ".....", "....."}},
        {"width 3 dot", {2, 2}, {2, 2}, 3, {".....", ".111.", ".111.", ".111.", "....."}},
        {"width 4 dot", {2, 2}, {2, 2}, 4, {"..1..", ".111.", "1111.", ".111.", "....."}},
        {"width 3 upright: the caps reach one row beyond each end",
         {2, 1},
         {2, 4},
         3,
         {".111.", ".111.", ".111.", ".111.", ".111.", ".111.", "....."}},
    };
    for (const Case& c : cases) {
        // The picture also sets the image size, so its rows must all have the same length.
        const Picture got = Draw(static_cast<int32_t>(c.picture[0].size()),
                                 static_cast<int32_t>(c.picture.size()), c.a, c.b, c.width);
        EXPECT_EQ(got, c.picture) << c.what << Joined(got);
    }
}

TEST(WidePen, PolylineJoinsAreRound) {
    const Point path[] = {{1, 6}, {5, 2}, {9, 6}};
    const int32_t counts[] = {3};
    Dib8 image = MakeImage(11, 9);
    // The legs lie on x + y = 7 and its mirror image. Pixel (5, 5) is 3 / sqrt(2) = 2.12 from
    // each, outside the radius of 2, which makes the first gap between them; (5, 4) is 1.41 away
    // and painted.
    ASSERT_TRUE(WidePen(image, 1, 4).PolyPolyline(path, counts, 1, 3));
    // The apex at (5, 2) is rounded: two rows above it only the cap's top pixel remains.
    EXPECT_EQ(PictureOf(image), (Picture{
                                    ".....1.....",
                                    "....111....",
                                    "...11111...",
                                    "..1111111..",
                                    ".111111111.",
                                    "11111.11111",
                                    "1111...1111",
                                    "111.....111",
                                    "...........",
                                }))
        << Joined(PictureOf(image));
}

TEST(WidePen, ExactTestAgreesWithDistancesAwayFromTheOutline) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int32_t> coord(-30, 30), width(2, 12);
    for (int i = 0; i < 20000; ++i) {
        const Point a{coord(rng), coord(rng)}, b{coord(rng), coord(rng)};
        const int32_t w = width(rng), x = coord(rng), y = coord(rng);
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        // Position of the pixel's projection along the segment, 0 at a and 1 at b; a dot has no
        // direction and would divide by zero. For (0, 0) to (4, 0) and pixel (6, 1) this is 24 /
        // 16 = 1.5. The clamp makes it 1, so the distance is measured to the end point, 2.24, and
        // the cap comes out round: inside for width 5, outside for width 4.
        double t = len2 == 0 ? 0 : ((x - a.x) * dx + (y - a.y) * dy) / len2;
        t = std::clamp(t, 0.0, 1.0);
        const double dist = std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
        // Floating-point distances cannot settle a tie reliably, so pixels this close to the
        // outline are left to the tests with fixed pictures.
        if (std::abs(dist - w / 2.0) < 1e-9) continue;  // on the outline: the tie rule decides
        ASSERT_EQ(detail::CapsuleContains(a, b, w, x, y), dist < w / 2.0);
    }
}

TEST(WidePen, SpansPaintExactlyThePixelsOfTheExactTestInsideTheClip) {
    std::mt19937 rng(5);
    // The edges range past the 40 by 36 image on every side, so clips may stick out of it. Equal
    // edges give an empty clip, for which nothing may be painted.
    std::uniform_int_distribution<int32_t> coord(-6, 46), width(2, 11), edge(-3, 43);
    for (int i = 0; i < 1500; ++i) {
        const Point a{coord(rng), coord(rng)}, b{coord(rng), coord(rng)};
        const int32_t w = width(rng);
        int32_t l = edge(rng), r = edge(rng), t = edge(rng), bo = edge(rng);
        if (l > r) std::swap(l, r);
        if (t > bo) std::swap(t, bo);
        const Rect clip{l, t, r, bo};
        Dib8 image = MakeImage(40, 36);
        WidePen(image, 1, w, &clip).Line(a, b);
        const Rect inside = Intersect(clip, image.Bounds());
        for (int32_t y = 0; y < image.Height(); ++y) {
            for (int32_t x = 0; x < image.Width(); ++x) {
                const bool expected = inside.Contains(x, y) && detail::CapsuleContains(a, b, w, x, y);
                ASSERT_EQ(image.Pixel(x, y) == 1, expected)
                    << a.x << "," << a.y << " -> " << b.x << "," << b.y << " width " << w << " at " << x
                    << "," << y;
            }
        }
    }
}

// Away from the origin the row's ends come from larger products; they must still follow the exact test.
TEST(WidePen, SpansFollowTheExactTestFarFromTheOrigin) {
    std::mt19937 rng(9);
    std::uniform_int_distribution<int32_t> step(-40, 40), width(2, 11);
    for (const int32_t origin : {0, 1000, -70000, 3000000, 16000000}) {
        for (int i = 0; i < 300; ++i) {
            const Point a{origin + step(rng), origin + step(rng)};
            const Point b{a.x + step(rng), a.y + step(rng)};
            const int32_t w = width(rng);
            // Both points lie within 80 of the origin and the radius adds at most 5.5, so the
            // right and bottom edges never cut the shape, while the left and top edges at -60
            // sometimes do.
            const Rect clip{origin - 60, origin - 60, origin + 110, origin + 110};
            std::vector<std::vector<int32_t>> rows(static_cast<size_t>(clip.bottom - clip.top));
            // The span callback captures nothing and gets its state through the context pointer,
            // so the row lists and the first row number travel in this struct.
            struct Sink {
                std::vector<std::vector<int32_t>>* rows;
                int32_t top;
            } sink{&rows, clip.top};
            CapsuleSpans(
                a, b, w, clip,
                [](void* context, int32_t y, int32_t left, int32_t right) {
                    auto* s = static_cast<Sink*>(context);
                    // Pixels are appended in the order reported. The expected list is strictly
                    // ascending, so a pixel reported twice or out of order fails the comparison as
                    // well as a wrong one.
                    for (int32_t x = left; x < right; ++x)
                        (*s->rows)[static_cast<size_t>(y - s->top)].push_back(x);
                },
                &sink);
            for (int32_t y = clip.top; y < clip.bottom; ++y) {
                std::vector<int32_t> expected;
                for (int32_t x = clip.left; x < clip.right; ++x)
                    if (detail::CapsuleContains(a, b, w, x, y)) expected.push_back(x);
                ASSERT_EQ(rows[static_cast<size_t>(y - clip.top)], expected)
                    << a.x << "," << a.y << " -> " << b.x << "," << b.y << " width " << w << " row " << y;
            }
        }
    }
}

TEST(WidePen, SegmentsFromFarOutsideAreCutWithoutChangingTheirPixels) {
    // A level and an upright segment cut exactly; a diagonal one stays within a fraction of a pixel.
    Dib8 level = MakeImage(20, 10);
    // The length is 4294967295, more than an int32 can hold, so the difference of the ends has to
    // be taken in a wider type.
    WidePen(level, 1, 4).Line({kMin, 5}, {kMax, 5});
    for (int32_t y = 0; y < 10; ++y) {
        const bool painted = y >= 3 && y <= 6;  // rows 3 (the top outline) to 6; row 7 is the bottom one
        for (int32_t x = 0; x < 20; ++x)
            ASSERT_EQ(level.Pixel(x, y) == 1, painted) << x << "," << y;
    }
    Dib8 upright = MakeImage(10, 10);
    // Runs from bottom to top. The radius of 1.5 reaches columns 3 to 5, and no pixel lies exactly
    // on the outline.
    WidePen(upright, 1, 3).Line({4, kMax}, {4, kMin});
    EXPECT_EQ(PictureOf(upright)[0], "...111....");
    EXPECT_EQ(PictureOf(upright)[9], "...111....");
    Dib8 diagonal = MakeImage(30, 30);
    WidePen(diagonal, 1, 6).Line({kMin, kMin}, {kMax, kMax});
    // Only the centre line is checked, because the cut may shift the edges slightly; with a radius
    // of 3 a shift of less than a pixel cannot uncover it.
    for (int32_t i = 0; i < 30; ++i)
        EXPECT_EQ(diagonal.Pixel(i, i), 1) << i;
    EXPECT_EQ(diagonal.Pixel(29, 0), 0);
}

TEST(WidePen, WidthOneDrawsAsTheOnePixelPenAndHugeWidthsAreClamped) {
    Dib8 a = MakeImage(8, 8), b = MakeImage(8, 8);
    // Like the one-pixel pen, width 1 leaves out the end point (7, 5), whereas wider pens put a
    // cap around both ends.
    WidePen(a, 1, 1).Line({0, 0}, {7, 5});
    LinePen(b, 1).Line({0, 0}, {7, 5});
    EXPECT_EQ(PictureOf(a), PictureOf(b));
    Dib8 c = MakeImage(8, 8);
    // Pixel (7, 7) is the farthest from the dot, 5.66 away, so the clamped width must still be at
    // least 12 to fill the image.
    WidePen(c, 1, kMax).Line({3, 3}, {3, 3});
    for (const std::string& row : PictureOf(c))
        EXPECT_EQ(row, "11111111");
}

}  // namespace
}  // namespace gdi
