// The length factor table: its round trips and chains, the definitions of the units, and conversions of
// values.
#include "TolvanCore/ConvertUnits.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The factors are stored with eight significant digits, so a round trip or a chain of two is exact to
// about one part in 10^7.
constexpr double kStoredPrecision = 2e-7;

::testing::AssertionResult Near(double actual, double expected) {
    if (std::fabs(actual - expected) <= kStoredPrecision * std::fabs(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

TEST(ConvertUnits, ThereAndBackIsOne) {
    for (int32_t a = 0; a < kUnitCount; ++a)
        for (int32_t b = 0; b < kUnitCount; ++b)
            EXPECT_TRUE(Near(ConvertUnits(ConvertUnits(1.0, a, b), b, a), 1.0))
                << a << " -> " << b << " -> " << a;
    for (int32_t a = 0; a < kUnitCount; ++a)
        EXPECT_EQ(ConvertUnits(1.0, a, a), 1.0) << a;
}

TEST(ConvertUnits, TwoStepsAreOne) {
    for (int32_t a = 0; a < kUnitCount; ++a)
        for (int32_t b = 0; b < kUnitCount; ++b)
            for (int32_t c = 0; c < kUnitCount; ++c)
                EXPECT_TRUE(Near(ConvertUnits(ConvertUnits(1.0, a, b), b, c), ConvertUnits(1.0, a, c)))
                    << a << " -> " << b << " -> " << c;
}

// The legal definitions: the inch is 25.4 mm and the foot 12 inches, both exact; unit 6 is 5820 feet.
TEST(ConvertUnits, AgreesWithTheDefinitionsOfTheUnits) {
    struct Case {
        int32_t from, to;
        double factor;
    };
    const Case cases[] = {
        {kUnitInch, kUnitMillimetre, 25.4},
        {kUnitFoot, kUnitMetre, 0.3048},
        {kUnitFoot, kUnitInch, 12.0},
        {kUnitKilometre, kUnitCentimetre, 100000.0},
        {kUnitMetre, kUnitMillimetre, 1000.0},
        {kUnit5820Feet, kUnitFoot, 5820.0},
        {kUnit5820Feet, kUnitMetre, 5820 * 0.3048},
        {kUnitMillimetre, kUnitInch, 1 / 25.4},
        {kUnitKilometre, kUnitFoot, 1e6 / 304.8},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(ConvertUnits(1.0, c.from, c.to), c.factor)) << c.from << " -> " << c.to;
}

// The factors are the stored constants, not recomputed: a stored scale prints as it always did.
TEST(ConvertUnits, KeepsTheStoredRoundingOfItsFactors) {
    EXPECT_EQ(ConvertUnits(1.0, kUnitMillimetre, kUnitInch), 0.039370079);
    EXPECT_EQ(ConvertUnits(1.0, kUnitInch, kUnitFoot), 0.083333333);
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
