// The map view offscreen on a generated sample: its name, title and first update (the configuration it
// copies or chooses, the stored view rectangle), the render requests each change of its configuration
// makes, the connects settings, the dialogs (never under the device lock), the close with its stored
// zoom, committed index and the tools it lets go, the browse panes it empties, and close and refresh
// while a render never ends.
#include "mapview/CKorvoView.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "TolvanCore/CZEB_FaultFileSystem.h"
#include "TolvanCore/CZEB_FilePaths.h"
#include "VN_Doc/VN_Document.h"
#include "kernel/Profile.h"
#include "mapview_testing/MapViewHarness.h"
#include "query/browse/CBrowseBar.h"
#include "query/browse/CBrowseConnectivityView.h"
#include "query/browse/CBrowseView.h"
#include "shell/CKorvoDoc.h"
#include "shell/ShellMessages.h"
#include "shell_testing/FakeTracker.h"
#include "ui/CCmdUI.h"
#include "ui/CMDIChildWnd.h"
#include "ui/CMDIFrameWnd.h"
#include "ui/Messages.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

using mapview_testing::MapViewHarness;

// Drives map views against a harness whose services record dialogs, messages and errors and give
// prepared answers. A test sets the answers, opens plan.grf, acts through view methods, window
// messages or document updates, and then reads the records. TearDown closes everything before it
// checks for dialogs under a device lock, so dialogs opened by the close count too.
// MapViewToolsTest adds two fake tools through globals, which have to stay set until the views are
// gone.
class MapViewTest : public ::testing::Test {
  protected:
    void TearDown() override {
        world.CloseAll();
        EXPECT_EQ(world.services.dialogsUnderLock.load(), 0) << "a dialog opened under a device lock";
    }
    // Opens plan.grf under `configuration` and waits for its first picture.
    CKorvoView* OpenPlan(const std::string& configuration = "Sample Network") {
        document = world.Open(world.Sample("plan.grf") + ", " + configuration);
        CKorvoView* view = MapViewHarness::FirstView(document);
        // A null view goes back to the caller, whose ASSERT_NE ends the test. ASSERT macros cannot
        // be used here, because they return without a value and this method returns a pointer.
        if (view != nullptr) {
            EXPECT_TRUE(world.WaitRendered(*view));
        }
        return view;
    }
    static ui::CMDIChildWnd* FrameOf(CKorvoView* view) { return view->GetParentFrame(); }

    MapViewHarness world;
    // Set by OpenPlan, or by a test that opens a drawing itself. The document goes away after its
    // last view has closed, so the pointer must not be followed from then on.
    CKorvoDoc* document = nullptr;
};

TEST_F(MapViewTest, TheFirstUpdateReadsTheNamedConfigurationAndTitlesTheDocument) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsReady());
    EXPECT_EQ(document->GetTitle(), "plan, Sample Network");
    EXPECT_EQ(document->GetConfiguration(), "Sample Network");
    EXPECT_EQ(view->GetConfiguration().ConfigurationName, CZEB_String("Sample Network"));
    EXPECT_TRUE(view->isVisibleTo(FrameOf(view)));
    EXPECT_EQ(view->GetOverlayList().GetDrawing(), &document->GetCoreDocument());
    EXPECT_EQ(view->GetDbFormat(), document->GetCoreDocument().GetDbFormat());
    EXPECT_NE(view->GetDbFormat(), nullptr);
    EXPECT_TRUE(world.services.errors.empty());
    EXPECT_GT(view->GetRenderRequestCount(), 0u);
    // The device is the view's client area, with the scroll bars beside it.
    CBox device;
    view->GetDeviceRect(&device);
    EXPECT_EQ(device.Width(), view->width());
    EXPECT_EQ(device.Height(), view->height());
    // The frame and the view report the same window, and the view is a child of it. Messages that
    // other tests send to GetWidget() therefore go to that parent window, not to the drawing area.
    EXPECT_EQ(FrameOf(view)->widget(), view->GetWidget());
    EXPECT_EQ(view->parentWidget(), view->GetWidget());
}

TEST_F(MapViewTest, AutoFindsTheConfigurationOfTheRecordsDatabase) {
    CKorvoView* view = OpenPlan("<Auto>");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(document->GetTitle(), "plan, Sample Network");
    // A match by database id needs no question, so the choice is never offered.
    EXPECT_EQ(world.services.selections, 0);
}

