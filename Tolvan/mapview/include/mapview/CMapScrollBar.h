// CMapScrollBar: a scroll bar of the map view's window that, when only its value changes, repaints only
// where its thumb was and is; part of the map view layer.
#pragma once

#include <QRect>
#include <QRegion>
#include <QScrollBar>

// Every pan moves the bar's thumb and a whole repaint of a window-wide bar costs about a millisecond
// (its long outline lines go through the raster engine span by span). A value change repaints the old
// and the new thumb only (under Fusion only around its two ends), nothing when the thumb stays on the
// same pixels; every other change (range, steps, an end reached or left, a transient bar) repaints the
// bar whole as QScrollBar does.
class CMapScrollBar : public QScrollBar {
  public:
    CMapScrollBar(Qt::Orientation orientation, QWidget* parent);

  protected:
    void sliderChange(SliderChange change) override;

  private:
    // The thumb's rectangle at `value` in the bar's present geometry.
    QRect ThumbAt(int value) const;
    // What a move of the thumb from `was` to `now` changes on the bar.
    QRegion Changed(const QRect& was, const QRect& now) const;

    int m_shownValue = 0;  // the value the latest repaint request was made for
};
