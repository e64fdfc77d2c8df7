// Wide pens (a GDI solid pen wider than 1 pixel, round caps and round joins) on the 8-bit image.
//
// Pixel rule: a segment of a pen `width` pixels wide covers the points within width / 2 of it (a
// capsule); a polyline is the union of its segments' capsules, which gives round joins and caps, and
// a segment of length 0 is a round dot. Pixel (x, y) is painted when the point (x, y) lies inside the
// covered area; a point exactly on its outline is painted when the outline's outward normal there
// points left, or straight up (the top-left rule of polygon fills). The rule is evaluated in exact
// integer arithmetic, so the result never depends on rounding.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gdi/Dib8.h"
#include "gdi/LinePen.h"
#include "gdi/PixelGeometry.h"
#include "gdi/Polylines.h"

namespace gdi {

// Widths above this are drawn at this width.
constexpr int32_t kMaxPenWidth = 4096;

// Receives the pixels [left, right) of row y. Called row by row, top to bottom, at most once per row
// for each segment.
using SpanSink = void (*)(void* context, int32_t y, int32_t left, int32_t right);

// Hands the rows of the capsule of segment a-b for a pen of `width` (2..kMaxPenWidth; larger values are
// clamped, smaller ones drawn at 2), clipped to `clip`, to the sink. Coordinates far outside the clip
// (beyond 2^24 of it) are first cut back along the segment, which may move such a segment by a
// fraction of a pixel.
void CapsuleSpans(Point a, Point b, int32_t width, const Rect& clip, SpanSink sink, void* context);

// A pen of `width` pixels drawing colour-table index `index`, clipped to the image and the optional clip
// rectangle. A width of 1 or less draws as the 1-pixel pen. Holds a reference to the image.
class WidePen {
  public:
    WidePen(Dib8& image, uint8_t index, int32_t width, const Rect* clip = nullptr);

    void Line(Point from, Point to);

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
    const int32_t m_width;
};

// Draws with the pen `width` asks for: the 1-pixel pen for a width of 1 or less, else the wide pen.
template <class P>
bool DrawPolyPolyline(Dib8& image, const P* points, const int32_t* counts, size_t polylines,
                      size_t pointCount, uint8_t index, int32_t width, const Rect* clip = nullptr) {
    if (width <= 1) return LinePen(image, index, clip).PolyPolyline(points, counts, polylines, pointCount);
    return WidePen(image, index, width, clip).PolyPolyline(points, counts, polylines, pointCount);
}

// The same for counts that have passed PolyPolylineCountsValid.
template <class P>
void DrawCheckedPolyPolyline(Dib8& image, const P* points, const int32_t* counts, size_t polylines,
                             uint8_t index, int32_t width, const Rect* clip = nullptr) {
    if (width <= 1)
        LinePen(image, index, clip).CheckedPolyPolyline(points, counts, polylines);
    else
        WidePen(image, index, width, clip).CheckedPolyPolyline(points, counts, polylines);
}

}  // namespace gdi