TEST_F(MapViewTest, ACancelledChoiceClosesTheFrameWithItsMessage) {
    // No stored configuration has the drawing's database id and no "cfg" names one.
    for (const char* name : {"Sample Network", "Sample/Plain", "Sample\\Records"})
        world.Profile().WriteInt(name, "DBFID", 12345);
    world.Profile().DeleteValue(CZEB_FullPath(world.Sample("plan.grf")), "cfg");
    // An empty optional stands for a cancelled choice; a string, as in the next test, stands for a
    // pick.
    world.services.selection = std::nullopt;
    document = world.Open(world.Sample("plan.grf") + ", <Auto>");
    EXPECT_EQ(world.services.selections, 1);
    EXPECT_EQ(world.services.messages, std::vector<uint32_t>{CKorvoView::kUnableToLoadText});
    // The frame may still be there when Open returns, as it can close from the event loop. The
    // check that follows gives the verdict if the wait runs out.
    ui_testing::PumpUntil([&] { return world.Frame().GetChildren().empty(); });
    EXPECT_TRUE(world.Frame().GetChildren().empty());
}

TEST_F(MapViewTest, APickThatCannotBeReadLeavesTheDefaults) {
    for (const char* name : {"Sample Network", "Sample/Plain", "Sample\\Records"})
        world.Profile().WriteInt(name, "DBFID", 12345);
    world.Profile().DeleteValue(CZEB_FullPath(world.Sample("plan.grf")), "cfg");
    world.services.selection = "No Such";
    CKorvoView* view = OpenPlan("<Auto>");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(document->GetTitle(), "plan, <Default Configuration>");
    // The defaults name no database format: error 28 under 11, and OK keeps the view.
    ASSERT_EQ(world.services.errors.size(), 1u);
    std::vector<uint32_t> ids;
    // The outermost message stands last in the list, hence back() for 11, while its cause 28 may
    // stand anywhere. Records with the id None are skipped, so that none of them is taken for the
    // last one.
    for (const CZEB_ErrorRecord& record : world.services.errors.front())
        if (record.GetId() != CZEB_ErrorId::None) ids.push_back(ToNumber(record.GetId()));
    EXPECT_EQ(ids.back(), 11u);
    EXPECT_NE(std::find(ids.begin(), ids.end(), 28u), ids.end());
    EXPECT_FALSE(world.Frame().GetChildren().empty());
}

TEST_F(MapViewTest, NamesCountFromOneAndAreNeverReused) {
    CKorvoView* first = OpenPlan();
    ASSERT_NE(first, nullptr);
    const std::string name = first->GetViewName();
    ASSERT_EQ(name.rfind("CKorvoView ", 0), 0u);
    // "CKorvoView " is 11 characters long, so the rest is the number. It depends on how many views
    // were made before, so only the differences are checked: after a first view 7 come 8 and,
    // although both are closed by then, 9.
    const long number = std::stol(name.substr(11));
    EXPECT_GE(number, 1);
    CKorvoView* second = world.NewView(*document);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetViewName(), "CKorvoView " + std::to_string(number + 1));
    world.CloseAll();
    CKorvoView* third = OpenPlan();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetViewName(), "CKorvoView " + std::to_string(number + 2));
}

TEST_F(MapViewTest, AFurtherViewCopiesTheFirstViewsConfigurationUnlessCtrlIsHeld) {
    CKorvoView* first = OpenPlan();
    ASSERT_NE(first, nullptr);
    CConfiguration edited = first->GetConfiguration();
    // A radius of 33 tells the two sources apart: it lives in the first view only, while the
    // profile still holds 10.
    edited.SelectRadius = 33;
    first->ApplyConfiguration(edited);
    CKorvoView* copy = world.NewView(*document);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetConfiguration().SelectRadius, 33);
    // With Ctrl held the further view does not copy. It reads the document's named configuration
    // from the profile, which needs no choice, so the selection count stays at 0.
    world.services.controlHeld = true;
    CKorvoView* chosen = world.NewView(*document);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->GetConfiguration().SelectRadius, 10);  // read from the profile again
    EXPECT_EQ(world.services.selections, 0);
}

