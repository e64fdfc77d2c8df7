// Length conversion between the seven drawing and paper units through a fixed factor table; the
// printing of a map at a given scale uses it.
#pragma once

#include <cstdint>

// The unit numbers stored in configurations. Unit 6 has no name of its own: it is 5820 feet.
inline constexpr int32_t kUnitMillimetre = 0;
inline constexpr int32_t kUnitCentimetre = 1;
inline constexpr int32_t kUnitMetre = 2;
inline constexpr int32_t kUnitKilometre = 3;
inline constexpr int32_t kUnitInch = 4;
inline constexpr int32_t kUnitFoot = 5;
inline constexpr int32_t kUnit5820Feet = 6;
inline constexpr int32_t kUnitCount = 7;

// `value` x factor[from][to]. The factors are stored constants with the precision the stored files and
// printed scales were made with, not computed. A unit outside 0-6 (a damaged configuration) converts
// with the factor 1.0, so the value comes back unchanged. Thread-safe.
double ConvertUnits(double value, int32_t fromUnit, int32_t toUnit);
