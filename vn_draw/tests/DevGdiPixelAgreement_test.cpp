// The GDI device's batches agree with the device's own transform and clipping: every piece it batches
// is what WorldToDevice and ClipSegment give segment by segment, at fractional scales, on the clip
// box's edges, across it, and with clipping off for points far beyond 32-bit pixels.
#include <gtest/gtest.h>

#include <vector>

#include "vn_draw/CDevGDI.h"
#include "vn_draw_testing/DevGdiFakes.h"

namespace {

using tolvan_testing::Fixture;

struct Batch {
    std::vector<CPoint> points;
    std::vector<int32_t> counts;
};

// The batch of one polyline built from the device's segment rules: each segment clipped, its ends
// converted, a piece closed where a segment leaves the box, a repeated pixel inside a piece dropped.
Batch Expected(const CDrawDevice& device, const std::vector<CPoint>& world) {
    Batch out;
    int32_t run = 0;
    const auto pixel = [&device](CPoint p) {
        device.WorldToDevice(p);
        return p;
    };
    CPoint lastB = world[0];
    for (size_t i = 1; i < world.size(); ++i) {
        CPoint a = world[i - 1], b = world[i];
        const int r = device.ClipSegment(a, b);
        if (r == 1 && b == world[i]) {
            out.points.push_back(pixel(a));
            ++run;
        } else if (r == 1) {
            out.points.push_back(pixel(a));
            out.points.push_back(pixel(b));
            out.counts.push_back(run + 2);
            run = 0;
        } else if (r == 2) {
            const CPoint d = pixel(a);
            if (run == 0 || !(d == out.points.back())) {
                out.points.push_back(d);
                ++run;
            }
        }
        lastB = b;
    }
    if (run != 0) {
        out.points.push_back(pixel(lastB));
        out.counts.push_back(run + 1);
    }
    return out;
}

struct Case {
    const char* name;
    CBox zoom;  // the world rectangle fitted into the 1600 x 1200 view
    bool noClip;
    std::vector<CPoint> world;
};

TEST(DevGdiPixelAgreement, BatchesMatchTheDevicesTransformAndClipping) {
    const std::vector<Case> cases = {
        {"inside at a fractional scale",
         CBox(-1000, -700, 2000, 1700),
         false,
         {{-999, -699}, {-990, -690}, {-989, -690}, {0, 0}, {1, 1}, {1500, 1200}, {1500, 1201}}},
        {"on the clip box's edges",
         CBox(-1000, -700, 2000, 1700),
         false,
         {{-1000, -700}, {2000, -700}, {2000, 1700}, {-1000, 1700}, {-1000, -700}}},
        {"leaving and re-entering",
         CBox(0, 0, 640, 480),
         false,
         {{10, 10}, {700, 20}, {800, 300}, {300, 200}, {300, -50}, {-40, -40}, {20, 470}}},
        {"crossing without a vertex inside",
         CBox(0, 0, 640, 480),
         false,
         {{-100, 240}, {900, 250}, {320, 900}, {320, -900}}},
        {"clipping off, far beyond 32-bit pixels",
         CBox(0, 0, 300, 200),
         true,
         {{5, 5}, {2000000000, 7}, {-2000000000, -2000000000}, {40, 40}, {41, 40}, {2147483647, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(1600, 1200);
        ASSERT_TRUE(f.device->ZoomToRect(c.zoom));
        f.device->ResetClipRect();
        f.device->SetNoClip(c.noClip);
        f.device->SetColor(3);
        f.device->Polyline(static_cast<int>(c.world.size()), c.world.data());
        const Batch want = Expected(*f.device, c.world);
        ASSERT_FALSE(want.points.empty());
        EXPECT_EQ(f.device->GetPointBatch(3), want.points);
        EXPECT_EQ(f.device->GetCountBatch(3), want.counts);
    }
}

}  // namespace
