// VN_GrRecord: extents of each element type and the fence (named polygon) containment test.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "VN_Doc/VN_GrRecord.h"
#include "kernel/Arithmetic.h"

namespace {

using namespace VN_GrFormat;
namespace P = VN_GrPresence;

// Rounded, about 2e-10 above the exact pi/2. Corners are truncated after the rotation, so even a
// small change here can move a box edge by one unit.
constexpr double kHalfPi = 1.570796327;
__extension__ typedef __int128 Int128;  // exact products of 33-bit differences

// Saturates instead of wrapping, so a box that passes the end of the coordinate range stops at the
// limit and does not reappear on the other side.
std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Takes the corners in either order: x values 10 and 4 give x1 = 4 and x2 = 10. The sums arrive in
// 64 bits and are narrowed only here.
CBox MakeBox(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    return CBox(Clamp32(std::min(x1, x2)), Clamp32(std::min(y1, y2)), Clamp32(std::max(x1, x2)),
                Clamp32(std::max(y1, y2)));
}

// The bounding box of four corners, each truncated toward zero.
CBox CornerBox(const double (&xs)[4], const double (&ys)[4]) {
    std::int32_t x[4];
    std::int32_t y[4];
    for (int i = 0; i < 4; ++i) {
        x[i] = kernel::TruncateToInt32(xs[i]);
        y[i] = kernel::TruncateToInt32(ys[i]);
    }
    return CBox(*std::min_element(x, x + 4), *std::min_element(y, y + 4), *std::max_element(x, x + 4),
                *std::max_element(y, y + 4));
}

// A text's box rotated by a about its first corner (the text point).
CBox RotateAboutFirstCorner(const CBox& box, double a) {
    const double w = static_cast<double>(box.x2) - box.x1;
    const double h = static_cast<double>(box.y2) - box.y1;
    // A box without width, such as that of an empty text, is returned unrotated.
    if (w == 0.0) return box;
    const double d = std::trunc(std::sqrt(w * w + h * h));
    const double diagonal = a + std::atan2(h, w);
    // The corners are the fixed one, the end of the height side, the end of the width side and the
    // opposite one. A box from (0, 0) to (30, 40) has a diagonal of 50; turned by a quarter it
    // covers about (-40, 0) to (0, 30).
    const double xs[4] = {static_cast<double>(box.x1), box.x1 + std::cos(a + kHalfPi) * h,
                          box.x1 + std::cos(a) * w, box.x1 + std::cos(diagonal) * d};
    const double ys[4] = {static_cast<double>(box.y1), box.y1 + std::sin(a + kHalfPi) * h,
                          box.y1 + std::sin(a) * w, box.y1 + std::sin(diagonal) * d};
    return CornerBox(xs, ys);
}

// A symbol's box rotated by a about its centre.
CBox RotateAboutCentre(const CBox& box, double a) {
    // Whole-number halves: a width of 5 gives 2, so an odd side loses one unit when rotated.
    const std::int64_t halfW = (static_cast<std::int64_t>(box.x2) - box.x1) / 2;
    const std::int64_t halfH = (static_cast<std::int64_t>(box.y2) - box.y1) / 2;
    const double cx = std::trunc((static_cast<double>(box.x1) + box.x2) / 2.0);
    const double cy = std::trunc((static_cast<double>(box.y1) + box.y2) / 2.0);
    // u runs along half the width and v along half the height, at right angles to it; the corners
    // are the centre plus or minus each.
    const double ux = std::cos(a) * static_cast<double>(halfW);
    const double uy = std::sin(a) * static_cast<double>(halfW);
    const double vx = -std::cos(kHalfPi - a) * static_cast<double>(halfH);
    const double vy = std::sin(kHalfPi - a) * static_cast<double>(halfH);
    const double xs[4] = {cx + ux + vx, cx + ux - vx, cx - ux + vx, cx - ux - vx};
    const double ys[4] = {cy + uy + vy, cy + uy - vy, cy - uy + vy, cy - uy - vy};
    return CornerBox(xs, ys);
}

CBox LineExtents(const VN_GrElement& e, bool circle) {
    const std::vector<VN_GrfPoint>& v = e.vertices;
    if (v.empty()) return CBox(0, 0, 0, 0);
    CBox box(v[0].x, v[0].y, v[0].x, v[0].y);
    if (circle) {
        const double dx = static_cast<double>(v[0].x) - v[1].x;
        const double dy = static_cast<double>(v[0].y) - v[1].y;
        // The second vertex is the centre and the first lies on the rim: centre (100, 100) and rim
        // (103, 104) give a radius of 5 and a box from 95 to 105 both ways.
        const std::int64_t r = static_cast<std::int64_t>(std::sqrt(dx * dx + dy * dy));
        box = MakeBox(std::int64_t{v[1].x} - r, std::int64_t{v[1].y} - r, std::int64_t{v[1].x} + r,
                      std::int64_t{v[1].y} + r);
    }
    for (const VN_GrfPoint& p : v) {
        box.x1 = std::min(box.x1, p.x);
        box.y1 = std::min(box.y1, p.y);
        box.x2 = std::max(box.x2, p.x);
        box.y2 = std::max(box.y2, p.y);
    }
    return box;
}

// True when the edge a-b lies on or above q at q's x; the caller made sure that a.x != b.x and that q.x
// lies between them. Exact: the comparison is cross-multiplied in 128-bit integers.
bool EdgeOnOrAbove(const VN_GrfPoint& a, const VN_GrfPoint& b, const VN_GrfPoint& q) {
    // Its sign decides the direction of the comparison, so both edge directions agree. For q = (4,
    // 2), the edge (0, 0) to (10, 5) compares 20 >= 20, and reversed 30 <= 30; both are true.
    const Int128 dx = static_cast<Int128>(b.x) - a.x;
    const Int128 lhs = (static_cast<Int128>(q.x) - a.x) * (static_cast<Int128>(b.y) - a.y);
    const Int128 rhs = (static_cast<Int128>(q.y) - a.y) * dx;
    // y_edge(q.x) >= q.y  <=>  lhs / dx >= rhs / dx
    return dx > 0 ? lhs >= rhs : lhs <= rhs;
}

}  // namespace

