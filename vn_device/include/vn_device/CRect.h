// The framework rectangle (window rectangles: y grows downward, top above bottom), as far as the
// device, the render thread and the GDI device use it. Plain value type.
#pragma once

#include <cstdint>

struct CRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}

    // Exact (64 bits); negative when the rectangle is not normalised.
    constexpr int64_t Width() const { return static_cast<int64_t>(right) - left; }
    constexpr int64_t Height() const { return static_cast<int64_t>(bottom) - top; }
    // True when the width or the height is 0 or negative.
    constexpr bool IsRectEmpty() const { return Width() <= 0 || Height() <= 0; }
    // True when all four values are 0.
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    constexpr void SetRectEmpty() { left = top = right = bottom = 0; }
    // Swaps left/right and top/bottom where they are out of order.
    void NormalizeRect();
    // this := a ∩ b; an empty intersection sets the rectangle empty and returns false.
    bool IntersectRect(const CRect& a, const CRect& b);
    // this := the smallest rectangle holding both; empty inputs are ignored; false when the result is
    // empty.
    bool UnionRect(const CRect& a, const CRect& b);

    friend constexpr bool operator==(const CRect&, const CRect&) = default;
};
