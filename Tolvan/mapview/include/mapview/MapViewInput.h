// The plain rules of a map view's mouse input: the wheel's line steps, the click guard with the two drag
// counts, and where a popup opens beside a small item. The view's event handlers call them.
#pragma once

#include <cstdint>

#include "shell/FrameIds.h"
#include "vn_device/CPoint.h"

// The wheel in line steps: a step per 120 of angle delta, the rest kept for the next turn (touchpads
// send small deltas). With the middle button held the wheel scrolls across.
class CWheelAccumulator {
  public:
    struct Steps {
        bool horizontal = false;
        // Signed line steps: positive for a positive delta (vertical: up, horizontal: right).
        int lines = 0;
    };
    static constexpr int kDeltaPerLine = 120;

    Steps Add(int angleDelta, bool middleButton);

  private:
    int m_vertical = 0;
    int m_horizontal = 0;
};

// The click guard with the left-drag count (one field), the right-drag count and the mode a "Command"
// popup opened in. A press that dismisses the popup must not act on the map, and the small jitters of a
// click draw no rubber band.
class CMouseDragState {
  public:
    // Drags of more than this many moves draw a rubber band and make a right drag a zoom window.
    static constexpr int kDragMoves = 4;

    // A move: each held button counts it.
    void OnMove(bool leftHeld, bool rightHeld);
    // The "Command" popup opens in `mode`: the next left press in that mode is swallowed.
    void OnPopupOpened(InteractionMode mode);
    // A left release, Esc released or the settings dialog closed: presses act again.
    void ReleaseGuard() { m_guard = 1; }
    // After every context menu.
    void ResetRightDrags() { m_rightDrags = 0; }

    bool SwallowsLeftPress(InteractionMode mode) const { return m_guard == 0 && mode == m_popupMode; }
    bool IsLeftDrag() const { return m_guard > kDragMoves; }
    bool IsRightDrag() const { return m_rightDrags > kDragMoves; }
    int GetRightDrags() const { return m_rightDrags; }
    int GetGuard() const { return m_guard; }

  private:
    int m_guard = 1;  // 0 after a popup opened; grows with every left-button move
    int m_rightDrags = 0;
    InteractionMode m_popupMode = InteractionMode::ZoomOut;
};

// Where the "Verify Select" popup opens (screen pixels): at the click, or 30 pixels to its right when
// the candidate's centre lies less than 40 pixels from it, so the popup does not hide a small item.
CPoint SelectPopupPosition(CPoint click, CPoint candidateCentre);
