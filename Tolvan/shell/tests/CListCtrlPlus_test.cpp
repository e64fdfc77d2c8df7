// The report list: columns 30 pixels beyond their widest text, widths refused while automatic, 10
// pixels after emptying; shortened cells and their alignment; the selection up to the window's edge.
#include "shell/CListCtrlPlus.h"

#include <gtest/gtest.h>

#include <QImage>

#include "ui_testing/QtTestEnvironment.h"

namespace {

// Checks the report list's automatic column widths, its shortening of cell texts and the painting
// of a selected row. Inserting an item or setting a cell's text widens the column concerned, and
// SetColumnWidth is refused until SetAutoColumnWidth turns the automatic mode off. LayoutCell
// returns the text to show, shortened where needed, together with its alignment. Expected widths
// come from the font's own metrics, so they hold for whatever font is installed.
TEST(CListCtrlPlus, ColumnsWidenToTheirTextsAndRefuseOtherWidths) {
    CListCtrlPlus list;
    list.setColumnCount(2);
    const QFontMetrics metrics = list.fontMetrics();
    const QString wide = "A rather long name of a record type";
    list.InsertItem(0, wide);
    EXPECT_EQ(list.columnWidth(0), metrics.horizontalAdvance(wide) + 30);
    list.InsertItem(1, "short");  // narrower: the column stays
    EXPECT_EQ(list.columnWidth(0), metrics.horizontalAdvance(wide) + 30);
    // Setting a text widens its own column too, not just the first one that InsertItem fills.
    ASSERT_TRUE(list.SetItemText(1, 1, "Second column text"));
    EXPECT_EQ(list.columnWidth(1), metrics.horizontalAdvance("Second column text") + 30);

    const int before = list.columnWidth(0);
    EXPECT_FALSE(list.SetColumnWidth(0, 5));
    EXPECT_EQ(list.columnWidth(0), before);
    // Emptying is what makes a column narrow again; the shorter item above did not.
    list.DeleteAllItems();
    EXPECT_EQ(list.columnWidth(0), 10);
    EXPECT_EQ(list.columnWidth(1), 10);
    EXPECT_EQ(list.topLevelItemCount(), 0);

    list.SetAutoColumnWidth(false);
    EXPECT_TRUE(list.SetColumnWidth(0, 77));
    EXPECT_EQ(list.columnWidth(0), 77);
    list.InsertItem(0, wide);  // off: nothing widens
    EXPECT_EQ(list.columnWidth(0), 77);
    // The width of 77 set by hand is given up, and the item inserted meanwhile is measured now.
    list.SetAutoColumnWidth(true);  // on again: every column widens to its contents
    EXPECT_EQ(list.columnWidth(0), metrics.horizontalAdvance(wide) + 30);
}

TEST(CListCtrlPlus, MakeShortStringTable) {
    const QFontMetrics metrics{QFont()};
    const int dots = metrics.horizontalAdvance("...");
    const QString wide = QString(QChar(0x2014)) + "W";  // an em dash: one wide character first
    struct Case {
        QString text;
        int width, margin;
        // A text fits when its width plus the margin equals the cell's width, as "fits" does
        // exactly. For "abcdef" the width less the margin of 4 leaves just "abc" and the dots. An
        // empty text gets no dots even though the margin of 12 exceeds the width of 5, and "x"
        // keeps its character at width 0.
        QString shown;
    } cases[] = {
        {"", 5, 12, ""},
        {"fits", metrics.horizontalAdvance("fits") + 12, 12, "fits"},
        {"abcdef", metrics.horizontalAdvance("abc") + dots + 4, 4, "abc..."},
        {wide, 1, 12, QString(QChar(0x2014)) + "..."},  // at least one character
        {"x", 0, 12, "x..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CListCtrlPlus::MakeShortString(metrics, c.text, c.width, c.margin), c.shown)
            << c.text.toStdString();
    }
    // Only upper bounds are checked, since how many letters fit depends on the font.
    const QString longText(400, 'a');
    EXPECT_LE(CListCtrlPlus::MakeShortString(metrics, longText, 100000, 0).size(), 400);
    EXPECT_LE(CListCtrlPlus::MakeShortString(metrics, longText, 50, 0).size(), 259);
}

TEST(CListCtrlPlus, AShortenedRightAlignedCellShowsLeftAligned) {
    const QFontMetrics metrics{QFont()};
    const CListCell fits = CListCtrlPlus::LayoutCell(metrics, "12", 200, 1, Qt::AlignRight);
    EXPECT_EQ(fits.text, "12");
    EXPECT_EQ(fits.alignment, Qt::AlignRight);
    // Fifteen digits do not fit in 30 pixels, so the text is cut and the requested right alignment
    // is dropped.
    const CListCell cut = CListCtrlPlus::LayoutCell(metrics, "123456789012345", 30, 1, Qt::AlignRight);
    EXPECT_TRUE(cut.text.endsWith("..."));
    EXPECT_EQ(cut.alignment, Qt::AlignLeft);
    // With 0 as the fourth argument even a text that fits goes to the left, while the same call
    // with 1 above kept it right.
    EXPECT_EQ(CListCtrlPlus::LayoutCell(metrics, "12", 200, 0, Qt::AlignRight).alignment, Qt::AlignLeft);
    EXPECT_EQ(CListCtrlPlus::LayoutCell(metrics, "12", 200, 2, Qt::AlignHCenter).alignment, Qt::AlignHCenter);
}

TEST(CListCtrlPlus, ASelectedRowIsHighlightedToTheWindowsEdge) {
    CListCtrlPlus list;
    list.setColumnCount(1);
    list.resize(400, 200);
    list.InsertItem(0, "row");
    list.topLevelItem(0)->setSelected(true);
    list.show();
    // Lets the pending events run so that the window is laid out and painted before the picture is
    // taken.
    ui_testing::Pump(10);
    const QImage shot = list.viewport()->grab().toImage();
    const QRect row = list.visualItemRect(list.topLevelItem(0));
    // The column must end well short of the 400 pixel window; otherwise the pixel below would lie
    // inside the cell and prove nothing about the rest of the row.
    ASSERT_LT(list.columnWidth(0), 300);
    const QColor atEdge = shot.pixelColor(shot.width() - 2, row.center().y());
    EXPECT_EQ(atEdge, list.palette().color(QPalette::Highlight));
}

}  // namespace