TEST_F(MapViewTest, TheDrawingOpensAtItsStoredViewRectangle) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    CBox stored;
    ASSERT_EQ(document->GetCoreDocument().GetViewExtents(stored), vn_ret::Success);
    CRect shown;
    view->GetViewRect(&shown, true);
    // The stored rectangle fits the view: it lies inside and fills it in one direction.
    EXPECT_LE(shown.left, stored.x1 + 1);
    EXPECT_GE(shown.right, stored.x2 - 1);
    // One per cent of play is allowed: a stored width of 20000 accepts shown widths from 19800 to
    // 20200. One direction is enough, because a view with other proportions than the rectangle
    // shows more ground in the other direction.
    const bool fillsWidth = std::abs((shown.right - shown.left) - stored.Width()) <= stored.Width() / 100;
    const bool fillsHeight = std::abs((shown.bottom - shown.top) - stored.Height()) <= stored.Height() / 100;
    EXPECT_TRUE(fillsWidth || fillsHeight);
}

// Each change of the configuration alone, applied as the configuration dialog applies it: which
// requests it makes, and what it changes without a redraw.
TEST_F(MapViewTest, TheMaskTableOfAnAppliedConfiguration) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    struct Case {
        const char* name;
        std::function<void(CConfiguration&)> edit;
        // Whether the render request count must grow; by how much is left open.
        bool redraw;
        bool barForced;  // a reload the attribute bar lists
    };
    const Case cases[] = {
        {"select radius", [](CConfiguration& c) { c.SelectRadius = 25; }, false, false},
        {"a level switched", [](CConfiguration& c) { c.LevelLayers.ToggleOn(1); }, true, false},
        {"a colour name", [](CConfiguration& c) { c.ColorName[3] = "Feeder"; }, false, true},
        {"a colour value",
         [](CConfiguration& c) {
             c.ColorValue[4] = 0x102030;
             // The edit rebuilds the palette along with the colour value, since the colour is
             // checked in the device's palette after the loop.
             c.BuildPalette();
         },
         false, true},
        {"the blink rate", [](CConfiguration& c) { c.BlinkRate = 300; }, false, false},
        {"the connects depth", [](CConfiguration& c) { c.ConnectsDepthUp = 3; }, false, false},
        {"the render style", [](CConfiguration& c) { c.RenderStyle = 0; }, true, true},
        {"text off", [](CConfiguration& c) { c.RenderText = 0; }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets the render of the case before finish, so that each count starts from a view at
        // rest.
        ASSERT_TRUE(world.WaitRendered(*view));
        // Each case edits what the view holds now, so the edits pile up. That is why the checks
        // after the loop can find the radius 25, the blink rate 300, the name and the colour
        // together.
        CConfiguration edited = view->GetConfiguration();
        c.edit(edited);
        const uint64_t before = view->GetRenderRequestCount();
        world.services.barUpdates.clear();
        // The message carries the address of a local, and the checks follow at once: both need it
        // handled before SendMessage returns.
        ui::SendMessage(view->GetWidget(), WM_APPLY_CONFIG, reinterpret_cast<uintptr_t>(&edited), 0);
        EXPECT_EQ(view->GetRenderRequestCount() > before, c.redraw);
        // Unforced updates may be recorded in any case; a single forced one decides.
        const bool forced = std::any_of(world.services.barUpdates.begin(), world.services.barUpdates.end(),
                                        [](const auto& update) { return update.force; });
        EXPECT_EQ(forced, c.barForced);
        EXPECT_TRUE(view->GetConfiguration() == edited);
    }
    // Every application sets the tolerance of every document, a mask of 0 too.
    EXPECT_EQ(document->GetCoreDocument().GetHitTolerance(), 25u);
    EXPECT_EQ(view->GetBlinkPeriod(), 300u);
    std::vector<LibraryItem> colours;
    view->ListLibrary(DeviceLibrary::Colors, colours, false);
    ASSERT_EQ(colours.size(), 16u);
    EXPECT_STREQ(colours[3].name, "Feeder");
    // The mask keeps the 24 colour bits and ignores the top byte of the palette's value.
    EXPECT_EQ(view->GetDevicePalette().GetColor(4) & 0xFFFFFFu, 0x102030u);
    EXPECT_TRUE(world.services.errors.empty());
}

