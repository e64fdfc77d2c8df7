// The map view's scroll bar: value changes repaint only the thumb's old and new place.
#include "mapview/CMapScrollBar.h"

#include <QRegion>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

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
    update(Changed(was, now));
}

QRegion CMapScrollBar::Changed(const QRect& was, const QRect& now) const {
    // The thumb's outline may reach a pixel beyond its rectangle.
    constexpr int kOutline = 2;
    const QRect both = was.united(now).adjusted(-kOutline, -kOutline, kOutline, kOutline);
    // Fusion draws a thumb the same all along its length (a gradient across the bar, an outline): only
    // the pixels near the old and the new ends change. Other styles may draw more inside it.
    if (style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) return both;
    const bool across = orientation() == Qt::Horizontal;
    const auto start = [across](const QRect& r) { return across ? r.left() : r.top(); };
    const auto end = [across](const QRect& r) { return across ? r.right() : r.bottom(); };
    // The span between the two places of one end, grown by the outline, over the bar's whole breadth.
    const auto zone = [&](int a, int b) {
        const int from = std::min(a, b) - kOutline, to = std::max(a, b) + kOutline;
        return across ? QRect(QPoint(from, both.top()), QPoint(to, both.bottom()))
                      : QRect(QPoint(both.left(), from), QPoint(both.right(), to));
    };
    return QRegion(zone(start(was), start(now))).united(zone(end(was), end(now)));
}
