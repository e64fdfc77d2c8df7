// The Report bar and its view offscreen: a report replaces the one before, sorted on its first column,
// under the dock's title; a heading click sorts through the table; Zoom and Browse reach the map view
// that ran the query by its name, from the first selected row, and are disabled without one; nothing
// reaches a document that has closed.
#include "query/CReportView.h"

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QHeaderView>
#include <QTest>

#include "kernel/MemoryProfile.h"
#include "query/CReportBar.h"
#include "shell/FrameIds.h"
#include "shell_testing/FakeMapView.h"
#include "ui/AnsiText.h"
#include "ui/CDocTemplate.h"
#include "ui/CMDIChildWnd.h"
#include "ui/CMDIFrameWnd.h"
#include "ui/CWinApp.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

using shell_testing::FakeDocumentMapView;
using Message = FakeDocumentMapView::Message;

// The rows are in order of neither column. By street they sort to Elm, Main, Oak; by length as
// numbers to 9, 45, 120, whereas as texts 120 would come first. Both orders differ from the order
// of adding, so a sort that did not happen shows.
std::unique_ptr<CReportTable> Streets() {
    auto table = std::make_unique<CReportTable>();
    table->SetTitle("Streets");
    table->AddColumn({"Street"}, -1);
    table->AddColumn({"Length, m", true}, 60);
    const std::pair<const char*, const char*> rows[] = {{"Oak", "120"}, {"Elm", "9"}, {"Main", "45"}};
    uint32_t id = 100;
    // The id is raised before it is used, so Oak gets 101, Elm 102 and Main 103. The tests below
    // expect these numbers after sorting.
    for (const auto& [street, length] : rows)
        table->AddRow({{street, false}, {length, true}}, ++id);
    return table;
}

class ReportViewTest : public ::testing::Test {
  protected:
    // The profile is set before the report bar is made, because a bar takes its font from the
    // profile while it is constructed. A failed cast only leaves the document null here; SetUp
    // reports it, since a fatal assertion cannot be used in a constructor.
    ReportViewTest() : app(appProfile), frame(&app) {
        kernel::SetApplicationProfile(profile);
        app.AddDocTemplate(
            std::make_unique<ui::CMultiDocTemplate<CKorvoDoc, ui::CMDIChildWnd, FakeDocumentMapView>>(
                "Tolvan"));
        app.SetMainFrame(&frame);
        // With the timer off, command states are worked out only when a test asks for them through
        // Enabled.
        frame.SetUpdateTimerActive(false);
        frame.setWindowTitle("Tolvan");
        document = dynamic_cast<CKorvoDoc*>(app.OpenDocumentFile(""));
        ui::CDocTemplate& docTemplate = *app.GetDocTemplates().front();
        // Gives the document a second frame and so a second map view, which the tests need to tell
        // the right view from the other one.
        if (document != nullptr) docTemplate.CreateNewFrame(*document);
        bar = new CReportBar;  // the dock's from setWidget on
        view = bar->GetView();
        dock.setWidget(bar);
        dock.resize(400, 300);
    }
    // The documents are closed while the application, the frame and the dock still exist, since
    // members are destroyed only after this body. The global profile is taken back last.
    ~ReportViewTest() override {
        app.GetDocTemplates().front()->CloseAllDocuments();
        kernel::SetApplicationProfile(nullptr);
    }
    void SetUp() override {
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(document->GetViews().size(), 2u);
        ASSERT_NE(view, nullptr);
    }

