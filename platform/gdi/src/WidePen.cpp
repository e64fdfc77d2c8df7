// The wide pen: each segment's capsule is walked row by row. A row's span is estimated in doubles and
// then settled at both ends with the exact integer test, so ties follow the rule and not the rounding.
#include "gdi/WidePen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Capsule.h"
#include "Wide.h"

namespace gdi {

namespace detail {

namespace {
int Sign(Int128 v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}
}  // namespace

// In doubled coordinates every point is an integer and the radius is `width`.
bool CapsuleContains(Point a, Point b, int32_t width, int32_t x, int32_t y) {
    const int64_t px = 2 * (int64_t{x} - a.x), py = 2 * (int64_t{y} - a.y);
    const int64_t dx = 2 * (int64_t{b.x} - a.x), dy = 2 * (int64_t{b.y} - a.y);
    const Int128 r2 = Int128{width} * width;
    const Int128 along = Int128{px} * dx + Int128{py} * dy;
    const Int128 length2 = Int128{dx} * dx + Int128{dy} * dy;
    Int128 dist2, limit;
    int nx, ny;  // signs of the outward normal
    if (length2 == 0 || along <= 0) {
        dist2 = Int128{px} * px + Int128{py} * py;
        limit = r2;
        nx = Sign(px);
        ny = Sign(py);
    } else if (along >= length2) {
        const int64_t qx = px - dx, qy = py - dy;
        dist2 = Int128{qx} * qx + Int128{qy} * qy;
        limit = r2;
        nx = Sign(qx);
        ny = Sign(qy);
    } else {
        // Distance to the line: cross / length; compare cross^2 with r^2 * length^2.
        const Int128 cross = Int128{px} * dy - Int128{py} * dx;
        dist2 = cross * cross;
        limit = r2 * length2;
        nx = Sign(dy) * Sign(cross);
        ny = -Sign(dx) * Sign(cross);
    }
    if (dist2 != limit) return dist2 < limit;
    return nx < 0 || (nx == 0 && ny < 0);
}

}  // namespace detail

namespace {

constexpr double kFar = 16777216.0;  // 2^24

// Cuts the segment to `box` (Liang-Barsky, doubles). False when it misses the box.
bool CutSegment(double box[4], double& x0, double& y0, double& x1, double& y1) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - box[0], box[2] - x0, y0 - box[1], box[3] - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return false;
    }
    const double ox = x0, oy = y0;
    x0 = ox + t0 * dx;
    y0 = oy + t0 * dy;
    x1 = ox + t1 * dx;
    y1 = oy + t1 * dy;
    return true;
}

bool IsFar(const Point& p, const Rect& clip) {
    return p.x < clip.left - kFar || p.x > clip.right + kFar || p.y < clip.top - kFar ||
           p.y > clip.bottom + kFar;
}

}  // namespace

