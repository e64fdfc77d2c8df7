// The world-to-device transform: zoom validity, conversions, pans and the display scale.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "vn_device_testing/DeviceFixtures.h"

namespace {

using tolvan_testing::ShowWorld;

// Puts a CDrawDevice into a known view and checks the mapping between world units and pixels from
// several sides: zooms by rectangle and by factor, point and size conversions, pans, and the
// display scale. Scale, offset, view box and arc tolerance belong together, so a successful zoom
// is checked against these values and a refused zoom or pan must leave them as they were. Tests
// that chain several zooms on one device depend on their order, while the table tests build a
// fresh device for each row.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The four doubles of the transform as bits: a refused zoom must leave them bit-identical.
struct TransformBits {
    uint64_t sx, sy, ox, oy;
    explicit TransformBits(const CDrawDevice& d)
        : sx(std::bit_cast<uint64_t>(d.GetScale().x)),
          sy(std::bit_cast<uint64_t>(d.GetScale().y)),
          ox(std::bit_cast<uint64_t>(d.GetOffset().x)),
          oy(std::bit_cast<uint64_t>(d.GetOffset().y)) {}
    // Integer comparison of the bit patterns is stricter than comparing doubles: 0.0 and -0.0
    // differ here, while an unchanged NaN still equals itself.
    bool operator==(const TransformBits&) const = default;
};

// Turns the out-parameter getter into a value, so a view can be compared inside one expectation or
// kept as a copy from before a call.
CBox ViewBox(const CDrawDevice& d) {
    CBox b;
    d.GetViewBox(&b);
    return b;
}

TEST(DeviceView, ZoomToRectFitsTheRectangleAndSetsTolerance) {
    CDrawDevice d;
    ShowWorld(d, 500, 500, CBox(0, 0, 1000, 1000));
    EXPECT_EQ(d.GetScale(), CDoublePoint(0.5, 0.5));
    EXPECT_EQ(d.GetOffset(), CDoublePoint(0.0, 0.0));
    EXPECT_EQ(ViewBox(d), CBox(0, 0, 1000, 1000));
    EXPECT_EQ(d.GetArcTolerance(), 1.0);
    // A wider than tall rectangle: the smaller candidate wins, the centre stays in the middle.
    ASSERT_TRUE(d.ZoomToRect(CBox(0, 0, 4000, 1000)));
    // The width candidate is 500 / 4000 = 0.125 and the height candidate 500 / 1000 = 0.5; taking
    // the smaller keeps the whole rectangle visible.
    EXPECT_EQ(d.GetScale().x, 500.0 / 4000.0);
    EXPECT_EQ(ViewBox(d), CBox(0, -1496, 4000, 2496));  // trunc(0 - 187.5) / 0.125, trunc(312.5) / 0.125
}

TEST(DeviceView, RefusedZoomsLeaveTheTransformBitIdentical) {
    struct Case {
        const char* what;
        CBox view;
        int32_t xres, yres;  // aspect ratio yres / xres
        bool byRect;
        CBox rect;
        int32_t factor;
        CPoint at;
    };
    // A zoom is refused when the resulting view would be too small, undefined or outside 32 bits.
    // In the first row 500 pixels over 50 units give scale 10, so only 50 units would show. In the
    // last row scale 4 shows 125 units, and centred on kMax they would reach about 62 past it.
    const Case cases[] = {
        {"50x50 world on 500 px shows <= 100 units", {0, 0, 500, 500}, 1, 1, true, {0, 0, 50, 50}, 0, {}},
        {"zero-pixel view", {0, 0, 0, 0}, 1, 1, true, {0, 0, 1000, 1000}, 0, {}},
        {"zero-pixel view, zoom at", {10, 10, 10, 10}, 1, 1, false, {}, 0, {0, 0}},
        {"aspect NaN", {0, 0, 500, 500}, 0, 0, true, {0, 0, 1000, 1000}, 0, {}},
        {"aspect 0", {0, 0, 500, 500}, 1, 0, true, {0, 0, 1000, 1000}, 0, {}},
        {"corner beyond 32 bits", {0, 0, 500, 1000}, 1, 1, true, {kMin, kMin, kMax, kMax}, 0, {}},
        {"divide by 2^31", {0, 0, 500, 500}, 1, 1, false, {}, kMin, {0, 0}},
        {"multiply by 2^31 - 1", {0, 0, 500, 500}, 1, 1, false, {}, kMax, {0, 0}},
        {"centre far outside", {0, 0, 500, 500}, 1, 1, false, {}, 4, {kMax, kMax}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDrawDevice d;
        ShowWorld(d, 500, 500, CBox(0, 0, 1000, 1000));
        d.SetViewRect(c.view);
        d.SetAspectRatio(c.xres, c.yres);
        // Taken after the view rectangle and aspect ratio are set, because SetViewRect itself
        // resets the transform; only the zoom lies between the two snapshots.
        const TransformBits before(d);
        const CBox view = ViewBox(d);
        const double tolerance = d.GetArcTolerance();
        const bool accepted = c.byRect ? d.ZoomToRect(c.rect) : d.ZoomAt(c.factor, c.at);
        EXPECT_FALSE(accepted);
        EXPECT_TRUE(TransformBits(d) == before);
        EXPECT_EQ(ViewBox(d), view);
        EXPECT_EQ(d.GetArcTolerance(), tolerance);
    }
}

TEST(DeviceView, RepeatedZoomOutAndInStopAtAValidTransform) {
    for (const int32_t factor : {-2, 2}) {
        CDrawDevice d;
        ShowWorld(d, 640, 480, CBox(-5000, -5000, 5000, 5000));
        int accepted = 0;
        // The loop ends on the first refusal. Each accepted step halves or doubles the scale, so
        // the 32-bit limit or the minimum view size is met long before 200 steps.
        while (d.ZoomAt(factor, CPoint(1000, -1000))) {
            ++accepted;
            ASSERT_LT(accepted, 200) << "zooming never stops";
            EXPECT_FALSE(d.ZoomIsInvalid());
            EXPECT_EQ(d.GetArcTolerance(), 0.5 / d.GetScale().x);
        }
        // This state already follows one refused zoom, so the next call shows that refusals can be
        // repeated without any drift.
        const TransformBits last(d);
        EXPECT_FALSE(d.ZoomAt(factor, CPoint(1000, -1000)));
        EXPECT_TRUE(TransformBits(d) == last);
    }
}

TEST(DeviceView, ZoomAtScalesAndRecentres) {
    CDrawDevice d;
    ShowWorld(d, 500, 500, CBox(0, 0, 1000, 1000));
    ASSERT_TRUE(d.ZoomAt(0, CPoint(200, 300)));  // re-centre only
    EXPECT_EQ(d.GetScale().x, 0.5);
    EXPECT_EQ(ViewBox(d).Center(), CPoint(200, 300));
    // The sign of the factor picks the operation: -2 divides the scale, 0.5 / 2 = 0.25, and 2
    // multiplies it back to 0.5. The tolerance follows as 0.5 / 0.25 = 2.
    ASSERT_TRUE(d.ZoomAt(-2, CPoint(200, 300)));
    EXPECT_EQ(d.GetScale().x, 0.25);
    EXPECT_EQ(d.GetArcTolerance(), 2.0);
    ASSERT_TRUE(d.ZoomAt(2, CPoint(200, 300)));
    EXPECT_EQ(d.GetScale().x, 0.5);
    // Zero width keeps the current scale as the candidate; zero size only re-centres.
    ASSERT_TRUE(d.ZoomToRect(CBox(100, 0, 100, 400)));
    // The height candidate is 500 / 400 = 1.25 and the width contributes the current 0.5, so the
    // smaller value leaves the scale alone.
    EXPECT_EQ(d.GetScale().x, 0.5);
    EXPECT_EQ(ViewBox(d).Center(), CPoint(100, 200));
    ASSERT_TRUE(d.ZoomToRect(CBox(300, 300, 300, 300)));
    EXPECT_EQ(d.GetScale().x, 0.5);
    EXPECT_EQ(ViewBox(d).Center(), CPoint(300, 300));
}

TEST(DeviceView, WorldDeviceRoundTrip) {
    CDrawDevice d;
    ShowWorld(d, 800, 600, CBox(-20000, -15000, 20000, 15000));  // sx = 0.02
    const double sx = d.GetScale().x;
    CPoint corner(-20000, 15000);
    d.WorldToDevice(corner);
    EXPECT_EQ(corner, CPoint(0, 0));  // top-left of the view is pixel (0, 0)
    CPoint pixel(0, 600);
    d.DeviceToWorld(pixel);
    EXPECT_EQ(pixel, CPoint(-20000, -15000));

    // The fixed seed makes the 2000 points the same on each run, so a failing point can be
    // reproduced.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> wx(-20000, 20000), wy(-15000, 15000);
    for (int i = 0; i < 2000; ++i) {
        const CPoint world(wx(rng), wy(rng));
        CPoint p = world;
        d.WorldToDevice(p);
        EXPECT_TRUE(p.x >= 0 && p.x <= 800 && p.y >= 0 && p.y <= 600);
        // At sx = 0.02 one pixel spans 50 world units, so the bound below is 50 + 1 = 51 units,
        // the extra unit covering truncation of the world value.
        CPoint back = p;
        d.DeviceToWorld(back);
        // Truncation loses less than one pixel each way.
        ASSERT_LE(std::abs(back.x - world.x), 1.0 / sx + 1) << world.x;
        ASSERT_LE(std::abs(back.y - world.y), 1.0 / sx + 1) << world.y;
        CPoint again = back;
        d.WorldToDevice(again);
        ASSERT_LE(std::abs(again.x - p.x), 1);
        ASSERT_LE(std::abs(again.y - p.y), 1);
    }
    // Sizes and out-of-range points stay defined.
    CPoint size(100, 50);
    // Sizes are scaled without the offset or the y flip: 100 * 0.02 = 2 and 50 * 0.02 = 1.
    // Converted as a point, (100, 50) would land near the middle of the view.
    d.WorldToDeviceSize(size);
    EXPECT_EQ(size, CPoint(2, 1));
    d.DeviceToWorldSize(size);
    EXPECT_EQ(size, CPoint(100, 50));
    ASSERT_TRUE(d.ZoomToRect(CBox(0, 0, 200, 150)));  // sx = 4
    CPoint far(kMax, kMin);
    d.WorldToDevice(far);
    // Both results leave the 32-bit range, x upwards and, through the y flip, y upwards too. An
    // unrepresentable value becomes kMin whatever its sign.
    EXPECT_EQ(far, CPoint(kMin, kMin));
}

TEST(DeviceView, PanCodes) {
    struct Case {
        int32_t code;
        CPoint in;
        bool moved;
        CPoint shift;
        CBox view;
    };
    // 400 x 300 pixels showing (0, 0, 800, 600): sx = sy = 0.5.
    const Case cases[] = {
        {0, {}, true, {-400, 0}, {-800, 0, 0, 600}},           {1, {}, true, {-50, 0}, {-100, 0, 700, 600}},
        {2, {}, true, {400, 0}, {800, 0, 1600, 600}},          {3, {}, true, {50, 0}, {100, 0, 900, 600}},
        {4, {}, true, {0, 285}, {0, 570, 800, 1170}},          {5, {}, true, {0, 38}, {0, 76, 800, 676}},
        {6, {}, true, {0, -285}, {0, -570, 800, 30}},          {7, {}, true, {0, -38}, {0, -76, 800, 524}},
        {8, {100, 700}, true, {50, 50}, {100, 100, 900, 700}}, {9, {7, 7}, false, {7, 7}, {0, 0, 800, 600}},
        {-1, {7, 7}, false, {7, 7}, {0, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CDrawDevice d;
        ShowWorld(d, 400, 300, CBox(0, 0, 800, 600));
        CBox clip;
        d.GetClipRect(&clip);
        const CBox clipBefore = clip;  // a zoom leaves the clip box as it was
        // The point is both input and output: code 8 reads the target corner from it, and a
        // successful pan overwrites it with the shift in pixels. Unknown codes leave it alone.
        CPoint shift = c.in;
        EXPECT_EQ(d.Pan(c.code, &shift), c.moved);
        EXPECT_EQ(shift, c.shift);
        EXPECT_EQ(ViewBox(d), c.view);
        d.GetClipRect(&clip);
        // A pan that moves the view also sets the clip box to the new view; a rejected code leaves
        // the clip untouched.
        EXPECT_EQ(clip, c.moved ? c.view : clipBefore);
        // The view's top-left world corner lands on pixel (0, 0).
        CPoint corner(c.view.x1, c.view.y2);
        d.WorldToDevice(corner);
        EXPECT_EQ(corner, CPoint(0, 0));
        EXPECT_EQ(d.GetScale(), CDoublePoint(0.5, 0.5));
    }
    CDrawDevice d;
    ShowWorld(d, 400, 300, CBox(0, 0, 800, 600));
    EXPECT_TRUE(d.Pan(2, nullptr));  // codes 0-7 need no point
    EXPECT_FALSE(d.Pan(8, nullptr));
}

TEST(DeviceView, PansThatWouldOverflowAreRefusedWithZeroShift) {
    struct Case {
        const char* what;
        CBox world;
        int32_t code;
        CPoint in;
    };
    // With 400 x 300 pixels at scale 0.5, a page right adds 800 units, so a right edge at kMax -
    // 200 would end 600 past the limit. A page up adds 570, which takes kMax - 100 to 470 past it.
    // In the last row the corner itself fits, but the right edge would be kMax + 790.
    const Case cases[] = {
        {"page right past 2^31", {kMax - 1000, 0, kMax - 200, 600}, 2, {}},
        {"page left past -2^31", {kMin + 200, 0, kMin + 1000, 600}, 0, {}},
        {"page up past 2^31", {0, kMax - 700, 800, kMax - 100}, 4, {}},
        {"to a corner 2^32 away", {kMin, 0, kMin + 800, 600}, 8, {kMax, 0}},
        {"to a corner whose view would leave 32 bits", {0, 0, 800, 600}, 8, {kMax - 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDrawDevice d;
        ShowWorld(d, 400, 300, c.world);
        const TransformBits before(d);
        const CBox view = ViewBox(d);
        CPoint shift = c.in;
        EXPECT_FALSE(d.Pan(c.code, &shift));
        // An overflowing pan zeroes the point, unlike an unknown code, so a caller that applies
        // the shift anyway moves nothing.
        EXPECT_EQ(shift, CPoint(0, 0));
        EXPECT_TRUE(TransformBits(d) == before);
        EXPECT_EQ(ViewBox(d), view);
    }
    // A far but representable move is still made.
    CDrawDevice d;
    ShowWorld(d, 400, 300, CBox(0, 0, 800, 600));
    // The new corner puts the left and bottom edges exactly on kMin, the furthest view of this
    // size that still fits.
    CPoint shift(kMin, kMin + 600);
    EXPECT_TRUE(d.Pan(8, &shift));
    EXPECT_EQ(ViewBox(d), CBox(kMin, kMin, kMin + 800, kMin + 600));
}

TEST(DeviceView, DisplayScale) {
    CDrawDevice d;
    EXPECT_EQ(d.GetDisplayScale(300.0, 300.0, 1000, 1000, 1), 0.0);  // a view of 0 x 0 pixels
    ShowWorld(d, 500, 500, CBox(0, 0, 1000, 1000));
    // The world diagonal is divided by the diagonal of the view on the display. The view covers
    // 500 of 1000 pixels, hence half of 300, or 150, along each side. Unit 2 then gives 1000 / 15,
    // about 66.7 world units per unit of display length.
    const double g = std::sqrt(2.0) * 1000.0;
    const double mm = std::sqrt(2.0) * 150.0;
    EXPECT_DOUBLE_EQ(d.GetDisplayScale(300.0, 300.0, 1000, 1000, 1), g / (mm / 25.3995));
    EXPECT_DOUBLE_EQ(d.GetDisplayScale(300.0, 300.0, 1000, 1000, 2), g / (mm / 10.0));
    // Zero display pixels yield 0.0 instead of an infinite or NaN scale.
    EXPECT_EQ(d.GetDisplayScale(300.0, 300.0, 0, 0, 1), 0.0);
}

TEST(DeviceView, SetViewRectResetsViewAndClip) {
    CDrawDevice d;
    d.SetViewRect(CBox(200, 100, 0, 0));  // normalised
    CBox device;
    d.GetDeviceRect(&device);
    EXPECT_EQ(device, CBox(0, 0, 200, 100));
    EXPECT_EQ(ViewBox(d), CBox(0, 0, 200, 100));  // scale 1, offset 0, y flipped about the bottom edge
    CBox clip;
    d.GetClipRect(&clip);
    EXPECT_EQ(clip, ViewBox(d));
    // Extent, clip and view all start out equal, so a new view rectangle carries nothing over from
    // the earlier one.
    EXPECT_EQ(*d.GetExtentRect(), ViewBox(d));
}

}  // namespace
