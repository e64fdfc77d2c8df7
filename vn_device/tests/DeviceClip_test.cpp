// Clipping: the clip box, Cohen-Sutherland segments and the point and disc tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "vn_device/CDrawDevice.h"

namespace {

// Checks a device's clipping against the box (0, 0, 100, 100), whose borders belong to the inside.
// ClipSegment moves its two end points in place and returns 2 for a segment left as it is, 1 for
// one that was cut and 0 for one outside. The disc test returns 2 when the centre is in the box, 1
// when only the disc reaches in and 0 otherwise. Several cases use the ends of the 32-bit range,
// where differences and squares no longer fit the coordinate type.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Scale 1 and offset 0 make the view box the device rectangle: clip box (0, 0, 100, 100).
CDrawDevice DeviceClippedTo100() {
    CDrawDevice d;
    d.SetViewRect(CBox(0, 0, 100, 100));
    return d;
}

TEST(ClipSegment, CohenSutherlandCases) {
    struct Case {
        const char* what;
        CPoint a, b;
        int result;
        CPoint ca, cb;
    };
    // The cut from (-1, 0) to (2, 1) meets x = 0 at y = 1/3, which becomes 0; from (-1, 0) to (1,
    // 1) it is 1/2, which becomes 1. The diagonal from (-10, 95) shares no outside bit with its
    // other end, so it is rejected only after a cut at x = 0 gives y = 105.
    const Case cases[] = {
        {"inside", {10, 10}, {90, 90}, 2, {10, 10}, {90, 90}},
        {"edge to edge", {0, 50}, {100, 50}, 2, {0, 50}, {100, 50}},
        {"corner to corner", {0, 0}, {100, 100}, 2, {0, 0}, {100, 100}},
        {"crossing", {-50, 50}, {150, 50}, 1, {0, 50}, {100, 50}},
        {"entering", {-50, 50}, {50, 50}, 1, {0, 50}, {50, 50}},
        {"leaving", {50, 50}, {50, 170}, 1, {50, 50}, {50, 100}},
        {"diagonal through", {-10, -10}, {110, 110}, 1, {0, 0}, {100, 100}},
        {"wholly above", {10, 150}, {90, 200}, 0, {}, {}},
        {"shared left bit", {-10, -10}, {-5, 200}, 0, {}, {}},
        {"diagonal missing the corner", {-10, 95}, {10, 115}, 0, {}, {}},
        {"diagonal touching the corner", {-10, 90}, {20, 120}, 1, {0, 100}, {0, 100}},
        {"rounding down", {-1, 0}, {2, 1}, 1, {0, 0}, {2, 1}},
        {"half rounds away from zero", {-1, 0}, {1, 1}, 1, {0, 1}, {1, 1}},
        {"full 32-bit diagonal", {kMin, kMin}, {kMax, kMax}, 1, {0, 0}, {100, 100}},
        {"full 32-bit horizontal", {kMin, 50}, {kMax, 50}, 1, {0, 50}, {100, 50}},
        {"full 32-bit vertical outside", {150, kMin}, {150, kMax}, 0, {}, {}},
    };
    const CDrawDevice d = DeviceClippedTo100();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPoint a = c.a, b = c.b;
        EXPECT_EQ(d.ClipSegment(a, b), c.result);
        // After a rejection the end points are not compared, so nothing may be assumed about their
        // values.
        if (c.result != 0) {
            EXPECT_EQ(a, c.ca);
            EXPECT_EQ(b, c.cb);
        }
    }
}

TEST(ClipSegment, ClippingOffAcceptsEverySegment) {
    CDrawDevice d = DeviceClippedTo100();
    d.SetNoClip(true);
    CPoint a(-500, -500), b(-400, -400);
    EXPECT_EQ(d.ClipSegment(a, b), 2);
    EXPECT_EQ(a, CPoint(-500, -500));
    d.SetNoClip(false);
    // The same two points are now rejected, which shows that switching clipping back on restores
    // the box.
    EXPECT_EQ(d.ClipSegment(a, b), 0);
}

// The point (130, 140) is 30 and 40 units past the corner (100, 100), so 50 away: radius 50 only
// touches and gives 0, radius 51 gives 1. From x = kMax the right edge is 2147483547 units away,
// so that radius is again a mere touch.
TEST(CircleMeetsClip, NineRegionsAndOverflowFreeSquares) {
    struct Case {
        CPoint centre;
        uint32_t radius;
        int result;
    };
    // Clip box (0, 0, 100, 100). Corner regions are 50 units from the nearest corner, side regions 30
    // or 40 from the nearest edge: the disc must reach strictly into the box.
    const Case cases[] = {
        {{130, 140}, 50, 0},
        {{130, 140}, 51, 1},
        {{130, -40}, 50, 0},
        {{130, -40}, 51, 1},
        {{-30, 140}, 50, 0},
        {{-30, 140}, 51, 1},
        {{-30, -40}, 50, 0},
        {{-30, -40}, 51, 1},
        {{130, 50}, 30, 0},
        {{130, 50}, 31, 1},
        {{-30, 50}, 30, 0},
        {{-30, 50}, 31, 1},
        {{50, 140}, 40, 0},
        {{50, 140}, 41, 1},
        {{50, -40}, 40, 0},
        {{50, -40}, 41, 1},
        {{50, 50}, 0, 2},
        {{100, 50}, 0, 2},
        {{0, 0}, 7, 2},
        // 2^31·√2 ≈ 3.037e9 from the corner: squares near 2^63 must not overflow.
        {{kMin, kMin}, 3000000000u, 0},
        {{kMin, kMin}, 3040000000u, 1},
        {{kMin, kMin}, 0xFFFFFFFFu, 1},
        {{kMax, kMax}, 0xFFFFFFFFu, 1},
        {{kMax, 50}, 0xFFFFFFFFu, 1},
        {{kMax, 50}, 2147483547u, 0},
    };
    const CDrawDevice d = DeviceClippedTo100();
    for (const Case& c : cases)
        EXPECT_EQ(d.CircleMeetsClip(&c.centre, c.radius), c.result)
            << c.centre.x << "," << c.centre.y << " r " << c.radius;
    EXPECT_EQ(d.CircleMeetsClip(nullptr, 5), 0);
}

TEST(ClipBox, PointInClipAndClipRectangles) {
    CDrawDevice d = DeviceClippedTo100();
    const CPoint in(100, 0), out(101, 50);
    EXPECT_EQ(d.PointInClip(&in), 2);
    EXPECT_EQ(d.PointInClip(&out), 0);
    EXPECT_EQ(d.PointInClip(nullptr), 0);

    CBox clip;
    // The corners are sorted to (50, -20, 150, 80) first and then cut to the view box, giving (50,
    // 0, 100, 80).
    EXPECT_TRUE(d.SetClipRect(CBox(150, 80, 50, -20)));  // not normalised
    d.GetClipRect(&clip);
    EXPECT_EQ(clip, CBox(50, 0, 100, 80));
    // A rectangle beside the view returns false but still takes effect: the clip box becomes empty
    // until it is reset.
    EXPECT_FALSE(d.SetClipRect(CBox(200, 200, 300, 300)));
    d.GetClipRect(&clip);
    EXPECT_EQ(clip, CBox(0, 0, 0, 0));
    d.ResetClipRect();
    d.GetClipRect(&clip);
    EXPECT_EQ(clip, CBox(0, 0, 100, 100));
    d.GetClipRect(nullptr);
}

}  // namespace