TEST_F(MapViewTest, TheSettingsCommandsOpenTheDialogAtTheirTabsAndTheOthersAreOff) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    for (uint32_t id = CKorvoView::kFirstSettingsCommand; id <= CKorvoView::kLastSettingsCommand; ++id) {
        // Ids 33697, 33701 and those from 33705 up have an update handler but open nothing. They
        // are executed as well and must report true without leaving an entry: of the 14 ids from
        // 33691 to 33704, two drop out and 12 are recorded.
        const bool opens = id != 33697 && id != 33701 && id < 33705;
        ui::CCmdUI cmdUI(id, nullptr);
        const ui::CCmdTarget::UpdateHandler* update = view->FindUpdateHandler(id);
        ASSERT_NE(update, nullptr) << id;
        (*update)(cmdUI);
        EXPECT_EQ(cmdUI.IsEnabled(), opens) << id;
        EXPECT_TRUE(world.Frame().ExecuteCommand(id)) << id;
    }
    EXPECT_EQ(world.services.settingsCommands,
              (std::vector<uint32_t>{33691, 33692, 33693, 33694, 33695, 33696, 33698, 33699, 33700, 33702,
                                     33703, 33704}));
}

TEST_F(MapViewTest, TheConnectsRow) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    CConfiguration edited = view->GetConfiguration();
    // The five values all differ, so a swap of up and down, or of a depth and a colour, shows up
    // in the checks.
    edited.ConnectsDepthUp = 3;
    edited.ConnectsDepthDown = 4;
    edited.ConnectsColorUp = 7;
    edited.ConnectsColorDown = 8;
    edited.ConnectsColorSelect = 9;
    view->ApplyConfiguration(edited);
    const VN_ConnectSettings& settings = document->GetCoreDocument().GetConnectSettings();
    EXPECT_EQ(settings.upDepth, 3u);    // parents: "ConnectsDepthUp"
    EXPECT_EQ(settings.downDepth, 4u);  // children: "ConnectsDepthDown"
    EXPECT_EQ(settings.upColour, 7);
    EXPECT_EQ(settings.downColour, 8);
    EXPECT_EQ(settings.selfColour, 9);
}

TEST_F(MapViewTest, ASupportFileThatDoesNotLoadIsShownAfterTheLockAndCancelClosesTheView) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    CConfiguration edited = view->GetConfiguration();
    edited.FontFile = world.Sample("missing.idx").c_str();
    // The answer must be set before the configuration is applied, because the error is shown
    // inside that call. That no device lock was held at that moment is checked in TearDown.
    world.services.errorsAccepted = false;
    view->ApplyConfiguration(edited);
    ASSERT_EQ(world.services.errors.size(), 1u);
    const std::vector<CZEB_ErrorRecord>& shown = world.services.errors.front();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(ToNumber(shown.back().GetId()), 11u);
    EXPECT_STREQ(shown.back().GetData(), "Sample Network");
    EXPECT_STREQ(shown.back().GetModule(), "KorvoView");
    // The record 11 on top names the configuration and the module; the cause 24 may stand anywhere
    // below it.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [](const CZEB_ErrorRecord& r) { return ToNumber(r.GetId()) == 24; }));
    ui_testing::PumpUntil([&] { return world.Frame().GetChildren().empty(); });
    EXPECT_TRUE(world.Frame().GetChildren().empty());
}

TEST_F(MapViewTest, ProgressAndOverlayMessagesReachTheViewThroughItsWindow) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(ui::SendMessage(view->GetWidget(), WM_GET_PROGRESS), 0);
    // Another view's overlay is shown here too, and taken away again.
    CKorvoView* other = world.NewView(*document);
    ASSERT_NE(other, nullptr);
    world.services.overlays.answers.push_back(world.Sample("redline-1.grf"));
    ASSERT_TRUE(other->GetOverlayList().Open("", true, false));
    // The item belongs to the other view's list. The message only lends its address, and the last
    // argument attaches it with 1 and detaches it with 0.
    COverlayItem* item = other->GetOverlayList().GetItems().back().get();
    EXPECT_EQ(ui::SendMessage(view->GetWidget(), WM_ATTACH_OVERLAY, reinterpret_cast<uintptr_t>(item), 1), 1);
    EXPECT_TRUE(view->GetOverlayList().Contains(&item->GetDocument()));
    EXPECT_TRUE(world.WaitRendered(*view));
    EXPECT_EQ(ui::SendMessage(view->GetWidget(), WM_ATTACH_OVERLAY, reinterpret_cast<uintptr_t>(item), 0), 1);
    EXPECT_FALSE(view->GetOverlayList().Contains(&item->GetDocument()));
    // No item: the views of the document share the redline overlay.
    EXPECT_EQ(ui::SendMessage(view->GetWidget(), WM_ATTACH_OVERLAY, 0, 0), 1);
    // The redline was opened in the other view, yet this view now reports the very same document
    // object, not a copy.
    EXPECT_EQ(view->GetRedlineDocument(), &item->GetDocument());
}

