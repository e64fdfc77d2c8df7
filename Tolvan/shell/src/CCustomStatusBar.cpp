// The status bar with drawable panes, the block progress pane and the bitmap pane.
#include "shell/CCustomStatusBar.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

// One indicator pane: its text, unless the bar draws it through its pane object.
class CCustomStatusBar::PaneWidget : public QLabel {
  public:
    // The index counts from 1, because 0 stands for the bar's message area, which has no widget
    // here.
    PaneWidget(CCustomStatusBar* bar, int index) : QLabel(bar), m_bar(bar), m_index(index) {}
    uint32_t style = 0;

  protected:
    void paintEvent(QPaintEvent* event) override {
        CStatusPane* pane = m_bar->FindPane(m_index);
        // The pane object draws when the pane is marked owner-draw, or while SetPos animates it,
        // so progress also appears in a pane that otherwise shows text.
        const bool drawn = pane && ((style & kOwnerDraw) || (pane->GetStyle() & CStatusPane::kAnimating));
        if (!drawn) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        // The label's own painting is skipped on this path, so the sunken frame has to be drawn
        // here.
        drawFrame(&painter);
        pane->Draw(painter, contentsRect());
    }

  private:
    CCustomStatusBar* const m_bar;
    const int m_index;
};

// ---- CStatusPane ---------------------------------------------------------------------------------------

void CStatusPane::Draw(QPainter& /*painter*/, const QRect& /*paneRect*/) {}

QRect CStatusPane::GetRect() const {
    return m_bar ? m_bar->GetItemRect(m_index) : QRect();
}

// ---- CProgressPane -------------------------------------------------------------------------------------

void CProgressPane::SetRange(int range) {
    // A range of 0 means idle: nothing is filled and SetPos ignores every position until a new
    // range is set.
    m_range = std::max(range, 0);
    m_position = 0;
}

void CProgressPane::SetStyle(int gap, int blocks, uint32_t inset, QColor color) {
    m_gap = std::max(gap, 0);
    m_blocks = std::max(blocks, 2);
    m_inset = inset;
    m_color = color;
}

void CProgressPane::SetPos(int position, bool animate) {
    if (position == m_position || m_range == 0) return;
    position = std::clamp(position, 0, m_range);
    // Moving back, or without animation, jumps straight to the position; only a forward move is
    // stepped.
    if (!animate || position <= m_position) {
        m_position = position;
        if (m_bar) m_bar->RepaintPane(m_index);
    } else {
        m_style |= kAnimating;
        // A hundredth of the range, but at least 1, since a range below 100 would give a step of 0
        // and the loop would never end. A range of 250 steps by 2, and the last step is cut to the
        // target.
        const int step = std::max(1, m_range / 100);
        while (m_position < position) {
            m_position = std::min(m_position + step, position);
            // The loop does not return to the event loop, so each step needs the immediate repaint
            // of RepaintPane; a queued update would show only the end.
            if (m_bar) m_bar->RepaintPane(m_index);
        }
        m_style &= ~kAnimating;
    }
    // Reaching the end clears the pane and leaves the range at 0, so the next run must begin with
    // SetRange.
    if (m_position == m_range) {
        SetRange(0);
        if (m_bar) m_bar->RepaintPane(m_index);
    }
}

// Works out the filled blocks without painting. With a pane 100 wide starting at 0, gap 2, 10
// blocks, range 100 and position 50, a block is (100 - 20) / 10 = 8 wide and the fill ends at 50,
// so five blocks start at 0, 10, 20, 30 and 40.
std::vector<QRect> CProgressPane::BlockRects(const QRect& paneRect, int gap, int blocks, bool inset,
                                             int range, int position) {
    const int width = paneRect.width();
    // An inset leaves a quarter of the height free above and below: a pane 20 high gets blocks 10
    // high.
    const int quarter = inset ? paneRect.height() / 4 : 0;
    const int top = paneRect.top() + quarter;
    const int height = paneRect.height() - 2 * quarter;
    // At least one pixel, so that the loop below advances even in a pane too narrow for its gaps.
    const int blockWidth = std::max(1, (width - gap * blocks) / std::max(blocks, 1));
    // Multiplied in 64 bits because width times position can exceed 32; a range of 0 is kept from
    // the division.
    const int64_t filled = range == 0 ? 0 : int64_t{width} * position / range;
    const int64_t filledEnd = paneRect.left() + filled;
    const int paneRight = paneRect.left() + width;

    std::vector<QRect> rects;
    int left = paneRect.left();
    int right = left + blockWidth;
    // A block counts as soon as its left edge lies in the filled part, and is drawn in full. One
    // that would reach the pane's right edge is left out, which also ends the loop once `right` is
    // cut to that edge.
    while (left < filledEnd && right < paneRight) {
        rects.emplace_back(left, top, right - left, height);
        left = right + gap;
        right = std::min(left + blockWidth, paneRight);
    }
    return rects;
}

void CProgressPane::Draw(QPainter& painter, const QRect& paneRect) {
    for (const QRect& block : BlockRects(paneRect, m_gap, m_blocks, m_inset != 0, m_range, m_position))
        painter.fillRect(block, m_color);
}

// ---- CBitmapPane ---------------------------------------------------------------------------------------

void CBitmapPane::AddBitmap(const QPixmap& bitmap, bool makeCurrent) {
    m_bitmaps.push_back(bitmap);
    if (makeCurrent) m_current = static_cast<int>(m_bitmaps.size()) - 1;
}

