// Circles and arcs: chord counts, the accuracy of the subdivided points, and degenerate input that
// must end quickly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "vn_device/ArcShapeCache.h"
#include "vn_device/NumericRules.h"
#include "vn_device_testing/DeviceFixtures.h"
#include "vn_device_testing/TestDevices.h"

namespace {

using tolvan_testing::RecordingDevice;
using tolvan_testing::ShowWorld;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr double kTwoPi = 6.283185308;

// A 2000-pixel view at `sx` pixels per world unit: arc tolerance 0.5 / sx.
void ViewAtScale(CDrawDevice& d, double sx) {
    const int32_t w = static_cast<int32_t>(2000.0 / sx);
    ShowWorld(d, 2000, 2000, CBox(-w / 2, -w / 2, w - w / 2, w - w / 2));
}

double Distance(const CPoint& a, double x, double y) {
    return std::hypot(a.x - x, a.y - y);
}

TEST(DrawArc, QuarterArcOfRadius1000HasThe32ChordsOfHalfAPixel) {
    RecordingDevice d;
    ShowWorld(d, 2000, 2000, CBox(-1000, -1000, 1000, 1000));
    ASSERT_EQ(d.GetScale().x, 1.0);
    ASSERT_EQ(d.GetArcTolerance(), 0.5);
    const CPoint arc[3] = {{0, 1000}, {0, 0}, {1000, 0}};
    d.Arc(arc);
    ASSERT_EQ(d.Polylines().size(), 1u);
    const std::vector<CPoint> p = d.Polylines()[0].points;
    ASSERT_EQ(p.size(), 33u);
    EXPECT_EQ(p.front(), CPoint(0, 1000));
    EXPECT_LE(Distance(p.back(), 1000, 0), 1.0);  // where the chords end, not replaced by the last point

    // The same arc by angles, and reversed (counter-clockwise from the last point).
    d.Clear();
    d.ArcByAngles(CPoint(0, 0), 1000, 0.0, kTwoPi / 4);
    ASSERT_EQ(d.Polylines().size(), 1u);
    EXPECT_EQ(d.Polylines()[0].points.size(), 33u);
    EXPECT_EQ(d.Polylines()[0].points.front(), CPoint(0, 1000));
    d.Clear();
    const CPoint reverse[3] = {{1000, 0}, {0, 0}, {0, 1000}};
    d.ArcReverse(reverse);
    ASSERT_EQ(d.Polylines().size(), 1u);
    EXPECT_EQ(d.Polylines()[0].points, p);
}

// Every point lies within the arc tolerance of the true arc, plus the rounding to whole world units,
// and within its angular span; the chords end at the last point.
TEST(DrawArc, PointsStayWithinToleranceOfTheTrueArc) {
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> logScale(std::log(0.01), std::log(15.0));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int32_t> centre(-1000000, 1000000);
    int checked = 0;
    for (int trial = 0; trial < 400; ++trial) {
        RecordingDevice d;
        ViewAtScale(d, std::exp(logScale(rng)));
        const double t = d.GetArcTolerance();
        const double r = std::exp(std::log(std::max(4.0 * t, 5.0)) +
                                  unit(rng) * (std::log(2.0e6) - std::log(std::max(4.0 * t, 5.0))));
        const CPoint m(centre(rng), centre(rng));
        const double a = unit(rng) * kTwoPi;
        const double sweep = trial % 4 == 0 ? unit(rng) * 0.05 : unit(rng) * kTwoPi;
        const CPoint f(m.x + static_cast<int32_t>(std::lround(r * std::cos(a))),
                       m.y + static_cast<int32_t>(std::lround(r * std::sin(a))));
        const CPoint e(m.x + static_cast<int32_t>(std::lround(r * std::cos(a - sweep))),
                       m.y + static_cast<int32_t>(std::lround(r * std::sin(a - sweep))));
        if (f == e) continue;
        const CPoint arc[3] = {f, m, e};
        d.Arc(arc);
        ASSERT_EQ(d.Polylines().size(), 1u);
        const std::vector<CPoint> pts = d.Polylines()[0].points;
        ASSERT_LE(pts.size(), CDrawDevice::kMaxArcChords + 1);

        const double radius = PointDistance(f, m);
        const double a0 = LineAngle(m, f), a2 = LineAngle(m, e);
        const double w = a0 >= a2 || std::fabs(a0 - a2) <= 0.001 ? a0 - a2 : kTwoPi - a2 + a0;
        const double slack = t + std::sqrt(2.0) / 2 + 1e-6;
        const double angularSlack = (t + 1.0) / radius + 1e-9;
        for (const CPoint& p : pts) {
            ASSERT_LE(std::fabs(Distance(p, m.x, m.y) - radius), slack)
                << "trial " << trial << " r " << radius << " t " << t << " w " << w;
            if (w <= 0.0) continue;
            double turned = std::fmod(a0 - std::atan2(p.y - m.y, p.x - m.x) + 4 * kTwoPi, kTwoPi);
            if (turned > kTwoPi - angularSlack - 1e-6) turned -= kTwoPi;
            ASSERT_GE(turned, -angularSlack) << "trial " << trial;
            ASSERT_LE(turned, w + angularSlack) << "trial " << trial;
        }
        ASSERT_LE(Distance(pts.back(), e.x, e.y), t + 2.0) << "trial " << trial;
        ++checked;
    }
    EXPECT_GT(checked, 350);
}

TEST(DrawArc, DegenerateArcsEnd) {
    struct Case {
        const char* what;
        CPoint f, m, e;
        bool exact;
        double ex, ey;
        size_t polylines;
        size_t points;  // 0: any, bounded by the chord limit
    };
    const Case cases[] = {
        {"first equals last", {5, 5}, {0, 0}, {5, 5}, false, 0, 0, 0, 0},
        {"exact centre beyond 32 bits", {0, 100}, {0, 0}, {100, 0}, true, 3.0e9, 0.0, 1, 2},
        {"exact centre below -2^31", {0, 100}, {0, 0}, {100, 0}, true, 0.0, -3.0e9, 1, 2},
        {"radius 0", {0, 0}, {0, 0}, {10, 10}, false, 0, 0, 1, 3},
        {"radius across the whole range", {kMin, 0}, {kMax, 0}, {kMax, kMax}, false, 0, 0, 1, 0},
        {"centre far away", {0, 0}, {kMax, kMax}, {1, 0}, false, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingDevice d;
        ViewAtScale(d, 10.0);  // the finest tolerance a 2000-pixel view allows
        const CPoint arc[3] = {c.f, c.m, c.e};
        const double exact[2] = {c.ex, c.ey};
        d.Arc(arc, c.exact ? exact : nullptr);
        ASSERT_EQ(d.Polylines().size(), c.polylines);
        if (c.polylines == 0) continue;
        const std::vector<CPoint> pts = d.Polylines()[0].points;
        if (c.points) {
            EXPECT_EQ(pts.size(), c.points);
        }
        EXPECT_LE(pts.size(), CDrawDevice::kMaxArcChords + 1);
        EXPECT_EQ(pts.front(), c.f);
        if (c.exact) {
            EXPECT_EQ(pts.back(), c.e);
        }
    }
}

TEST(DrawArc, NearlyEqualAnglesGiveATinyCounterClockwiseStep) {
    RecordingDevice d;
    ViewAtScale(d, 1.0);
    const CPoint arc[3] = {{1000, 0}, {0, 0}, {1000, 1}};
    d.Arc(arc);
    ASSERT_EQ(d.Polylines().size(), 1u);
    for (const CPoint& p : d.Polylines()[0].points)
        EXPECT_LE(Distance(p, 1000, 0.5), 1.0);
    EXPECT_LE(Distance(d.Polylines()[0].points.back(), 1000, 1), 1.0);
}

TEST(SubdivideArc, AlwaysEndsWithBoundedChords) {
    struct Case {
        double radius, sweep, tolerance;
    };
    const Case cases[] = {
        {1.0e6, kTwoPi / 4, 0.0},
        {1.0e6, kTwoPi, -1.0},
        {1.0e6, kTwoPi, std::numeric_limits<double>::quiet_NaN()},
        {4.3e9, kTwoPi, 0.05},
        {0.0, kTwoPi, 0.0},
        {1000.0, 1e-12, 1e-300},
    };
    for (const Case& c : cases) {
        const auto sub = RecordingDevice::SubdivideArc(c.radius, c.sweep, c.tolerance);
        EXPECT_GE(sub.chords, 2u);
        EXPECT_LE(sub.chords, CDrawDevice::kMaxArcChords);
        EXPECT_TRUE(std::isfinite(sub.length) && std::isfinite(sub.heading) && std::isfinite(sub.step))
            << c.radius << " " << c.sweep << " " << c.tolerance;
    }
    // The fallback is the inscribed polygon: it closes a full circle exactly.
    const auto sub = RecordingDevice::SubdivideArc(1.0e6, kTwoPi, 0.0);
    EXPECT_EQ(sub.chords, CDrawDevice::kMaxArcChords);
    EXPECT_DOUBLE_EQ(sub.step, kTwoPi / sub.chords);
}

TEST(DrawCircle, SubdividedClosedAndCulled) {
    RecordingDevice d;
    ViewAtScale(d, 1.0);  // view (-1000, -1000, 1000, 1000)
    const CPoint zeroInside[2] = {{10, 20}, {10, 20}};
    d.Circle(zeroInside);
    ASSERT_EQ(d.Polylines().size(), 1u);
    EXPECT_EQ(d.Polylines()[0].points, std::vector<CPoint>(4, CPoint(10, 20)));

    d.Clear();
    const CPoint zeroOutside[2] = {{5000, 20}, {5000, 20}};
    d.Circle(zeroOutside);
    EXPECT_TRUE(d.Polylines().empty());

    // A circle around the view reaches into it and is drawn; one beside it is not.
    const CPoint around[2] = {{0, 0}, {0, 3000}};
    d.Circle(around);
    ASSERT_EQ(d.Polylines().size(), 1u);
    const std::vector<CPoint> p = d.Polylines()[0].points;
    EXPECT_EQ(p.front(), CPoint(0, 3000));
    EXPECT_EQ(p.front(), p.back());
    for (const CPoint& q : p)
        EXPECT_LE(std::fabs(Distance(q, 0, 0) - 3000.0), 0.5 + std::sqrt(2.0) / 2 + 1e-6);
    d.Clear();
    const CPoint beside[2] = {{5000, 0}, {5000, 3999}};
    d.Circle(beside);
    EXPECT_TRUE(d.Polylines().empty());
}

TEST(DrawCircle, ScratchGrowsOnlyForLargeSubdivisions) {
    RecordingDevice d;
    ViewAtScale(d, 10.0);
    const CPoint huge[2] = {{0, 0}, {0, 2000000000}};
    d.Circle(huge);  // needs more points than the initial scratch holds
    ASSERT_EQ(d.Polylines().size(), 1u);
    EXPECT_GT(d.Polylines()[0].points.size(), 1024u);
    EXPECT_LE(d.Polylines()[0].points.size(), CDrawDevice::kMaxArcChords + 2);
}

// A device keeps the shapes it drew, with their points rounded from a first point at the origin: a shape
// drawn again, anywhere, must give the points a device that never drew it gives. Shapes repeated at other
// places (up to where the kept points no longer hold and beyond), turned, reversed, among more shapes
// than the cache holds, one too large to keep, shapes from a fiftieth of a pixel to a few pixels across
// at several zooms with sweeps from a hair to nearly a full turn, and the same shapes again at another
// arc tolerance.
TEST(DrawArc, AShapeDrawnAgainGivesThePointsOfAFirstDrawing) {
    struct Shape {
        bool circle;
        bool reverse;
        CPoint offset[3];  // from the shape's place: first point, centre, last point (circle: centre, rim)
    };
    std::vector<Shape> shapes;
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> coordinate(-400, 400);
    for (int k = 0; k < 3 * static_cast<int>(ArcShapeCache::kSlots); ++k) {
        const CPoint a(coordinate(random), coordinate(random)), b(coordinate(random), coordinate(random));
        shapes.push_back({k % 3 == 0, k % 5 == 1, {a, {0, 0}, b}});
        // The same turned a quarter: the radius and sweep of the one before, another first heading.
        shapes.push_back({k % 3 == 0, k % 5 == 1, {{-a.y, a.x}, {0, 0}, {-b.y, b.x}}});
    }
    shapes.push_back({true, false, {{0, 0}, {0, 900000}, {}}});      // more chords than a kept shape has
    const double scales[] = {1.0, 0.25, 1.0 / 13, 1.0 / 1000, 4.0};  // pixels per world unit
    std::uniform_real_distribution<double> heading(0.0, kTwoPi);
    const auto onCircle = [](double r, double a) {
        return CPoint(static_cast<int32_t>(std::lround(r * std::cos(a))),
                      static_cast<int32_t>(std::lround(r * std::sin(a))));
    };
    for (const double scale : {1.0 / 13, 1.0 / 1000, 4.0}) {
        for (const double pixels : {0.02, 0.3, 0.5, 0.7, 1.0, 1.5, 2.5}) {
            const double r = pixels / scale;
            int k = 0;
            for (const double sweep : {0.0005, 0.4, kTwoPi / 4, kTwoPi / 2, 0.75 * kTwoPi, kTwoPi - 0.01}) {
                const double a = heading(random);
                const CPoint f = onCircle(r, a), e = onCircle(r, a - sweep);
                if (!(f == e)) shapes.push_back({false, ++k % 2 == 0, {f, {0, 0}, e}});
            }
            shapes.push_back({true, false, {{0, 0}, onCircle(r, heading(random)), {}}});
        }
    }
    // Places where the kept points hold to the last unit and beyond, and near the coordinate limits.
    constexpr int32_t kFar = ArcShapeCache::kMaxFirst;
    const CPoint fixedPlaces[] = {{kFar, -kFar},   {-kFar, kFar - 7},         {kFar + 1, 3},
                                  {-5, -kFar - 1}, {2140000000, -2140000000}, {-2140000000, 2139999999}};

    const auto draw = [](CDrawDevice& d, const Shape& s, CPoint at) {
        const CPoint p[3] = {at + s.offset[0], at + s.offset[1], at + s.offset[2]};
        if (s.circle)
            d.Circle(p);
        else if (s.reverse)
            d.ArcReverse(p);
        else
            d.Arc(p);
    };
    RecordingDevice kept;  // one device throughout: each scale finds the shapes of the one before kept
    const auto expectFirstDrawing = [&](size_t i, double scale, CPoint at) {
        kept.Clear();
        draw(kept, shapes[i], at);
        RecordingDevice fresh;
        ViewAtScale(fresh, scale);
        draw(fresh, shapes[i], at);
        ASSERT_EQ(kept.Polylines().size(), fresh.Polylines().size()) << "shape " << i << " scale " << scale;
        for (size_t j = 0; j < kept.Polylines().size(); ++j)
            ASSERT_EQ(kept.Polylines()[j].points, fresh.Polylines()[j].points)
                << "shape " << i << " scale " << scale << " at " << at.x << ", " << at.y;
    };
    for (const double scale : scales) {
        ViewAtScale(kept, scale);
        std::uniform_int_distribution<int32_t> place(-3000, 3000);
        for (int round = 0; round < 6; ++round) {
            for (size_t i = 0; i < shapes.size(); i += 1 + static_cast<size_t>(round % 2)) {
                expectFirstDrawing(i, scale, CPoint(place(random), place(random)));
                if (round == 0) {
                    for (const CPoint& at : fixedPlaces)
                        expectFirstDrawing(i, scale, at);
                }
                if (HasFatalFailure()) return;
            }
        }
    }
}

// The rounded points a kept shape's steps reach from the origin are its points from any first point
// within the limit: kept only where every partial sum stays clear of the halves, where rounding from
// another first point could go the other way (halves go away from zero: 0.5 rounds up, -2.5 down).
TEST(ArcShapeCache, RoundedStepsHoldFromEveryFirstPointOrAreNotKept) {
    struct Case {
        const char* what;
        std::vector<CDoublePoint> steps;
        bool kept;
    };
    const double margin = 1.0 / 1024;
    // The most steps a kept shape has, their sums creeping up on (but never within the margin of) a half.
    const std::vector<CDoublePoint> many(ArcShapeCache::kMaxChords, CDoublePoint(0.0009, -0.00095));
    const Case cases[] = {
        {"clear of the halves", {{0.3, -0.2}, {0.9, 1.4}, {-2.2, 0.05}}, true},
        {"a sum on a half", {{0.25, 0.1}, {0.25, 0.1}}, false},
        {"a sum on a negative half", {{-1.5, 0.0}}, false},
        {"a sum within the margin below a half", {{0.0, 0.5 - margin / 2}}, false},
        {"a sum within the margin above a half", {{3.5 + margin / 2, 0.0}}, false},
        {"a sum just beyond the margin", {{0.5 - 2 * margin, 7.5 + 2 * margin}}, true},
        {"a sum too far from the first point", {{536870912.25, 0.0}}, false},
        {"not a number", {{std::numeric_limits<double>::quiet_NaN(), 0.0}}, false},
        {"the most chords a kept shape has", many, true},
        {"none", {}, true},
    };
    constexpr int32_t kFar = ArcShapeCache::kMaxFirst;
    const CPoint firsts[] = {{0, 0}, {1, -1}, {-3, 4}, {kFar, -kFar}, {-kFar, kFar}, {123457, -98765}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArcShapeCache::Shape shape;
        shape.steps = c.steps;
        shape.RoundSteps();
        if (!c.kept) {
            EXPECT_TRUE(shape.points.empty());
            continue;
        }
        ASSERT_EQ(shape.points.size(), c.steps.size());
        for (const CPoint& first : firsts) {
            double x = first.x, y = first.y;  // the order in which drawing adds them
            for (size_t i = 0; i < c.steps.size(); ++i) {
                x += c.steps[i].x;
                y += c.steps[i].y;
                ASSERT_EQ(CPoint(RoundToInt(x), RoundToInt(y)), first + shape.points[i])
                    << "step " << i << " from " << first.x << ", " << first.y;
            }
        }
    }
}

// A few shapes drawn in turn must stay kept whatever their keys: any kWays shapes put into a fresh cache
// are all found, with their own steps.
TEST(ArcShapeCache, AnyFewShapesStayKeptTogether) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int32_t> offset(-ArcShapeCache::kMaxOffset, ArcShapeCache::kMaxOffset);
    const double tolerances[] = {0.5, 6.8833, 55.066};
    for (int group = 0; group < 300; ++group) {
        ArcShapeCache cache;
        std::vector<ArcShapeCache::Key> keys;
        for (size_t k = 0; k < ArcShapeCache::kWays; ++k) {
            const CPoint first(offset(random), offset(random));
            const CPoint last = k % 2 ? first : CPoint(offset(random), offset(random));  // circles, arcs
            keys.emplace_back(first, last, tolerances[group % 3]);
            cache.Replace(keys.back()).steps.assign(1, CDoublePoint(static_cast<double>(k), 0.0));
        }
        for (size_t k = 0; k < keys.size(); ++k) {
            const ArcShapeCache::Shape* kept = cache.Find(keys[k]);
            ASSERT_NE(kept, nullptr) << "group " << group << " shape " << k;
            EXPECT_EQ(kept->steps, std::vector<CDoublePoint>(1, CDoublePoint(static_cast<double>(k), 0.0)));
        }
    }
}

}  // namespace
