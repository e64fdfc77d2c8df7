// A view's scans: a snapshot per application of a configuration, one render scan per snapshot and scale
// (so the requests of one view state merge), a fresh scan per hit test, and the render progress.
#include "mapview/CViewScans.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewScansTest, OneRenderScanPerSnapshotAndScale) {
    CViewScans scans;
    const auto first = scans.RenderScan(1200);
    EXPECT_EQ(scans.RenderScan(1200), first);
    EXPECT_EQ(first->GetSwitches().currentScale, 1200);
    EXPECT_FALSE(first->GetSwitches().applySelection);

    const auto rescaled = scans.RenderScan(2400);
    EXPECT_NE(rescaled, first);
    EXPECT_EQ(rescaled->GetSnapshot(), first->GetSnapshot());

    CConfiguration edited;
    edited.RenderText = 0;
    scans.SetConfiguration(edited);
    const auto applied = scans.RenderScan(2400);
    EXPECT_NE(applied, rescaled);
    EXPECT_EQ(applied->GetConfiguration().RenderText, 0);
    // The scans already handed out keep the snapshot they were made with.
    EXPECT_EQ(rescaled->GetConfiguration().RenderText, 1);
}

TEST(ViewScansTest, EveryHitTestHasAScanOfItsOwn) {
    CViewScans scans;
    const auto a = scans.HitTestScan(600);
    const auto b = scans.HitTestScan(600);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->GetSwitches().applySelection);
    EXPECT_EQ(a->GetSnapshot(), scans.GetSnapshot());
}

TEST(ViewScansTest, ProgressIsTheRenderScansInWholePercent) {
    CViewScans scans;
    EXPECT_EQ(scans.GetRenderProgress(), 0);
    const auto scan = scans.RenderScan(100);
    scan->SetPhaseCount(2);
    scan->SetPhase(1);
    scan->SetPhaseFraction(0.499);
    EXPECT_EQ(scans.GetRenderProgress(), 74);
}

}  // namespace
