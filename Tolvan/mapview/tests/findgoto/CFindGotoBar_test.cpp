// The Find / Goto bar offscreen on a fake view: the parked dialog of the tab not shown, Enter and Esc in
// both dialogs, the timer's enable and focus, the Goto kinds' controls, and the Filter Records dialog's
// Cancel that keeps the store.
#include "mapview/findgoto/CFindGotoBar.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "kernel/MemoryProfile.h"
#include "mapview/findgoto/CDlgFind.h"
#include "mapview/findgoto/CDlgGoto.h"
#include "mapview/findgoto/CFilterRecordsDlg.h"
#include "mapview_testing/FindGotoFakes.h"
#include "shell/ShellMessages.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

using mapview_testing::FakeFindGotoView;
using Call = FakeFindGotoView::Call;

// Looks a control up by its object name, which is its id written in decimal. The result is null
// when there is no such child of that type, and most callers use it unchecked.
template <class Widget>
Widget* Child(QWidget& parent, uint32_t id) {
    return parent.findChild<Widget*>(QString::number(id));
}

class FindGotoBarTest : public ::testing::Test {
  protected:
    // The view is active before the bar is shown, and the bar's window is activated because key
    // presses and focus checks depend on it. Pumping lets the show and activation events finish
    // before a test begins.
    FindGotoBarTest() {
        host.active = &view;
        bar.resize(260, 300);
        bar.show();
        bar.activateWindow();
        ui_testing::Pump();
    }

    size_t Requests() const { return view.requests.size(); }

    // Members are built in this order and destroyed in reverse, so the bar, which is given the
    // host, stores and profile, has to stay last.
    FakeFindGotoView view;
    mapview_testing::FakeFindGotoHost host;
    CFindStores stores;
    kernel::MemoryProfile profile;
    CFindGotoBar bar{host, stores, profile};
};

TEST_F(FindGotoBarTest, TheDialogOfTheOtherTabStaysZeroSizedAndDisabled) {
    QWidget& find = bar.Find();
    QWidget& go = bar.Goto();
    ASSERT_NE(Child<QTabBar>(bar, CFindGotoBar::kTabsId), nullptr);
    for (const QSize size : {QSize(260, 300), QSize(400, 500), QSize(200, 220)}) {
        // Each size is tried with both tabs, and the resize comes after the switch, so a layout
        // pass that stretched the parked dialog would be caught.
        for (int tab : {CFindGotoBar::kGotoTab, CFindGotoBar::kFindTab}) {
            bar.SelectTab(tab);
            bar.resize(size);
            ui_testing::Pump();
            QWidget& shown = tab == CFindGotoBar::kFindTab ? find : go;
            QWidget& parked = tab == CFindGotoBar::kFindTab ? go : find;
            EXPECT_EQ(parked.size(), QSize(0, 0));
            EXPECT_FALSE(parked.isEnabled());
            EXPECT_TRUE(shown.isEnabled());
            // The shown dialog takes the full width and reaches the bar's lower edge; its top is
            // not checked.
            EXPECT_EQ(shown.width(), size.width());
            EXPECT_EQ(shown.geometry().bottom(), bar.rect().bottom());
        }
    }
}

