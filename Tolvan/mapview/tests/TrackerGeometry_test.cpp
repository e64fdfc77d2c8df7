// The digitising tool's plane geometry: directions with the ten-digit constants, the circle through
// three points with its turn, and the crossing test of two segments.
#include <gtest/gtest.h>

#include "mapview/CTracker.h"

namespace {

TrackPoint P(int32_t x, int32_t y) {
    return TrackPoint{x, y, TrackPoint::kVertex};
}

// The angle runs counter-clockwise from the positive x axis with y up, and is never negative as
// atan2's can be: straight down is 4.712388981. The third quadrant adds a half turn, 3.141592654 +
// 0.927295218 = 4.068887872. Two equal points give 0.
TEST(TrackerGeometry, GetAngleRunsFromZeroToTwoPi) {
    const struct {
        TrackPoint q;
        double angle;
    } cases[] = {
        {P(10, 0), 0.0},
        {P(0, 10), 1.570796327},
        {P(-10, 0), 3.141592654},
        {P(0, -10), 4.712388981},
        {P(0, 0), 0.0},
        {P(10, 10), 0.785398163397448},
        {P(-10, 10), 2.35619449},
        {P(-10, -10), 3.926990817},
        {P(10, -10), 5.497787144},
        {P(300, 400), 0.927295218},
        {P(-300, -400), 4.068887872},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CTracker::GetAngle(P(0, 0), c.q), c.angle, 1e-8) << c.q.x << "," << c.q.y;
    // The axes give the constants exactly.
    EXPECT_EQ(CTracker::GetAngle(P(5, 5), P(5, 6)), 1.570796327);
    // Compared exactly: a result from full-precision pi is about 4e-10 away and would pass the
    // tolerance above but fail here.
    EXPECT_EQ(CTracker::GetAngle(P(5, 5), P(4, 5)), 3.141592654);
}

// The result is 0 for clockwise, 1 for counter-clockwise and 2 when no circle exists. The middle
// point is both input and output: it receives the centre, cut to whole units, or stays as it was
// on 2.
TEST(TrackerGeometry, CircleThroughThreePointsGivesTheCentreAndTheTurn) {
    const struct {
        TrackPoint a, b, c;
        int turn;
        TrackPoint centre;
    } cases[] = {
        {P(0, 0), P(100, 100), P(200, 0), 0, P(100, 0)},   // clockwise, y up
        {P(0, 0), P(100, -100), P(200, 0), 1, P(100, 0)},  // counter-clockwise
        {P(100, 0), P(0, 100), P(-100, 0), 1, P(0, 0)},
        {P(0, 0), P(1, 2), P(3, 3), 0, P(3, 0)},        // centre (3.5, -0.5) truncated toward zero
        {P(0, 0), P(100, 0), P(200, 0), 2, P(100, 0)},  // collinear: b unchanged
        {P(0, 0), P(0, 0), P(5, 5), 2, P(0, 0)},
    };
    for (const auto& c : cases) {
        // A copy, since the call overwrites it and the messages still print the original point.
        TrackPoint b = c.b;
        EXPECT_EQ(CTracker::CircleThrough3(c.a, b, c.c), c.turn) << c.b.x << "," << c.b.y;
        EXPECT_EQ(b.x, c.centre.x) << c.b.x << "," << c.b.y;
        EXPECT_EQ(b.y, c.centre.y) << c.b.x << "," << c.b.y;
    }
}

// The crossing must lie inside both segments and clear of their ends. The line from (99, -100) to
// (100, 100) meets y = 0 at x = 99.5, too near (100, 0) to count; from (50, -100) it meets it at
// 75, which does.
TEST(TrackerGeometry, SegmentsCrossOnlyAwayFromTheirEndPoints) {
    const struct {
        const char* name;
        TrackPoint p1, p2, p3, p4;
        bool crosses;
    } cases[] = {
        {"an X", P(0, 0), P(100, 100), P(0, 100), P(100, 0), true},
        {"apart", P(0, 0), P(10, 0), P(0, 10), P(10, 10), false},
        {"parallel", P(0, 0), P(100, 0), P(0, 1), P(100, 1), false},
        {"collinear overlap", P(0, 0), P(100, 0), P(50, 0), P(150, 0), false},
        {"sharing an end point", P(0, 0), P(100, 0), P(100, 0), P(100, 100), false},
        {"a T at an end", P(0, 0), P(100, 0), P(50, 0), P(50, 100), false},
        {"crossing half a unit from an end", P(99, -100), P(100, 100), P(0, 0), P(100, 0), false},
        {"crossing well inside", P(50, -100), P(100, 100), P(0, 0), P(100, 0), true},
        {"short of the other segment", P(0, 0), P(40, 0), P(50, -10), P(50, 10), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTracker::SegmentsIntersect(c.p1, c.p2, c.p3, c.p4), c.crosses) << c.name;
}

}  // namespace
