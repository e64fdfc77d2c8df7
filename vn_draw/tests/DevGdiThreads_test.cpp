// The device lock between a render thread and the user-interface thread: the render draws one element
// per lock while the interface thread blinks and paints under the same lock.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "vn_device/CDeviceLock.h"
#include "vn_draw/CDevGDI.h"
#include "vn_draw_testing/DevGdiFakes.h"

namespace {

using tolvan_testing::Fixture;

TEST(DevGdiThreads, RenderAndBlinkTakeTurnsUnderTheDeviceLock) {
    Fixture f(64, 48);
    f.device->SetBatchLimit(40);
    f.device->SetBlinkIndices({2});
    {
        const CDeviceLock lock(*f.device);
        ASSERT_TRUE(lock);
        f.device->SetHighlight(5, 2);
    }

    std::atomic<bool> done{false};
    std::thread render([&] {
        for (int32_t i = 0; i < 480; ++i) {
            const int32_t y = i % 48;  // element y draws row y, ten times over
            const CPoint line[] = {f.World(0, y), f.World(63, y)};
            const CDeviceLock lock(*f.device);
            if (!lock) break;  // reported below: a row stays empty
            f.device->SetElementNumber(static_cast<uint32_t>(y));
            f.device->SetColor(1 + y % 3);
            f.device->Polyline(2, line);
        }
        done = true;
    });
    int steps = 0;
    while (!done || steps < 10) {
        const CDeviceLock lock(*f.device);
        if (!lock) {
            ADD_FAILURE() << "lock refused";
            break;
        }
        const bool changed = f.device->BlinkStep();
        f.device->Flush(&f.window.surface, false, changed);
        ++steps;
    }
    render.join();
    {
        const CDeviceLock lock(*f.device);
        ASSERT_TRUE(lock);
        f.device->Flush(&f.window.surface, false, true);
    }
    // Every row was drawn; element 5 is highlighted in colour 2, the others use 1 + y % 3.
    for (int32_t y = 0; y < 48; ++y)
        EXPECT_NE(f.device->GetImage().Pixel(30, y), 0) << y;
    EXPECT_EQ(f.device->GetImage().Pixel(30, 5), 2);
    EXPECT_EQ(f.device->GetImage().Pixel(30, 6), 1);
}

}  // namespace
