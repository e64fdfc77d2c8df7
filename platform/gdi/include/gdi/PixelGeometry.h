// Pixel positions and rectangles of the 8-bit raster and the window surface: device coordinates,
// x to the right, y downward, pixel (x, y) centred on the integer point (x, y).
#pragma once

#include <algorithm>
#include <cstdint>

namespace gdi {

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

// Half-open: the pixels left <= x < right, top <= y < bottom. Empty when right <= left or
// bottom <= top. Plain value type.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    // Exact (64 bits), 0 for an empty rectangle.
    constexpr int64_t Width() const { return IsEmpty() ? 0 : int64_t{right} - left; }
    constexpr int64_t Height() const { return IsEmpty() ? 0 : int64_t{bottom} - top; }
    constexpr bool Contains(int32_t x, int32_t y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// a ∩ b; an empty result is returned as (0, 0, 0, 0) so that empty rectangles compare equal.
constexpr Rect Intersect(const Rect& a, const Rect& b) {
    const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    return r.IsEmpty() ? Rect{} : r;
}

// The smallest rectangle holding both; an empty input is ignored.
constexpr Rect Union(const Rect& a, const Rect& b) {
    if (a.IsEmpty()) return b.IsEmpty() ? Rect{} : b;
    if (b.IsEmpty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The clip of an operation: the target's bounds, narrowed by the caller's clip rectangle when given.
constexpr Rect ClipTo(const Rect& bounds, const Rect* clip) {
    return clip ? Intersect(bounds, *clip) : bounds;
}

}  // namespace gdi