TEST_F(MapViewTest, AModifiedRedlineOverlayIsOfferedForSavingOnce) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    world.services.overlays.answers.push_back(world.Sample("redline-1.grf"));
    ASSERT_TRUE(view->GetOverlayList().Open("", true, false));
    VN_Document* redline = view->GetRedlineDocument();
    ASSERT_NE(redline, nullptr);
    redline->SetModified(true);
    world.services.yes = false;  // No drops the changes
    // The hint reaches the view through the document's update, with no sender and the view itself
    // as the argument.
    document->UpdateAllViews(nullptr, CKorvoView::kHintSaveRedline, view);
    EXPECT_EQ(world.services.questions, std::vector<uint32_t>{CKorvoView::kRedlineModifiedText});
    EXPECT_FALSE(redline->IsModified());
    // The No has cleared the modified flag, so the same hint finds nothing to ask about and the
    // count stays at 1.
    document->UpdateAllViews(nullptr, CKorvoView::kHintSaveRedline, view);
    EXPECT_EQ(world.services.questions.size(), 1u);
    // Yes with a save that fails: 22 over the causes, and the overlay stays modified.
    redline->SetModified(true);
    world.services.yes = true;
    CZEB_FaultFileSystem faults;
    // The failing rename makes the save fail. The scope is limited to the one update, so the close
    // in TearDown works with the usual file system again.
    faults.Fail(CZEB_FileOp::Rename, EIO);
    {
        const CZEB_ScopedFileSystem scope(faults);
        document->UpdateAllViews(nullptr, CKorvoView::kHintSaveRedline, view);
    }
    ASSERT_EQ(world.services.errors.size(), 1u);
    EXPECT_EQ(ToNumber(world.services.errors.front().back().GetId()), 22u);
    EXPECT_TRUE(redline->IsModified());
    // Leaves nothing unsaved for the close in TearDown.
    redline->SetModified(false);
}

TEST_F(MapViewTest, WithSaveZoomEveryOverlayShownOrNotStoresTheViewRectangleAtClose) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    world.services.overlays.answers.push_back(world.Sample("redline-1.grf"));
    ASSERT_TRUE(view->GetOverlayList().Open("", true, false));
    // A hidden overlay is the harder case: it is not drawn, but its rectangle has to be stored all
    // the same.
    view->GetOverlayList().GetItems().back()->SetShown(false);
    CRect shown;
    // Read before the close, as the view is gone afterwards.
    view->GetViewRect(&shown, true);
    world.CloseAll();
    // A separate document reads the file again, so the values come from disk and not from the
    // closed view's objects. The comparison allows 2 units of rounding.
    VN_Document overlay;
    ASSERT_EQ(overlay.OpenFileSet(world.Sample("redline-1.grf").c_str(), VN_Document::kOpenDrawing),
              vn_ret::Success);
    CBox stored;
    ASSERT_EQ(overlay.GetViewExtents(stored), vn_ret::Success);
    EXPECT_NEAR(stored.x1, shown.left, 2);
    EXPECT_NEAR(stored.x2, shown.right, 2);
}

TEST_F(MapViewTest, AFailedIndexCommitAtCloseIsShown) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(document->GetCoreDocument().BuildPolygonIndex(), vn_ret::Success);  // an edit to commit
    CZEB_FaultFileSystem faults;
    faults.Fail(CZEB_FileOp::Rename, EIO, ".idx");
    {
        // The commit happens during the close, so here the close itself has to run while the fault
        // is in place. The error is read from the services afterwards, as no view is left to ask.
        const CZEB_ScopedFileSystem scope(faults);
        world.CloseAll();
    }
    ASSERT_EQ(world.services.errors.size(), 1u);
    EXPECT_EQ(ToNumber(world.services.errors.front().back().GetId()), 21u);
}

// Puts fake drawing and navigation tools behind the globals before any view opens. As members of
// the derived class, draw and nav are destroyed before the base's world, so the views must already
// be closed in TearDown.
class MapViewToolsTest : public MapViewTest {
  protected:
    void SetUp() override {
        g_drawTracker = &draw;
        g_navTracker = &nav;
    }
    void TearDown() override {
        // Comes first because closing views still reach the tools through the globals: the tests
        // below expect the close to reset the shape and clear the targets.
        MapViewTest::TearDown();
        g_drawTracker = g_navTracker = nullptr;
    }
    shell_testing::FakeTracker draw, nav;
};

