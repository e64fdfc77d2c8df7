// Integer square root, line angles and the truncating point difference.
#include "vn_device/NumericRules.h"

#include <cmath>

namespace {

// Newton steps from n / 2 while the estimate decreases; the last decreasing estimate is the floor of the
// root. The sum x + n / x stays below 2x for every x above the root, so it fits in the type.
template <typename Int>
Int NewtonSqrt(Int n) {
    if (n <= 1) return n;
    Int x = n >> 1;
    Int prev;
    do {
        prev = x;
        x = (x + n / x) >> 1;
    } while (x < prev);
    return prev;
}

}  // namespace

int32_t IntSqrt(int32_t n) {
    return NewtonSqrt<int32_t>(n);
}

int64_t IntSqrtWide(int64_t n) {
    return NewtonSqrt<int64_t>(n);
}

double LineAngle(const CPoint& from, const CPoint& to) {
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;
    if (dx != 0.0) {
        const double a = std::atan(dy / dx);
        if (dx < 0.0) return a + kAnglePi;
        if (dy < 0.0) return a + kAngleTwoPi;
        return a;
    }
    if (dy > 0.0) return kAngleHalfPi;
    if (dy < 0.0) return kAngleThreeHalfPi;
    return 0.0;
}

CPoint TruncatedDifference(const CPoint& p, const CDoublePoint& d) {
    return {Trunc(p.x - d.x), Trunc(p.y - d.y)};
}
