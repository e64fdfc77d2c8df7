// MulDiv and the defined double-to-int32 truncation.
#include "kernel/Arithmetic.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace kernel {

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    // |a * b| <= 2^62 and |c| <= 2^31: both fit in 64 bits, so does the rounding below.
    const int64_t product = static_cast<int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const uint64_t magnitude = static_cast<uint64_t>(product < 0 ? -product : product);
    const uint64_t divisor =
        static_cast<uint64_t>(c < 0 ? -static_cast<int64_t>(c) : static_cast<int64_t>(c));
    uint64_t quotient = magnitude / divisor;
    if (2 * (magnitude % divisor) >= divisor) ++quotient;  // halves away from zero
    const int64_t result = negative ? -static_cast<int64_t>(quotient) : static_cast<int64_t>(quotient);
    if (result > std::numeric_limits<int32_t>::max() || result < std::numeric_limits<int32_t>::min())
        return -1;
    return static_cast<int32_t>(result);
}

int32_t TruncateToInt32(double value) {
    // The open interval (-2^31 - 1, 2^31) holds exactly the doubles whose integer part fits; NaN fails
    // both comparisons.
    if (value > -2147483649.0 && value < 2147483648.0) return static_cast<int32_t>(value);
    return std::numeric_limits<int32_t>::min();
}

}  // namespace kernel
