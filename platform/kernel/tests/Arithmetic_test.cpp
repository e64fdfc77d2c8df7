// MulDiv rounding and overflow, and the truncation helper at the edges of the 32-bit range.
#include "kernel/Arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace kernel {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(Arithmetic, MulDiv) {
    struct Case {
        int32_t a, b, c, result;
    };
    const Case cases[] = {
        {10, 10, 5, 20},
        {1, 1, 2, 1},  // halves away from zero
        {-1, 1, 2, -1},
        {1, -1, 2, -1},
        {-1, -1, 2, 1},
        {3, 1, -2, -2},
        {-3, 1, -2, 2},
        {1, 1, 3, 0},  // 0.33 rounds down
        {2, 1, 3, 1},  // 0.67 rounds up
        {-2, 1, 3, -1},
        {5, 7, 10, 4},  // 3.5 -> 4
        {-5, 7, 10, -4},
        {0, 12345, 7, 0},
        {7, 3, 0, -1},  // division by zero
        {0, 0, 0, -1},
        {kMax, kMax, kMax, kMax},  // the 64-bit product does not overflow
        {kMin, kMin, kMin, kMin},
        {kMax, 2, 2, kMax},
        {kMax, 2, 1, -1},  // quotient outside 32 bits
        {kMin, -1, 1, -1},
        {kMin, 1, -1, -1},
        {kMin, 1, 1, kMin},
        {65536, 65536, 2, -1},
        {1000000, 1000000, 1000000, 1000000},
        {-7, 1000, 3, -2333},  // -2333.33
        {100, -640, 480, -133},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << " * " << c.b << " / " << c.c;
    }
}

TEST(Arithmetic, TruncateToInt32) {
    struct Case {
        double value;
        int32_t result;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {1.9, 1},
        {-1.9, -1},
        {0.999999, 0},
        {-0.5, 0},
        {2147483647.0, kMax},
        {2147483647.999, kMax},
        {2147483648.0, kMin},  // out of range gives 0x80000000
        {-2147483648.0, kMin},
        {-2147483648.999, kMin},  // in range: truncates to INT32_MIN
        {-2147483649.0, kMin},
        {1e300, kMin},
        {-1e300, kMin},
        {nan, kMin},
        {inf, kMin},
        {-inf, kMin},
        {4294967296.0, kMin},  // not wrapped to 0
        {5e-324, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TruncateToInt32(c.value), c.result) << c.value;
}

}  // namespace
}  // namespace kernel
