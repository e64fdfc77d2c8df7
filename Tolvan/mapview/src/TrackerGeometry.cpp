// The digitising tool's plane geometry: directions, Angle Lock, the circle through three points and the
// crossing test of two segments. Computed in doubles with the ten-digit angle constants; every result
// that becomes a coordinate is truncated toward zero.
#include <cmath>

#include "mapview/CTracker.h"
#include "vn_device/NumericRules.h"

double CTracker::GetAngle(const TrackPoint& p, const TrackPoint& q) {
    const double dx = static_cast<double>(q.x) - p.x;
    const double dy = static_cast<double>(q.y) - p.y;
    if (dx == 0.0) {
        if (dy > 0.0) return kAngleHalfPi;
        if (dy < 0.0) return kAngleThreeHalfPi;
        return 0.0;
    }
    double angle = std::atan(dy / dx);
    if (dx > 0.0 && dy < 0.0) angle += kAngleTwoPi;
    if (dx < 0.0) angle += kAnglePi;
    return angle;
}

void CTracker::ApplyAngleLock(const TrackPoint& a, const TrackPoint& b, TrackPoint& c) const {
    const double r = m_settings.lockAngle;
    const double along = GetAngle(a, b);
    if (r == 0.0 || r == kAnglePi) {
        // Straight on (or straight back): the pointer is projected onto the previous segment's line.
        const double dx = static_cast<double>(c.x) - b.x;
        const double dy = static_cast<double>(c.y) - b.y;
        const double distance = std::sqrt(dx * dx + dy * dy);
        const double p = distance * std::cos(GetAngle(b, c) - along);
        c.x = Trunc(b.x + p * std::cos(along));
        c.y = Trunc(b.y + p * std::sin(along));
        return;
    }
    // The pointer's side of the previous segment chooses between r and its complement.
    const double turn = GetAngle(b, c) - along;
    const double used = (turn > kAnglePi || (-kAnglePi < turn && turn <= 0.0)) ? kAngleTwoPi - r : r;
    const double slope = std::tan(kAnglePi - used + along);
    if (a.x == b.x) {
        c.y = r == kAngleHalfPi ? b.y : Trunc(b.y - std::fabs(static_cast<double>(c.x) - b.x) / std::tan(r));
        return;
    }
    // Where the new segment's line meets the line through the pointer parallel to the previous segment.
    const double previousSlope = (static_cast<double>(b.y) - a.y) / (static_cast<double>(b.x) - a.x);
    const double x = (slope * b.x - b.y + c.y - previousSlope * c.x) / (slope - previousSlope);
    const double y = c.y - previousSlope * c.x + previousSlope * x;
    c.x = Trunc(x);
    c.y = Trunc(y);
}

int CTracker::CircleThrough3(const TrackPoint& a, TrackPoint& b, const TrackPoint& c) {
    const double ax = a.x, ay = a.y, bx = b.x, by = b.y, cx = c.x, cy = c.y;
    const double turn = (cy - by) * (bx - ax) - (cx - bx) * (by - ay);
    const double d = 2.0 * turn;
    if (d == 0.0) return 2;
    const double e = (bx - ax) * (ax + bx) + (by - ay) * (ay + by);
    const double f = (cx - ax) * (ax + cx) + (cy - ay) * (ay + cy);
    b.x = Trunc(((cy - ay) * e - (by - ay) * f) / d);
    b.y = Trunc(((bx - ax) * f - (cx - ax) * e) / d);
    // The turn of a, b, c as given (b before it became the centre).
    return (bx - ax) * (cy - by) - (cx - bx) * (by - ay) >= 0.0 ? 1 : 0;
}

namespace {

// Both at least 0, or both below 0.
bool SameSign(double a, double b) {
    return (a >= 0.0) == (b >= 0.0);
}

bool NearEnd(double x, double y, const TrackPoint& p) {
    constexpr double kTouch = 2.0;
    return NearlyEqual(x, p.x, kTouch) && NearlyEqual(y, p.y, kTouch);
}

}  // namespace

bool CTracker::SegmentsIntersect(const TrackPoint& p1, const TrackPoint& p2, const TrackPoint& p3,
                                 const TrackPoint& p4) {
    // p3 and p4 on one side of the line through p1 and p2 (or the other way round): no crossing.
    const double a1 = static_cast<double>(p2.y) - p1.y;
    const double b1 = static_cast<double>(p1.x) - p2.x;
    const double c1 = static_cast<double>(p2.x) * p1.y - static_cast<double>(p1.x) * p2.y;
    const double r3 = a1 * p3.x + b1 * p3.y + c1;
    const double r4 = a1 * p4.x + b1 * p4.y + c1;
    if (r3 != 0.0 && r4 != 0.0 && SameSign(r3, r4)) return false;
    const double a2 = static_cast<double>(p4.y) - p3.y;
    const double b2 = static_cast<double>(p3.x) - p4.x;
    const double c2 = static_cast<double>(p4.x) * p3.y - static_cast<double>(p3.x) * p4.y;
    const double r1 = a2 * p1.x + b2 * p1.y + c2;
    const double r2 = a2 * p2.x + b2 * p2.y + c2;
    if (r1 != 0.0 && r2 != 0.0 && SameSign(r1, r2)) return false;
    const double denom = a1 * b2 - a2 * b1;
    if (denom == 0.0) return false;  // parallel or collinear
    const double offset = std::fabs(denom) / 2.0;
    const double nx = b1 * c2 - b2 * c1;
    const double ny = a2 * c1 - a1 * c2;
    const double x = (nx >= 0.0 ? nx + offset : nx - offset) / denom;
    const double y = (ny >= 0.0 ? ny + offset : ny - offset) / denom;
    // Edges that meet at a shared end point do not cross.
    return !(NearEnd(x, y, p1) || NearEnd(x, y, p2) || NearEnd(x, y, p3) || NearEnd(x, y, p4));
}
