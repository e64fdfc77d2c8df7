// Pixel regions (the stand-in for GDI regions): sets of pixels kept as sorted, non-overlapping row spans.
// The GDI device keeps the outline of the last rubber band as one and restores the window through
// another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gdi/PixelGeometry.h"
#include "gdi/Polylines.h"

namespace gdi {

// A value type; copies are deep.
class PixelRegion {
  public:
    // Pixels [left, right) of row y.
    struct Span {
        int32_t y = 0;
        int32_t left = 0;
        int32_t right = 0;
        friend constexpr bool operator==(const Span&, const Span&) = default;
    };

    PixelRegion() = default;
    static PixelRegion FromRect(const Rect& rect);
    // Exactly the pixels the pen (width <= 1: the 1-pixel pen, else the wide pen) lights for these
    // polylines inside `clip`. Empty when the counts are not valid for a PolyPolyline.
    template <class P>
    static PixelRegion FromPolyPolyline(const P* points, const int32_t* counts, size_t polylines,
                                        size_t pointCount, int32_t width, const Rect& clip);

    bool IsEmpty() const { return m_spans.empty(); }
    // The bounding rectangle; (0, 0, 0, 0) when empty.
    Rect Bounds() const;
    bool Contains(int32_t x, int32_t y) const;
    int64_t PixelCount() const;
    // Sorted by row, then by left edge; spans of one row neither overlap nor touch.
    const std::vector<Span>& Spans() const { return m_spans; }

    PixelRegion Minus(const PixelRegion& other) const;
    PixelRegion Intersected(const Rect& rect) const;

    friend bool operator==(const PixelRegion&, const PixelRegion&) = default;

  private:
    friend class PixelRegionBuilder;
    std::vector<Span> m_spans;
};

// Collects spans and pixels in any order and makes a region of their union.
class PixelRegionBuilder {
  public:
    void AddSpan(int32_t y, int32_t left, int32_t right);
    void AddPixel(int32_t x, int32_t y) { AddSpan(y, x, x + 1); }
    // The pixels of one segment drawn with a pen of `width` inside `clip`.
    void AddSegment(Point from, Point to, int32_t width, const Rect& clip);
    PixelRegion Finish();

  private:
    std::vector<PixelRegion::Span> m_spans;
};

template <class P>
PixelRegion PixelRegion::FromPolyPolyline(const P* points, const int32_t* counts, size_t polylines,
                                          size_t pointCount, int32_t width, const Rect& clip) {
    if (!PolyPolylineCountsValid(counts, polylines, pointCount)) return {};
    PixelRegionBuilder builder;
    ForEachSegment(points, counts, polylines,
                   [&](Point a, Point b) { builder.AddSegment(a, b, width, clip); });
    return builder.Finish();
}

}  // namespace gdi
