// The map view's scroll bar: value changes repaint only the thumb's old and new place.
#include "mapview/CMapScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

CMapScrollBar::CMapScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent), m_shownValue(value()) {}

QRect CMapScrollBar::ThumbAt(int at) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.sliderPosition = at;
    option.sliderValue = at;
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

void CMapScrollBar::sliderChange(SliderChange change) {
    const int before = m_shownValue;
    m_shownValue = value();
    const auto atEnd = [this](int at) { return at <= minimum() || at >= maximum(); };
    // Styles draw the arrows of a bar at its end otherwise, and a transient bar flashes.
    if (change != SliderValueChange || atEnd(before) || atEnd(value()) ||
        style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this) != 0) {
        QScrollBar::sliderChange(change);
        return;
    }
    const QRect was = ThumbAt(before);
    const QRect now = ThumbAt(value());
    if (was == now) return;
    // The thumb's outline may reach a pixel beyond its rectangle.
    update(was.united(now).adjusted(-2, -2, 2, 2));
}
