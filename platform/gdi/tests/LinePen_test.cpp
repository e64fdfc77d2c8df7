// The 1-pixel pen: pixels of every octant and of exact ties, clipping that keeps exactly the unclipped
// pixels (also for coordinates at the ends of the 32-bit range), polyline joints, PolyPolyline checks.
#include "gdi/LinePen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "gdi_testing/RasterText.h"

namespace gdi {
namespace {

using tolvan_testing::Joined;
using tolvan_testing::MakeImage;
using tolvan_testing::PictureOf;

using Pixels = std::vector<Point>;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr Rect kEverywhere{kMin, kMin, kMax, kMax};

Pixels Walk(Point a, Point b, const Rect& clip) {
    Pixels out;
    LineWalk w;
    if (ClipLine(a, b, clip, &w)) WalkLine(w, [&](int32_t x, int32_t y) { out.push_back({x, y}); });
    return out;
}

// ceil(p / q) for q > 0, in 128 bits.
__extension__ typedef __int128 Int128;
Int128 Ceil(Int128 p, Int128 q) {
    const Int128 d = p / q;
    return (p % q != 0 && p > 0) ? d + 1 : d;
}

// The rule written out plainly: step k of n along the major axis lies at the exact minor coordinate
// rounded to the nearest integer, halves to the smaller one; pixels outside the clip are skipped. Only
// the steps whose major coordinate is inside the clip are visited, so it runs for huge segments too.
Pixels Reference(Point a, Point b, const Rect& clip) {
    Pixels out;
    const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int64_t n = xMajor ? adx : ady;
    if (n == 0) return out;
    const int64_t dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
    const int64_t major0 = xMajor ? a.x : a.y, minor0 = xMajor ? a.y : a.x;
    const int64_t lo = xMajor ? clip.left : clip.top, hi = xMajor ? clip.right : clip.bottom;
    const int64_t step = dMajor > 0 ? 1 : -1;
    // k range with the major coordinate in [lo, hi).
    int64_t kFirst = step > 0 ? lo - major0 : major0 - (hi - 1);
    int64_t kLast = step > 0 ? hi - 1 - major0 : major0 - lo;
    kFirst = std::max<int64_t>(kFirst, 0);
    kLast = std::min<int64_t>(kLast, n - 1);
    for (int64_t k = kFirst; k <= kLast; ++k) {
        const Int128 num = Int128{minor0} * n + Int128{k} * dMinor;  // exact minor coordinate * n
        const int64_t minor = static_cast<int64_t>(Ceil(2 * num - n, 2 * Int128{n}));
        const int64_t major = major0 + step * k;
        const int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
        if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom) {
            out.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y)});
        }
    }
    return out;
}

std::string Describe(const Pixels& p) {
    std::string s;
    for (const Point& q : p)
        s += "(" + std::to_string(q.x) + "," + std::to_string(q.y) + ")";
    return s;
}