TEST_F(MapViewToolsTest, ClosingTheOnlyViewDropsAnUnfinishedShapeButOneOfTwoKeepsIt) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    CKorvoView* second = world.NewView(*document);
    ASSERT_NE(second, nullptr);
    draw.state = TrackerState::Active;
    draw.hasInput = true;
    // Drops what opening the two views has logged, so that a Reset found below can only come from
    // a close.
    draw.log.clear();
    // Deleting one frame closes that view alone; the first view still shows the document, so the
    // shape keeps its input.
    delete FrameOf(second);
    EXPECT_TRUE(draw.hasInput);
    EXPECT_EQ(draw.log.find("Reset"), std::string::npos);
    world.CloseAll();
    EXPECT_FALSE(draw.hasInput);
    // The tool is reset and started again at once, which is why it is still Active below although
    // its input is gone.
    EXPECT_NE(draw.log.find("Reset Start"), std::string::npos) << draw.log;
    EXPECT_EQ(draw.state, TrackerState::Active);
}

TEST_F(MapViewToolsTest, TheActiveViewIsTheToolsTargetAndAClosedViewNever) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(draw.settings.targetView, view);
    EXPECT_EQ(nav.settings.targetView, view);
    EXPECT_GT(draw.settings.scale, 0.0);
    world.CloseAll();
    // Both tools must let go, since a target left behind would point to a deleted view.
    EXPECT_EQ(draw.settings.targetView, nullptr);
    EXPECT_EQ(nav.settings.targetView, nullptr);
}

TEST_F(MapViewTest, ItsCloseEmptiesTheBrowsePanesAndTheDocumentCloses) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    CBrowseBar bar;
    uint32_t gr = 0;
    ASSERT_EQ(document->GetCoreDocument().NextGr(gr), vn_ret::Success);
    bar.BrowseGr(document, gr, view->GetViewName());
    EXPECT_GT(bar.GetList().GetListModel().GetRowCount(), 0u);
    // The map view makes one, and the list and the tree of the bar make the other two.
    EXPECT_EQ(document->GetViews().size(), 3u) << "the panes joined the document";
    // The guarded pointer turns null when the document is deleted, which the raw member cannot
    // show.
    const ui::CDocumentPointer<CKorvoDoc> guarded(document);
    // Only the map view's frame goes; the bar lives on as a local, so its two panes have to let go
    // of the document for it to close.
    delete FrameOf(view);
    EXPECT_EQ(bar.GetList().GetListModel().GetRowCount(), 0u);
    EXPECT_EQ(bar.GetTree().topLevelItemCount(), 0);
    EXPECT_EQ(bar.GetList().GetDocument(), nullptr);
    EXPECT_EQ(bar.GetTree().GetDocument(), nullptr);
    EXPECT_TRUE(ui_testing::PumpUntil([&] { return guarded.get() == nullptr; })) << "no pane holds it open";
    // The document is deleted by now, so the member must not keep its address.
    document = nullptr;
}

TEST_F(MapViewTest, CloseAndRefreshReturnPromptlyWhileARenderNeverEnds) {
    // Must be set before the open, because the kind of a render job is fixed when it is created.
    // OpenPlan is not used, since it waits for a finished picture that never comes here.
    world.services.overlays.slowRenders = true;
    document = world.Open(world.Sample("plan.grf") + ", Sample Network");
    CKorvoView* view = MapViewHarness::FirstView(document);
    ASSERT_NE(view, nullptr);
    // Gives the render time to start, so that Refresh meets one that is under way.
    ui_testing::Pump(50);
    ASSERT_TRUE(view->IsRenderPending());
    QElapsedTimer clock;
    clock.start();
    view->Refresh(true);
    // The limit is generous on purpose: a render that is stopped ends within moments, while
    // waiting for its natural end would never return.
    EXPECT_LT(clock.elapsed(), 2000);
    // Lets the render asked for by Refresh start, so that the close has a running one to stop too.
    ui_testing::Pump(20);
    clock.restart();
    world.CloseAll();
    EXPECT_LT(clock.elapsed(), 2000);
}

}  // namespace
