// Tests of the running operations' stop events: a stop reaches those registered at that moment only.
#include <gtest/gtest.h>

#include "VN_Doc/VN_RunningStops.h"

namespace {

TEST(RunningStopsTest, AStopReachesOnlyTheOperationsRunningThen) {
    VN_RunningStops stops;
    CZEB_Event first, second, later, ended;
    {
        const VN_StopRegistration gone(stops, ended);
        ASSERT_TRUE(gone.Registered());
    }
    const VN_StopRegistration a(stops, first);
    const VN_StopRegistration b(stops, second);
    stops.StopAll();
    EXPECT_TRUE(first.IsSet());
    EXPECT_TRUE(second.IsSet());
    EXPECT_FALSE(ended.IsSet());  // its operation had ended
    const VN_StopRegistration c(stops, later);
    EXPECT_FALSE(later.IsSet());  // started after the stop
}

}  // namespace