    FakeDocumentMapView* MapView(size_t index) const {
        return dynamic_cast<FakeDocumentMapView*>(document->GetViews()[index]);
    }
    // Runs a query's hand-over: the map view's name, then the table with the document.
    void Report(std::unique_ptr<CReportTable> table, size_t mapView = 1) {
        // The name goes first, so the view already knows which map view the report belongs to when
        // the table arrives. The default is the second view; code that simply took the document's
        // first one would be noticed.
        view->SetMapViewName(MapView(mapView)->GetViewName());
        // Pointers travel through the message as integers. The release gives up the table here, so
        // from this call on the receiving side has to own it.
        ui::SendMessage(view, WM_SET_REPORT, reinterpret_cast<uintptr_t>(table.release()),
                        reinterpret_cast<intptr_t>(document));
    }
    // Replaces any earlier selection and selects whole rows in the order given, which need not be
    // the order on screen.
    void SelectRows(std::initializer_list<int> rows) {
        view->clearSelection();
        for (const int row : rows)
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QString Cell(int row, int column) const { return view->model()->index(row, column).data().toString(); }
    // Sends a state query along the command route from the view and reads the outcome, without
    // running the command.
    bool Enabled(uint32_t id) const {
        ui::CCmdUI cmdUI(id, nullptr);
        ui::CCommandRoute(*view).Update(cmdUI);
        return cmdUI.IsEnabled();
    }

    // Declared in the order of use: the application is built on appProfile and the frame on the
    // application, so these members must not be rearranged. This profile is a separate one that
    // the constructor installs globally.
    std::shared_ptr<kernel::MemoryProfile> profile = std::make_shared<kernel::MemoryProfile>();
    kernel::MemoryProfile appProfile;
    ui::CWinApp app;
    ui::CMDIFrameWnd frame;
    CKorvoDoc* document = nullptr;
    QDockWidget dock{"Report"};
    CReportBar* bar = nullptr;
    CReportView* view = nullptr;
};

TEST_F(ReportViewTest, TheBarHoldsTheViewAsItsPane) {
    EXPECT_EQ(view->objectName(), "59648");
    EXPECT_EQ(bar->GetReportView(), view);
    QFont font("Serif", 17);
    bar->SetReportFont(font);
    EXPECT_EQ(view->font().pointSize(), 17);
    EXPECT_EQ(view->GetPersistentFont().GetFont()->pointSize(), 17);
}

TEST_F(ReportViewTest, TheFontComesFromTheProfile) {
    QFont stored("Monospace", 13);
    // Written before the bar below is made. The fixture's own bar already exists and would not
    // show the stored font.
    profile->WriteString("Tolvan", "Browse Font", ui::ToAnsi(stored.toString()));
    CReportBar other;
    EXPECT_EQ(other.GetView()->font().pointSize(), 13);
}

TEST_F(ReportViewTest, ASecondReportReplacesTheFirstSortedOnItsFirstColumn) {
    Report(Streets());
    EXPECT_EQ(dock.windowTitle(), "Streets");
    // The report's title goes to the dock only; the main frame keeps its own.
    EXPECT_EQ(frame.windowTitle(), "Tolvan");
    ASSERT_EQ(view->model()->rowCount(), 3);
    EXPECT_EQ(Cell(0, 0), "Elm");
    EXPECT_EQ(Cell(2, 0), "Oak");
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Length, m");
    EXPECT_EQ(view->columnWidth(1), 60);

    auto second = std::make_unique<CReportTable>();
    second->SetTitle("Poles: 2 found");
    second->AddColumn({"Pole #", true}, -1);
    second->AddRow({{"30", true}}, 7);
    second->AddRow({{"4", true}}, 8);
    Report(std::move(second));
    EXPECT_EQ(dock.windowTitle(), "Poles: 2 found");
    EXPECT_EQ(frame.windowTitle(), "Tolvan");
    EXPECT_EQ(view->model()->columnCount(), 1);
    EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Pole #");
    ASSERT_EQ(view->model()->rowCount(), 2);
    // The column is marked numeric, so 4 comes before 30; compared as texts, 30 would be first.
    EXPECT_EQ(Cell(0, 0), "4");
    EXPECT_EQ(Cell(1, 0), "30");
    // The id moves with its row: 8 was added second and is now first.
    EXPECT_EQ(view->GetTable()->GetRowId(0), 8u);
}

TEST_F(ReportViewTest, AHeadingClickSortsThroughTheTable) {
    Report(Streets());
    // The bar is shown before the click, whose position comes from the header's laid-out sections.
    dock.show();
    QHeaderView* header = view->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(Cell(0, 1), "9");
    EXPECT_EQ(Cell(1, 1), "45");
    EXPECT_EQ(Cell(2, 1), "120");
    // The table itself has been reordered, not just the display: its last row is now Oak with 120.
    EXPECT_EQ(view->GetTable()->CellText(2, 0), "Oak");
}

TEST_F(ReportViewTest, ZoomAndBrowseReachTheMapViewByNameFromTheFirstSelectedRow) {
    EXPECT_FALSE(Enabled(ID_ZOOM_CURRENT_ITEM));  // no table yet
    Report(Streets());                            // sorted: Elm 102, Main 103, Oak 101
    EXPECT_FALSE(Enabled(ID_ZOOM_CURRENT_ITEM));
    EXPECT_FALSE(Enabled(ID_BROWSE));
    // The command counts as handled even without a selection, but no message goes out.
    ASSERT_TRUE(ui::SendCommand(*view, ID_ZOOM_CURRENT_ITEM));
    EXPECT_TRUE(MapView(1)->received.empty());

    // Row 2 is selected first, yet the topmost selected row decides: row 1 is Main, record 103.
    SelectRows({2, 1});
    EXPECT_EQ(view->GetSelectedRecord(), 103u);
    EXPECT_TRUE(Enabled(ID_ZOOM_CURRENT_ITEM));
    EXPECT_TRUE(Enabled(ID_BROWSE));
    ASSERT_TRUE(ui::SendCommand(*view, ID_ZOOM_CURRENT_ITEM));
    ASSERT_TRUE(ui::SendCommand(*view, ID_BROWSE));
    const intptr_t doc = reinterpret_cast<intptr_t>(document);
    // Both commands carry the record number, but only the browse message passes the document
    // along; zoom sends 0 in its place.
    EXPECT_EQ(MapView(1)->received,
              (std::vector<Message>{{WM_ZOOM_TO_NGR, 103, 0}, {WM_BROWSE_NGR, 103, doc}}));
    EXPECT_TRUE(MapView(0)->received.empty());  // the other view of the document hears nothing
}

TEST_F(ReportViewTest, ADoubleClickZoomsOnARowAndDoesNothingOnEmptySpace) {
    Report(Streets());
    dock.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
    const QRect first = view->visualRect(view->model()->index(0, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first.center());
    // The click before it selects the row and must not zoom by itself, since just one message is
    // expected.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(MapView(1)->received, (std::vector<Message>{{WM_ZOOM_TO_NGR, 102, 0}}));

    MapView(1)->received.clear();
    const QPoint below(first.center().x(), view->viewport()->height() - 3);
    // Makes sure the point really lies below the last row; in a lower viewport it could hit one
    // and the test would prove nothing.
    ASSERT_FALSE(view->indexAt(below).isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, below);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, below);
    EXPECT_TRUE(MapView(1)->received.empty());
}

TEST_F(ReportViewTest, NothingReachesADocumentThatClosed) {
    Report(Streets());
    SelectRows({0});
    document->OnCloseDocument();
    // Closing completes only as events are processed, so the loop runs until the template's list
    // is empty. From here on the document pointer must not be used.
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return app.GetDocTemplates().front()->GetDocuments().empty(); }));
    EXPECT_EQ(view->GetReportDocument(), nullptr);
    EXPECT_TRUE(Enabled(ID_ZOOM_CURRENT_ITEM));  // the report stays; only its way back is gone
    // The stored map view name no longer leads anywhere, so the commands are accepted and come to
    // nothing.
    ASSERT_TRUE(ui::SendCommand(*view, ID_ZOOM_CURRENT_ITEM));
    ASSERT_TRUE(ui::SendCommand(*view, ID_BROWSE));
    dock.show();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                       view->visualRect(view->model()->index(0, 0)).center());
    EXPECT_EQ(view->model()->rowCount(), 3);
}

TEST_F(ReportViewTest, ANullReportEmptiesTheList) {
    Report(Streets());
    ui::SendMessage(view, WM_SET_REPORT, 0, 0);
    EXPECT_EQ(view->model()->rowCount(), 0);
    EXPECT_EQ(view->GetTable(), nullptr);
    // With no table there is no selected row, and 0 stands for no record.
    EXPECT_EQ(view->GetSelectedRecord(), 0u);
}

}  // namespace
