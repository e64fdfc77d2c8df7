// The 1-pixel pen: Bresenham set-up with exact clipping, and the pixel loop into the 8-bit image.
#include "gdi/LinePen.h"

#include <algorithm>

#include "Wide.h"

namespace gdi {

using detail::CeilDiv;
using detail::FloorDiv;
using detail::Int128;

namespace {

// Step range [lo, hi] of a walk whose coordinate c(k) = start + sign * k must lie in [min, max).
void MajorRange(int64_t start, int32_t sign, int64_t min, int64_t max, int64_t& lo, int64_t& hi) {
    if (sign > 0) {
        lo = min - start;
        hi = max - 1 - start;
    } else {
        lo = start - max + 1;
        hi = start - min;
    }
}

}  // namespace

// Along the major axis, step k (0 <= k < n) lies at minor offset m(k) = floor((k * inc + bias) / lim)
// with inc = 2 * minor length and lim = 2 * major length: m(k) is the exact offset rounded to the
// nearest integer. The bias picks the rounding of exact halves: length - 1 rounds them down, length
// rounds them up; each is chosen so that the smaller coordinate wins.
bool ClipLine(Point from, Point to, const Rect& clip, LineWalk* walk) {
    *walk = LineWalk{};
    const int64_t dx = int64_t{to.x} - from.x;
    const int64_t dy = int64_t{to.y} - from.y;
    if ((dx == 0 && dy == 0) || clip.IsEmpty()) return false;
    const int64_t adx = dx < 0 ? -dx : dx;
    const int64_t ady = dy < 0 ? -dy : dy;
    const int32_t sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    const int32_t sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    const bool xMajor = adx >= ady;

    const int64_t major = xMajor ? adx : ady;
    const int64_t minor = xMajor ? ady : adx;
    const int32_t majorSign = xMajor ? sx : sy;
    const int32_t minorSign = xMajor ? sy : sx;
    const int64_t inc = 2 * minor;
    const int64_t lim = 2 * major;
    const int64_t bias = minorSign > 0 ? major - 1 : major;

    walk->majorX = xMajor ? sx : 0;
    walk->majorY = xMajor ? 0 : sy;
    walk->minorX = xMajor ? 0 : sx;
    walk->minorY = xMajor ? sy : 0;
    walk->increment = inc;
    walk->limit = lim;

    // Both end points inside: every pixel is (the walk stays in their bounding box).
    if (clip.Contains(from.x, from.y) && clip.Contains(to.x, to.y)) {
        walk->x = from.x;
        walk->y = from.y;
        walk->count = major;
        walk->error = bias;
        return true;
    }

    const int64_t majorStart = xMajor ? from.x : from.y;
    const int64_t minorStart = xMajor ? from.y : from.x;
    const int64_t majorMin = xMajor ? clip.left : clip.top;
    const int64_t majorMax = xMajor ? clip.right : clip.bottom;
    const int64_t minorMin = xMajor ? clip.top : clip.left;
    const int64_t minorMax = xMajor ? clip.bottom : clip.right;

    int64_t kLo = 0, kHi = major - 1;
    int64_t lo, hi;
    MajorRange(majorStart, majorSign, majorMin, majorMax, lo, hi);
    kLo = std::max(kLo, lo);
    kHi = std::min(kHi, hi);
    if (kLo > kHi) return false;

    if (minorSign == 0) {
        if (minorStart < minorMin || minorStart >= minorMax) return false;
    } else {
        // Offsets m with minorStart + minorSign * m inside [minorMin, minorMax).
        int64_t mLo, mHi;
        MajorRange(minorStart, minorSign, minorMin, minorMax, mLo, mHi);
        // m(k) >= mLo  <=>  k * inc + bias >= lim * mLo;  m(k) <= mHi  <=>  k * inc + bias < lim * (mHi + 1).
        const Int128 first = CeilDiv(Int128{lim} * mLo - bias, inc);
        const Int128 last = FloorDiv(Int128{lim} * (Int128{mHi} + 1) - bias - 1, inc);
        if (first > kLo) kLo = first > kHi ? kHi + 1 : static_cast<int64_t>(first);
        if (last < kHi) kHi = last < kLo ? kLo - 1 : static_cast<int64_t>(last);
        if (kLo > kHi) return false;
    }

    const Int128 at = Int128{kLo} * inc + bias;
    const int64_t m = static_cast<int64_t>(at / lim);
    const int64_t majorPos = majorStart + majorSign * kLo;
    const int64_t minorPos = minorStart + minorSign * m;
    walk->x = static_cast<int32_t>(xMajor ? majorPos : minorPos);
    walk->y = static_cast<int32_t>(xMajor ? minorPos : majorPos);
    walk->error = static_cast<int64_t>(at % lim);
    walk->count = kHi - kLo + 1;
    return true;
}

LinePen::LinePen(Dib8& image, uint8_t index, const Rect* clip)
    : m_image(image),
      m_clip(ClipTo(image.Bounds(), clip)),
      m_stride(image.Stride()),
      m_top(image.IsEmpty() ? image.Bits() : image.Row(0)),
      m_index(index) {}

void LinePen::Line(Point from, Point to) {
    if (m_clip.Contains(from.x, from.y) && m_clip.Contains(to.x, to.y)) {
        InsideLine(PixelAt(from), to.x - from.x, to.y - from.y, m_stride, m_index);
    } else {
        ClippedLine(from, to);
    }
}

void LinePen::ClippedLine(Point from, Point to) {
    LineWalk w;
    if (!ClipLine(from, to, m_clip, &w)) return;
    const ptrdiff_t majorStep = w.majorX - w.majorY * m_stride;
    const ptrdiff_t minorStep = w.minorX - w.minorY * m_stride;
    // Offsets rather than pointers: the position after the last pixel may lie outside the image.
    uint8_t* const bits = m_image.Bits();
    ptrdiff_t at = (m_image.Row(w.y) - bits) + w.x;
    const uint8_t index = m_index;
    int64_t error = w.error;
    const int64_t inc = w.increment;
    const int64_t lim = w.limit;
    for (int64_t i = w.count; i > 0; --i) {
        bits[at] = index;
        at += majorStep;
        error += inc;
        if (error >= lim) {
            error -= lim;
            at += minorStep;
        }
    }
}

}  // namespace gdi
