// The report-style list view offscreen: columns, the column click, Copy and Select All from the keys
// and as commands, Save As with its proposed name, its UTF-8 text and a failed save, the two list
// messages, and printing to PDF through the print and preview dialogs (replaced by fakes).
#include "shell/CListViewEx.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QHeaderView>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "TolvanCore/CZEB_FaultFileSystem.h"
#include "TolvanCore/CZEB_FileSystem.h"
#include "kernel_testing/TempFolder.h"
#include "shell/FrameIds.h"
#include "shell/ShellMessages.h"
#include "ui/AnsiText.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

// A list of three columns and `rows` rows: "Street <n>", "<n * 10>" and "A"/"" alternately.
class ListViewTest : public ::testing::Test {
  protected:
    // The dialog fakes capture `this` and read savePath and answerOk when they are called, so a
    // test sets those members after construction and the next command sees the new value. No real
    // dialog opens, and what each fake was given is kept for the checks.
    ListViewTest() {
        list.SetFullRowSelect(true);
        // A number in braces before a heading is its column width; "Note" has none and takes its
        // width from its title.
        list.SetColumns("{90}Street,{60}Length,Note");
        Fill(4);
        CListViewDialogs dialogs;
        dialogs.askSavePath = [this](QWidget*, const std::string& proposed) -> std::optional<std::string> {
            proposedNames.push_back(proposed);
            return savePath;
        };
        dialogs.showError = [this](QWidget*, const std::string& text) { errors.push_back(text); };
        dialogs.askOkCancel = [this](QWidget*, const std::string& text) {
            questions.push_back(text);
            return answerOk;
        };
        list.SetDialogs(dialogs);
    }

    // Deletes the old rows first, so a test can call it again with another row count, as the
    // printing test does once it knows how many lines fit on a page.
    void Fill(int rows) {
        CListItemModel& items = *list.GetItemModel();
        items.DeleteAllItems();
        for (int row = 0; row < rows; ++row) {
            items.InsertItem(row, "Street " + std::to_string(row));
            items.SetItemText(row, 1, std::to_string(row * 10));
            items.SetItemText(row, 2, row % 2 == 0 ? "A" : "");
        }
    }

