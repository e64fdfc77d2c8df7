// Weighted multi-phase progress, its refusals, copies, polling from another thread, and the
// accept-all filters of the scan base.
#include "TolvanCore/CScanProgress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Checks how CScanProgress turns a phase and a fraction into one progress value: the weights of
// the phases before the current one, plus the fraction of the current weight. With the default
// single phase the result runs from 0 to 1, with several phases from 0 to 100. The tests set the
// count first, then weights, then the phase and last the fraction, because a phase is checked
// against the count and entering one resets the fraction.
TEST(CScanProgress, DefaultsReportAFractionFromZeroToOne) {
    CScanProgress p;
    EXPECT_EQ(p.GetPhaseCount(), 1u);
    EXPECT_EQ(p.GetProgress(), 0.0);
    p.SetPhaseFraction(0.25);
    EXPECT_DOUBLE_EQ(p.GetProgress(), 0.25);
}

struct PhaseCase {
    const char* name;
    uint32_t count;
    uint32_t phase;
    double fraction;
    double progress;
};

TEST(CScanProgress, EvenPhasesGivePercentages) {
    // Phases count from 0 and each weighs 100 / count. Phase 3 of 10 at fraction 0.5 gives 3 * 10
    // + 0.5 * 10 = 35.
    const PhaseCase cases[] = {
        {"two phases, second half done", 2, 1, 0.5, 75.0},
        {"two phases, first untouched", 2, 0, 0.0, 0.0},
        {"eight phases, last done", 8, 7, 1.0, 100.0},
        {"ten phases share a uniform weight", 10, 3, 0.5, 35.0},
        {"ten phases, last done", 10, 9, 1.0, 100.0},
        {"thousand phases", 1000, 500, 0.0, 50.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CScanProgress p;
        ASSERT_TRUE(p.SetPhaseCount(c.count));
        ASSERT_TRUE(p.SetPhase(c.phase));
        p.SetPhaseFraction(c.fraction);
        EXPECT_NEAR(p.GetProgress(), c.progress, 1e-9);
    }
}

TEST(CScanProgress, ChosenWeightsSumIntoCompleted) {
    CScanProgress p;
    ASSERT_TRUE(p.SetPhaseCount(4));
    ASSERT_TRUE(p.SetPhaseWeight(0, 70.0));
    ASSERT_TRUE(p.SetPhaseWeight(1, 10.0));
    // Phases 2 and 3 keep their even share of 25, so the four weights add up to 130; they are not
    // scaled back to 100.
    ASSERT_TRUE(p.SetPhase(2));
    EXPECT_DOUBLE_EQ(p.GetCompleted(), 80.0);
    p.SetPhaseFraction(0.5);
    EXPECT_DOUBLE_EQ(p.GetProgress(), 80.0 + 0.5 * 25.0);
    // Going back is allowed, and the completed part is then only the weight of phase 0.
    ASSERT_TRUE(p.SetPhase(1));
    EXPECT_DOUBLE_EQ(p.GetProgress(), 70.0) << "entering a phase starts its fraction at 0";
}

TEST(CScanProgress, RefusalsChangeNothing) {
    CScanProgress p;
    ASSERT_TRUE(p.SetPhaseCount(2));
    ASSERT_TRUE(p.SetPhase(1));
    p.SetPhaseFraction(0.5);

    EXPECT_FALSE(p.SetPhase(2));
    EXPECT_FALSE(p.SetPhaseCount(0));
    EXPECT_FALSE(p.SetPhaseWeight(8, 1.0));
    EXPECT_EQ(p.GetPhase(), 1u);
    EXPECT_EQ(p.GetPhaseCount(), 2u);
    // 50 for the finished phase plus half of 50: the fraction survived the refusals too.
    EXPECT_DOUBLE_EQ(p.GetProgress(), 75.0);

    ASSERT_TRUE(p.SetPhaseCount(10));
    EXPECT_FALSE(p.SetPhaseWeight(0, 50.0)) << "weights are refused while a uniform weight is in use";
    ASSERT_TRUE(p.SetPhaseCount(3));
    EXPECT_TRUE(p.SetPhaseWeight(0, 50.0)) << "and allowed again with 8 phases or fewer";
}

TEST(CScanProgress, CopiesTakeTheProgressAlong) {
    CScanProgress p;
    // Ten phases put the object on the uniform weight, so the copies must carry that state as
    // well; the refused SetPhaseWeight below shows that they do.
    p.SetPhaseCount(10);
    p.SetPhase(3);
    p.SetPhaseFraction(0.5);
    CScanProgress copy(p);
    EXPECT_DOUBLE_EQ(copy.GetProgress(), 35.0);
    CScanProgress assigned;
    assigned = p;
    EXPECT_DOUBLE_EQ(assigned.GetProgress(), 35.0);
    EXPECT_FALSE(assigned.SetPhaseWeight(0, 1.0));
}

// The user-interface thread polls while the scan thread advances (TSan checks the fields).
TEST(CScanProgress, PolledFromAnotherThreadStaysInRange) {
    CScanProgress p;
    p.SetPhaseCount(3);
    std::atomic<bool> done{false};
    std::thread scan([&] {
        for (uint32_t phase = 0; phase < 3; ++phase) {
            p.SetPhase(phase);
            for (int i = 1; i <= 500; ++i)
                p.SetPhaseFraction(i / 500.0);
        }
        done.store(true);
    });
    while (!done.load()) {
        const double now = p.GetProgress();
        // These are EXPECTs because an ASSERT would return before the join, and destroying a
        // joinable std::thread ends the process.
        EXPECT_GE(now, 0.0);
        // Three weights of 100 / 3 may add up to slightly more than 100 in floating point.
        EXPECT_LE(now, 100.0 + 1e-9);
    }
    scan.join();
    EXPECT_NEAR(p.GetProgress(), 100.0, 1e-9);
}

TEST(CScanProgress, BaseFiltersAcceptEverything) {
    CScanProgress p;
    const uint8_t header[CScanProgress::kElementHeaderSize] = {0xff, 0xff};
    EXPECT_TRUE(p.FilterElement(header));
    EXPECT_TRUE(p.FilterRecord(0));
    EXPECT_TRUE(p.FilterRecord(0xffffffffu));
}

// A derived filter is consulted through the base, as scans do.
TEST(CScanProgress, DerivedFiltersOverrideTheBase) {
    struct OddRecordsOnly : CScanProgress {
        // Only this filter is replaced; the call through the base reference reaches it because it
        // is virtual.
        bool FilterRecord(uint32_t type) override { return (type & 1) != 0; }
    } odd;
    CScanProgress& scan = odd;
    EXPECT_TRUE(scan.FilterRecord(3));
    EXPECT_FALSE(scan.FilterRecord(4));
}

}  // namespace
