// CUnshownArea: the part of a map view's window that renders have changed, or are still to change, and
// that no paint has shown since, with the part that pending renders may still draw into; window pixels
// (the device's). Both move with the image when the view scrolls, so that the repaint at the end of a
// render covers only what the renders drew.
#pragma once

#include <QRect>
#include <QRegion>

#include <cstdint>

class CUnshownArea {
  public:
    // A render of `rect` was asked for: its part inside `client` is unshown and may still be drawn into.
    void Requested(const QRect& rect, const QRect& client);
    // The image moved by (dx, dy) pixels inside `client`: both parts move with it and keep only what
    // stays inside the client.
    void Move(int32_t dx, int32_t dy, const QRect& client);
    // A paint showed `painted` as the image was then. What it did not cover inside `client` stays
    // unshown, and so does what a render pending before it may still draw; with none pending, nothing
    // more will be drawn. Nothing outside the client (a window made smaller) waits to be shown.
    void Painted(const QRegion& painted, bool renderPending, const QRect& client);
    // No render is pending: nothing more will be drawn; what was drawn stays unshown until painted.
    void RendersEnded() { m_pending = QRegion(); }
    // Empty when the window shows everything the renders drew.
    const QRegion& Region() const { return m_unshown; }
    // What pending renders may still draw into.
    const QRegion& Pending() const { return m_pending; }

  private:
    QRegion m_unshown;
    QRegion m_pending;  // a part of m_unshown
};
