// The report list: automatic column widths, shortened cells and full-row selection to the edge.
#include "shell/CListCtrlPlus.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Longest shortened text, ellipsis included: MakeShortString keeps at most 259 - 3 = 256
// characters of the original. Text that fits its column is returned whole, whatever its length.
constexpr int kMaxCellLength = 259;
const QString kEllipsis = QStringLiteral("...");

// Draws each cell shortened to its width, aligned as LayoutCell says.
class ShortCellDelegate : public QStyledItemDelegate {
  public:
    explicit ShortCellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        // The first column starts closer to its edge than the others; the same inset is taken off
        // on both sides.
        const int inset = index.column() == 0 ? 2 : 6;
        const QRect textRect = option.rect.adjusted(inset, 0, -inset, 0);
        const CListCell shown = CListCtrlPlus::LayoutCell(option.fontMetrics, cell.text, option.rect.width(),
                                                          index.column(), cell.displayAlignment);
        // With the text removed the style draws just the rest of the item, such as background and
        // selection. Otherwise its own text would appear beneath the shortened one.
        cell.text.clear();
        const QWidget* widget = option.widget;
        widget->style()->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(textRect, static_cast<int>(shown.alignment | Qt::AlignVCenter | Qt::TextSingleLine),
                          shown.text);
    }
};

}  // namespace

// Sets up a flat list whose rows share one height and select as a whole. Text reaches the screen
// through ShortCellDelegate, while InsertItem and SetItemText widen columns when automatic width
// is on.
CListCtrlPlus::CListCtrlPlus(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(0);  // an emptied list's columns fall back to 10 pixels
    // A Qt view doesn't take ownership of its delegate, so the parent passed here is what deletes
    // it.
    setItemDelegate(new ShortCellDelegate(this));
}

// Cuts characters off the end until text, margin and ellipsis fit the width. If characters are 10
// pixels wide, the ellipsis 12, the margin 6 and the width 50, "abcdef" needs 66 and is cut to
// "abc...", which needs 48.
QString CListCtrlPlus::MakeShortString(const QFontMetrics& metrics, const QString& text, int width,
                                       int margin) {
    if (text.isEmpty() || metrics.horizontalAdvance(text) + margin <= width) return text;
    const int ellipsis = metrics.horizontalAdvance(kEllipsis);
    QString kept = text.left(kMaxCellLength - static_cast<int>(kEllipsis.size()));
    // At least one character is kept, so in a very narrow column the result can still be wider
    // than the cell.
    while (kept.size() > 1 && metrics.horizontalAdvance(kept) + margin + ellipsis > width)
        kept.chop(1);
    return kept + kEllipsis;
}

CListCell CListCtrlPlus::LayoutCell(const QFontMetrics& metrics, const QString& text, int width, int column,
                                    Qt::Alignment columnAlignment) {
    const int margin = column == 0 ? kFirstColumnMargin : kColumnMargin;
    const QString shown = MakeShortString(metrics, text, width, margin);
    const Qt::Alignment horizontal = columnAlignment & Qt::AlignHorizontal_Mask;
    // The column's own alignment applies only to text shown in full outside the first column; a
    // shortened text goes to the left. Vertical alignment is dropped here and added by the
    // delegate.
    if (column == 0 || shown != text || horizontal == 0) return {shown, Qt::AlignLeft};
    return {shown, horizontal};
}

void CListCtrlPlus::FitColumnToText(int column, const QString& text) {
    if (!m_autoColumnWidth || column < 0) return;
    const int textWidth = fontMetrics().horizontalAdvance(text);
    // Columns only grow here. The base class is called directly because SetColumnWidth refuses
    // while automatic width is on.
    if (columnWidth(column) <= textWidth) QTreeWidget::setColumnWidth(column, textWidth + kWidthBeyondText);
}

void CListCtrlPlus::SetAutoColumnWidth(bool on) {
    if (on == m_autoColumnWidth) return;
    m_autoColumnWidth = on;
    if (!on) return;
    // Rows added while the mode was off were not measured, so all top-level rows are measured now.
    // Switching the mode off returns earlier and leaves the widths alone.
    for (int column = 0; column < columnCount(); ++column) {
        for (int row = 0; row < topLevelItemCount(); ++row)
            FitColumnToText(column, topLevelItem(row)->text(column));
    }
}

int CListCtrlPlus::InsertItem(int index, const QString& text) {
    FitColumnToText(0, text);
    auto* item = new QTreeWidgetItem(QStringList{text});
    // An index out of range is moved to the nearest end: -1 inserts first, and one past the count
    // appends. The return value is the position really used.
    index = std::clamp(index, 0, topLevelItemCount());
    insertTopLevelItem(index, item);
    return index;
}

bool CListCtrlPlus::SetItemText(int item, int column, const QString& text) {
    QTreeWidgetItem* row = topLevelItem(item);
    // Checked before FitColumnToText, so a refused call doesn't widen a column.
    if (row == nullptr || column < 0 || column >= columnCount()) return false;
    FitColumnToText(column, text);
    row->setText(column, text);
    return true;
}

bool CListCtrlPlus::SetColumnWidth(int column, int width) {
    if (m_autoColumnWidth || column < 0 || column >= columnCount()) return false;
    QTreeWidget::setColumnWidth(column, width);
    return true;
}

void CListCtrlPlus::DeleteAllItems() {
    // Since FitColumnToText never narrows, the widths are reset here; otherwise the next content
    // would keep the width of the old.
    if (m_autoColumnWidth) {
        for (int column = 0; column < columnCount(); ++column)
            QTreeWidget::setColumnWidth(column, kEmptiedWidth);
    }
    clear();
}

void CListCtrlPlus::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    if (selectionModel() != nullptr && selectionModel()->isSelected(index)) {
        // Runs from the row's left edge to the viewport's right edge. Scrolled to left = -50 in a
        // viewport of 400, the width is 450 and the fill still ends at 400.
        const QRect edge(option.rect.left(), option.rect.top(), viewport()->width() - option.rect.left(),
                         option.rect.height());
        // Must come before the base call, which paints the cells over it.
        painter->fillRect(edge, option.palette.brush(QPalette::Highlight));
    }
    QTreeWidget::drawRow(painter, option, index);
}
