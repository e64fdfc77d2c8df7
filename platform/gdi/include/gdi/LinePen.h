// The 1-pixel pen (a GDI cosmetic solid pen) on the 8-bit image: the hot path of every render.
//
// Pixel rule: a segment is walked with Bresenham's algorithm from its start point along its major axis
// (x when |dx| >= |dy|); the start pixel is drawn and the end pixel is not, so the joints of a
// polyline are drawn once and its last point not at all; a segment of length 0 draws nothing. Where
// the exact line passes halfway between two pixels, the pixel with the smaller minor coordinate is
// taken (whichever way the segment runs), so a segment and its reverse light the same pixels apart
// from their end points. Clipping keeps exactly the pixels of the unclipped segment that fall inside
// the clip: the walk is entered at its first visible step with the Bresenham state computed for that
// step, never by rounding a clipped segment anew.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gdi/Dib8.h"
#include "gdi/PixelGeometry.h"
#include "gdi/Polylines.h"

namespace gdi {

// The visible part of one segment's walk: `count` pixels from (x, y); after each pixel the position
// moves by (majorX, majorY) and error += increment; when error reaches limit it drops by limit and the
// position also moves by (minorX, minorY).
struct LineWalk {
    int32_t x = 0;
    int32_t y = 0;
    int64_t count = 0;
    int32_t majorX = 0;
    int32_t majorY = 0;
    int32_t minorX = 0;
    int32_t minorY = 0;
    int64_t error = 0;
    int64_t increment = 0;
    int64_t limit = 1;
};

// The walk of the segment from `from` (drawn) to `to` (not drawn), entered at its first pixel inside
// `clip`. False, with count 0, when no pixel of it lies inside. Any 32-bit coordinates are accepted.
bool ClipLine(Point from, Point to, const Rect& clip, LineWalk* walk);

// Calls plot(x, y) for every pixel of the walk, in order.
template <class PlotFn>
void WalkLine(const LineWalk& w, PlotFn&& plot) {
    int32_t x = w.x, y = w.y;
    int64_t error = w.error;
    for (int64_t i = 0; i < w.count; ++i) {
        plot(x, y);
        x += w.majorX;
        y += w.majorY;
        error += w.increment;
        if (error >= w.limit) {
            error -= w.limit;
            x += w.minorX;
            y += w.minorY;
        }
    }
}

// A 1-pixel pen drawing colour-table index `index` into an image, clipped to the image and, when
// given, to a clip rectangle. Holds a reference to the image: use it only while the image lives and
// is not re-created. Allocates nothing.
class LinePen {
  public:
    LinePen(Dib8& image, uint8_t index, const Rect* clip = nullptr);

    void Line(Point from, Point to);

    template <class P>
    void Polyline(const P* points, size_t count) {
        for (size_t i = 1; i < count; ++i) {
            Line({points[i - 1].x, points[i - 1].y}, {points[i].x, points[i].y});
        }
    }

    // GDI PolyPolyline: false, drawing nothing, when a count is below 2 or the counts need more than
    // `pointCount` points.
    template <class P>
    bool PolyPolyline(const P* points, const int32_t* counts, size_t polylines, size_t pointCount) {
        if (!PolyPolylineCountsValid(counts, polylines, pointCount)) return false;
        CheckedPolyPolyline(points, counts, polylines);
        return true;
    }
    // The same for counts that have passed PolyPolylineCountsValid.
    template <class P>
    void CheckedPolyPolyline(const P* points, const int32_t* counts, size_t polylines) {
        ForEachSegment(points, counts, polylines, [this](Point a, Point b) { Line(a, b); });
    }

  private:
    Dib8& m_image;
    const Rect m_clip;
    const uint8_t m_index;
};

}  // namespace gdi
