// The Browse bar offscreen over a real drawing: what the map view is sent (the first browse's -1 and 0,
// the lParam forms, highlight and zoom), the list and its caption, the tree and its items' actions, an
// element without a record, the commands' states, the panes among the document's views and their end
// when the map view closes, the font and the height.
#include "query/browse/CBrowseBar.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QHeaderView>
#include <QSplitter>
#include <QTreeWidgetItem>

#include "kernel/MemoryProfile.h"
#include "query/browse/BrowseListing.h"
#include "query/browse/CBrowseConnectivityView.h"
#include "query/browse/CBrowseView.h"
#include "shell/FrameIds.h"
#include "shell/ShellMessages.h"
#include "support/BrowseHarness.h"
#include "ui/AnsiText.h"
#include "ui/CCmdTarget.h"
#include "ui_testing/QtTestEnvironment.h"

// The message id is printed in hex and the number in signed decimal, so a highlight that goes off
// shows up as a negative number.
void PrintTo(const RecordingMapView::Message& m, std::ostream* out) {
    *out << "{0x" << std::hex << m.message << std::dec << ", " << m.number << ", " << m.lParam << "}";
}

namespace {

using Message = RecordingMapView::Message;

// GoogleTest builds a new fixture for each test, so each one starts with its own drawing,
// document, map view and bar, and with an empty message record.
class BrowseBar : public ::testing::Test {
  protected:
    CBrowseView& List() { return harness.Bar().GetList(); }
    CBrowseConnectivityView& Tree() { return harness.Bar().GetTree(); }
    std::vector<Message>& Sent() { return harness.View().received; }
    // Asks the pane for a command's state through the command route, the way a menu would, but
    // with no control behind the state object.
    bool Enabled(ui::CCmdTarget& pane, uint32_t id) {
        ui::CCmdUI state(id, nullptr);
        ui::CCommandRoute(pane).Update(state);
        return state.IsEnabled();
    }
    bool Received(const Message& message) {
        return std::find(Sent().begin(), Sent().end(), message) != Sent().end();
    }
    // Selects by image, since an item's image tells its role: root, parent, child or link. The
    // ASSERT ends only this helper, not the calling test, which goes on with the failure recorded.
    void SelectTreeItem(int image) {
        for (int i = 0; i < Tree().topLevelItemCount(); ++i)
            if (Tree().topLevelItem(i)->data(0, CBrowseConnectivityView::kImageRole).toInt() == image)
                Tree().setCurrentItem(Tree().topLevelItem(i));
        ASSERT_EQ(Tree().SelectedImage(), image);
    }

