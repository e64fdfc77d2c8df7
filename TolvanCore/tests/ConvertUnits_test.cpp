// The length factor table, entry by entry, and conversions of values.
#include "TolvanCore/ConvertUnits.h"

#include <gtest/gtest.h>

namespace {

// factor[from][to]: the stored constants the printed scales were made with.
constexpr double kExpected[7][7] = {
    {1.0, 0.1, 0.001, 1e-06, 0.039370079, 0.0032808399, 5.637182e-07},
    {10.0, 1.0, 0.01, 1e-05, 0.39370079, 0.032808399, 5.637182e-06},
    {1000.0, 100.0, 1.0, 0.001, 39.370079, 3.2808399, 0.0005637182},
    {1000000.0, 100000.0, 1000.0, 1.0, 39370.079, 3280.8399, 0.5637182},
    {25.4, 2.54, 0.0254, 2.54e-05, 1.0, 0.083333333, 1.4318442e-05},
    {304.8, 30.48, 0.3048, 0.0003048, 12.0, 1.0, 0.00017182131},
    {1773936.0, 177393.6, 1773.936, 1.773936, 69840.0, 5820.0, 1.0},
};

TEST(ConvertUnits, EveryFactorIsTheStoredConstant) {
    for (int32_t from = 0; from < kUnitCount; ++from)
        for (int32_t to = 0; to < kUnitCount; ++to)
            EXPECT_EQ(ConvertUnits(1.0, from, to), kExpected[from][to]) << from << " -> " << to;
}

TEST(ConvertUnits, ConvertsValues) {
    struct Case {
        double value;
        int32_t from, to;
        double expected;
    };
    const Case cases[] = {
        {1.0, kUnitFoot, kUnitMetre, 0.3048},    {2.0, kUnitMetre, kUnitInch, 78.740158},
        {1.0, kUnit5820Feet, kUnitFoot, 5820.0}, {-3.0, kUnitKilometre, kUnitMetre, -3000.0},
        {0.0, kUnitInch, kUnitMillimetre, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ConvertUnits(c.value, c.from, c.to), c.expected) << c.from << " -> " << c.to;
}

TEST(ConvertUnits, UnknownUnitsLeaveTheValueUnchanged) {
    for (const auto& [from, to] :
         {std::pair{-1, 2}, std::pair{2, 7}, std::pair{7, 7}, std::pair{1000000, -5}})
        EXPECT_EQ(ConvertUnits(12.5, from, to), 12.5) << from << " -> " << to;
}

}  // namespace
