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

// The points adding each step to `first` rounds to, after it in `out`: out of line, the kept shapes'
// path stays small.
[[gnu::noinline]] void AddSteps(const ArcShapeCache::Shape& shape, CPoint first, CPoint* out) {
    double x = first.x, y = first.y;
    for (size_t i = 0; i < shape.steps.size(); ++i) {
        x += shape.steps[i].x;
        y += shape.steps[i].y;
        out[i + 1] = CPoint(RoundToInt(x), RoundToInt(y));
    }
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

ArcShapeCache::Shape& CDrawDevice::NewArcShape(const ArcShapeCache::Key* key, double radius, double sweep,
                                               double base) {
    const ArcSubdivision sub = SubdivideArc(radius, sweep, m_arcTolerance);
    const bool keep = key && sub.chords <= ArcShapeCache::kMaxChords;
    ArcShapeCache::Shape& shape = keep ? m_arcShapes.Replace(*key) : m_bigArc;
    shape.radius = radius;
    shape.steps.resize(sub.chords);
    // Chord i heads at base - h - i * s (the angle in that order of operations, as the pixels were
    // always computed).
    const double start = base - sub.heading;
    for (uint32_t i = 0; i < sub.chords; ++i) {
        const double a = start - i * sub.step;
        shape.steps[i] = CDoublePoint(std::cos(a) * sub.length, std::sin(a) * sub.length);
    }
    if (keep)
        shape.RoundSteps();
    else
        shape.points.clear();
    return shape;
}

// Inline (its callers are all in this file): nearly every arc of a full extent is a kept shape, and
// the call would cost as much as moving its few points.
[[gnu::always_inline]] inline CPoint* CDrawDevice::ArcPoints(const ArcShapeCache::Shape& shape, CPoint first,
                                                             size_t room) {
    const size_t chords = shape.steps.size();
    if (chords + room >= m_scratch.size()) m_scratch.resize(chords + room + 8);
    CPoint* out = m_scratch.data();
    out[0] = first;
    const auto near = [](int32_t v) {
        return v >= -ArcShapeCache::kMaxFirst && v <= ArcShapeCache::kMaxFirst;
    };
    if (!shape.points.empty() && near(first.x) && near(first.y)) {
        // The kept rounded points, moved: what adding the steps to this first point rounds to.
        for (size_t i = 0; i < chords; ++i)
            out[i + 1] = first + shape.points[i];
    } else {
        AddSteps(shape, first, out);
    }
    return out;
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

    const int64_t dx0 = int64_t{f.x} - m.x, dy0 = int64_t{f.y} - m.y;
    const int64_t dx1 = int64_t{e.x} - m.x, dy1 = int64_t{e.y} - m.y;
    const bool keeps = ArcShapeCache::Keeps(dx0, dy0, dx1, dy1);
    ArcShapeCache::Key key{};
    if (keeps) {
        key = {CPoint(static_cast<int32_t>(dx0), static_cast<int32_t>(dy0)),
               CPoint(static_cast<int32_t>(dx1), static_cast<int32_t>(dy1)), m_arcTolerance};
        if (const ArcShapeCache::Shape* kept = m_arcShapes.Find(key)) {
            // The last point is where the chords end; it is not replaced by e.
            Polyline(static_cast<int>(kept->steps.size() + 1), ArcPoints(*kept, f, 1));
            return;
        }
    }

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

    const ArcShapeCache::Shape& shape = NewArcShape(keeps ? &key : nullptr, r, w, a0 - kAngleHalfPi);
    Polyline(static_cast<int>(shape.steps.size() + 1), ArcPoints(shape, f, 1));
}

void CDrawDevice::DrawArcReverse(const CPoint* points, const double* exactCentre) {
    if (!points) return;
    const CPoint reversed[3] = {points[2], points[1], points[0]};
    Arc(reversed, exactCentre);
}

void CDrawDevice::DrawCircle(const CPoint* points) {
    if (!points) return;
    const CPoint m = points[0], p = points[1];
    const int64_t dx = int64_t{m.x} - p.x, dy = int64_t{m.y} - p.y;
    const bool keeps = ArcShapeCache::Keeps(dx, dy, dx, dy);
    ArcShapeCache::Key key{};
    const ArcShapeCache::Shape* kept = nullptr;
    if (keeps) {
        const CPoint offset(static_cast<int32_t>(dx), static_cast<int32_t>(dy));
        key = {offset, offset, m_arcTolerance};
        kept = m_arcShapes.Find(key);
    }
    const double r = kept ? kept->radius
                          : std::sqrt(static_cast<double>(dx) * static_cast<double>(dx) +
                                      static_cast<double>(dy) * static_cast<double>(dy));
    if (CircleMeetsClip(&m, RadiusToUnsigned(r)) == 0) return;

    const CPoint top(m.x, Trunc(m.y + r));  // the top of the circle
    if (!kept) {
        if (DrawsPixels() && OnOnePixel(top, ChordReach(r))) {
            const CPoint dot[2] = {top, top};  // the subdivision's points all land on top's pixel
            Polyline(2, dot);
            return;
        }
        kept = &NewArcShape(keeps ? &key : nullptr, r, kAngleTwoPi, 0.0);
    }
    const size_t chords = kept->steps.size();
    CPoint* out = ArcPoints(*kept, top, 2);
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
