// The pass timer: its millisecond arithmetic and the totals and averages of passes on a fake clock.
#include "TolvanCore/CZEB_StopWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Builds a time stamp from seconds and milliseconds. The zone matters just to the tests that check
// which operand it is taken from.
CZEB_TimeStamp Stamp(int32_t seconds, uint16_t ms, int16_t zone = 0) {
    CZEB_TimeStamp t;
    t.time = seconds;
    t.millitm = ms;
    t.timezone = zone;
    return t;
}

// The watch takes its clock as a plain function, which can't carry state, so the fake time lives
// in a global that the test moves by hand.
CZEB_TimeStamp g_fakeNow;
CZEB_TimeStamp FakeNow() {
    return g_fakeNow;
}

struct ArithmeticCase {
    const char* name;
    CZEB_TimeStamp (*op)(const CZEB_TimeStamp&, const CZEB_TimeStamp&);
    CZEB_TimeStamp a, b;
    int32_t seconds;
    uint16_t ms;
};

// The milliseconds stay within 0 to 999, and the seconds take the carry or borrow: 900 + 200 =
// 1100 gives 1 s and 100 ms. A negative result follows the same rule because millitm is unsigned,
// so -250 ms is held as -1 s plus 750 ms.
TEST(CZEB_StopWatch, DurationArithmeticCarriesAndBorrows) {
    const ArithmeticCase cases[] = {
        {"sum carries a second", &CZEB_StopWatch::Add, Stamp(0, 900), Stamp(0, 200), 1, 100},
        {"sum without carry", &CZEB_StopWatch::Add, Stamp(2, 100), Stamp(3, 899), 5, 999},
        {"difference borrows", &CZEB_StopWatch::Subtract, Stamp(2, 100), Stamp(0, 900), 1, 200},
        {"difference of equal", &CZEB_StopWatch::Subtract, Stamp(7, 5), Stamp(7, 5), 0, 0},
        {"negative difference", &CZEB_StopWatch::Subtract, Stamp(1, 0), Stamp(1, 250), -1, 750},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CZEB_TimeStamp r = c.op(c.a, c.b);
        EXPECT_EQ(r.time, c.seconds);
        EXPECT_EQ(r.millitm, c.ms);
    }
}

TEST(CZEB_StopWatch, DivisionIsInWholeMillisecondsAndKeepsTheFirstOperandsZone) {
    const CZEB_TimeStamp r = CZEB_StopWatch::Divide(Stamp(1, 501, -60), 4);  // 1501 / 4 = 375
    EXPECT_EQ(r.time, 0);
    EXPECT_EQ(r.millitm, 375);
    EXPECT_EQ(r.timezone, -60);
    EXPECT_EQ(CZEB_StopWatch::Add(Stamp(0, 1, 120), Stamp(0, 1, 5)).timezone, 120);
}

// Mark(0) starts a pass, and Mark with a count ends it and adds its items. Before any pass the
// average is 0, with no division by the item count of zero. The first pass lasts 1500 ms for 4
// items, 375 ms each.
TEST(CZEB_StopWatch, PassTotalsAndAverages) {
    CZEB_StopWatch watch(&FakeNow);
    EXPECT_EQ(watch.GetTotal(), 0u);
    EXPECT_EQ(watch.GetAverage(), 0.0);

    g_fakeNow = Stamp(1000, 800);
    watch.Mark(0);
    g_fakeNow = Stamp(1002, 300);  // 1.5 s later
    watch.Mark(4);
    CZEB_TimeStamp total, average;
    EXPECT_EQ(watch.GetTotal(&total), 1500u);
    EXPECT_EQ(total.time, 1);
    EXPECT_EQ(total.millitm, 500);
    EXPECT_DOUBLE_EQ(watch.GetAverage(&average), 375.0);
    EXPECT_EQ(average.time, 0);
    EXPECT_EQ(average.millitm, 375);

    // A new pass clears the total but the item count runs on: 200 ms over 4 + 4 items.
    watch.Mark(0);
    // The clock stood still for the Mark(0) above, so this pass runs from 1002.300 to 1002.500.
    g_fakeNow = Stamp(1002, 500);
    watch.Mark(4);
    EXPECT_EQ(watch.GetTotal(), 200u);
    EXPECT_DOUBLE_EQ(watch.GetAverage(&average), 25.0);
    EXPECT_EQ(average.millitm, 25);
}

TEST(CZEB_StopWatch, RealClockMeasuresElapsedTime) {
    CZEB_StopWatch watch;
    watch.Mark(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    watch.Mark(1);
    // The lower bound lies below the 25 ms of sleep to allow for rounding to milliseconds, and the
    // upper one is wide enough for a busy machine.
    EXPECT_GE(watch.GetTotal(), 20u);
    EXPECT_LT(watch.GetTotal(), 10000u);
}

}  // namespace
