// Hit testing: the probe, the distance of polylines, circles and arcs to it, and the per-element
// hit records.
#include <algorithm>
#include <cmath>

#include "BoxClip.h"
#include "vn_device/CDrawDevice.h"
#include "vn_device/NumericRules.h"

namespace {

// centre ± the truncated radius, held at the 32-bit limits instead of overflowing.
int32_t ProbeEdge(int32_t centre, double offset) {
    // The sum is formed in double, so a centre near a 32-bit limit cannot overflow before the
    // tests below; casting an out-of-range double to int32_t would be undefined.
    const double v = static_cast<double>(centre) + offset;
    if (v <= -2147483648.0) return INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(v);
}

}  // namespace

// A negative radius means no distance limit: the probe box keeps its old value, and the tests that
// would use it are skipped. Clearing the hits here starts each session empty.
void CDrawDevice::BeginHitTest(const HitProbe& probe) {
    m_mode = DeviceMode::HitTest;
    m_probe = probe;
    if (probe.radius >= 0.0) {
        const double r = std::trunc(probe.radius);
        m_probeBox = CBox(ProbeEdge(probe.centre.x, -r), ProbeEdge(probe.centre.y, -r),
                          ProbeEdge(probe.centre.x, r), ProbeEdge(probe.centre.y, r));
    }
    m_hits.clear();
}

// Reduces the hits to the nearest one per element, nearest element first. Hits (7, 3.0), (2, 5.0),
// (7, 1.0) sort to (2, 5.0), (7, 1.0), (7, 3.0), lose the last as a duplicate, and come out as (7,
// 1.0), (2, 5.0).
void CDrawDevice::EndHitTest(std::vector<HitRecord>& out) {
    if (m_hits.empty()) {
        out.clear();
    } else {
        std::sort(m_hits.begin(), m_hits.end(), [](const HitRecord& a, const HitRecord& b) {
            return a.element != b.element ? a.element < b.element : a.distance < b.distance;
        });
        const auto last =
            std::unique(m_hits.begin(), m_hits.end(),
                        [](const HitRecord& a, const HitRecord& b) { return a.element == b.element; });
        m_hits.erase(last, m_hits.end());
        // Stable, so elements at equal distance stay in ascending element number.
        std::stable_sort(m_hits.begin(), m_hits.end(),
                         [](const HitRecord& a, const HitRecord& b) { return a.distance < b.distance; });
        out = m_hits;
    }
    m_mode = DeviceMode::Draw;
}

bool CDrawDevice::SegmentMeetsProbeBox(const CPoint& a, const CPoint& b) const {
    CPoint p = a, q = b;
    return ClipSegmentToBox(m_probeBox, p, q) != 0;
}

void CDrawDevice::HitTestPolyline(int count, const CPoint* points) {
    if (count <= 0 || !points) return;
    const double radius = m_probe.radius;
    const CPoint k = m_probe.centre;
    if (radius >= 0.0) {
        bool meets = false;
        for (int i = 1; i < count && !meets; ++i)
            meets = SegmentMeetsProbeBox(points[i - 1], points[i]);
        if (!meets) return;
    }
    // The loop measures only to segment starts, so the last point has to be covered here.
    double d = PointDistance(k, points[count - 1]);
    for (int i = 1; i < count; ++i) {
        const CPoint a = points[i - 1], b = points[i];
        // A zero-length segment would divide 0 by 0 below.
        if (a == b) continue;
        const double ux = static_cast<double>(b.x) - a.x, uy = static_cast<double>(b.y) - a.y;
        const double vx = static_cast<double>(k.x) - a.x, vy = static_cast<double>(k.y) - a.y;
        const double wx = static_cast<double>(b.x) - k.x, wy = static_cast<double>(b.y) - k.y;
        const double vu = vx * ux + vy * uy;
        // Both dot products non-negative means the perpendicular foot lies on the segment. For a
        // (0,0), b (10,0), k (4,3) they are 40 and 60, and the distance is 30 / 10 = 3.
        if (vu >= 0.0 && wx * ux + wy * uy >= 0.0)
            d = std::min(d, std::fabs(vy * ux - vx * uy) / std::sqrt(ux * ux + uy * uy));
        else if (vu < 0.0)
            d = std::min(d, PointDistance(k, a));
    }
    // The box test alone is too generous: with radius 5, a point 4 off on both axes is inside the
    // box but about 5.66 away.
    if (radius >= 0.0 && d > radius) return;
    m_hits.push_back({m_elementNumber, d});
}

void CDrawDevice::HitTestCircle(const CPoint* points) {
    const double radius = m_probe.radius;
    const double d = PointDistance(m_probe.centre, points[0]);
    const double r = PointDistance(points[1], points[0]);
    // With r = 10 and radius 2, only d from 8 to 12 passes; a probe deep inside the circle misses.
    if (radius >= 0.0 && (r + radius < d || r - radius > d)) return;
    m_hits.push_back({m_elementNumber, std::fabs(d - r)});
}

void CDrawDevice::HitTestArcReverse(const CPoint* points) {
    const CPoint f = points[0], m = points[1], e = points[2];
    const CPoint k = m_probe.centre;
    const double radius = m_probe.radius;
    const double d = PointDistance(k, m);
    const double r = PointDistance(m, f);
    if (radius >= 0.0 && (r + radius < d || r - radius > d)) return;

    const double a0 = LineAngle(m, f), a2 = LineAngle(m, e), ak = LineAngle(m, k);
    // The second form handles a span that wraps past the zero angle: with a0 = 5 and a2 = 1,
    // angles 6 and 0.5 are on it and 3 is not.
    const bool onSpan = (a0 <= ak && ak <= a2) || (a0 > a2 && (ak <= a2 || ak >= a0));
    if (onSpan) {
        const double dist = std::fabs(static_cast<double>(Trunc(d - r)));
        if (radius >= 0.0 && dist > radius) return;
        m_hits.push_back({m_elementNumber, dist});
        return;
    }
    // Off the span the nearer end point decides: it must lie within the probe radius.
    const double nearest = std::min(PointDistance(k, f), PointDistance(k, e));
    if (radius >= 0.0 && nearest > radius) return;
    m_hits.push_back({m_elementNumber, nearest});
}

void CDrawDevice::HitTestArc(const CPoint* points) {
    const CPoint reversed[3] = {points[2], points[1], points[0]};
    HitTestArcReverse(reversed);
}
