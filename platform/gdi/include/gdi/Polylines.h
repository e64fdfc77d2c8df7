// Walking a GDI PolyPolyline argument list: the point and count arrays are checked once, then every
// segment is handed on. Shared by the 1-pixel pen, the wide pen and the region builder.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gdi/PixelGeometry.h"

namespace gdi {

// True when every count is at least 2 and the counts together need no more than `pointCount` points,
// the check GDI makes before drawing a PolyPolyline.
bool PolyPolylineCountsValid(const int32_t* counts, size_t polylines, size_t pointCount);

// Calls segment(Point from, Point to) for every segment of every polyline, in order. `P` is any point
// type with int32 members x and y. The counts must have passed PolyPolylineCountsValid.
template <class P, class SegmentFn>
void ForEachSegment(const P* points, const int32_t* counts, size_t polylines, SegmentFn&& segment) {
    for (size_t i = 0; i < polylines; ++i) {
        const size_t n = static_cast<size_t>(counts[i]);
        Point prev{points[0].x, points[0].y};
        for (size_t j = 1; j < n; ++j) {
            const Point next{points[j].x, points[j].y};
            segment(prev, next);
            prev = next;
        }
        points += n;
    }
}

}  // namespace gdi
