// Shape input of the digitising tool: symbols, circles, the rectangle family (Rectangle,
// AngledRectangle, ZoomWindow, SelectArea) and rotated rectangles. These shapes live in the six scratch
// points: scratch 0 to 4 are a closed outline (0 and 4 the first corner, 2 the opposite one), scratch 0
// and 1 a circle's centre and rim, scratch 0 a symbol's position.
#include "mapview/CTracker.h"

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
