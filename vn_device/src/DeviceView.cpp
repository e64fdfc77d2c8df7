// The world-to-device transform: view rectangle, zoom, pan, point conversions and the display scale.
#include <cmath>
#include <cstdlib>
#include <optional>

#include "vn_device/BoxHelpers.h"
#include "vn_device/CDrawDevice.h"
#include "vn_device/NumericRules.h"

namespace {

// The doubles whose integer part fits in 32 bits (those TruncateToInt32 keeps); NaN fails.
bool TruncFits(double v) {
    // The bounds lie one beyond the integer limits because truncation drops the fraction:
    // 2147483647.9 still gives 2147483647, while 2147483648.0 does not fit.
    return v > -2147483649.0 && v < 2147483648.0;
}

// The offsets a valid transform may hold: strictly inside (-2^31, 2^31 - 1), NaN excluded.
bool OffsetInRange(double v) {
    return v > -2147483648.0 && v < 2147483647.0;
}

// The transforms divide by the scale, so zero is refused along with negative, infinite and NaN
// values.
bool ScaleUsable(double s) {
    return std::isfinite(s) && s > 0.0;
}

// RoundToInt when its result is a true rounding (not the out-of-range marker).
std::optional<int64_t> RoundChecked(double v) {
    // Tests the value after the half has been added, as that is what gets truncated: 2147483647.6
    // fits by itself but would round to 2147483648.
    if (!TruncFits(v <= 0.0 ? v - 0.5 : v + 0.5)) return std::nullopt;
    return RoundToInt(v);
}

bool FitsInt32(int64_t v) {
    return v >= INT32_MIN && v <= INT32_MAX;
}

}  // namespace

void CDrawDevice::SetViewRect(const CBox& deviceRect) {
    ++m_stateVersion;
    m_deviceRect = deviceRect;
    NormalizeBox(m_deviceRect);
    // Scale and offset stay as they are, so the new rectangle shows more or less of the world at
    // the same zoom. The device rectangle has to be stored and normalized first, because the
    // conversion reads it.
    m_viewBox = DeviceRectInWorld();
    m_clipBox = m_viewBox;
}

