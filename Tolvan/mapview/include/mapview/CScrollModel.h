// CScrollModel: the two scroll bars of a map view in world units, worked out from the view rectangle
// and the drawing extent, and whether a scroll step acts. The values are 64-bit (an extent may span the
// whole 32-bit range); the window's QScrollBar shows them scaled into its int range.
#pragma once

#include <cstdint>

#include "vn_device/CBox.h"
#include "vn_device/CPoint.h"

// One bar, in world units. A position at or before the minimum pulls the minimum to it and the bar's
// first arrow does nothing; one at or after the maximum pulls the maximum to it likewise.
struct CScrollBarState {
    int64_t minimum = 0;
    int64_t maximum = 0;
    int64_t page = 0;
    int64_t position = 0;
    bool firstArrow = true;  // left or up
    bool lastArrow = true;   // right or down
    bool enabled = false;    // false: the bar cannot scroll (disabled, not hidden)
};

// The steps a bar offers, as the window reports them.
enum class ScrollStep { LineBack, LineForward, PageBack, PageForward };

// The bar's values as a QScrollBar takes them: an int range, page and value, with the shift that
// brings the world range into it.
struct CScrollBarRange {
    int minimum = 0;
    int maximum = 0;
    int page = 1;
    int value = 0;
    int shift = 0;  // world units = bar units << shift
};

class CScrollModel {
  public:
    // The pan codes of the steps (0-7) and of a thumb released (8).
    static constexpr int32_t kPanToPoint = 8;

    // `view` and `extent` in extent order (left, bottom, right, top), normalised.
    void Update(const CBox& view, const CBox& extent);
    const CScrollBarState& Horizontal() const { return m_horizontal; }
    const CScrollBarState& Vertical() const { return m_vertical; }

    // The pan code of a step of the horizontal (or vertical) bar, or -1 when the step does nothing at
    // this edge: a step back acts while the position is above the minimum, a step forward while it is
    // below the maximum less a page.
    int32_t PanCode(bool horizontal, ScrollStep step) const;
    // The world point a released thumb pans to (the view's new left and top): the track position of
    // the bar that moved, the other bar's position for the other coordinate. The vertical bar's
    // position grows downwards.
    CPoint ThumbTarget(bool horizontal, int64_t trackPosition) const;

    // The bar in QScrollBar units (its value clamped to the thumb's range) and back.
    static CScrollBarRange ToBarRange(const CScrollBarState& bar);
    static int64_t FromBarValue(const CScrollBarState& bar, const CScrollBarRange& range, int value);

  private:
    CScrollBarState m_horizontal;
    CScrollBarState m_vertical;
};
