// Circles and arcs: the subdivision into equal chords and their drawing as polylines. Runs per element
// on the render thread under the device lock: no allocation beyond growing the scratch buffer, and every
// loop is bounded.
#include <cmath>

#include "vn_device/CDrawDevice.h"
#include "vn_device/NumericRules.h"

namespace {

// The radius handed to CircleMeetsClip: RoundToInt, held at the unsigned limit beyond 32 bits.
uint32_t RadiusToUnsigned(double r) {
    if (std::isnan(r) || r >= 4294967295.0) return 0xFFFFFFFFu;
    if (r >= 2147483647.0) return static_cast<uint32_t>(r + 0.5);
    return static_cast<uint32_t>(RoundToInt(r));
}

// How far the points of a subdivided arc or circle of radius r can lie from its first point, per axis:
// the chords' lengths add up to r times the sweep (at most a full turn), and each point is rounded to
// the nearest world unit.
double ChordReach(double r) {
    return kAngleTwoPi * r + 1.0;
}

}  // namespace

bool CDrawDevice::OnOnePixel(const CPoint& from, double reach) const {
    if (!(reach < 2147483647.0)) return false;
    const double x1 = from.x - reach, x2 = from.x + reach, y1 = from.y - reach, y2 = from.y + reach;
    if (!m_clippingOff && (x1 < m_clipBox.x1 || x2 > m_clipBox.x2 || y1 < m_clipBox.y1 || y2 > m_clipBox.y2))
        return false;
    // WorldToDevice's expressions: both are monotone in x and y, so the corners bound every point.
    const double bottom = m_deviceRect.y2;
    const int32_t left = Trunc(x1 * m_scale.x + m_offset.x),
                  top = Trunc(bottom - (y2 * m_scale.y + m_offset.y));
    return left != INT32_MIN && top != INT32_MIN && left == Trunc(x2 * m_scale.x + m_offset.x) &&
           top == Trunc(bottom - (y1 * m_scale.y + m_offset.y));
}

CDrawDevice::ArcSubdivision CDrawDevice::SubdivideArc(double radius, double sweep, double tolerance) {
    const double t = tolerance;
    uint32_t n = 2;
    double half = sweep / 2.0;
    double sag = (1.0 - std::cos(half / 2.0)) * radius;
    while (!(sag <= t) && n < kMaxArcChords) {
        n *= 2;
        half /= 2.0;
        sag = (1.0 - std::cos(half / 2.0)) * radius;
    }
    const double chord = std::sin(sweep / 2.0) * 2.0 * radius;
    const double length = radius * sweep / n;

    // Secant solve for the turning step s: chords of the arc's own length L, turning by s symmetrically
    // about the middle, whose projection on the chord direction must match the chord. A step off the
    // root bends the whole polyline by an amount the closing error understates by about the sweep, so
    // the error is judged against t scaled by |w| / 4π: the vertices then stay within t of the arc.
    const double closeTolerance = t * std::fabs(sweep) / (2.0 * kAngleTwoPi);
    double sPrev = 0.0, ePrev = 0.0, sCur = 0.0, eCur = 0.0;
    for (int iteration = 0; iteration < kMaxSecantIterations; ++iteration) {
        double s;
        if (iteration == 0) {
            s = 0.0;
        } else if (iteration == 1) {
            s = sweep / (n - 1);
        } else {
            const double denominator = eCur - ePrev;
            if (denominator == 0.0) break;
            s = (sCur - sPrev) * (-eCur) / denominator + sCur;
        }
        if (!std::isfinite(s)) break;
        const double h = (sweep - (n - 1) * s) / 2.0;
        double sum = 0.0;
        for (uint32_t i = 0; i < n; ++i)
            sum += std::cos(sweep / 2.0 - h - i * s);
        const double e = length * sum - chord;
        if (std::fabs(e) <= closeTolerance) return {n, length, h, s};
        if (!std::isfinite(e)) break;
        sPrev = sCur;
        ePrev = eCur;
        sCur = s;
        eCur = e;
    }
    // No convergence: the inscribed polygon of n equal chords, which closes exactly.
    return {n, 2.0 * radius * std::sin(sweep / (2.0 * n)), sweep / (2.0 * n), sweep / n};
}

