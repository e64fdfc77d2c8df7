// The 7 x 7 length factor table (row: from, column: to).
#include "TolvanCore/ConvertUnits.h"

namespace {

constexpr double kFactor[kUnitCount][kUnitCount] = {
    // to: mm, cm, m, km, inch, foot, 5820 feet
    {1.0, 0.1, 0.001, 1e-06, 0.039370079, 0.0032808399, 5.637182e-07},
    {10.0, 1.0, 0.01, 1e-05, 0.39370079, 0.032808399, 5.637182e-06},
    {1000.0, 100.0, 1.0, 0.001, 39.370079, 3.2808399, 0.0005637182},
    {1000000.0, 100000.0, 1000.0, 1.0, 39370.079, 3280.8399, 0.5637182},
    {25.4, 2.54, 0.0254, 2.54e-05, 1.0, 0.083333333, 1.4318442e-05},
    {304.8, 30.48, 0.3048, 0.0003048, 12.0, 1.0, 0.00017182131},
    {1773936.0, 177393.6, 1773.936, 1.773936, 69840.0, 5820.0, 1.0},
};

bool IsUnit(int32_t unit) {
    return unit >= 0 && unit < kUnitCount;
}

}  // namespace

double ConvertUnits(double value, int32_t fromUnit, int32_t toUnit) {
    if (!IsUnit(fromUnit) || !IsUnit(toUnit)) return value;
    return value * kFactor[fromUnit][toUnit];
}
