// The device lock guard: released on every way out of its scope (an exception included), never
// released when it was not taken, nested on one thread.
#include "vn_device/CDeviceLock.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "vn_device_testing/TestDevices.h"

namespace {

using tolvan_testing::RecordingDevice;

TEST(CDeviceLock, ReleasesWhatItTookOnEveryWayOut) {
    struct Case {
        const char* name;
        bool refuse;
        bool throws;
        bool owns;
        int unlocks;
    };
    // The four rows pair a granted or refused lock with a normal or exceptional exit; only the
    // granted ones expect an unlock.
    const Case cases[] = {
        {"taken, scope ends", false, false, true, 1},
        {"taken, exception leaves the scope", false, true, true, 1},
        {"refused, scope ends", true, false, false, 0},
        {"refused, exception leaves the scope", true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDevice device;
        // Set before the guard exists, because its constructor already asks for the lock.
        device.failLocks = c.refuse;
        // Kept outside the try block, as the guard is gone by the time it is checked.
        bool owned = false;
        try {
            const CDeviceLock lock(device);
            owned = lock.Owns();
            EXPECT_EQ(static_cast<bool>(lock), lock.Owns());
            EXPECT_EQ(device.UnlockCalls(), 0);
            // Thrown inside the guard's scope, so unwinding destroys the guard before the handler
            // runs.
            if (c.throws) throw std::runtime_error("a reader failed");
        } catch (const std::runtime_error&) {
            EXPECT_TRUE(c.throws);
        }
        EXPECT_EQ(owned, c.owns);
        EXPECT_EQ(device.LockCalls(), 1);
        // For a refused lock this is 1 - 1 - 0 = 0. A stray unlock would take the depth to -1 and
        // show here as 1.
        EXPECT_EQ(device.UnlockCalls(), c.unlocks);
        EXPECT_EQ(device.LockDepth(), 0);
    }
}

TEST(CDeviceLock, NestedScopesReleaseInnerFirst) {
    RecordingDevice device;
    {
        const CDeviceLock outer(device);
        {
            const CDeviceLock inner(device);
            EXPECT_EQ(device.LockDepth(), 2);
        }
        // Only the inner guard has ended, so one of the two locks remains.
        EXPECT_EQ(device.LockDepth(), 1);
    }
    EXPECT_EQ(device.LockDepth(), 0);
    EXPECT_EQ(device.UnlockCalls(), 2);
}

}  // namespace
