// The unshown part of a map view's window.
#include "mapview/CUnshownArea.h"

#include <algorithm>
#include <limits>

namespace {

// `region` moved by (dx, dy) and clipped to `client`; a shift beyond the client leaves nothing (the
// shift is held to the client's size first, so no coordinate overflows).
QRegion Shifted(const QRegion& region, int32_t dx, int32_t dy, const QRect& client) {
    if (region.isEmpty()) return region;
    const auto held = [](int32_t shift, int size) { return std::clamp(shift, -size, size); };
    const int x = held(dx, client.width()), y = held(dy, client.height());
    if (std::abs(x) == client.width() || std::abs(y) == client.height()) return QRegion();
    return region.translated(x, y).intersected(client);
}

}  // namespace

void CUnshownArea::Requested(const QRect& rect, const QRect& client) {
    const QRect inside = rect.normalized().intersected(client);
    if (inside.isEmpty()) return;
    m_unshown += inside;
    m_pending += inside;
}

void CUnshownArea::Move(int32_t dx, int32_t dy, const QRect& client) {
    m_unshown = Shifted(m_unshown, dx, dy, client);
    m_pending = Shifted(m_pending, dx, dy, client);
}

void CUnshownArea::Painted(const QRegion& painted, bool renderPending, const QRect& client) {
    m_pending = renderPending ? m_pending.intersected(client) : QRegion();
    m_unshown = m_unshown.intersected(client).subtracted(painted).united(m_pending);
}
