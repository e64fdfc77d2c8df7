// Clipping: the clip box, segment clipping, and the point and disc tests against the clip box.
#include <cstdlib>

#include "BoxClip.h"
#include "kernel/Arithmetic.h"
#include "vn_device/BoxHelpers.h"
#include "vn_device/CDrawDevice.h"

namespace {

constexpr int kLeft = 8, kRight = 4, kBelow = 2, kAbove = 1;

int OutCode(const CBox& box, const CPoint& p) {
    int code = 0;
    if (p.x < box.x1)
        code |= kLeft;
    else if (p.x > box.x2)
        code |= kRight;
    if (p.y < box.y1)
        code |= kBelow;
    else if (p.y > box.y2)
        code |= kAbove;
    return code;
}

bool Fits32(int64_t v) {
    return v >= INT32_MIN && v <= INT32_MAX;
}

// MulDiv(a, b, c) of the intersection step. The kernel's 32-bit MulDiv serves every segment whose
// differences fit in 32 bits; a segment spanning more than that (only hostile data) takes the same
// rounding on 128-bit products.
int64_t StepMulDiv(int64_t a, int64_t b, int64_t c) {
    if (Fits32(a) && Fits32(b) && Fits32(c))
        return kernel::MulDiv(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c));
    if (c == 0) return -1;
    __extension__ typedef __int128 Wide;
    const Wide product = static_cast<Wide>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const Wide magnitude = product < 0 ? -product : product;
    const Wide divisor = c < 0 ? -static_cast<Wide>(c) : static_cast<Wide>(c);
    Wide quotient = magnitude / divisor;
    if (2 * (magnitude % divisor) >= divisor) ++quotient;
    return static_cast<int64_t>(negative ? -quotient : quotient);
}

int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v));
}

}  // namespace

int ClipSegmentToBox(const CBox& box, CPoint& a, CPoint& b) {
    int codeA = OutCode(box, a);
    int codeB = OutCode(box, b);
    if ((codeA | codeB) == 0) return 2;
    // The classic loop settles within four moves; the bound only guards against a rounding surprise,
    // since it runs under the device lock.
    for (int step = 0; step < 8; ++step) {
        if ((codeA | codeB) == 0) return 1;
        if (codeA & codeB) return 0;
        const int64_t dx = static_cast<int64_t>(b.x) - a.x;
        const int64_t dy = static_cast<int64_t>(b.y) - a.y;
        const bool moveA = codeA != 0;
        CPoint& p = moveA ? a : b;
        const int code = moveA ? codeA : codeB;
        if (code & kLeft) {
            p.y = Clamp32(p.y + StepMulDiv(dy, static_cast<int64_t>(box.x1) - p.x, dx));
            p.x = box.x1;
        } else if (code & kRight) {
            p.y = Clamp32(p.y + StepMulDiv(dy, static_cast<int64_t>(box.x2) - p.x, dx));
            p.x = box.x2;
        } else if (code & kBelow) {
            p.x = Clamp32(p.x + StepMulDiv(dx, static_cast<int64_t>(box.y1) - p.y, dy));
            p.y = box.y1;
        } else {
            p.x = Clamp32(p.x + StepMulDiv(dx, static_cast<int64_t>(box.y2) - p.y, dy));
            p.y = box.y2;
        }
        (moveA ? codeA : codeB) = OutCode(box, p);
    }
    return (codeA | codeB) == 0 ? 1 : 0;
}

bool CDrawDevice::SetClipRect(const CBox& world) {
    CBox box = world;
    NormalizeBox(box);
    ++m_stateVersion;
    return IntersectBoxes(box, m_viewBox, &m_clipBox);
}

void CDrawDevice::ResetClipRect() {
    ++m_stateVersion;
    m_clipBox = m_viewBox;
}

void CDrawDevice::GetClipRect(CBox* out) const {
    if (out) *out = m_clipBox;
}

void CDrawDevice::SetNoClip(bool off) {
    ++m_stateVersion;
    m_clippingOff = off;
}

int CDrawDevice::ClipSegment(CPoint& a, CPoint& b) const {
    if (m_clippingOff) return 2;
    return ClipSegmentToBox(m_clipBox, a, b);
}

int CDrawDevice::PointInClip(const CPoint* point) const {
    if (!point) return 0;
    return point->x >= m_clipBox.x1 && point->x <= m_clipBox.x2 && point->y >= m_clipBox.y1 &&
                   point->y <= m_clipBox.y2
               ? 2
               : 0;
}

namespace {

// dx² + dy² < r² without overflow: a coordinate at r or beyond already fails, and below that both
// squares and r² fit in 64 unsigned bits.
bool CornerWithin(int64_t dx, int64_t dy, uint32_t r) {
    const uint64_t ax = static_cast<uint64_t>(std::llabs(dx));
    const uint64_t ay = static_cast<uint64_t>(std::llabs(dy));
    if (ax >= r || ay >= r) return false;
    const uint64_t r2 = static_cast<uint64_t>(r) * r;
    return ax * ax < r2 - ay * ay;
}

}  // namespace

int CDrawDevice::CircleMeetsClip(const CPoint* centre, uint32_t radius) const {
    if (!centre) return 0;
    const int64_t x1 = static_cast<int64_t>(m_clipBox.x1) - centre->x;
    const int64_t y1 = static_cast<int64_t>(m_clipBox.y1) - centre->y;
    const int64_t x2 = static_cast<int64_t>(m_clipBox.x2) - centre->x;
    const int64_t y2 = static_cast<int64_t>(m_clipBox.y2) - centre->y;
    const int64_t r = radius;
    if (x2 < 0) {  // wholly left of the centre
        if (y2 < 0) return CornerWithin(x2, y2, radius) ? 1 : 0;
        if (y1 > 0) return CornerWithin(x2, y1, radius) ? 1 : 0;
        return -x2 < r ? 1 : 0;
    }
    if (x1 > 0) {  // wholly right
        if (y2 < 0) return CornerWithin(x1, y2, radius) ? 1 : 0;
        if (y1 > 0) return CornerWithin(x1, y1, radius) ? 1 : 0;
        return x1 < r ? 1 : 0;
    }
    // spans the centre in x
    if (y2 < 0) return -y2 < r ? 1 : 0;
    if (y1 > 0) return y1 < r ? 1 : 0;
    return 2;
}