    BrowseHarness harness;
};

TEST_F(BrowseBar, TheFirstBrowseSendsMinusOneAndZeroThenTheRecordsHighlight) {
    const uint32_t pole = harness.Ngr(BrowseHarness::kPole);
    EXPECT_EQ(harness.Bar().BrowseNgr(&harness.Doc(), pole, harness.View().GetViewName()), 1);
    // Before the first browse there is no earlier record, so the message that switches the old
    // highlight off carries 0. The last message switches the new record on with its positive
    // number.
    const std::vector<Message> sent = {{WM_HIGHLIGHT_GR, -1, harness.Core()},
                                       {WM_HIGHLIGHT_NGR, 0, harness.Core()},
                                       {WM_HIGHLIGHT_NGR, static_cast<int32_t>(pole), harness.Core()}};
    EXPECT_EQ(Sent(), sent) << "lParam: the core document";
    EXPECT_FALSE(harness.Dock().isHidden()) << "the bar shows";

    Sent().clear();
    harness.Bar().BrowseNgr(&harness.Doc(), harness.Ngr(BrowseHarness::kCable), harness.View().GetViewName());
    // Stops the test here if too few messages came, as the next lines index the first two.
    ASSERT_GE(Sent().size(), 2u);
    EXPECT_EQ(Sent()[0], (Message{WM_HIGHLIGHT_GR, -1, harness.Core()}));
    EXPECT_EQ(Sent()[1], (Message{WM_HIGHLIGHT_NGR, -static_cast<int32_t>(pole), harness.Core()}))
        << "the previous record's highlight goes";
}

// The harness fills only the first four fields of the pole; the rows from IDS on show how unset
// fields appear, such as 0 for YEAR and 0.00 for LOAD. TAGS is the list field that switches the
// sorting off.
TEST_F(BrowseBar, ARecordListsItsFieldsAndAListFieldStopsTheSorting) {
    harness.Bar().BrowseNgr(&harness.Doc(), harness.Ngr(BrowseHarness::kPole), harness.View().GetViewName());
    EXPECT_EQ(harness.Rows(),
              "1|POLE_TYPE|H-12\n"
              "2|HEIGHT|14\n"
              "3|DEPTH|1.50\n"
              "4|TAGS|red\n"
              "||tall\n"
              "||old\n"
              "5|IDS|\n"
              "6|ROUTE|\n"
              "7|TREATED| \n"
              "8|YEAR|0\n"
              "9|LOAD|0.00\n");
    EXPECT_NE(List().GetListExStyle() & CListViewEx::kNoSortHeader, 0u);
    // Emits the header's signal directly, so no mouse event or visible header is needed. The first
    // row must still be the pole type afterwards.
    List().horizontalHeader()->sectionClicked(2);  // a click on "Data" sorts nothing
    EXPECT_EQ(harness.Rows().substr(0, 16), "1|POLE_TYPE|H-12");
    const std::string caption = ui::ToAnsi(harness.Dock().windowTitle());
    // The start and the end of the caption are checked apart, which leaves room for whatever the
    // type's display text puts before "POLE".
    EXPECT_EQ(caption.substr(0, 9), "Browse - ");
    EXPECT_NE(caption.find("POLE - Mode 2 (Existing)"), std::string::npos) << caption;
    EXPECT_EQ(List().GetColumnText(1), "Field");

    // The bar is reused for another record to show that a new browse does not clear the flag set
    // by the first one.
    harness.Bar().BrowseNgr(&harness.Doc(), harness.Ngr(BrowseHarness::kCable), harness.View().GetViewName());
    EXPECT_NE(List().GetListExStyle() & CListViewEx::kNoSortHeader, 0u) << "kept from then on";
}

TEST_F(BrowseBar, TheTreeShowsTheConnectivityAndItsItemsBrowseAndZoom) {
    const uint32_t pole = harness.Ngr(BrowseHarness::kPole), parent = harness.Ngr(BrowseHarness::kParent);
    harness.Bar().BrowseNgr(&harness.Doc(), pole, harness.View().GetViewName());
    const std::string items = harness.TreeItems();
    // Each item is searched by image and number with the opening bracket and the line end
    // included, so a number cannot match as part of a longer one. The images are 0 for the record
    // itself, 4 for the parent, 5 for the child and 6 for the link.
    EXPECT_NE(items.find(" (0, " + std::to_string(pole) + ")\n"), std::string::npos) << items;
    EXPECT_NE(items.find(" (4, " + std::to_string(parent) + ")\n"), std::string::npos) << items;
    EXPECT_NE(items.find(" (5, " + std::to_string(harness.Ngr(BrowseHarness::kCable)) + ")\n"),
              std::string::npos);
    EXPECT_NE(items.find(" (6, " + std::to_string(harness.SymbolGr()) + ")\n"), std::string::npos);
    EXPECT_EQ(Tree().SelectedImage(), CConnectivityItem::kRecordImage) << "the root is selected";
    EXPECT_EQ(ui::ToAnsi(Tree().windowTitle()), harness.View().GetViewName());

    // The tree's own zoom sends lParam 0, the map view's own drawing.
    SelectTreeItem(CConnectivityItem::kChildImage);
    // Drops the messages of the browse, so the comparison below can demand that the zoom is the
    // one message sent.
    Sent().clear();
    ui::SendCommand(Tree(), ID_ZOOM_CURRENT_ITEM);
    EXPECT_EQ(Sent(), (std::vector<Message>{
                          {WM_ZOOM_TO_NGR, static_cast<int32_t>(harness.Ngr(BrowseHarness::kCable)), 0}}));

    // A double click on the parent browses it in the list, then zooms there (through the list: lParam core).
    SelectTreeItem(CConnectivityItem::kParentImage);
    Sent().clear();
    emit Tree().itemDoubleClicked(Tree().currentItem(), 0);
    // The double click only posts its work, so right after the signal the list still holds the
    // pole; the change comes once the event loop runs.
    EXPECT_EQ(List().GetRecordNumber(), pole) << "later, as posted";
    // The zoom is sent after the list has browsed the parent. Waiting for it therefore means that
    // the list's record number and rows can be read safely below.
    ASSERT_TRUE(ui_testing::PumpUntil([&] {
        return Received({WM_ZOOM_TO_NGR, static_cast<int32_t>(parent), harness.Core()});
    }));
    EXPECT_EQ(List().GetRecordNumber(), parent);
    EXPECT_EQ(harness.Rows().substr(0, 18), "1|POLE_TYPE|PARENT");

    // A link lists the element's attributes and zooms to it.
    harness.Bar().BrowseNgr(&harness.Doc(), pole, harness.View().GetViewName());
    // A link stands for a graphic element and not for a record, so its attributes can be listed
    // while Browse is disabled. The pole was browsed again first, because the double click had
    // moved the list on to the parent.
    SelectTreeItem(CConnectivityItem::kLinkImage);
    EXPECT_TRUE(Enabled(Tree(), ID_ATTRIBUTE));
    EXPECT_FALSE(Enabled(Tree(), ID_BROWSE));
    ui::SendCommand(Tree(), ID_ATTRIBUTE);
    ASSERT_TRUE(ui_testing::PumpUntil([&] {
        return Received({WM_ZOOM_TO_GR, static_cast<int32_t>(harness.SymbolGr()), harness.Core()});
    }));
    EXPECT_EQ(List().GetColumnText(1), "Attribute");
    EXPECT_EQ(ui::ToAnsi(harness.Dock().windowTitle()).substr(0, 12), "Attribute - ");
}

// With no record behind the element, the list keeps record number 0 and the element's own number.
// Highlight and zoom then go out as the GR messages with that number, not as the NGR ones, and the
// tree shows a single placeholder item with image -1.
TEST_F(BrowseBar, AnElementWithoutARecord) {
    const uint32_t fence = harness.FenceGr();
    harness.Bar().BrowseGr(&harness.Doc(), fence, harness.View().GetViewName());
    EXPECT_EQ(List().GetRecordNumber(), 0u);
    EXPECT_EQ(List().GetElementNumber(), fence);
    EXPECT_NE(harness.Rows().find("|Gr#|"), std::string::npos) << harness.Rows();
    EXPECT_EQ(harness.TreeItems(), "No Connectivity (-1, 0)\n");
    EXPECT_FALSE(Enabled(List(), ID_BROWSE)) << "no record to browse";
    EXPECT_EQ(Sent().back(), (Message{WM_HIGHLIGHT_GR, static_cast<int32_t>(fence), harness.Core()}));
    ui::SendCommand(List(), ID_ZOOM_CURRENT_ITEM);
    EXPECT_EQ(Sent().back(), (Message{WM_ZOOM_TO_GR, static_cast<int32_t>(fence), harness.Core()}));
}

TEST_F(BrowseBar, ABrowseThatCannotReadLeavesTheListEmpty) {
    harness.Bar().BrowseNgr(&harness.Doc(), harness.Ngr(BrowseHarness::kPole), harness.View().GetViewName());
    const std::string tree = harness.TreeItems();
    // The message goes straight to the list and not through the bar, with the document as lParam
    // and a number that no sample record has. The list answers non-zero, sets up its columns and
    // shows no rows, but keeps the number of the pole it browsed before.
    EXPECT_NE(ui::SendMessage(&List(), WM_BROWSE_NGR, 0x7FFFFFF0, reinterpret_cast<intptr_t>(&harness.Doc())),
              0);
    EXPECT_EQ(harness.Rows(), "");
    EXPECT_EQ(harness.TreeItems(), tree) << "the tree keeps its state";
    EXPECT_EQ(List().GetRecordNumber(), harness.Ngr(BrowseHarness::kPole));
    EXPECT_EQ(List().GetColumnText(2), "Data") << "the new columns";
}

TEST_F(BrowseBar, ThePanesJoinTheDocumentButAreNoMapViews) {
    harness.Bar().BrowseNgr(&harness.Doc(), harness.Ngr(BrowseHarness::kPole), harness.View().GetViewName());
    // The three views are the map view, the list and the tree; GetViewCount leaves the two panes
    // out and gives 1.
    EXPECT_EQ(harness.Doc().GetViews().size(), 3u);
    EXPECT_EQ(harness.Doc().GetViewCount(), 1);
    EXPECT_EQ(List().GetDocument(), &harness.Doc());
    EXPECT_EQ(Tree().GetDocument(), &harness.Doc());
}

TEST_F(BrowseBar, ClosingTheMapViewEmptiesAndDetachesThePanes) {
    harness.Bar().BrowseNgr(&harness.Doc(), harness.Ngr(BrowseHarness::kPole), harness.View().GetViewName());
    // Destroying the map view runs EmptyBrowsePanes while the document is still alive, which
    // clears both panes and detaches them from it.
    harness.CloseView();
    EXPECT_EQ(harness.Rows(), "");
    EXPECT_EQ(Tree().topLevelItemCount(), 0);
    EXPECT_EQ(List().GetDocument(), nullptr);
    EXPECT_EQ(Tree().GetDocument(), nullptr);
    EXPECT_TRUE(harness.Doc().GetViews().empty());
    EXPECT_EQ(List().HighlightNgr(true), 0) << "no document: nothing is sent";
    // No check follows these two commands: they only have to return although neither pane has a
    // document any more.
    ui::SendCommand(List(), ID_ZOOM_CURRENT_ITEM);
    ui::SendCommand(Tree(), ID_ZOOM_CURRENT_ITEM);
}

// Both map views show the same document and differ in name, so the name passed to BrowseNgr alone
// decides which of them hears of the browse. The second one gets the same three messages as in the
// first test.
TEST_F(BrowseBar, OnlyTheNamedMapViewIsTold) {
    RecordingMapView other(harness.Doc());
    harness.Bar().BrowseNgr(&harness.Doc(), harness.Ngr(BrowseHarness::kPole), other.GetViewName());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(other.received.size(), 3u);
    // Emptied so that the wait below ends on a message caused by the focus and not on one left
    // from the browse.
    other.received.clear();
    harness.Dock().show();
    // Qt gives a widget the keyboard focus only in an active window, so the dock is shown and
    // activated before the list asks for it.
    harness.Dock().activateWindow();
    List().setFocus();
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return !other.received.empty(); })) << "the focus comes";
    EXPECT_EQ(other.received.back().number, static_cast<int32_t>(harness.Ngr(BrowseHarness::kPole)));
    // Moving the focus to the tree takes it from the list, which then switches its highlight off
    // by sending the negative record number.
    Tree().setFocus();
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return other.received.back().number < 0; })) << "and goes";
    EXPECT_EQ(other.received.back(),
              (Message{WM_HIGHLIGHT_NGR, -static_cast<int32_t>(harness.Ngr(BrowseHarness::kPole)),
                       harness.Core()}));
}

