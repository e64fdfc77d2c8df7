// Integer arithmetic with the exact results of 32-bit Win32 on x86: MulDiv, and the one conversion
// from double to a 32-bit integer that everything which truncates goes through.
#pragma once

#include <cstdint>

namespace kernel {

// Win32 MulDiv: (a * b) / c with a 64-bit product, the quotient rounded to the nearest integer, halves
// away from zero (MulDiv(1, 1, 2) = 1, MulDiv(-1, 1, 2) = -1, MulDiv(3, 1, -2) = -2). Returns -1 when c is
// 0 or when the rounded quotient does not fit in 32 bits; a genuine result of -1 looks the same.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

// Truncation toward zero with the result of the x86 conversion instruction (cvttsd2si): the value
// without its fraction when that fits in 32 bits, else INT32_MIN (0x80000000) - also for NaN and both
// infinities. A plain static_cast is undefined behaviour for those inputs; use this instead.
int32_t TruncateToInt32(double value);

}  // namespace kernel
