// Integer square root, line angles and the truncating point difference.
#include "vn_device/NumericRules.h"

#include <cmath>

namespace {

// The floor of the root: the floating-point root, corrected by whole steps until r * r <= n < (r + 1)^2
// (exact on 64 bits unsigned: r stays below 2^32). The same answer as Newton's steps from n / 2, which
// take a division each, a score of them for the squared lengths of a dashed line's segments.
template <typename Int>
Int FloorSqrt(Int n) {
    if (n <= 1) return n;
    const auto u = static_cast<uint64_t>(n);
    auto r = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
    while (r * r > u)
        --r;
    while ((r + 1) * (r + 1) <= u)
        ++r;
    return static_cast<Int>(r);
}

}  // namespace

int32_t IntSqrt(int32_t n) {
    return FloorSqrt<int32_t>(n);
}

int64_t IntSqrtWide(int64_t n) {
    return FloorSqrt<int64_t>(n);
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