TEST_F(FindGotoBarTest, EnterIsFindNextEvenWhileDisabledAndEscIsTheViewsUndo) {
    auto* text = Child<QComboBox>(bar, CDlgFind::kTextId);
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(Child<QPushButton>(bar, CDlgFind::kFindNextId)->isEnabled());
    QTest::keyClick(text->lineEdit(), Qt::Key_Return);  // blank text: the button is off, Enter still sends
    EXPECT_EQ(Requests(), 1u);
    QTest::keyClicks(text->lineEdit(), "Main");
    EXPECT_TRUE(Child<QPushButton>(bar, CDlgFind::kFindNextId)->isEnabled());
    QTest::keyClick(text->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(Requests(), 2u);
    EXPECT_STREQ(view.requests[1].text.GetString(), "Main");
    // The text changed after the first request, so this one starts a new search and carries the
    // 0x40 bit again.
    EXPECT_EQ(ToNumber(view.requests[1].flags) & 0x40, 0x40u);
    QTest::mouseClick(Child<QPushButton>(bar, CDlgFind::kPreviousId), Qt::LeftButton);
    ASSERT_EQ(Requests(), 3u);
    // The mask keeps the restart and backward bits. Only 0x80 may remain, since the text has not
    // changed since the last request.
    EXPECT_EQ(ToNumber(view.requests[2].flags) & 0xC0, 0x80u);  // backwards, going on
    EXPECT_EQ(text->count(), 1);                                // "Main" once in the history
    // Escape goes to the view as an undo, and the bar must stay open, unlike an ordinary Qt
    // dialog, which closes on Escape.
    QTest::keyClick(text->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(view.undoPoints, 1);
    EXPECT_TRUE(bar.isVisible());
}

TEST_F(FindGotoBarTest, TheTimerDisablesWithoutAViewAndEnablesAndFocusesWithOne) {
    CDlgFind& find = bar.Find();
    auto* text = Child<QComboBox>(bar, CDlgFind::kTextId);
    auto* progress = Child<QProgressBar>(bar, CDlgFind::kProgressId);
    view.progress = 30;
    // The tests call the timer's handler directly, so no real time has to pass.
    find.OnTimer();
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->value(), 30);
    host.active = nullptr;
    find.OnTimer();
    EXPECT_FALSE(text->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>(bar, CDlgFind::kMatchCaseId)->isEnabled());
    EXPECT_FALSE(progress->isVisible());
    Child<QPushButton>(bar, CDlgGoto::kGoToId)->setFocus();
    host.active = &view;
    view.progress = 100;
    // This is the first tick with a view after one without, which is the change that enables the
    // controls and moves the focus to the text. A progress of 100 counts as finished, so the
    // progress bar stays hidden.
    find.OnTimer();
    EXPECT_TRUE(text->isEnabled());
    EXPECT_TRUE(text->hasFocus());
    EXPECT_FALSE(progress->isVisible());
    EXPECT_FALSE(Child<QPushButton>(bar, CDlgFind::kFindNextId)->isEnabled());  // still no text
}

TEST_F(FindGotoBarTest, GotoKindsShowTheirInputsAndEnterGoesThere) {
    bar.SelectTab(CFindGotoBar::kGotoTab);
    // The names are given out of order, and the list must sort them: "North" becomes row 0 and
    // "south" row 1.
    view.polygons = {"south", "North"};
    auto* kinds = Child<QListWidget>(bar, CDlgGoto::kKindsId);
    auto* first = Child<QLineEdit>(bar, CDlgGoto::kFirstEditId);
    auto* second = Child<QLineEdit>(bar, CDlgGoto::kSecondEditId);
    auto* polygons = Child<QListWidget>(bar, CDlgGoto::kPolygonsId);
    ASSERT_EQ(kinds->count(), 4);
    struct Row {
        const char* name;
        bool first, second, polygons;
    };
    const Row rows[] = {{"Coordinate", true, true, false},
                        {"Graphic Record", true, false, false},
                        {"Non-Graphic Record", true, false, false},
                        {"Polygon", false, false, true}};
    for (int row = 0; row < 4; ++row) {
        kinds->setCurrentRow(row);
        EXPECT_EQ(kinds->item(row)->text(), rows[row].name);
        // Visibility is asked relative to the dialog, so the answer depends on the controls
        // between the two and not on whether the window itself is on the screen.
        EXPECT_EQ(first->isVisibleTo(&bar.Goto()), rows[row].first) << rows[row].name;
        EXPECT_EQ(first->isEnabled(), rows[row].first);
        EXPECT_EQ(second->isVisibleTo(&bar.Goto()), rows[row].second);
        EXPECT_EQ(polygons->isVisibleTo(&bar.Goto()), rows[row].polygons);
    }
    ASSERT_EQ(polygons->count(), 2);
    EXPECT_EQ(polygons->item(0)->text(), "North");
    // Without a selected row the view is still asked, with an empty name.
    bar.Goto().GoTo();  // no row selected
    polygons->setCurrentRow(1);
    bar.Goto().GoTo();
    kinds->setCurrentRow(1);  // Graphic Record
    // The dots are dropped before the conversion, so the view receives 1234567.
    first->setText("1.234.567");
    QTest::keyClick(first, Qt::Key_Return);
    // Events are pumped until the third call arrives, as the Enter key need not have reached the
    // view when keyClick returns.
    ui_testing::PumpUntil([&] { return view.calls.size() == 3; });
    EXPECT_EQ(view.calls, (std::vector<Call>{{"ZoomToPolygon", 0, 0, ""},
                                             {"ZoomToPolygon", 0, 0, "south"},
                                             {"ZoomToGr", 1234567, 0, {}}}));
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_EQ(view.undoPoints, 1);
}

TEST(FilterRecordsDlg, IgnoreAllThenCancelKeepsTheStore) {
    const std::map<int32_t, std::string> types{{12, "Pole"}, {20, "Transformer"}};
    // The store holds the ignored types. Empty means that every type is searched, so both start in
    // list 1014.
    std::vector<int32_t> store;
    CFilterRecordsDlg dialog(nullptr, types, store);
    dialog.show();
    EXPECT_EQ(dialog.findChild<QListWidget*>("1014")->count(), 2);
    QTest::mouseClick(dialog.findChild<QPushButton*>("1011"), Qt::LeftButton);
    EXPECT_EQ(dialog.findChild<QListWidget*>("1015")->count(), 2);
    // The button named "2" is Cancel. The dialog ends as rejected, but the move had already
    // written 12 and 20 to the store, and nothing takes them out again.
    QTest::mouseClick(dialog.findChild<QPushButton*>("2"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(store, (std::vector<int32_t>{12, 20}));
}

}  // namespace
