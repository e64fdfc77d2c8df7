// Shape input of the digitising tool: symbols, circles, the rectangle family (Rectangle,
// AngledRectangle, ZoomWindow, SelectArea) and rotated rectangles. These shapes live in the six scratch
// points: scratch 0 to 4 are a closed outline (0 and 4 the first corner, 2 the opposite one), scratch 0
// and 1 a circle's centre and rim, scratch 0 a symbol's position.
#include <cmath>

#include "mapview/CTracker.h"
#include "vn_device/NumericRules.h"

namespace {

void Place(TrackPoint& point, int32_t x, int32_t y) {
    point.x = x;
    point.y = y;
}

}  // namespace

void CTracker::KeepOutline() {
    // The outline as last reported, for the removal of its band.
    m_previous.assign(m_scratch.begin(), m_scratch.end());
    m_previous.push_back(m_pointer);
}

// --- Symbol ---

void CTracker::OnSymbolMove(int32_t x, int32_t y) {
    if (m_phase == 1) {
        const TrackPoint ghost = m_scratch[0];
        EraseSymbol(&ghost);
    } else {
        m_phase = 1;
    }
    Place(m_scratch[0], x, y);
    const TrackPoint ghost = m_scratch[0];
    DrawSymbol(&ghost);
}

void CTracker::OnSymbolPress(int32_t x, int32_t y) {
    // Without a ghost (no move yet) nothing is placed; either way the next move shows the ghost again.
    Place(m_scratch[0], x, y);
    Commit();
    m_phase = 1;
}

// --- Circle ---

void CTracker::OnCirclePress(int32_t x, int32_t y) {
    if (m_phase == 0) {
        m_phase = 1;
        Place(m_scratch[0], x, y);
        Prompt(7);
        return;
    }
    if (m_scratch[0].x == x && m_scratch[0].y == y) return;  // no radius
    Place(m_scratch[1], x, y);
    Commit();
}

void CTracker::OnCircleMove(int32_t x, int32_t y) {
    if (m_phase == 0) return;
    if (m_phase == 2) {
        const std::array<TrackPoint, 6> shown = m_scratch;
        EraseCircle(shown.data());
    } else {
        m_phase = 2;
    }
    Place(m_scratch[1], x, y);
    const std::array<TrackPoint, 6> circle = m_scratch;
    DrawCircle(circle.data());
}

void CTracker::UndoCircle() {
    if (m_phase == 2) {
        Suspend();
        Reset();
        Start();
        Prompt(6);
    } else {
        Reset();
    }
}

// --- Rectangle, AngledRectangle, ZoomWindow, SelectArea ---

void CTracker::OnRectanglePress(int32_t x, int32_t y) {
    if (m_phase == 0) {
        m_phase = 1;
        Place(m_scratch[0], x, y);
        Place(m_scratch[4], x, y);
        m_scratch[1].x = x;
        m_scratch[3].y = y;
        if (m_mode == TrackerMode::Rectangle) Prompt(9);
        if (m_mode == TrackerMode::AngledRectangle) Prompt(17);
    } else if (m_phase == 2) {
        // The outline ends where the last move put it, and only once it has a size.
        if (!m_scratch[2].SamePlace(m_scratch[0])) Commit();
    } else if (m_phase == 1) {
        // A second press before any move drops the rectangle.
        Reset();
        Start();
    }
}

void CTracker::OnRectangleMove(int32_t x, int32_t y) {
    if (m_phase != 1 && m_phase != 2) return;
    m_phase = 2;
    KeepOutline();
    Place(m_scratch[2], x, y);
    m_scratch[1].y = y;
    m_scratch[3].x = x;
    const std::array<TrackPoint, 6> outline = m_scratch;
    DrawPolyline(5, outline.data());
    ErasePoints(m_previous, 0, 5, 0);
}

void CTracker::UndoRectangle() {
    const bool redline = m_mode == TrackerMode::Rectangle || m_mode == TrackerMode::AngledRectangle;
    if (m_phase == 2) {
        Suspend();
        Reset();
        if (!redline) return;
        Start();
        Prompt(8);
    } else if (m_phase == 1 && redline) {
        Reset();
    }
}

// --- RotatedRectangle ---

void CTracker::OnRotatedRectanglePress(int32_t x, int32_t y) {
    const TrackPoint& first = m_scratch[0];
    if (m_phase == 0) {
        m_phase = 1;
        Place(m_scratch[0], x, y);
        Place(m_scratch[4], x, y);
        Prompt(14);
    } else if (m_phase == 2) {
        // The base line fixes the direction of one side.
        if (m_scratch[1].SamePlace(first) || (first.x == x && first.y == y)) return;
        m_phase = 4;
        m_savedCorner = m_scratch[1];
        Prompt(15);
    } else if (m_phase == 8) {
        if (!m_scratch[2].SamePlace(first)) Commit();
    }
}

void CTracker::OnRotatedRectangleMove(int32_t x, int32_t y) {
    if (m_phase == 0) return;
    if (m_phase == 1) m_phase = 2;
    if (m_phase == 4) m_phase = 8;
    KeepOutline();
    if (m_phase == 2) {
        Place(m_scratch[1], x, y);
        const std::array<TrackPoint, 6> base = m_scratch;
        DrawPolyline(2, base.data());
        ErasePoints(m_previous, 0, 2, 0);
        return;
    }
    if (m_phase != 8) return;
    // The pointer is the opposite corner; the sides run along u (first corner to saved corner) and
    // across it: k u is the pointer's projection onto u.
    const TrackPoint p0 = m_scratch[0];
    const double ux = static_cast<double>(m_savedCorner.x) - p0.x;
    const double uy = static_cast<double>(m_savedCorner.y) - p0.y;
    const double k =
        (ux * (static_cast<double>(x) - p0.x) + uy * (static_cast<double>(y) - p0.y)) / (ux * ux + uy * uy);
    Place(m_scratch[1], Trunc(p0.x + k * ux), Trunc(p0.y + k * uy));
    Place(m_scratch[3], Trunc(x - k * ux), Trunc(y - k * uy));
    Place(m_scratch[2], x, y);
    const std::array<TrackPoint, 6> outline = m_scratch;
    DrawPolyline(5, outline.data());
    ErasePoints(m_previous, 0, 5, 0);
}

void CTracker::UndoRotatedRectangle() {
    const std::array<TrackPoint, 6> shown = m_scratch;
    if (m_phase == 8) {
        // Back to the base line, which now ends at the former opposite corner.
        ErasePolyline(5, shown.data(), 1);
        m_phase = 1;
        OnRotatedRectangleMove(shown[2].x, shown[2].y);
        Prompt(14);
    } else if (m_phase == 2 || m_phase == 4) {
        ErasePolyline(2, shown.data(), 1);
        m_phase = 0;
        Prompt(13);
    } else if (m_phase == 1) {
        Reset();
    }
}
