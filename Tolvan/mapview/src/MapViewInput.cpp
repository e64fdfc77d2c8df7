// The wheel steps, the drag counts and the popup offset of a map view's mouse input.
#include "mapview/MapViewInput.h"

#include <cmath>

namespace {
constexpr int kCountLimit = 1 << 30;
}  // namespace

CWheelAccumulator::Steps CWheelAccumulator::Add(int angleDelta, bool middleButton) {
    int& rest = middleButton ? m_horizontal : m_vertical;
    rest += angleDelta;
    Steps steps;
    steps.horizontal = middleButton;
    steps.lines = rest / kDeltaPerLine;  // truncates towards zero: -121 is one step and -1 kept
    rest -= steps.lines * kDeltaPerLine;
    return steps;
}

void CMouseDragState::OnMove(bool leftHeld, bool rightHeld) {
    // The counts stop growing long after they matter, so a long drag cannot overflow them.
    if (leftHeld && m_guard < kCountLimit) ++m_guard;
    if (rightHeld && m_rightDrags < kCountLimit) ++m_rightDrags;
}

void CMouseDragState::OnPopupOpened(InteractionMode mode) {
    m_guard = 0;
    m_popupMode = mode;
}

CPoint SelectPopupPosition(CPoint click, CPoint candidateCentre) {
    const double dx = static_cast<double>(candidateCentre.x) - click.x;
    const double dy = static_cast<double>(candidateCentre.y) - click.y;
    if (std::sqrt(dx * dx + dy * dy) < 40.0) return CPoint(click.x + 30, click.y);
    return click;
}
