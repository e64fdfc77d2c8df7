// The map view's find, polygon and overlay commands offscreen on the generated sample: a text search
// stops the running render first and reports its end on the user-interface thread, the polygon zoom's
// paths, and the checked save of the redline overlay.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QMainWindow>

#include "TolvanCore/CScanProgress.h"
#include "TolvanCore/CZEB_FaultFileSystem.h"
#include "VN_Doc/VN_Document.h"
#include "kernel/MemoryProfile.h"
#include "kernel_testing/FileBytes.h"
#include "mapview/CKorvoView.h"
#include "mapview/findgoto/CFindGotoBar.h"
#include "mapview/findgoto/CFindStores.h"
#include "mapview/findgoto/CMapViewFindGotoHost.h"
#include "mapview_testing/MapViewHarness.h"
#include "shell/FrameIds.h"
#include "shell/ShellMessages.h"
#include "ui/CCmdUI.h"
#include "ui/Messages.h"
#include "ui_testing/QtTestEnvironment.h"
#include "vn_device/CDeviceLock.h"
#include "vn_draw/CKorvoViewInterface.h"

namespace {

using mapview_testing::MapViewHarness;

class KorvoViewFindTest : public ::testing::Test {
  protected:
    void TearDown() override {
        world.CloseAll();
        EXPECT_EQ(world.services.dialogsUnderLock.load(), 0) << "a dialog opened under a device lock";
    }
    // By default the configuration with every layer on and the records database ("Sample Network"
    // leaves the streets' level off).
    CKorvoView* OpenPlan(bool waitRendered = true, const std::string& configuration = "Sample\\Records") {
        document = world.Open(world.Sample("plan.grf") + ", " + configuration);
        CKorvoView* view = MapViewHarness::FirstView(document);
        if (view != nullptr && waitRendered) {
            EXPECT_TRUE(world.WaitRendered(*view));
        }
        return view;
    }
    // Zooms `view` in far enough that the street names show (they are drawn below 1:9600 only, and a
    // search finds what the view shows at its scale).
    static void ZoomIn(CKorvoView& view, VN_Document& drawing) {
        CBox extent;
        ASSERT_EQ(drawing.GetExtents(extent), vn_ret::Success);
        const int32_t side = std::max(1, (extent.x2 - extent.x1) / 50);
        const CDeviceLock lock(view);
        ASSERT_TRUE(view.ZoomToRect(CBox(extent.x1, extent.y1 + side, extent.x1 + side, extent.y1)));
    }
    static CFindRequest TextRequest(const char* text, VN_FindFlags where) {
        CFindRequest request;
        request.flags = CFindRequest::kTextSearch | where | VN_FindFlags::Restart;
        request.text = CZEB_String(text);
        return request;
    }
    // Sends the request, then Find Next after Find Next, until the search reports its end; the end's
    // message. Each request drops the view's renders first, which waits for the thread to have handled
    // the search before it, so every hit before the end is reported first.
    uint32_t FindToTheEnd(CKorvoView& view, CFindRequest request) {
        // What an earlier search left waiting is handled and shown first: the render thread takes its
        // requests in order, so once a render asked for now is drawn, that search's outcome is posted.
        view.Refresh(false);
        EXPECT_TRUE(world.WaitRendered(view));
        ui_testing::Pump();
        const size_t before = world.services.messages.size();
        for (int step = 0; step < 2000 && world.services.messages.size() == before; ++step) {
            ui::SendMessage(&view, WM_FIND_REQUEST, reinterpret_cast<uintptr_t>(&request), 0);
            request.flags =
                static_cast<VN_FindFlags>(ToNumber(request.flags) & ~ToNumber(VN_FindFlags::Restart));
            ui_testing::PumpOnce();
        }
        EXPECT_TRUE(ui_testing::PumpUntil([&] { return world.services.messages.size() > before; }, 60000));
        return world.services.messages.size() > before ? world.services.messages.back() : 0;
    }

