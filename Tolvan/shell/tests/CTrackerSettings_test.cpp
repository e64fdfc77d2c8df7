// The digitising tool's attribute block: a new block carries its size word and nothing else, and the
// eighteen mask bits are distinct and make up the all-fields mask that GetSettings returns.
#include <gtest/gtest.h>

#include <bit>

#include "shell/CTrackerSettings.h"

namespace {

TEST(CTrackerSettings, NewBlockHoldsOnlyItsSizeWord) {
    const CTrackerSettings block;
    EXPECT_EQ(block.size, 112);
    EXPECT_EQ(block.mask, 0u);
    EXPECT_EQ(block.symbolSize, 0.0);
    EXPECT_EQ(block.textSize[1], 0.0);
    EXPECT_EQ(block.color, 0);
    EXPECT_EQ(block.targetView, nullptr);
    EXPECT_EQ(block.scale, 0.0);
}

TEST(CTrackerSettings, MaskBitsAreDistinctAndMakeUpAllFields) {
    using S = CTrackerSettings;
    const uint32_t bits[] = {S::kTextAngle, S::kTextSize0,  S::kTextSize1,  S::kLockAngle,  S::kSymbolAngle,
                             S::kAngleLock, S::kFrontArrow, S::kBackArrow,  S::kSymbolSize, S::kWeight,
                             S::kStyle,     S::kColor,      S::kTargetView, S::kFont,       S::kSymbol,
                             S::kScale,     S::kMetric,     S::kTextWidth};
    uint32_t all = 0;
    for (uint32_t bit : bits) {
        EXPECT_EQ(std::popcount(bit), 1) << bit;
        EXPECT_EQ(all & bit, 0u) << bit;
        all |= bit;
    }
    EXPECT_EQ(all, S::kAllFields);
}

}  // namespace