const std::vector<CDoublePoint>& CDrawDevice::ArcSteps(double radius, double sweep, double base) {
    const ArcShapeCache::Key key{radius, sweep, m_arcTolerance, base};
    if (const std::vector<CDoublePoint>* kept = m_arcShapes.Find(key)) return *kept;
    const ArcSubdivision sub = SubdivideArc(radius, sweep, m_arcTolerance);
    std::vector<CDoublePoint>& steps =
        sub.chords <= ArcShapeCache::kMaxChords ? m_arcShapes.Replace(key) : m_bigArcSteps;
    steps.resize(sub.chords);
    // Chord i heads at base - h - i * s (the angle in that order of operations, as the pixels were
    // always computed).
    const double start = base - sub.heading;
    for (uint32_t i = 0; i < sub.chords; ++i) {
        const double a = start - i * sub.step;
        steps[i] = CDoublePoint(std::cos(a) * sub.length, std::sin(a) * sub.length);
    }
    return steps;
}

void CDrawDevice::DrawArc(const CPoint* points, const double* exactCentre) {
    if (!points) return;
    const CPoint f = points[0], m = points[1], e = points[2];
    if (exactCentre && (exactCentre[0] > 2147483647.0 || exactCentre[0] < -2147483648.0 ||
                        exactCentre[1] > 2147483647.0 || exactCentre[1] < -2147483648.0)) {
        const CPoint line[2] = {f, e};
        Polyline(2, line);
        return;
    }
    if (f == e) return;

    const double r =
        VectorLength(CDoublePoint(static_cast<double>(f.x) - m.x, static_cast<double>(f.y) - m.y));
    if (DrawsPixels() && OnOnePixel(f, ChordReach(r))) {
        // Every point of the subdivision lands on f's pixel: the device keeps the first and the last.
        const CPoint dot[2] = {f, f};
        Polyline(2, dot);
        return;
    }
    const double a0 = LineAngle(m, f);
    const double a2 = LineAngle(m, e);
    double w;
    if (a0 >= a2 || NearlyEqual(a0, a2, 0.001))
        w = a0 - a2;  // clockwise; nearly equal angles give a tiny negative sweep
    else
        w = kAngleTwoPi - a2 + a0;

    const std::vector<CDoublePoint>& steps = ArcSteps(r, w, a0 - kAngleHalfPi);
    const auto chords = static_cast<uint32_t>(steps.size());
    if (chords + 1 >= m_scratch.size()) m_scratch.resize(chords + 10);
    CPoint* out = m_scratch.data();
    out[0] = f;
    double x = f.x, y = f.y;
    for (uint32_t i = 0; i < chords; ++i) {
        x += steps[i].x;
        y += steps[i].y;
        out[i + 1] = CPoint(RoundToInt(x), RoundToInt(y));
    }
    // The last point is where the chords end; it is not replaced by e.
    Polyline(static_cast<int>(chords + 1), out);
}

void CDrawDevice::DrawArcReverse(const CPoint* points, const double* exactCentre) {
    if (!points) return;
    const CPoint reversed[3] = {points[2], points[1], points[0]};
    Arc(reversed, exactCentre);
}

void CDrawDevice::DrawCircle(const CPoint* points) {
    if (!points) return;
    const CPoint m = points[0], p = points[1];
    const double dx = static_cast<double>(m.x) - p.x;
    const double dy = static_cast<double>(m.y) - p.y;
    const double r = std::sqrt(dx * dx + dy * dy);
    if (CircleMeetsClip(&m, RadiusToUnsigned(r)) == 0) return;

    const CPoint top(m.x, Trunc(m.y + r));
    if (DrawsPixels() && OnOnePixel(top, ChordReach(r))) {
        const CPoint dot[2] = {top, top};  // the subdivision's points all land on top's pixel
        Polyline(2, dot);
        return;
    }
    const std::vector<CDoublePoint>& steps = ArcSteps(r, kAngleTwoPi, 0.0);
    const auto chords = static_cast<uint32_t>(steps.size());
    if (chords + 2 >= m_scratch.size()) m_scratch.resize(chords + 10);
    CPoint* out = m_scratch.data();
    out[0] = top;  // the top of the circle
    double x = out[0].x, y = out[0].y;
    for (uint32_t i = 0; i < chords; ++i) {
        x += steps[i].x;
        y += steps[i].y;
        out[i + 1] = CPoint(RoundToInt(x), RoundToInt(y));
    }
    out[chords + 1] = out[0];
    Polyline(static_cast<int>(chords + 2), out);
}

void CDrawDevice::ArcByAngles(CPoint centre, uint32_t radius, double start, double sweep) {
    const double r = radius;
    const CPoint points[3] = {
        centre + CPoint(RoundToInt(std::cos(start + sweep) * r), RoundToInt(std::sin(start + sweep) * r)),
        centre,
        centre + CPoint(RoundToInt(std::cos(start) * r), RoundToInt(std::sin(start) * r)),
    };
    Arc(points, nullptr);
}
