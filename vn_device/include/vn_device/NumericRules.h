// The numeric rules that drawn output, hit distances and stored extents depend on: rounding, the
// integer square root, the angle of a line and tolerant comparison. The angle constants are the
// ten-digit values the stored data was made with, not the doubles nearest to pi.
#pragma once

#include <cstdint>

#include "kernel/Arithmetic.h"
#include "vn_device/CPoint.h"

inline constexpr double kAnglePi = 3.141592654;
inline constexpr double kAngleHalfPi = 1.570796327;
inline constexpr double kAngleThreeHalfPi = 4.712388981;
inline constexpr double kAngleTwoPi = 6.283185308;

// Truncation toward zero; out-of-range values and NaN give INT32_MIN (x86 conversion semantics).
inline int32_t Trunc(double v) {
    return kernel::TruncateToInt32(v);
}

// Nearest integer, halves away from zero: v <= 0 gives trunc(v - 0.5), v > 0 gives trunc(v + 0.5).
inline int32_t RoundToInt(double v) {
    return Trunc(v <= 0.0 ? v - 0.5 : v + 0.5);
}

// Floor of the square root; n <= 1 (negative numbers included) returns n unchanged.
int32_t IntSqrt(int32_t n);
// The same on 64 bits, for squared lengths that do not fit in 32; equal to IntSqrt where both apply.
int64_t IntSqrtWide(int64_t n);

// Angle of the vector to - from in radians, 0 <= a < kAngleTwoPi; equal points give 0.0.
double LineAngle(const CPoint& from, const CPoint& to);

// abs(a - b) <= tolerance.
inline bool NearlyEqual(double a, double b, double tolerance) {
    const double d = a - b;
    return (d < 0.0 ? -d : d) <= tolerance;
}