    MapViewHarness world;
    CKorvoDoc* document = nullptr;
};

TEST_F(KorvoViewFindTest, TheEndOfASearchShowsOnTheUserInterfaceThread) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    ZoomIn(*view, document->GetCoreDocument());
    struct Case {
        const char* text;
        VN_FindFlags where;
        uint32_t outcome;
    };
    const Case cases[] = {
        // First: a Find Next sent after the end of a search may start the next one, and its hit then
        // counts for the end that follows.
        {"no such text anywhere", VN_FindFlags::Graphics | VN_FindFlags::Records, kNothingFoundText},
        {"Birch Street", VN_FindFlags::Graphics, kFindCompleteText},
        {"Anna", VN_FindFlags::Records, kFindCompleteText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FindToTheEnd(*view, TextRequest(c.text, c.where)), c.outcome);
    }
}

TEST_F(KorvoViewFindTest, ATextFoundNowhereUnderTheNetworkConfigurationSaysSo) {
    CKorvoView* view = OpenPlan(true, "Sample Network");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(FindToTheEnd(*view, TextRequest("no such text anywhere",
                                              VN_FindFlags::Graphics | VN_FindFlags::Records)),
              kNothingFoundText);
}

TEST_F(KorvoViewFindTest, AFindByGrHighlightsInColour16AndAnUnknownNumberIsInvalid) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    VN_Document& drawing = document->GetCoreDocument();
    CScanProgress all;
    uint32_t gr = 0;
    ASSERT_EQ(drawing.FindText(gr, VN_FindFlags::Graphics | VN_FindFlags::Restart, "Birch Street", all,
                               nullptr, nullptr),
              vn_ret::FoundInGraphics);
    CFindRequest request;
    request.flags = CFindRequest::kSelectGr;
    request.recordNumber = gr;
    EXPECT_EQ(ui::SendMessage(view, WM_FIND_REQUEST, reinterpret_cast<uintptr_t>(&request), 0), 1);
    EXPECT_TRUE(world.services.messages.empty());
    {
        const CDeviceLock lock(*view);
        const HighlightMap highlights = view->GetHighlights();
        ASSERT_EQ(highlights.size(), 1u);
        EXPECT_EQ(highlights.begin()->second.element, gr);
        EXPECT_EQ(highlights.begin()->second.paletteIndex, 16);
    }
    CBox where;
    ASSERT_EQ(drawing.GetGrExtents(gr, where), vn_ret::Success);
    CBox shown;
    {
        const CDeviceLock lock(*view);
        view->GetClipRect(&shown);
    }
    EXPECT_TRUE(shown.x1 <= where.x1 && where.x2 <= shown.x2) << "the element is in the view";
    request.recordNumber = 0x7FFFFFF0;
    EXPECT_EQ(view->ExecuteFind(request, nullptr), 0);
    EXPECT_EQ(world.services.messages, std::vector<uint32_t>{37320});  // "Invalid Gr#"
}

TEST_F(KorvoViewFindTest, ATextFindWhileRenderingStopsTheRenderFirst) {
    world.services.overlays.slowRenders = true;
    CKorvoView* view = OpenPlan(false);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return view->IsRenderPending(); }));
    const CFindRequest request = TextRequest("Birch Street", VN_FindFlags::Graphics);
    ui::SendMessage(view, WM_FIND_REQUEST, reinterpret_cast<uintptr_t>(&request), 0);
    EXPECT_FALSE(view->IsRenderPending());  // dropped and stopped before the search was posted
    world.services.overlays.slowRenders = false;
    EXPECT_EQ(FindToTheEnd(*view, request), kFindCompleteText);
}

TEST_F(KorvoViewFindTest, AResetWithNothingRunningLeavesTheNextSearchWhole) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    ZoomIn(*view, document->GetCoreDocument());
    // A reset with nothing running does nothing; the next search runs to its end.
    EXPECT_EQ(ui::SendMessage(view, WM_FIND_RESET, 0, 0), 1);
    EXPECT_EQ(FindToTheEnd(*view, TextRequest("Cedar Road", VN_FindFlags::Graphics)), kFindCompleteText);
}