    // Each select() call adds to the selection because its flags carry no Clear, so the old
    // selection is dropped once, before the loop. The Rows flag widens the index in column 0 to
    // the whole row.
    void SelectRows(std::initializer_list<int> rows) {
        list.clearSelection();
        for (const int row : rows)
            list.selectionModel()->select(list.model()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Reads the cells from the list's model in its current row order, so a sort shows up as a
    // changed sequence.
    std::vector<std::string> Column(int column) const {
        std::vector<std::string> cells;
        const CListViewModel& model = list.GetListModel();
        for (size_t row = 0; row < model.GetRowCount(); ++row)
            cells.emplace_back(model.GetCellText(row, static_cast<size_t>(column)));
        return cells;
    }

    CListViewEx list;
    // Empty stands for Cancel in the Save As dialog, and it is empty until a test assigns a path.
    std::optional<std::string> savePath;
    bool answerOk = true;
    std::vector<std::string> proposedNames;
    std::vector<std::string> errors;
    std::vector<std::string> questions;
};

TEST_F(ListViewTest, ColumnsFromAColumnText) {
    EXPECT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(list.GetColumnText(0), "Street");
    EXPECT_EQ(list.columnWidth(0), 90);
    // A heading without a width gets its text's advance in the list's font plus 15. The expected
    // value is computed because font metrics differ between machines.
    EXPECT_EQ(list.columnWidth(2), list.fontMetrics().horizontalAdvance("Note") + 15);
    EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Length");

    // A heading holding "," or starting with "{" reaches the header whole through the structured columns.
    list.SetColumns(std::vector<CListColumn>{{"Length, m", 70}, {"{curly}", CListColumn::kTitleWidth}});
    EXPECT_EQ(list.GetColumnCount(), 2);
    EXPECT_EQ(list.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Length, m");
    EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "{curly}");
    EXPECT_EQ(list.InsertColumn(1, {"Mid", 33}), 1);
    EXPECT_EQ(list.GetColumnText(1), "Mid");
    EXPECT_EQ(list.columnWidth(1), 33);

    // Empty column text still makes one column, with an empty heading: a text width of 0 plus 15
    // gives 15. An empty vector of columns behaves differently and leaves no column at all.
    list.SetColumns("");
    EXPECT_EQ(list.GetColumnCount(), 1);
    EXPECT_EQ(list.columnWidth(0), 15);
    EXPECT_EQ(list.GetColumnText(0).size(), 0u);
    EXPECT_FALSE(list.LoadColumns(1));  // no such string
}

TEST_F(ListViewTest, StylesKeepTheirBits) {
    // The fixture's constructor has already turned full row selection on, so the test starts from
    // that one bit.
    EXPECT_EQ(list.GetListExStyle(), CListViewEx::kFullRowSelect);
    EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);
    list.SetGridLines(true);
    list.SetHeaderDragDrop(true);
    EXPECT_EQ(list.GetListExStyle(), 0x31u);
    EXPECT_TRUE(list.showGrid());
    EXPECT_TRUE(list.horizontalHeader()->sectionsMovable());
    // The first argument is the bits to take away, the second the bits to add: 0x31 without 0x1 is
    // 0x30, and with 0x8000 it is 0x8030. Losing 0x1 also has to switch the grid off in the view.
    EXPECT_TRUE(list.ModifyListExStyle(0x1, 0x8000));
    EXPECT_EQ(list.GetListExStyle(), 0x8030u);
    EXPECT_FALSE(list.showGrid());
}

TEST_F(ListViewTest, AColumnClickSortsStablyUnlessTheHeaderMayNotSort) {
    CListItemModel& items = *list.GetItemModel();
    // The values tell the sort rules apart. Compared as plain text, "10" and "100" would come
    // before "9"; here numbers go by value, the empty cell comes first and "abc" last. The two "9"
    // cells, r1 and r4, must keep their order, which shows that the sort is stable.
    const std::vector<std::string> lengths = {"10", "9", "", "100", "9", "abc"};
    items.DeleteAllItems();
    for (size_t row = 0; row < lengths.size(); ++row) {
        items.InsertItem(static_cast<int>(row), "r" + std::to_string(row));
        items.SetItemText(static_cast<int>(row), 1, lengths[row]);
    }
    SelectRows({3});  // "100" keeps its selection as it moves
    // A header receives its mouse events on its viewport, so the click is sent there, five pixels
    // inside section 1.
    QTest::mouseClick(list.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(list.horizontalHeader()->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"", "9", "9", "10", "100", "abc"}));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"r2", "r1", "r4", "r0", "r3", "r5"}));
    // The selection follows the row and not the position: "100" was row 3 and is row 4 after the
    // sort.
    EXPECT_EQ(list.GetSelectedRows(), (std::vector<size_t>{4}));

    list.ModifyListExStyle(0, CListViewEx::kNoSortHeader);
    // Sorting by column 0 would give r0 to r5, so the unchanged order shows that the click was
    // ignored.
    QTest::mouseClick(list.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(list.horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"r2", "r1", "r4", "r0", "r3", "r5"}));
}

TEST_F(ListViewTest, CopyPutsTheSelectedRowsOnTheClipboard) {
    list.show();
    list.setFocus();
    // With no row selected the command's update handler has to turn Copy off.
    ui::CCmdUI disabled(ID_EDIT_COPY, nullptr);
    ui::CCommandRoute(list).Update(disabled);
    EXPECT_FALSE(disabled.IsEnabled());

    // A known text on the clipboard shows whether Copy touched it. The command still counts as
    // handled when there is nothing to copy.
    QApplication::clipboard()->setText("before");
    ASSERT_TRUE(ui::SendCommand(list, ID_EDIT_COPY));  // nothing selected: nothing copied
    EXPECT_EQ(QApplication::clipboard()->text(), "before");

    SelectRows({0, 2});
    ui::CCmdUI enabled(ID_EDIT_COPY, nullptr);
    ui::CCommandRoute(list).Update(enabled);
    EXPECT_TRUE(enabled.IsEnabled());
    ASSERT_TRUE(ui::SendCommand(list, ID_EDIT_COPY));
    const QString copied = QApplication::clipboard()->text();
    // Every line, the last row included, ends in CR LF, so the split leaves an empty piece at the
    // end.
    const QStringList lines = copied.split("\r\n");
    ASSERT_EQ(lines.size(), 5) << copied.toStdString();  // heading, empty line, two rows, the end
    EXPECT_TRUE(lines[0].startsWith("Street")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("Note"));
    EXPECT_EQ(lines[1], "");
    EXPECT_TRUE(lines[2].startsWith("Street 0"));
    EXPECT_TRUE(lines[3].startsWith("Street 2"));
    EXPECT_EQ(lines[4], "");
    // The columns were sized to their widest cell: the text build shows it.
    EXPECT_LT(list.columnWidth(0), 90);

    // Ctrl+A and Ctrl+C from the keyboard, ahead of any window shortcut.
    QApplication::clipboard()->clear();
    QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list.GetSelectedRows().size(), 4u);
    QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
    // Heading, empty line, four rows and the empty piece after the last line break make seven.
    EXPECT_EQ(QApplication::clipboard()->text().split("\r\n").size(), 7);
}