CBox CDrawDevice::DeviceRectInWorld() const {
    CPoint corners[2] = {{m_deviceRect.x1, m_deviceRect.y1}, {m_deviceRect.x2, m_deviceRect.y2}};
    DeviceToWorld(corners, 2);
    CBox box(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    // Device y runs opposite to world y, so the converted corners arrive with their y values
    // swapped.
    NormalizeBox(box);
    return box;
}

void CDrawDevice::GetViewBox(CBox* out) const {
    if (out) *out = m_viewBox;
}

void CDrawDevice::SetAspectRatio(int32_t xres, int32_t yres) {
    // Takes effect only at the next zoom, where m_scale.y is derived from m_scale.x; the current
    // scale is left alone.
    m_aspect = static_cast<double>(yres) / static_cast<double>(xres);
}

void CDrawDevice::SetResolutionScale(double s) {
    ++m_stateVersion;
    m_resolution = s;
    // The negated y mirrors a line-style pattern into device space, where y grows downward. The
    // same factor sets the pattern length in DashRuleOf, so both must change together.
    m_resolutionMatrix = ScaleMatrix({s, -s});
}

bool CDrawDevice::ViewCornersFit(double sx, double sy, double ox, double oy) const {
    // Mirrors DeviceToWorld on the two corners in doubles: both the intermediate integers and the
    // results must stay within 32 bits, or the view box would not describe what the device shows.
    const double xs[2] = {static_cast<double>(m_deviceRect.x1), static_cast<double>(m_deviceRect.x2)};
    const double ys[2] = {static_cast<double>(m_deviceRect.y1), static_cast<double>(m_deviceRect.y2)};
    for (int i = 0; i < 2; ++i) {
        const double x = xs[i] - ox;
        const double y = (static_cast<double>(m_deviceRect.y2) - ys[i]) - oy;
        if (!TruncFits(x) || !TruncFits(y)) return false;
        // Divides the truncated value because DeviceToWorld truncates before dividing too: x = 7.9
        // at scale 0.5 gives 14, not 15.
        if (!TruncFits(std::trunc(x) / sx) || !TruncFits(std::trunc(y) / sy)) return false;
    }
    return true;
}

// Checks the offset and scale already stored in the members, so the zoom methods assign first and
// restore their saved values when this returns true.
bool CDrawDevice::ZoomIsInvalid() const {
    const double sx = m_scale.x;
    const double sy = m_scale.y;
    if (!OffsetInRange(m_offset.x) || !OffsetInRange(m_offset.y)) return true;
    if (!ScaleUsable(sx) || !ScaleUsable(sy)) return true;
    const double width = static_cast<double>(m_deviceRect.x2) - m_deviceRect.x1;
    const double height = static_cast<double>(m_deviceRect.y2) - m_deviceRect.y1;
    // Each side must show more than 100 world units: 800 pixels at scale 8 is exactly 100 and is
    // refused. The negated comparison also rejects NaN.
    if (!(width / sx > 100.0) || !(height / sy > 100.0)) return true;
    return !ViewCornersFit(sx, sy, m_offset.x, m_offset.y);
}

// Refreshes what depends on the scale, and so runs only after the new one has been accepted. The
// arc tolerance is half a device pixel in world units, 0.25 at scale 2. Pan keeps the scale and
// does not need this.
void CDrawDevice::AfterScaleChange() {
    m_arcTolerance = 0.5 / m_scale.x;
    m_textTooSmall = m_textSize.x * m_scale.x <= 1.5;
    m_symbolTooSmall = m_symbolScale.x * m_scale.x <= 1.0;
}

// Fits the whole rectangle by taking the smaller of the two axis scales. A device of 800 by 600
// and a world of 400 by 200 at aspect 1 give candidates 2 and 3, so 2 is used and the height is
// left with a margin. A failed call restores scale and offset.
bool CDrawDevice::ZoomToRect(const CBox& world) {
    ++m_stateVersion;
    const CDoublePoint savedScale = m_scale;
    const CDoublePoint savedOffset = m_offset;

    CBox device = m_deviceRect;
    CBox r = world;
    NormalizeBox(r);
    const double w = static_cast<double>(device.Width());
    const double h = static_cast<double>(device.Height());
    const double rw = static_cast<double>(r.x2) - r.x1;
    const double rh = static_cast<double>(r.y2) - r.y1;
    // A rectangle without extent on an axis falls back to the current scale instead of dividing by
    // zero.
    const double candidateX = rw != 0.0 ? w / rw : m_scale.x;
    const double candidateY = rh != 0.0 ? (h / rh) / m_aspect : m_scale.y;
    m_scale.x = candidateY < candidateX ? candidateY : candidateX;
    m_scale.y = m_scale.x * m_aspect;

    const CPoint c = r.Center();
    const CPoint d = device.Center();
    // Chosen so that the rectangle's centre lands on the device centre.
    m_offset.x = -(c.x * m_scale.x) + d.x;
    m_offset.y = -(c.y * m_scale.y) + d.y;

    if (ZoomIsInvalid()) {
        m_scale = savedScale;
        m_offset = savedOffset;
        return false;
    }
    m_viewBox = DeviceRectInWorld();
    AfterScaleChange();
    return true;
}

// A positive factor multiplies the scale and a negative one divides it: from scale 4, factor 2
// gives 8 and -2 gives 2. Factor 0 keeps m_scale.x and only recentres on the given point.
bool CDrawDevice::ZoomAt(int32_t factor, CPoint world) {
    ++m_stateVersion;
    const CDoublePoint savedScale = m_scale;
    const CDoublePoint savedOffset = m_offset;

    // Taken as a double, since negating INT32_MIN as an integer would overflow.
    const double magnitude = std::fabs(static_cast<double>(factor));
    if (factor < 0)
        m_scale.x = m_scale.x / magnitude;
    else if (factor > 0)
        m_scale.x = factor * m_scale.x;
    m_scale.y = m_scale.x * m_aspect;

    CBox device = m_deviceRect;
    const CPoint d = device.Center();
    m_offset.x = -static_cast<double>(Trunc(world.x * m_scale.x)) + d.x;
    m_offset.y = -static_cast<double>(Trunc(world.y * m_scale.y)) + d.y;

    if (ZoomIsInvalid()) {
        m_scale = savedScale;
        m_offset = savedOffset;
        return false;
    }
    m_viewBox = DeviceRectInWorld();
    m_clipBox = m_viewBox;
    AfterScaleChange();
    return true;
}

// Codes 0 to 7 move the view by a fixed share of its size; code 8 moves it so that the world point
// in shift becomes its x1, y2 corner. On success shift receives the movement in device pixels.
// Nothing but the state version changes unless every step fits in 32 bits.
bool CDrawDevice::Pan(int32_t code, CPoint* shift) {
    ++m_stateVersion;
    const double width = static_cast<double>(m_deviceRect.x2) - m_deviceRect.x1;
    const double height = static_cast<double>(m_deviceRect.y2) - m_deviceRect.y1;
    std::optional<int64_t> dx, dy, px, py;
    if (code >= 0 && code <= 7) {
        static constexpr double kHorizontal[8] = {-1.0, -0.125, 1.0, 0.125, 0.0, 0.0, 0.0, 0.0};
        static constexpr double kVertical[8] = {0.0, 0.0, 0.0, 0.0, 0.95, 0.125, -0.95, -0.125};
        px = RoundChecked(width * kHorizontal[code]);
        py = RoundChecked(height * kVertical[code]);
        if (px && py) {
            // The world step comes from the rounded pixel step, so the distance reported in shift
            // and the view's movement agree up to rounding.
            dx = RoundChecked(static_cast<double>(*px) / m_scale.x);
            dy = RoundChecked(static_cast<double>(*py) / m_scale.y);
        }
    } else if (code == 8) {
        if (!shift) return false;
        const int64_t wx = static_cast<int64_t>(shift->x) - m_viewBox.x1;
        const int64_t wy = static_cast<int64_t>(shift->y) - m_viewBox.y2;
        if (FitsInt32(wx) && FitsInt32(wy)) {
            dx = wx;
            dy = wy;
            const double sx = static_cast<double>(wx) * m_scale.x;
            const double sy = static_cast<double>(wy) * m_scale.y;
            if (TruncFits(sx) && TruncFits(sy)) {
                px = Trunc(sx);
                py = Trunc(sy);
            }
        }
    } else {
        return false;
    }

    bool ok = dx && dy && px && py;
    CBox moved = m_viewBox;
    CDoublePoint offset;
    if (ok) {
        // dx and dy hold 64-bit values, so these sums cannot wrap before the range test.
        const int64_t x1 = m_viewBox.x1 + *dx, y1 = m_viewBox.y1 + *dy;
        const int64_t x2 = m_viewBox.x2 + *dx, y2 = m_viewBox.y2 + *dy;
        ok = FitsInt32(x1) && FitsInt32(y1) && FitsInt32(x2) && FitsInt32(y2);
        if (ok) {
            moved = CBox(static_cast<int32_t>(x1), static_cast<int32_t>(y1), static_cast<int32_t>(x2),
                         static_cast<int32_t>(y2));
            // Maps the moved x1 to device x 0 and the moved y1 to the rectangle's y2, the edge
            // from which WorldToDevice measures y upward.
            offset = CDoublePoint(-(moved.x1 * m_scale.x), -(moved.y1 * m_scale.y));
            ok = OffsetInRange(offset.x) && OffsetInRange(offset.y) &&
                 ViewCornersFit(m_scale.x, m_scale.y, offset.x, offset.y);
        }
    }
    if (!ok) {
        if (shift) *shift = CPoint(0, 0);
        return false;
    }
    m_viewBox = moved;
    m_clipBox = m_viewBox;
    m_offset = offset;
    if (shift) *shift = CPoint(static_cast<int32_t>(*px), static_cast<int32_t>(*py));
    return true;
}

void CDrawDevice::WorldToDevice(CPoint& point) const {
    // Truncation means a round trip may not return the same point: at scale 0.5 and offset 0,
    // world x 7 becomes 3 and converts back to 6.
    point.x = Trunc(point.x * m_scale.x + m_offset.x);
    point.y = Trunc(m_deviceRect.y2 - (point.y * m_scale.y + m_offset.y));
}

void CDrawDevice::WorldToDevice(CPoint* points, size_t count) const {
    for (size_t i = 0; i < count; ++i)
        WorldToDevice(points[i]);
}

void CDrawDevice::DeviceToWorld(CPoint& point) const {
    // Undoes the y flip first, then the offset, then the scale, the reverse order of
    // WorldToDevice. ViewCornersFit repeats these steps and must be changed along with them.
    const double y = static_cast<double>(m_deviceRect.y2) - point.y;
    const int32_t x = Trunc(point.x - m_offset.x);
    const int32_t yy = Trunc(y - m_offset.y);
    point.x = Trunc(x / m_scale.x);
    point.y = Trunc(yy / m_scale.y);
}

void CDrawDevice::DeviceToWorld(CPoint* points, size_t count) const {
    for (size_t i = 0; i < count; ++i)
        DeviceToWorld(points[i]);
}

void CDrawDevice::DeviceToWorldSize(CPoint& size) const {
    // A size is a length, so neither the offset nor the y flip applies.
    size.x = Trunc(size.x / m_scale.x);
    size.y = Trunc(size.y / m_scale.y);
}

void CDrawDevice::WorldToDeviceSize(CPoint& size) const {
    size.x = Trunc(size.x * m_scale.x);
    size.y = Trunc(size.y * m_scale.y);
}

void CDrawDevice::GetDeviceRect(CBox* out) const {
    if (out) *out = m_deviceRect;
}

// Divides the view's world diagonal by its physical diagonal. A view measuring 300 by 400 mm on
// the display has d = 500; showing 30000 by 40000 world units gives g = 50000 and, for a unit
// other than 1, 50000 / 50 = 1000.
double CDrawDevice::GetDisplayScale(double displayWidthMm, double displayHeightMm, int32_t screenWidth,
                                    int32_t screenHeight, int32_t unit) const {
    const double w = static_cast<double>(m_deviceRect.x2) - m_deviceRect.x1;
    const double h = static_cast<double>(m_deviceRect.y2) - m_deviceRect.y1;
    const double dx = w * displayWidthMm / screenWidth;
    const double dy = h * displayHeightMm / screenHeight;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double vw = static_cast<double>(m_viewBox.x2) - m_viewBox.x1;
    const double vh = static_cast<double>(m_viewBox.y2) - m_viewBox.y1;
    const double g = std::sqrt(vw * vw + vh * vh);
    // A screen of 0 pixels makes d NaN or infinite; there is no scale to show then either.
    if (d == 0.0 || !std::isfinite(d)) return 0.0;
    return unit == 1 ? g / (d / 25.3995) : g / (d / 10.0);
}
