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
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // The same for counts that have passed PolyPolylineCountsValid. A segment with both ends inside the
    // clip, nearly every one of a render, is drawn inline without the clipping arithmetic.
    template <class P>
    void CheckedPolyPolyline(const P* points, const int32_t* counts, size_t polylines) {
        const ptrdiff_t stride = m_stride;
        uint8_t* const top = m_top;
        const uint8_t index = m_index;
        const EndsInside inside(m_clip);
        for (size_t i = 0; i < polylines; ++i) {
            const P* const last = points + (counts[i] - 1);
            for (; points != last; ++points) {
                const Point from{points[0].x, points[0].y};
                const Point to{points[1].x, points[1].y};
                if (inside(points, from, to)) {
                    InsideLine(top - from.y * stride + from.x, to.x - from.x, to.y - from.y, stride, index);
                } else {
                    ClippedLine(from, to);
                }
            }
            ++points;
        }
    }

  private:
    // Whether both ends of a segment lie inside the clip. Where the point type is two packed int32
    // and SSE2 is there, the four coordinates are tested by one compare.
    struct EndsInside {
        explicit EndsInside(const Rect& r)
            : left(static_cast<uint32_t>(r.left)),
              top(static_cast<uint32_t>(r.top)),
              width(r.IsEmpty() ? 0 : static_cast<uint32_t>(r.right) - left),
              height(r.IsEmpty() ? 0 : static_cast<uint32_t>(r.bottom) - top) {
#if defined(__SSE2__)
            // x - left < width as unsigned is the signed compare of both sides moved by 2^31.
            origin = _mm_setr_epi32(r.left, r.top, r.left, r.top);
            const __m128i sizes = _mm_setr_epi32(static_cast<int32_t>(width), static_cast<int32_t>(height),
                                                 static_cast<int32_t>(width), static_cast<int32_t>(height));
            limit = _mm_xor_si128(sizes, _mm_set1_epi32(INT32_MIN));
#endif
        }
        bool operator()(Point p) const {
            return static_cast<uint32_t>(p.x) - left < width && static_cast<uint32_t>(p.y) - top < height;
        }
        // `ends` holds the two points from and to.
        template <class P>
        bool operator()(const P* ends, Point from, Point to) const {
#if defined(__SSE2__)
            if constexpr (IsPackedPoint<P>()) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ends));
                const __m128i moved = _mm_xor_si128(_mm_sub_epi32(v, origin), _mm_set1_epi32(INT32_MIN));
                return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(limit, moved))) == 15;
            }
#endif
            (void)ends;
            return (*this)(from) && (*this)(to);
        }
        uint32_t left, top, width, height;
#if defined(__SSE2__)
        __m128i origin, limit;
#endif
    };
    // True for a point type of two packed int32, x first.
    template <class P>
    static constexpr bool IsPackedPoint() {
        if constexpr (sizeof(P) == 8 && std::is_standard_layout_v<P> && std::is_trivially_copyable_v<P>)
            return offsetof(P, x) == 0 && offsetof(P, y) == 4;
        else
            return false;
    }

    uint8_t* PixelAt(Point p) const {
        return m_top - p.y * m_stride + p.x;
    }

    // The segment from the pixel `at` by (dx, dy), both ends inside the clip: ClipLine's walk in 32 bits,
    // its error kept below zero until a minor step is due.
    [[gnu::always_inline]] static void InsideLine(uint8_t* at, int32_t dx, int32_t dy, ptrdiff_t stride,
                                                  uint8_t index) {
        const int32_t adx = dx < 0 ? -dx : dx;
        const int32_t ady = dy < 0 ? -dy : dy;
        const ptrdiff_t stepX = dx < 0 ? -1 : 1;
        // Rows are stored bottom-up: one line down the screen is one stride back in memory.
        const ptrdiff_t stepY = dy < 0 ? stride : -stride;
        const bool xMajor = adx >= ady;
        const int32_t major = xMajor ? adx : ady;
        const int32_t inc = 2 * (xMajor ? ady : adx);
        const int32_t lim = 2 * major;
        const ptrdiff_t majorStep = xMajor ? stepX : stepY;
        const ptrdiff_t minorStep = xMajor ? stepY : stepX;
        // The bias rounds exact halves toward the smaller minor coordinate.
        int32_t error = -major - ((xMajor ? dy : dx) > 0 ? 1 : 0);
        for (int32_t i = major; i > 0; --i) {
            *at = index;
            error += inc;
            at += majorStep;
            if (error >= 0) {
                error -= lim;
                at += minorStep;
            }
        }
    }
    // Any segment, entered at its first pixel inside the clip.
    void ClippedLine(Point from, Point to);

    Dib8& m_image;
    const Rect m_clip;
    const ptrdiff_t m_stride;
    uint8_t* const m_top;  // the pixel (0, 0)
    const uint8_t m_index;
};

}  // namespace gdi