TEST_F(ListViewTest, TheTextFollowsTheHeadingsDisplayOrder) {
    list.SetHeaderDragDrop(true);
    // Moves the heading at visual position 2, "Note", to the front. The order then lists the
    // model's columns as they are seen from left to right: 2, 0, 1.
    list.horizontalHeader()->moveSection(2, 0);
    EXPECT_EQ(list.GetColumnOrder(), (std::vector<size_t>{2, 0, 1}));
    const std::optional<std::string> text = list.GetListText(false);
    ASSERT_TRUE(text.has_value());
    // "Note" is cut to its column, sized to its widest cell "A"; the others follow in display order.
    EXPECT_EQ(text->substr(0, 2), "No");
    EXPECT_LT(text->find("Street"), text->find("Length"));
    // The first row also starts with its "Note" cell, the "A" of row 0, so the cells follow the
    // same order as the headings.
    EXPECT_NE(text->find("\r\n\r\nA"), std::string::npos);
    // With no columns there is no text at all, which is reported as an empty optional and not as
    // an empty string.
    list.SetColumns(std::vector<CListColumn>{});
    EXPECT_FALSE(list.GetListText(false).has_value());
}

TEST_F(ListViewTest, SaveAsOffersTheDockTitleBeforeItsColon) {
    QDockWidget dock("Report: Streets");
    // setWidget() makes the dock the list's parent, and through that parent the list finds the
    // title to propose.
    dock.setWidget(&list);
    ASSERT_TRUE(ui::SendCommand(list, ID_FILE_SAVE_AS));  // Cancel: nothing more
    EXPECT_EQ(proposedNames, (std::vector<std::string>{"Report"}));
    // Without a colon the whole title is offered; with nothing before the colon the name is empty.
    EXPECT_EQ(CListViewEx::ProposedFileName("Streets"), "Streets");
    EXPECT_EQ(CListViewEx::ProposedFileName(":x"), "");
    // The list is a member of the fixture, but a QObject deletes its children. It must leave the
    // dock before the dock is destroyed at the end of this body, or it would be deleted twice.
    dock.setWidget(nullptr);
    list.setParent(nullptr);
}

TEST_F(ListViewTest, SavedTextIsUtf8WithWidthsInCharacters) {
    tolvan_testing::TempFolder folder;
    CListItemModel& items = *list.GetItemModel();
    // The cell holds the character as a single byte in the ANSI code page, so saving has to
    // convert the text and not just write its bytes.
    items.SetItemText(1, 0, "\xC9lan");  // É: one character, two bytes in UTF-8
    savePath = folder / "report.txt";
    ui::SendMessage(&list, WM_LIST_SAVE_AS);
    EXPECT_TRUE(errors.empty());
    const std::vector<uint8_t> bytes = folder.Read("report.txt");
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    const QStringList lines = text.split("\r\n");
    // No row is selected, yet all four are saved: heading, empty line, four rows and the empty
    // end.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[3].startsWith(QString::fromUtf8("Élan ")));
    EXPECT_EQ(lines[3].size(), lines[2].size());      // the same widths in characters, not in bytes
    EXPECT_EQ(text.count('\n'), text.count("\r\n"));  // every line break is CR LF
}

TEST_F(ListViewTest, AFailedSaveShowsThePathAndTheReasonAndKeepsTheOldFile) {
    tolvan_testing::TempFolder folder;
    // The target already exists with known content, so a save that wrote straight into it would be
    // noticed.
    savePath = folder.Write("report.txt", "old report");
    CZEB_FaultFileSystem faults;
    // The save puts its finished text in place with a rename. Failing that step tests the latest
    // point at which the old file can still be kept.
    faults.Fail(CZEB_FileOp::Rename, EACCES);
    {
        // The failing file system is in force only within this block, around the save.
        CZEB_ScopedFileSystem scoped(faults);
        ASSERT_TRUE(ui::SendCommand(list, ID_FILE_SAVE_AS));
    }
    const std::vector<uint8_t> kept = folder.Read("report.txt");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "old report");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(*savePath), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Access is denied"), std::string::npos) << errors[0];
    EXPECT_EQ(folder.Files(), (std::vector<std::string>{"report.txt"}));  // no temporary left behind
}