TEST_F(KorvoViewFindTest, PolygonsByNameAndTheUsersChoice) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    VN_Document& drawing = document->GetCoreDocument();
    std::vector<VN_Field> fields;
    const bool indexed = drawing.GetPolygons(fields) == vn_ret::Success;
    std::vector<std::string> names;
    if (!indexed) {
        EXPECT_FALSE(view->GetPolygonNames(names));
        EXPECT_EQ(view->ZoomToPolygon("anything"), 0);  // no index: nothing asked
        EXPECT_TRUE(world.services.questions.empty());
        world.services.yes = false;
        EXPECT_EQ(view->ZoomToPolygon(""), 0);
        EXPECT_EQ(world.services.messages, (std::vector<uint32_t>{33582}));
        EXPECT_EQ(world.services.questions, (std::vector<uint32_t>{33587}));
        world.services.yes = true;
    }
    // The user's choice: the index is built when missing, then the Goto tab of the bar.
    auto* dock = new QDockWidget;
    dock->setObjectName(QString::number(kFindGotoBarId));
    CMapViewFindGotoHost host;
    CFindStores stores;
    kernel::MemoryProfile profile;
    auto* bar = new CFindGotoBar(host, stores, profile);
    dock->setWidget(bar);
    auto* frame = qobject_cast<QMainWindow*>(view->window());
    ASSERT_NE(frame, nullptr);
    frame->addDockWidget(Qt::LeftDockWidgetArea, dock);
    dock->hide();
    EXPECT_EQ(view->ZoomToPolygon(""), 1);
    EXPECT_TRUE(dock->isVisibleTo(frame));
    EXPECT_EQ(bar->SelectedTab(), CFindGotoBar::kGotoTab);
    ASSERT_TRUE(view->GetPolygonNames(names));
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(view->ZoomToPolygon(names.front()), 1);
    std::string otherCase = names.front();
    for (char& c : otherCase)
        c = static_cast<char>(std::islower(static_cast<unsigned char>(c)) ? std::toupper(c)
                                                                          : std::tolower(c));
    EXPECT_EQ(view->ZoomToPolygon(otherCase), 0);
    delete dock;
}

TEST_F(KorvoViewFindTest, SaveRedlineOverlayIsOnOnlyWithARedlineAndAFailedSaveIsShown) {
    CKorvoView* view = OpenPlan(true, "Sample Network");
    ASSERT_NE(view, nullptr);
    const auto enabled = [&] {
        ui::CCmdUI state(ID_SAVE_OVERLAY, nullptr);
        const ui::CCmdTarget::UpdateHandler* update = view->FindUpdateHandler(ID_SAVE_OVERLAY);
        if (update != nullptr) (*update)(state);
        return state.IsEnabled();
    };
    EXPECT_FALSE(enabled());
    world.services.overlays.answers.push_back(world.Sample("redline-1.grf"));
    ui::SendCommand(*view, ID_OPEN_OVERLAY);
    VN_Document* redline = view->GetRedlineDocument();
    ASSERT_NE(redline, nullptr);
    EXPECT_TRUE(enabled());
    EXPECT_EQ(world.services.overlays.requests.back().save, false);

    // A folder that refuses new files: the save is shown with 22, the overlay stays modified and its
    // files as they were.
    redline->SetModified(true);
    const auto before = tolvan_testing::ReadFileBytes(world.Sample("redline-1.grf"));
    CZEB_FaultFileSystem faults;
    for (CZEB_FileOp op : {CZEB_FileOp::CreateUnique, CZEB_FileOp::CreateUnnamed, CZEB_FileOp::LinkUnique,
                           CZEB_FileOp::Rename})
        faults.Fail(op, EACCES);
    {
        const CZEB_ScopedFileSystem scope(faults);
        EXPECT_FALSE(view->SaveRedlineOverlayCommand());
    }
    ASSERT_EQ(world.services.errors.size(), 1u);
    EXPECT_EQ(ToNumber(world.services.errors.front().back().GetId()), 22u);
    EXPECT_TRUE(redline->IsModified());
    EXPECT_EQ(tolvan_testing::ReadFileBytes(world.Sample("redline-1.grf")), before);
    EXPECT_TRUE(ui::SendCommand(*view, ID_SAVE_OVERLAY));
    EXPECT_FALSE(redline->IsModified());
    EXPECT_EQ(world.services.errors.size(), 1u);
}

}  // namespace
