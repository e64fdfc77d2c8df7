// The GDI device's polyline pieces in device pixels: the world-to-pixel transform, the clip box tests
// and the store of a piece inside the clip box, shared by the device's polyline paths (vn_draw/src).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "vn_device/CBox.h"
#include "vn_device/CPoint.h"
#include "vn_draw/DevGdiBatch.h"

namespace devgdi {

// CDrawDevice::WorldToDevice with its factors derived once per state version; the same expressions in
// the same order, so the pixels are bit-identical. With SSE2 both coordinates go through one lane each
// of the same multiplication, addition and truncation; the x lane's result v comes out as 0 - (-v),
// which is v exactly (a zero's sign is lost, which truncation ignores), so that one subtraction also
// gives the y lane's bottom - v.
struct PixelTransform {
#if defined(__SSE2__)
    explicit PixelTransform(const CGdiPolylineState& s)
        : scale(_mm_load_pd(s.scale)),
          offset(_mm_load_pd(s.offset)),
          base(_mm_load_pd(s.base)),
          flipX(_mm_set_pd(0.0, -0.0)) {}
    // The point in the low 64 bits of `world` (as two 32-bit lanes), transformed into the low 64 bits.
    [[gnu::always_inline]] __m128i Lanes(__m128i world) const {
        const __m128d v = _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(world), scale), offset);
        return _mm_cvttpd_epi32(_mm_sub_pd(base, _mm_xor_pd(v, flipX)));
    }
    [[gnu::always_inline]] CPoint operator()(const CPoint& p) const {
        return std::bit_cast<CPoint>(_mm_cvtsi128_si64(Lanes(_mm_cvtsi64_si128(std::bit_cast<int64_t>(p)))));
    }
    __m128d scale, offset, base, flipX;
#else
    // Truncation toward zero with INT32_MIN for NaN and values beyond 32 bits, as WorldToDevice does.
    static int32_t TruncPixel(double v) {
        return v > -2147483649.0 && v < 2147483648.0 ? static_cast<int32_t>(v) : INT32_MIN;
    }
    explicit PixelTransform(const CGdiPolylineState& s)
        : sx(s.scale[0]), sy(s.scale[1]), ox(s.offset[0]), oy(s.offset[1]), bottom(s.base[1]) {}
    CPoint operator()(const CPoint& p) const {
        return {TruncPixel(p.x * sx + ox), TruncPixel(bottom - (p.y * sy + oy))};
    }
    double sx, sy, ox, oy, bottom;
#endif
};

#if defined(__SSE2__)
// Two consecutive points (x, y, x, y), read as one 8-byte load each: the decoder has just stored them
// point by point, and a load spanning two such stores would wait for both to reach the cache.
[[gnu::always_inline]] inline __m128i LoadPair(const CPoint* p) {
    const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(first), reinterpret_cast<const double*>(p + 1)));
}

// The same test for two points at once (x, y, x, y): a lane of the box's low corner above the point's,
// or of the point's above the high corner, puts that point outside.
struct PairClipTest {
    explicit PairClipTest(const CGdiPolylineState& s)
        : low(_mm_load_si128(reinterpret_cast<const __m128i*>(s.clipLow))),
          high(_mm_load_si128(reinterpret_cast<const __m128i*>(s.clipHigh))) {}
    [[gnu::always_inline]] __m128i Outside(__m128i pair) const {
        return _mm_or_si128(_mm_cmpgt_epi32(low, pair), _mm_cmpgt_epi32(pair, high));
    }
    // Every point tested, without an early exit or a branch: a polyline at least partly outside takes
    // the clipping path, which costs far more than this test.
    bool AllInside(const CPoint* points, size_t count) const {
        __m128i away = _mm_setzero_si128();
        size_t i = 0;
        for (; i + 2 <= count; i += 2)
            away = _mm_or_si128(away, Outside(LoadPair(points + i)));
        if (i < count) {
            const __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(points + i));
            away = _mm_or_si128(away, Outside(_mm_unpacklo_epi64(last, last)));
        }
        return _mm_movemask_epi8(away) == 0;
    }
    __m128i low, high;
};
#endif

// The clip box test of ClipSegment: a point on an edge is inside.
struct ClipTest {
    CBox box;
    bool operator()(const CPoint& p) const {
        return p.x >= box.x1 && p.x <= box.x2 && p.y >= box.y1 && p.y <= box.y2;
    }
};

// A polyline whose every segment lies in the clip box as one piece written at `first` (room for
// `total` >= 2 points): the first and last vertex always kept and the ones between dropped where they
// fall on the pixel before them, each point stored and kept only when it differs from the last.
// Returns the points kept.
[[gnu::always_inline]] inline size_t StoreInsidePiece(const PixelTransform& device, const CPoint* points,
                                                      size_t total, CPoint* first) {
    CPoint* out = first;
    CPoint last = device(points[0]);  // the point kept last, held in registers
    *out++ = last;
    for (size_t i = 1; i + 1 < total; ++i) {
        const CPoint d = device(points[i]);
        *out = d;
        out += d == last ? 0 : 1;
        last = d;
    }
    *out++ = device(points[total - 1]);
    return static_cast<size_t>(out - first);
}

// True when every point lies in the derived clip box (edges included).
inline bool AllInside(const CGdiPolylineState& s, const CPoint* points, size_t count) {
#if defined(__SSE2__)
    return PairClipTest(s).AllInside(points, count);
#else
    const ClipTest inside{CBox(s.clipLow[0], s.clipLow[1], s.clipHigh[0], s.clipHigh[1])};
    bool all = true;
    for (size_t i = 0; i < count; ++i)
        all &= inside(points[i]);
    return all;
#endif
}

}  // namespace devgdi
