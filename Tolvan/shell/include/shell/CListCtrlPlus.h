// CListCtrlPlus: a report list whose selected row is highlighted across every column up to the
// window's right edge, whose cells shorten with "..." when they do not fit, and whose columns can widen
// themselves to the widest text put into them.
#pragma once

#include <QFontMetrics>
#include <QTreeWidget>

// A cell as drawn: its text, shortened to fit, and the alignment it is drawn with.
struct CListCell {
    QString text;
    Qt::Alignment alignment;
};

class CListCtrlPlus : public QTreeWidget {
  public:
    // What a column widens to beyond its text; the width every column falls back to when the list is
    // emptied; the cell margins of the first and the other columns.
    static constexpr int kWidthBeyondText = 30;
    static constexpr int kEmptiedWidth = 10;
    static constexpr int kFirstColumnMargin = 4;
    static constexpr int kColumnMargin = 12;

    explicit CListCtrlPlus(QWidget* parent = nullptr);

    // `text` when it fits `width` with `margin`; otherwise as many of its characters as fit with "..."
    // after them, always at least one (one wide character gives that character and "...").
    static QString MakeShortString(const QFontMetrics& metrics, const QString& text, int width, int margin);
    // A cell of `column` (`width` pixels): the first column is left-aligned; another keeps its column's
    // alignment unless its text had to be shortened, which is then shown left-aligned.
    static CListCell LayoutCell(const QFontMetrics& metrics, const QString& text, int width, int column,
                                Qt::Alignment columnAlignment);

    void SetAutoColumnWidth(bool on);
    bool GetAutoColumnWidth() const { return m_autoColumnWidth; }

    // These widen the column that receives the text first (with auto column width on).
    int InsertItem(int index, const QString& text);
    bool SetItemText(int item, int column, const QString& text);
    // Refused (false, nothing changes) while auto column width is on.
    bool SetColumnWidth(int column, int width);
    // With auto column width on, every column first falls back to 10 pixels, so that the next
    // contents widen them afresh.
    void DeleteAllItems();

    // Widens `column` to the text width + 30 when it is not already wider than the text.
    void FitColumnToText(int column, const QString& text);

  protected:
    // Selected rows are filled up to the viewport's right edge before the cells are drawn.
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

  private:
    bool m_autoColumnWidth = true;
};