TEST(LinePen, OctantsAxesDiagonalsAndTies) {
    struct Case {
        Point to;
        Pixels pixels;  // from (0, 0), in drawing order; the end point never appears
    };
    const Case cases[] = {
        // One per octant: |slope| 2/5 or 5/2.
        {{5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {{2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        {{-2, 5}, {{0, 0}, {0, 1}, {-1, 2}, {-1, 3}, {-2, 4}}},
        {{-5, 2}, {{0, 0}, {-1, 0}, {-2, 1}, {-3, 1}, {-4, 2}}},
        {{-5, -2}, {{0, 0}, {-1, 0}, {-2, -1}, {-3, -1}, {-4, -2}}},
        {{-2, -5}, {{0, 0}, {0, -1}, {-1, -2}, {-1, -3}, {-2, -4}}},
        {{2, -5}, {{0, 0}, {0, -1}, {1, -2}, {1, -3}, {2, -4}}},
        {{5, -2}, {{0, 0}, {1, 0}, {2, -1}, {3, -1}, {4, -2}}},
        // Axes and diagonals.
        {{3, 0}, {{0, 0}, {1, 0}, {2, 0}}},
        {{0, -3}, {{0, 0}, {0, -1}, {0, -2}}},
        {{3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{-3, 3}, {{0, 0}, {-1, 1}, {-2, 2}}},
        {{1, 0}, {{0, 0}}},
        // Exact halves go to the smaller minor coordinate, whichever way the segment runs.
        {{4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {{4, -2}, {{0, 0}, {1, -1}, {2, -1}, {3, -2}}},
        {{-4, 2}, {{0, 0}, {-1, 0}, {-2, 1}, {-3, 1}}},
        {{2, 4}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {{-2, 4}, {{0, 0}, {-1, 1}, {-1, 2}, {-2, 3}}},
        {{-2, -1}, {{0, 0}, {-1, -1}}},
        // Length 0 draws nothing.
        {{0, 0}, {}},
    };
    for (const Case& c : cases) {
        const Pixels got = Walk({0, 0}, c.to, kEverywhere);
        EXPECT_EQ(Describe(got), Describe(c.pixels)) << "to " << c.to.x << "," << c.to.y;
        EXPECT_EQ(Describe(got), Describe(Reference({0, 0}, c.to, kEverywhere)));
    }
}

TEST(LinePen, ReversedSegmentLightsTheSamePixelsBetweenItsEnds) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> coord(-40, 40);
    for (int i = 0; i < 2000; ++i) {
        const Point a{coord(rng), coord(rng)}, b{coord(rng), coord(rng)};
        if (a == b) continue;
        Pixels forward = Walk(a, b, kEverywhere), backward = Walk(b, a, kEverywhere);
        ASSERT_EQ(forward.front(), a);
        ASSERT_EQ(backward.front(), b);
        forward.push_back(b);
        backward.push_back(a);
        std::reverse(backward.begin(), backward.end());
        ASSERT_EQ(Describe(forward), Describe(backward));
    }
}

TEST(LinePen, ClippingKeepsExactlyTheUnclippedPixels) {
    std::mt19937 rng(11);
    // Small, large and extreme coordinates: the clipped walk must match the rule at every scale.
    const int32_t scales[] = {60, 5000, 3000000, kMax};
    for (int32_t scale : scales) {
        std::uniform_int_distribution<int64_t> coord(-int64_t{scale} - 1, scale);
        std::uniform_int_distribution<int32_t> edge(-8, 72);
        for (int i = 0; i < 3000; ++i) {
            const Point a{static_cast<int32_t>(coord(rng)), static_cast<int32_t>(coord(rng))};
            const Point b{static_cast<int32_t>(coord(rng)), static_cast<int32_t>(coord(rng))};
            int32_t l = edge(rng), r = edge(rng), t = edge(rng), bo = edge(rng);
            if (l > r) std::swap(l, r);
            if (t > bo) std::swap(t, bo);
            const Rect clip{l, t, r, bo};
            ASSERT_EQ(Describe(Walk(a, b, clip)), Describe(Reference(a, b, clip)))
                << a.x << "," << a.y << " -> " << b.x << "," << b.y << " clip " << l << "," << t << "," << r
                << "," << bo;
        }
    }
}

TEST(LinePen, SegmentsThroughTheWholeRangeDrawTheirVisiblePixelsOnly) {
    const std::pair<Point, Point> segments[] = {
        {{kMin, kMin}, {kMax, kMax}}, {{kMax, kMin}, {kMin, kMax}}, {{kMin, 3}, {kMax, 3}},
        {{5, kMax}, {5, kMin}},       {{kMin, 0}, {kMax, 17}},      {{kMax, kMin + 1}, {-7, 9}},
    };
    for (const auto& [a, b] : segments) {
        Dib8 image = MakeImage(24, 20);
        LinePen(image, 1).Line(a, b);
        Dib8 expected = MakeImage(24, 20);
        for (const Point& p : Reference(a, b, image.Bounds()))
            expected.SetPixel(p.x, p.y, 1);
        EXPECT_EQ(PictureOf(image), PictureOf(expected)) << Joined(PictureOf(image));
    }
}

TEST(LinePen, DrawsIntoTheImageWithinImageAndClip) {
    Dib8 image = MakeImage(9, 7);
    const Rect clip{2, 1, 8, 6};
    LinePen pen(image, 3, &clip);
    pen.Line({-3, 0}, {12, 6});  // x-major, leaves the clip on both sides
    pen.Line({1, 6}, {7, -6});   // y-major, upward
    pen.Line({0, 3}, {0, 5});    // wholly outside the clip
    const tolvan_testing::Picture expected = {
        ".........", "...3.....", "..33.....", "..3.33...", "..3...33.", ".........", ".........",
    };
    EXPECT_EQ(PictureOf(image), expected) << Joined(PictureOf(image));
}

TEST(LinePen, PolylineDrawsJointsOnceAndNotItsLastPoint) {
    const Point path[] = {{1, 1}, {6, 1}, {6, 4}, {2, 5}, {2, 5}, {1, 2}};
    std::map<std::pair<int32_t, int32_t>, int> visits;
    for (size_t i = 1; i < std::size(path); ++i) {
        for (const Point& p : Walk(path[i - 1], path[i], kEverywhere))
            ++visits[{p.x, p.y}];
    }
    for (const auto& [pixel, n] : visits)
        EXPECT_EQ(n, 1) << pixel.first << "," << pixel.second;
    EXPECT_EQ(visits.count({6, 1}), 1u);
    EXPECT_EQ(visits.count({6, 4}), 1u);
    EXPECT_EQ(visits.count({1, 2}), 0u);  // the last point

    Dib8 image = MakeImage(8, 7);
    LinePen(image, 1).Polyline(path, std::size(path));
    const tolvan_testing::Picture expected = {
        "........", ".111111.", "......1.", ".1....1.", "..1.111.", "..11....", "........",
    };
    EXPECT_EQ(PictureOf(image), expected) << Joined(PictureOf(image));
}

TEST(LinePen, RepeatedPointsChangeNothing) {
    const Point plain[] = {{0, 0}, {7, 3}, {2, 6}};
    const Point repeated[] = {{0, 0}, {0, 0}, {7, 3}, {7, 3}, {7, 3}, {2, 6}, {2, 6}};
    Dib8 a = MakeImage(8, 7), b = MakeImage(8, 7);
    LinePen(a, 2).Polyline(plain, std::size(plain));
    LinePen(b, 2).Polyline(repeated, std::size(repeated));
    EXPECT_EQ(PictureOf(a), PictureOf(b));
}

// Polylines of short steps (most segments of a render), some longer or leaving the clip, drawn over a
// patterned image: every segment lights exactly the rule's pixels, and a repeated point (a segment of
// length 0) leaves its pixel as it was, also near the image's edges and its last row and column.
TEST(LinePen, PolylinesOfShortStepsLightTheRulesPixelsOnly) {
    constexpr int32_t kW = 23, kH = 17;
    const Rect clips[] = {{0, 0, kW, kH}, {3, 2, 19, 13}};
    std::mt19937 rng(29);
    std::uniform_int_distribution<int32_t> start(-2, kW + 1), step(-5, 5);
    for (const Rect& clip : clips) {
        for (int round = 0; round < 300; ++round) {
            Dib8 image = MakeImage(kW, kH), expected = MakeImage(kW, kH);
            for (int32_t y = 0; y < kH; ++y) {
                for (int32_t x = 0; x < kW; ++x) {
                    image.SetPixel(x, y, static_cast<uint8_t>(2 + (x * 7 + y * 3) % 5));
                    expected.SetPixel(x, y, image.Pixel(x, y));
                }
            }
            std::vector<Point> path{{start(rng), start(rng) % kH}};
            for (int i = 0; i < 12; ++i) {
                const Point last = path.back();
                path.push_back(i % 5 == 4 ? last : Point{last.x + step(rng), last.y + step(rng)});
            }
            path.push_back(path.back());  // the last point, never drawn, repeated
            LinePen(image, 1, &clip).Polyline(path.data(), path.size());
            for (size_t i = 1; i < path.size(); ++i) {
                for (const Point& p : Reference(path[i - 1], path[i], Intersect(clip, expected.Bounds())))
                    expected.SetPixel(p.x, p.y, 1);
            }
            ASSERT_EQ(PictureOf(image), PictureOf(expected)) << Joined(PictureOf(image));
        }
    }
}

// A point type whose coordinates are not two packed int32: PolyPolyline tests its ends one by one.
struct TaggedPoint {
    int64_t tag = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// Sets of random polylines, mostly short steps of every direction with some long ones and repeated
// points, starting inside, on and beyond the edges of the image and of clips that touch those edges:
// PolyPolyline lights exactly the rule's pixels, whether its points are packed (both ends of a segment
// tested at once) or not.
TEST(LinePen, PolyPolylinesLightTheRulesPixelsWhateverTheLayoutOfTheirPoints) {
    constexpr int32_t kW = 29, kH = 19;
    const Rect clips[] = {{0, 0, kW, kH}, {3, 2, 24, 15}, {0, 5, 7, kH}, {kW - 1, 0, kW, kH}, {4, 4, 4, 9}};
    std::mt19937 rng(41);
    std::uniform_int_distribution<int32_t> startX(-3, kW + 2), startY(-3, kH + 2), shortStep(-3, 3),
        longStep(-40, 40), pointsPer(2, 6), kind(0, 9);
    for (const Rect& clip : clips) {
        for (int round = 0; round < 200; ++round) {
            std::vector<Point> points;
            std::vector<TaggedPoint> tagged;
            std::vector<int32_t> counts;
            for (int line = 0; line < 6; ++line) {
                counts.push_back(pointsPer(rng));
                Point p{startX(rng), startY(rng)};
                for (int32_t i = 0; i < counts.back(); ++i) {
                    const int k = kind(rng);
                    if (i > 0 && k == 0) p = {p.x + longStep(rng), p.y + longStep(rng)};
                    if (i > 0 && k > 1) p = {p.x + shortStep(rng), p.y + shortStep(rng)};
                    points.push_back(p);
                    tagged.push_back({line, p.x, p.y});
                }
            }
            Dib8 packed = MakeImage(kW, kH), loose = MakeImage(kW, kH), expected = MakeImage(kW, kH);
            ASSERT_TRUE(LinePen(packed, 1, &clip)
                            .PolyPolyline(points.data(), counts.data(), counts.size(), points.size()));
            ASSERT_TRUE(LinePen(loose, 1, &clip)
                            .PolyPolyline(tagged.data(), counts.data(), counts.size(), tagged.size()));
            size_t first = 0;
            for (const int32_t n : counts) {
                for (size_t i = first + 1; i < first + static_cast<size_t>(n); ++i) {
                    for (const Point& q :
                         Reference(points[i - 1], points[i], Intersect(clip, expected.Bounds())))
                        expected.SetPixel(q.x, q.y, 1);
                }
                first += static_cast<size_t>(n);
            }
            ASSERT_EQ(PictureOf(packed), PictureOf(expected)) << Joined(PictureOf(packed));
            ASSERT_EQ(PictureOf(loose), PictureOf(expected)) << Joined(PictureOf(loose));
        }
    }
}

TEST(LinePen, PolyPolylineChecksItsCountsFirst) {
    const Point points[] = {{0, 0}, {3, 0}, {0, 2}, {3, 2}, {3, 3}};
    struct Case {
        std::vector<int32_t> counts;
        bool accepted;
        tolvan_testing::Picture picture;
    };
    const Case cases[] = {
        {{2, 3}, true, {"111.", "....", "1111", "...."}},
        {{2, 2}, true, {"111.", "....", "111.", "...."}},
        {{}, true, {"....", "....", "....", "...."}},
        {{2, 1}, false, {"....", "....", "....", "...."}},  // a count below 2: nothing at all
        {{2, 0}, false, {"....", "....", "....", "...."}},
        {{2, -5}, false, {"....", "....", "....", "...."}},
        {{3, 3}, false, {"....", "....", "....", "...."}},  // needs more points than given
        {{2, kMax}, false, {"....", "....", "....", "...."}},
    };
    for (const Case& c : cases) {
        Dib8 image = MakeImage(4, 4);
        EXPECT_EQ(LinePen(image, 1).PolyPolyline(points, c.counts.data(), c.counts.size(), std::size(points)),
                  c.accepted);
        EXPECT_EQ(PictureOf(image), c.picture) << Joined(PictureOf(image));
    }
}

}  // namespace
}  // namespace gdi