TEST_F(ListViewTest, RefreshArrivesAsAMessageEvent) {
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Lets the paints that come with showing the window finish before the counter is installed;
    // otherwise one of them could be taken for the refresh.
    ui_testing::Pump(20);
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint;
            // Returning false passes the event on, so the viewport still paints.
            return false;
        }
    } counter;
    list.viewport()->installEventFilter(&counter);
    // A posted message is handled only when events are processed, so the test pumps until a paint
    // arrives.
    ASSERT_TRUE(ui::PostMessage(&list, WM_LIST_REFRESH));
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return counter.paints > 0; }));
}

// ---- Printing ------------------------------------------------------------------------------------------

std::optional<int> PdfPageCount(const std::string& path) {
    // Asks the external pdfinfo tool. An empty result means the tool is absent, so the caller can
    // skip; -1 means that it timed out or printed no page count, which fails a comparison.
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    if (pdfinfo.isEmpty()) return std::nullopt;
    QProcess process;
    process.start(pdfinfo, {ui::FromAnsi(path)});
    if (!process.waitForFinished(30000)) return -1;
    // The count follows the six characters of "Pages:", so mid(6) and a trim leave just the
    // number.
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
}

void ToPdf(QPrinter& printer, const std::string& path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(ui::FromAnsi(path));
}

TEST_F(ListViewTest, AThreePageListPrintsToPdf) {
    tolvan_testing::TempFolder folder;
    QPrinter printer(QPrinter::HighResolution);
    ToPdf(printer, folder / "list.pdf");
    // Lines per page depend on the fonts and the page size, so the row count is derived from a
    // first layout. Two full pages and one row more need a third page: at 50 lines a page, 101
    // rows.
    const unsigned lines = list.LayOutPrint(printer).GetLinesPerPage();
    Fill(static_cast<int>(2 * lines + 1));
    ASSERT_EQ(list.LayOutPrint(printer).GetPageCount(), 3u);
    ASSERT_TRUE(list.PrintList(printer));
    const std::optional<int> pages = PdfPageCount(folder / "list.pdf");
    if (!pages) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    EXPECT_EQ(*pages, 3);

    // A page range is clamped to the job.
    printer.setOutputFileName(ui::FromAnsi(folder / "range.pdf"));
    printer.setPrintRange(QPrinter::PageRange);
    // The job has three pages, so 2 to 9 becomes 2 to 3 and two pages are printed.
    printer.setFromTo(2, 9);
    ASSERT_TRUE(list.PrintList(printer));
    EXPECT_EQ(PdfPageCount(folder / "range.pdf"), 2);
}

TEST_F(ListViewTest, PrintAsksBeforeColumnsSpanPagesButPreviewDoesNot) {
    tolvan_testing::TempFolder folder;
    // Two columns of 2000 together are wider than the page, which is what brings up the question.
    list.SetColumns(std::vector<CListColumn>{{"Street", 2000}, {"Length", 2000}});
    std::vector<unsigned> offered;
    // This set replaces the fixture's as a whole, so askOkCancel has to be given again.
    CListViewDialogs dialogs;
    dialogs.askOkCancel = [this](QWidget*, const std::string& text) {
        questions.push_back(text);
        return answerOk;
    };
    dialogs.runPrintDialog = [&](QWidget*, QPrinter& printer, unsigned pageCount) {
        offered.push_back(pageCount);
        ToPdf(printer, folder / "print.pdf");
        return true;
    };
    // The preview fake runs the paint callback on its own PDF printer, so the pages are really
    // drawn without a window.
    dialogs.runPreview = [&](QWidget*, const std::function<void(QPrinter&)>& paint) {
        QPrinter printer(QPrinter::HighResolution);
        ToPdf(printer, folder / "preview.pdf");
        paint(printer);
    };
    list.SetDialogs(dialogs);

    // The print dialog comes first and the question after it: by then one page count was offered
    // and the printer already points to print.pdf, yet refusing leaves no file.
    answerOk = false;
    ASSERT_TRUE(ui::SendCommand(list, ID_FILE_PRINT));
    ASSERT_EQ(offered.size(), 1u);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Record length exceeds page width.  Columns will span pages.");
    EXPECT_TRUE(folder.Files().empty());  // Cancel abandoned the job

    answerOk = true;
    ASSERT_TRUE(ui::SendCommand(list, ID_FILE_PRINT));
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(folder.Files(), (std::vector<std::string>{"print.pdf"}));

    // The question count stays at 2: the preview lays out the same wide columns without asking.
    ASSERT_TRUE(ui::SendCommand(list, ID_FILE_PRINT_PREVIEW));
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(folder.Files(), (std::vector<std::string>{"preview.pdf", "print.pdf"}));
}

}  // namespace