// The first matching part decides the box, in stored units and not divided by the scale as in
// GetFields. An element with none of these parts gets a zero box and still returns Success.
vn_ret VN_GrRecord::GetExtents(CBox& out) const {
    const VN_GrElement& e = m_element;
    if (HasPart(P::kSymbol)) {
        const std::int64_t h = e.symbol.size / 2;
        const CBox box = MakeBox(std::int64_t{e.symbol.x} - h, std::int64_t{e.symbol.y} - h,
                                 std::int64_t{e.symbol.x} + h, std::int64_t{e.symbol.y} + h);
        out = e.angle != 0.0 ? RotateAboutCentre(box, e.angle) : box;
    } else if (HasPart(P::kMarker)) {
        out = MakeBox(std::int64_t{e.marker.x} - 1, std::int64_t{e.marker.y} - 1,
                      std::int64_t{e.marker.x} + 1, std::int64_t{e.marker.y} + 1);
    } else if (HasPart(P::kText)) {
        // Second size times the character count, widened before multiplying so it cannot overflow
        // 32 bits: 200 and 5 characters give 1000.
        const std::int64_t width = static_cast<std::int64_t>(e.textPart.secondSize) * e.text.GetLength();
        const CBox box = MakeBox(e.textPart.x, e.textPart.y, std::int64_t{e.textPart.x} + width,
                                 std::int64_t{e.textPart.y} + e.textPart.firstSize);
        out = e.angle != 0.0 ? RotateAboutFirstCorner(box, e.angle) : box;
    } else if (HasPart(P::kLine) || GetType() == kTypeLine) {
        out = LineExtents(e, IsCircle());
    } else {
        out = CBox(0, 0, 0, 0);
    }
    return vn_ret::Success;
}

// Tests only the other element's origin, not its extents, by counting the fence edges on or above
// that point; an odd count means inside.
bool VN_GrRecord::FenceContains(const VN_GrRecord& other) const {
    VN_GrfPoint q;
    if (!IsFence() || m_element.vertices.empty() || !other.GetOrigin(q)) return false;
    const std::vector<VN_GrfPoint>& v = m_element.vertices;
    bool inside = false;
    // Joins only consecutive vertices, so the list itself must end on its first point for the
    // closing edge to count.
    for (size_t k = 0; k + 1 < v.size(); ++k) {
        const VN_GrfPoint& a = v[k];
        const VN_GrfPoint& b = v[k + 1];
        // Half-open: [min x, max x). A vertical edge has an empty range.
        const bool spans = (a.x <= q.x && q.x < b.x) || (b.x <= q.x && q.x < a.x);
        // In the square (0, 0) to (10, 10), the point (5, 5) meets only the top edge and is
        // inside. A point on the top edge also counts as inside, but (5, 0) on the bottom edge
        // meets both and is outside.
        if (spans && EdgeOnOrAbove(a, b, q)) inside = !inside;
    }
    return inside;
}