void CBitmapPane::SetCurrent(int index, bool redraw) {
    // Stored without a range check: Draw paints neither bitmap nor text for an index outside the
    // list, so -1 blanks the pane.
    m_current = index;
    if (redraw && m_bar) m_bar->RepaintPane(m_index);
}

void CBitmapPane::Draw(QPainter& painter, const QRect& paneRect) {
    if (m_current < 0 || m_current >= static_cast<int>(m_bitmaps.size())) return;
    const QPixmap& bitmap = m_bitmaps[static_cast<size_t>(m_current)];
    const bool right = (m_style & kBitmapRight) != 0;
    // Uses left plus width because QRect::right() is one pixel less.
    const int x = right ? paneRect.left() + paneRect.width() - bitmap.width() : paneRect.left();
    painter.drawPixmap(x, paneRect.top(), bitmap);
    if (m_style & kNoText) return;
    const int textLeft =
        right ? paneRect.left() : paneRect.left() + bitmap.width() + painter.fontMetrics().averageCharWidth();
    // drawText with a point places the baseline there, so the ascent is added to keep the text
    // below the pane's top.
    painter.drawText(QPoint(textLeft, paneRect.top() + painter.fontMetrics().ascent()),
                     m_bar ? m_bar->GetPaneText(m_index) : QString());
}

// ---- CCustomStatusBar ----------------------------------------------------------------------------------

CCustomStatusBar::CCustomStatusBar(QWidget* parent) : QStatusBar(parent) {}

CCustomStatusBar::~CCustomStatusBar() = default;

// Replaces all pane widgets. Pane objects added earlier stay and apply to the new widgets by
// index, but the owner-draw marks go with the old widgets and must be set again.
void CCustomStatusBar::SetIndicators(const std::vector<Indicator>& indicators) {
    for (PaneWidget* widget : m_paneWidgets) {
        removeWidget(widget);
        delete widget;
    }
    m_paneWidgets.clear();
    for (const Indicator& indicator : indicators) {
        auto* widget = new PaneWidget(this, static_cast<int>(m_paneWidgets.size()) + 1);
        widget->setObjectName(QString::number(indicator.id));
        widget->setText(indicator.text);
        widget->setFixedWidth(indicator.width);
        widget->setFrameShape(QFrame::Panel);
        widget->setFrameShadow(QFrame::Sunken);
        addPermanentWidget(widget);
        m_paneWidgets.push_back(widget);
    }
}

// Turns the index counted from 1 into a widget, or null for 0 and for anything out of range; the
// callers treat null as nothing to do or an empty result.
CCustomStatusBar::PaneWidget* CCustomStatusBar::WidgetOf(int index) const {
    if (index < 1 || index > static_cast<int>(m_paneWidgets.size())) return nullptr;
    return m_paneWidgets[static_cast<size_t>(index - 1)];
}

// Index 0 writes the bar's message instead of a pane. An unchanged text is not set again, which
// saves a repaint.
void CCustomStatusBar::SetPaneText(int index, const QString& text) {
    if (index == 0) {
        showMessage(text);
    } else if (PaneWidget* widget = WidgetOf(index); widget && widget->text() != text) {
        widget->setText(text);
    }
}

QString CCustomStatusBar::GetPaneText(int index) const {
    if (index == 0) return currentMessage();
    const PaneWidget* widget = WidgetOf(index);
    return widget ? widget->text() : QString();
}

uint32_t CCustomStatusBar::GetPaneStyle(int index) const {
    const PaneWidget* widget = WidgetOf(index);
    return widget ? widget->style : 0;
}

void CCustomStatusBar::SetPaneOwnerDraw(int index, bool on) {
    PaneWidget* widget = WidgetOf(index);
    if (!widget) return;
    const uint32_t style = on ? (widget->style | kOwnerDraw) : (widget->style & ~kOwnerDraw);
    if (style == widget->style) return;
    widget->style = style;
    widget->update();
}

QRect CCustomStatusBar::GetItemRect(int index) const {
    const PaneWidget* widget = WidgetOf(index);
    // In the widget's own coordinates, the same rectangle that paintEvent hands to the pane's
    // Draw.
    return widget ? widget->contentsRect() : QRect();
}

// Paints before it returns, as the progress animation needs; InvalidatePane only queues a repaint,
// and Qt merges several of those into one.
void CCustomStatusBar::RepaintPane(int index) {
    if (PaneWidget* widget = WidgetOf(index)) widget->repaint();
}

void CCustomStatusBar::InvalidatePane(int index) {
    if (PaneWidget* widget = WidgetOf(index)) widget->update();
}

// The bar takes ownership of the pane. The indicators must be set first when `ownerDraw` is asked
// for, since the mark is kept in the widget and is dropped when there is none.
void CCustomStatusBar::AddPane(std::unique_ptr<CStatusPane> pane, bool ownerDraw) {
    // Read before the move, which leaves `pane` null.
    const int index = pane->GetIndex();
    m_panes.push_back(std::move(pane));
    if (ownerDraw) SetPaneOwnerDraw(index, true);
}

// If two panes share an index, the one added first is used.
CStatusPane* CCustomStatusBar::FindPane(int index) const {
    for (const auto& pane : m_panes)
        if (pane->GetIndex() == index) return pane.get();
    return nullptr;
}
