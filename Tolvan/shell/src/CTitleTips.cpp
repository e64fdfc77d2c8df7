// Title tips: the tip window and the list box that shows it.
#include "shell/CTitleTips.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

QRect KeepOnScreen(QRect rect, const QRect& screen) {
    if (rect.right() > screen.right()) rect.moveRight(screen.right());
    if (rect.left() < screen.left()) rect.moveLeft(screen.left());
    return rect;
}

CTitleTipWnd::CTitleTipWnd(CTitleTipListBox* list)
    : QWidget(list, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                        Qt::WindowTransparentForInput),
      m_list(list) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void CTitleTipWnd::Show(const QRect& screenRect, int row) {
    if (row != m_row) {
        m_row = row;
        update();
    }
    if (geometry() != screenRect) setGeometry(screenRect);
    if (!isVisible()) show();
}

void CTitleTipWnd::Hide() {
    hide();
}

void CTitleTipWnd::paintEvent(QPaintEvent* /*event*/) {
    QListWidgetItem* item = m_list->item(m_row);
    if (item == nullptr) return;
    QPainter painter(this);
    const QModelIndex index = m_list->model()->index(m_row, 0);
    QStyleOptionViewItem option;
    option.initFrom(m_list);
    option.rect = rect();
    option.font = m_list->font();
    option.fontMetrics = m_list->fontMetrics();
    option.state |= QStyle::State_Enabled | QStyle::State_Active;
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    if (m_list->selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
    option.widget = m_list;
    // The whole text: the tip is as wide as it needs.
    option.textElideMode = Qt::ElideNone;
    painter.fillRect(rect(), m_list->palette().color(QPalette::Base));
    m_list->itemDelegateForIndex(index)->paint(&painter, option, index);
}

CTitleTipListBox::CTitleTipListBox(QWidget* parent) : QListWidget(parent), m_tip(new CTitleTipWnd(this)) {
    setMouseTracking(true);
    setUniformItemSizes(true);  // lists of 65536 layers: the row under the mouse is found at once
    // What changes the rows or the current one hides the tip.
    auto hide = [this] { m_tip->Hide(); };
    connect(model(), &QAbstractItemModel::rowsInserted, this, hide);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, hide);
    connect(model(), &QAbstractItemModel::modelReset, this, hide);
    connect(this, &QListWidget::currentRowChanged, this, hide);
    // A click selects the row beneath the tip: the tip shows it selected.
    connect(this, &QListWidget::itemSelectionChanged, m_tip, [this] { m_tip->update(); });
}

CTitleTipListBox::~CTitleTipListBox() {
    // The base clears the rows after this part is gone: they must no longer reach the tip.
    disconnect(model(), nullptr, this, nullptr);
    disconnect(this, nullptr, this, nullptr);
}

QRect CTitleTipListBox::GetIdealItemRect(int row) const {
    const QListWidgetItem* entry = item(row);
    if (entry == nullptr) return {};
    QRect rect = visualItemRect(entry);
    if (m_ownerDrawn || entry->text().isEmpty()) return rect;
    const int needed = fontMetrics().horizontalAdvance(entry->text()) + kTipPadding;
    if (rect.width() < needed) rect.setWidth(needed);
    return rect;
}

void CTitleTipListBox::AdjustTip(int row) {
    if (row < 0 || row >= count()) {
        m_tip->Hide();
        return;
    }
    const QRect ideal = GetIdealItemRect(row);
    // The item's width is cut by the viewport, not by the item's own rectangle.
    const QRect shown = visualItemRect(item(row)).intersected(QRect(QPoint(0, 0), viewport()->size()));
    if (ideal.right() <= shown.right()) {
        m_tip->Hide();
        return;
    }
    QRect onScreen(viewport()->mapToGlobal(ideal.topLeft()), ideal.size());
    if (const QScreen* screen = this->screen()) onScreen = KeepOnScreen(onScreen, screen->geometry());
    m_tip->Show(onScreen, row);
}

void CTitleTipListBox::RefreshTip() {
    AdjustTip(currentRow());
    m_tip->repaint();
}

void CTitleTipListBox::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (at != m_lastMouse) {
        m_lastMouse = at;
        const QModelIndex index = viewport()->rect().contains(at) ? indexAt(at) : QModelIndex();
        AdjustTip(index.isValid() ? index.row() : -1);
    }
    QListWidget::mouseMoveEvent(event);
}

void CTitleTipListBox::leaveEvent(QEvent* event) {
    m_tip->Hide();
    QListWidget::leaveEvent(event);
}

void CTitleTipListBox::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    m_tip->Hide();
}

void CTitleTipListBox::hideEvent(QHideEvent* event) {
    m_tip->Hide();
    QListWidget::hideEvent(event);
}