TEST(BrowseBarLayout, TheHeightAndTheFontAreKept) {
    // The bars read and write the application profile, so a profile in memory replaces it for this
    // test and the previous one is put back at the end.
    auto profile = std::make_shared<kernel::MemoryProfile>();
    const auto previous = kernel::ApplicationProfile();
    kernel::SetApplicationProfile(profile);
    // Returns the list's height as the bar laid it out, taken before the callback changes
    // anything. The bar is gone when the call returns, so the profile can be checked right after
    // it.
    const auto listHeight = [](int barHeight, const std::function<void(CBrowseBar&)>& then = {}) {
        CBrowseBar bar;
        bar.resize(300, barHeight);
        bar.show();
        // The splitter's sizes are final only once it has been given the bar's height, so the
        // layout is awaited first.
        ui_testing::PumpUntil([&] { return bar.GetSplitter().height() == barHeight; });
        const int height = bar.GetSplitter().sizes().value(0);
        if (then) then(bar);
        return height;
    };
    EXPECT_EQ(listHeight(500), 245) << "the default, the tree taking the rest";
    listHeight(500, [](CBrowseBar& bar) {
        // The object name is the number in decimal: 0xE900 gives "59648".
        EXPECT_EQ(bar.GetSplitter().objectName().toStdString(), std::to_string(0xE900));
        EXPECT_EQ(bar.GetSplitter().orientation(), Qt::Vertical);
        EXPECT_EQ(bar.GetBrowseView(), &bar.GetList());
        bar.SetBrowseFont(QFont("Sans", 15));
        EXPECT_EQ(bar.GetList().font().pointSize(), 15);
        EXPECT_EQ(bar.GetTree().font().pointSize(), 15);
        bar.GetSplitter().setSizes({180, 300});
    });
    EXPECT_EQ(profile->GetProfileInt("Tolvan", "BrowseHeight", 0), 180);
    EXPECT_NE(profile->GetProfileString("Tolvan", "Browse Font"), "");
    // The stored 180 comes back although this bar is 600 high and the last one was 500: the list
    // keeps its height and the tree takes the difference.
    EXPECT_EQ(listHeight(600), 180) << "read back";
    listHeight(500, [](CBrowseBar& bar) {
        bar.GetSplitter().setSizes({170, 300});
        bar.hide();  // as the frame's windows close first
    });
    EXPECT_EQ(profile->GetProfileInt("Tolvan", "BrowseHeight", 0), 170) << "the height it had on screen";
    { CBrowseBar neverShown; }
    EXPECT_EQ(profile->GetProfileInt("Tolvan", "BrowseHeight", 0), 170) << "a bar never shown keeps it";
    kernel::SetApplicationProfile(previous);
}

}  // namespace
