// Integer boxes (world extents, the view's device rectangle, clip and probe boxes) and the double
// rectangle of symbol ranges and drawing extents.
#pragma once

#include <cstdint>

#include "vn_device/CPoint.h"

// Four signed 32-bit values in the framework's left, top, right, bottom order. For world boxes (y up)
// y1 is the lower and y2 the upper y. A normalised box has x1 <= x2 and y1 <= y2. Plain value type.
struct CBox {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;

    constexpr CBox() = default;
    // The box with these values, not normalised.
    constexpr CBox(int32_t left, int32_t top, int32_t right, int32_t bottom)
        : x1(left), y1(top), x2(right), y2(bottom) {}
    // The zero-size box (x, y, x, y).
    constexpr CBox(int32_t x, int32_t y) : x1(x), y1(y), x2(x), y2(y) {}

    // These three normalise the box in place first (callers rely on it). Width and height are exact
    // (64 bits): a box may span the whole 32-bit range.
    int64_t Width();
    int64_t Height();
    // (trunc((x1 + x2) / 2.0), trunc((y1 + y2) / 2.0)), the sums formed in doubles.
    CPoint Center();

    friend constexpr bool operator==(const CBox&, const CBox&) = default;
};

// For two normalised boxes: when they meet (touching edges count) out := their intersection and true;
// otherwise out := (0, 0, 0, 0) and false. `out` may alias either input.
bool IntersectBoxes(const CBox& a, const CBox& b, CBox* out);

// Four doubles: the range of a symbol definition, the extents of the drawing attribute header.
struct CDoubleRect {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;

    constexpr CDoubleRect() = default;
    constexpr CDoubleRect(double left, double top, double right, double bottom)
        : x1(left), y1(top), x2(right), y2(bottom) {}

    friend constexpr bool operator==(const CDoubleRect&, const CDoubleRect&) = default;
};
