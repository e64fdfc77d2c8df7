// The exact pixel test of the wide pen, shared by the span walk and the tests.
#pragma once

#include <cstdint>

#include "gdi/PixelGeometry.h"

namespace gdi::detail {

// Pixel (x, y) against the capsule of a-b with diameter `width` (>= 1), under the wide pen's rule:
// inside, or on the outline where its outward normal points left or straight up. All coordinates
// must lie within 2^25 of each other (the products then fit the integer types used).
bool CapsuleContains(Point a, Point b, int32_t width, int32_t x, int32_t y);

}  // namespace gdi::detail