void CapsuleSpans(Point a, Point b, int32_t width, const Rect& clip, SpanSink sink, void* context) {
    if (clip.IsEmpty()) return;
    width = std::clamp(width, 2, kMaxPenWidth);
    if (IsFar(a, clip) || IsFar(b, clip)) {
        const double margin = width + 2.0;
        double box[4] = {clip.left - margin, clip.top - margin, clip.right + margin, clip.bottom + margin};
        double x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
        if (!CutSegment(box, x0, y0, x1, y1)) return;
        a = {static_cast<int32_t>(std::lround(x0)), static_cast<int32_t>(std::lround(y0))};
        b = {static_cast<int32_t>(std::lround(x1)), static_cast<int32_t>(std::lround(y1))};
    }
    const double r = width / 2.0;
    const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
    const int64_t top = std::max<int64_t>(clip.top, static_cast<int64_t>(std::ceil(std::min(ay, by) - r)));
    const int64_t bottom =
        std::min<int64_t>(int64_t{clip.bottom} - 1, static_cast<int64_t>(std::floor(std::max(ay, by) + r)));
    const double ddx = bx - ax, ddy = by - ay;
    const double length2 = ddx * ddx + ddy * ddy;
    const double rl = r * std::sqrt(length2);
    // The rounding error of lo and hi stays far below this (products of coordinates and lengths of at
    // most 2^26 carry errors below 2^-26 of their size).
    const double slack =
        1e-9 * (1.0 + std::max({std::abs(ax), std::abs(ay), std::abs(bx), std::abs(by)}) + length2 + rl);
    const auto inside = [&](int64_t x, int64_t y) {
        return detail::CapsuleContains(a, b, width, static_cast<int32_t>(x), static_cast<int32_t>(y));
    };

    for (int64_t y = top; y <= bottom; ++y) {
        // The bottom edge of a level segment's band: every point lies on the outline, none is taken.
        if (ddy == 0.0 && 2 * (y - int64_t{a.y}) == width) continue;
        double lo = std::numeric_limits<double>::infinity();
        double hi = -lo;
        for (const Point& c : {a, b}) {
            const double off = static_cast<double>(y) - c.y;
            if (std::abs(off) <= r) {
                const double h = std::sqrt(std::max(0.0, r * r - off * off));
                lo = std::min(lo, c.x - h);
                hi = std::max(hi, c.x + h);
            }
        }
        if (length2 > 0.0) {
            const double oy = static_cast<double>(y) - ay;
            double bl = -std::numeric_limits<double>::infinity();
            double bh = -bl;
            bool band = true;
            if (ddy != 0.0) {
                const double x1 = ax + (oy * ddx - rl) / ddy, x2 = ax + (oy * ddx + rl) / ddy;
                bl = std::max(bl, std::min(x1, x2));
                bh = std::min(bh, std::max(x1, x2));
            } else if (std::abs(oy * ddx) > rl) {
                band = false;
            }
            if (ddx != 0.0) {
                const double x1 = ax - oy * ddy / ddx, x2 = ax + (length2 - oy * ddy) / ddx;
                bl = std::max(bl, std::min(x1, x2));
                bh = std::min(bh, std::max(x1, x2));
            } else if (oy * ddy < 0.0 || oy * ddy > length2) {
                band = false;
            }
            if (band && bl <= bh) {
                lo = std::min(lo, bl);
                hi = std::max(hi, bh);
            }
        }
        if (!(lo <= hi)) continue;
        // lo and hi are the row's exact span up to rounding (the capsule is convex, so its row is the
        // hull of the two discs' chords and the band's piece). An end farther than `slack` from a whole
        // pixel is settled by the estimate alone; one near a whole pixel may be a tie, which only the
        // exact test decides.
        int64_t left = static_cast<int64_t>(std::ceil(lo));
        int64_t right = static_cast<int64_t>(std::ceil(hi)) - 1;  // last pixel, inclusive
        if (std::abs(lo - std::nearbyint(lo)) <= slack) {
            for (int i = 0; i < 4 && inside(left - 1, y); ++i)
                --left;
            for (int i = 0; i < 4 && left <= right && !inside(left, y); ++i)
                ++left;
        }
        if (std::abs(hi - std::nearbyint(hi)) <= slack) {
            for (int i = 0; i < 4 && inside(right + 1, y); ++i)
                ++right;
            for (int i = 0; i < 4 && right >= left && !inside(right, y); ++i)
                --right;
        }
        left = std::max<int64_t>(left, clip.left);
        right = std::min<int64_t>(right, int64_t{clip.right} - 1);
        if (left <= right) {
            sink(context, static_cast<int32_t>(y), static_cast<int32_t>(left),
                 static_cast<int32_t>(right + 1));
        }
    }
}

WidePen::WidePen(Dib8& image, uint8_t index, int32_t width, const Rect* clip)
    : m_image(image), m_clip(ClipTo(image.Bounds(), clip)), m_index(index), m_width(width) {}

void WidePen::Line(Point from, Point to) {
    if (m_width <= 1) {
        LinePen(m_image, m_index, &m_clip).Line(from, to);
        return;
    }
    CapsuleSpans(
        from, to, m_width, m_clip,
        [](void* self, int32_t y, int32_t left, int32_t right) {
            auto* pen = static_cast<WidePen*>(self);
            std::memset(pen->m_image.Row(y) + left, pen->m_index, static_cast<size_t>(right - left));
        },
        this);
}

}  // namespace gdi
