// Integer and double points of the drawing device and its neighbours: world positions (y up), device
// pixels (y down) and the vectors between them, with the point arithmetic the device relies on.
#pragma once

#include <cmath>
#include <cstdint>

// A world or device position, also used as a vector of differences. Sums and differences wrap in 32
// bits (two's complement) instead of overflowing.
struct CPoint {
    int32_t x = 0;
    int32_t y = 0;

    constexpr CPoint() = default;
    constexpr CPoint(int32_t px, int32_t py) : x(px), y(py) {}

    friend constexpr bool operator==(const CPoint&, const CPoint&) = default;
};

// An exact position or offset: pen positions, transformed advances, sizes and scales given as pairs.
struct CDoublePoint {
    double x = 0.0;
    double y = 0.0;

    constexpr CDoublePoint() = default;
    constexpr CDoublePoint(double px, double py) : x(px), y(py) {}

    // Exact comparison of both coordinates (0.0 equals -0.0; NaN equals nothing).
    friend constexpr bool operator==(const CDoublePoint&, const CDoublePoint&) = default;
};

namespace vn_device_detail {
constexpr int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
}  // namespace vn_device_detail

// a + b, coordinate by coordinate.
constexpr CPoint operator+(const CPoint& a, const CPoint& b) {
    return {vn_device_detail::WrapAdd(a.x, b.x), vn_device_detail::WrapAdd(a.y, b.y)};
}
// -a.
constexpr CPoint operator-(const CPoint& a) {
    return {vn_device_detail::WrapSub(0, a.x), vn_device_detail::WrapSub(0, a.y)};
}
// a - b.
constexpr CPoint PointDifference(const CPoint& a, const CPoint& b) {
    return {vn_device_detail::WrapSub(a.x, b.x), vn_device_detail::WrapSub(a.y, b.y)};
}
constexpr CPoint operator-(const CPoint& a, const CPoint& b) {
    return PointDifference(a, b);
}
constexpr bool PointsEqual(const CPoint& a, const CPoint& b) {
    return a == b;
}

// Length of a - b, formed in doubles (exact differences, no overflow).
inline double PointDistance(const CPoint& a, const CPoint& b) {
    return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

constexpr CDoublePoint operator+(const CDoublePoint& a, const CDoublePoint& b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr CDoublePoint& operator+=(CDoublePoint& a, const CDoublePoint& b) {
    a.x += b.x;
    a.y += b.y;
    return a;
}
// v over s: the reciprocal is formed first, then both coordinates are multiplied by it.
constexpr CDoublePoint operator/(const CDoublePoint& v, double s) {
    const double reciprocal = 1.0 / s;
    return {v.x * reciprocal, v.y * reciprocal};
}

// sqrt(x² + y²).
inline double VectorLength(const CDoublePoint& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// (trunc(p.x - d.x), trunc(p.y - d.y)); declared here, defined with the numeric rules.
CPoint TruncatedDifference(const CPoint& p, const CDoublePoint& d);
