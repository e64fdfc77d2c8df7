// The map view's navigation and input offscreen on the generated sample, counting render requests: a
// pan requests only its strip, a zoom renders once, a line step at the edge does nothing, the right
// button's popup and zoom window, Ctrl and Shift, the swallowed dismissing click, the double click,
// a zoom window zooming only its own view and a select area marking every view, and a pick.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

#include "VN_Doc/VN_Document.h"
#include "mapview/CKorvoView.h"
#include "mapview/CMapViewFrame.h"
#include "mapview/CViewTracker.h"
#include "mapview_testing/MapViewHarness.h"
#include "shell/CTrackerTool.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

using mapview_testing::MapViewHarness;

// A main frame that keeps the mode, answers popups from a script and records what it was asked.
class RecordingFrame : public CMapViewFrame {
  public:
    InteractionMode GetMode() override { return mode; }
    void SetMode(InteractionMode next) override {
        previous = mode;
        mode = next;
    }
    void RestoreMode() override { mode = previous; }
    void ShowPrompt(const std::string& text) override { prompts.push_back(text); }
    void SetPositionText(const std::string& text) override { position = text; }
    void SetScaleText(const std::string& text, bool /*onlyIfEmpty*/) override { scale = text; }
    std::optional<QCursor> ModeCursor(InteractionMode /*mode*/) override { return std::nullopt; }
    bool ExecuteCommand(uint32_t id) override {
        commands.push_back(id);
        return true;
    }
    uint32_t TrackPopup(QMenu& menu, const QPoint& /*screen*/) override {
        popups.push_back(menu.objectName().toStdString());
        if (answers.empty()) return 0;
        const uint32_t answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    CBrowseBarInterface* GetBrowseBar() override { return nullptr; }

    InteractionMode mode = InteractionMode::ZoomOut;
    InteractionMode previous = InteractionMode::ZoomOut;
    std::vector<std::string> prompts, popups;
    std::vector<uint32_t> answers, commands;
    std::string position, scale;
};

class KorvoViewInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previousFrame = SetMapViewFrameOverride(&frame);
        g_drawTracker = &draw;
        g_navTracker = &nav;
        nav.SetMode(TrackerMode::ZoomWindow);
        nav.Command(TrackerCommand::Reset);  // idle, as the frame leaves it
    }
    void TearDown() override {
        world.CloseAll();
        g_drawTracker = g_navTracker = nullptr;
        SetMapViewFrameOverride(previousFrame);
        EXPECT_EQ(world.services.dialogsUnderLock.load(), 0);
    }
    CKorvoView* OpenPlan() {
        document = world.Open(world.Sample("plan.grf") + ", Sample Network");
        CKorvoView* view = MapViewHarness::FirstView(document);
        if (view != nullptr) {
            EXPECT_TRUE(world.WaitRendered(*view));
        }
        return view;
    }
    static void Mouse(CKorvoView* view, QEvent::Type type, Qt::MouseButton button, QPoint at,
                      Qt::MouseButtons held = Qt::NoButton, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QMouseEvent event(type, QPointF(at), QPointF(view->mapToGlobal(at)), button, held, keys);
        QApplication::sendEvent(view, &event);
    }
    static void Click(CKorvoView* view, Qt::MouseButton button, QPoint at,
                      Qt::KeyboardModifiers keys = Qt::NoModifier) {
        Mouse(view, QEvent::MouseButtonPress, button, at, button, keys);
        Mouse(view, QEvent::MouseButtonRelease, button, at, Qt::NoButton, keys);
    }
    static void Drag(CKorvoView* view, Qt::MouseButton button, QPoint from, QPoint to, int moves) {
        Mouse(view, QEvent::MouseButtonPress, button, from, button);
        for (int i = 1; i <= moves; ++i)
            Mouse(view, QEvent::MouseMove, Qt::NoButton, from + (to - from) * i / moves, button);
        Mouse(view, QEvent::MouseButtonRelease, button, to);
    }
    static CBox ViewBox(CKorvoView* view) {
        CBox box;
        view->GetViewBox(&box);
        return box;
    }
    static QPoint Centre(CKorvoView* view) { return QPoint(view->width() / 2, view->height() / 2); }

    MapViewHarness world;
    RecordingFrame frame;
    CMapViewFrame* previousFrame = nullptr;
    CViewTracker draw, nav;
    CKorvoDoc* document = nullptr;
};

TEST_F(KorvoViewInputTest, APanRequestsOnlyItsStripAndAZoomRendersTheViewOnce) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    view->ZoomAtPoint(CPoint(view->width() / 2, view->height() / 2), 4);  // room to pan
    ASSERT_TRUE(world.WaitRendered(*view));
    uint64_t requests = view->GetRenderRequestCount();
    const CBox before = ViewBox(view);
    view->Pan(3, CPoint());  // a line right: an eighth of the width
    EXPECT_EQ(view->GetRenderRequestCount(), requests + 1);
    const CRect strip = view->GetLastRenderRect();
    EXPECT_LT(strip.right - strip.left, view->width() / 8 + 12);
    EXPECT_EQ(strip.right, view->width() + 5);
    EXPECT_GT(ViewBox(view).x1, before.x1);
    ASSERT_TRUE(world.WaitRendered(*view));

    requests = view->GetRenderRequestCount();
    view->ZoomAtPoint(CPoint(10, 10), 2);
    EXPECT_EQ(view->GetRenderRequestCount(), requests + 1);
    EXPECT_EQ(view->GetLastRenderRect(), CRect(0, 0, view->width(), view->height()));
    EXPECT_NEAR(static_cast<double>(ViewBox(view).Width()), (before.x2 - before.x1) / 2.0,
                (before.x2 - before.x1) * 0.01);
}

TEST_F(KorvoViewInputTest, ALineStepAtTheEdgeDoesNothingAndTheHistoryGoesBack) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->ZoomFit());
    ASSERT_TRUE(world.WaitRendered(*view));
    const uint64_t requests = view->GetRenderRequestCount();
    // The whole drawing is in view: the wheel with the middle button held would step left.
    QWheelEvent wheel(QPointF(Centre(view)), QPointF(view->mapToGlobal(Centre(view))), QPoint(),
                      QPoint(0, -120), Qt::MiddleButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    EXPECT_EQ(view->GetRenderRequestCount(), requests);
    EXPECT_EQ(view->GetScrollModel().PanCode(true, ScrollStep::LineBack), -1);
    const CBox fitted = ViewBox(view);
    view->ZoomAtPoint(CPoint(Centre(view).x(), Centre(view).y()), 2);
    EXPECT_TRUE(view->GetZoomHistory().CanPrevious());
    ASSERT_TRUE(view->GetZoomHistory().Previous());
    // The device fits the stored rectangle to its client area again.
    CBox back = ViewBox(view);
    EXPECT_NEAR(static_cast<double>(back.Width()), static_cast<double>(fitted.x2 - fitted.x1),
                (fitted.x2 - fitted.x1) * 0.01);
    EXPECT_NEAR(back.Center().x, (fitted.x1 + fitted.x2) / 2.0, (fitted.x2 - fitted.x1) * 0.01);
    EXPECT_TRUE(view->GetZoomHistory().CanNext());
}

TEST_F(KorvoViewInputTest, ARightClickOpensThePopupAndARightDragZoomsInstead) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    const CBox before = ViewBox(view);
    Click(view, Qt::RightButton, Centre(view));
    EXPECT_EQ(frame.popups, std::vector<std::string>{"134"});
    EXPECT_EQ(ViewBox(view), before);
    EXPECT_EQ(nav.GetState(), TrackerState::Idle);

    frame.popups.clear();
    Drag(view, Qt::RightButton, QPoint(20, 20), QPoint(120, 90), 5);
    EXPECT_TRUE(frame.popups.empty());
    const CBox zoomed = ViewBox(view);
    EXPECT_LT(zoomed.x2 - zoomed.x1, before.x2 - before.x1);
    EXPECT_EQ(nav.GetState(), TrackerState::Idle);
    // Four moves are a click's jitter: the popup opens and nothing zooms.
    Drag(view, Qt::RightButton, QPoint(20, 20), QPoint(24, 24), 4);
    EXPECT_EQ(frame.popups, std::vector<std::string>{"134"});
    EXPECT_EQ(ViewBox(view), zoomed);
}

TEST_F(KorvoViewInputTest, CtrlAndShiftWithTheRightButtonZoomWithoutThePopup) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    const int64_t width = ViewBox(view).Width();
    Click(view, Qt::RightButton, Centre(view), Qt::ShiftModifier);
    EXPECT_NEAR(static_cast<double>(ViewBox(view).Width()), width / 2.0, width * 0.01);
    Click(view, Qt::RightButton, Centre(view), Qt::ControlModifier);
    EXPECT_NEAR(static_cast<double>(ViewBox(view).Width()), static_cast<double>(width), width * 0.01);
    EXPECT_TRUE(frame.popups.empty());
}

TEST_F(KorvoViewInputTest, TheClickThatDismissesThePopupIsSwallowedAndADoubleClickZoomsTwice) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    frame.mode = InteractionMode::ZoomIn;
    const int64_t width = ViewBox(view).Width();
    Click(view, Qt::RightButton, Centre(view));  // dismissed
    ASSERT_EQ(frame.popups.size(), 1u);
    Click(view, Qt::LeftButton, Centre(view));
    EXPECT_EQ(ViewBox(view).Width(), width) << "the dismissing click zoomed";
    Click(view, Qt::LeftButton, Centre(view));
    EXPECT_NEAR(static_cast<double>(ViewBox(view).Width()), width / 2.0, width * 0.01);
    // Press, release, double click, release: two zoom steps.
    const int64_t half = ViewBox(view).Width();
    Click(view, Qt::LeftButton, Centre(view));
    Mouse(view, QEvent::MouseButtonDblClick, Qt::LeftButton, Centre(view), Qt::LeftButton);
    Mouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, Centre(view));
    EXPECT_NEAR(static_cast<double>(ViewBox(view).Width()), half / 4.0, half * 0.01);
}

TEST_F(KorvoViewInputTest, AZoomWindowZoomsOnlyItsViewAndASelectAreaMarksEveryView) {
    CKorvoView* first = OpenPlan();
    ASSERT_NE(first, nullptr);
    CKorvoView* second = world.NewView(*document);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(world.WaitRendered(*second));
    CTrackerSettings target;
    nav.GetSettings(&target);
    CKorvoView* active = target.targetView == first ? first : second;
    CKorvoView* other = active == first ? second : first;
    const CBox otherBefore = ViewBox(other);
    const CBox activeBefore = ViewBox(active);

    frame.mode = InteractionMode::ZoomWindow;
    Drag(active, Qt::LeftButton, QPoint(20, 20), QPoint(140, 100), 6);
    EXPECT_LT(ViewBox(active).Width(), activeBefore.x2 - activeBefore.x1);
    EXPECT_EQ(ViewBox(other), otherBefore);

    frame.mode = InteractionMode::SelectArea;
    nav.SetMode(TrackerMode::SelectArea);
    nav.Command(TrackerCommand::Reset);
    Drag(active, Qt::LeftButton, QPoint(30, 30), QPoint(90, 80), 6);
    for (CKorvoView* view : {first, second}) {
        CRect mark;
        view->GetMarkRect(&mark);
        EXPECT_FALSE(mark.IsRectEmpty()) << view->GetViewName();
    }
    EXPECT_EQ(ViewBox(other), otherBefore);
}

TEST_F(KorvoViewInputTest, AClickOnEmptySpaceOpensNothingAndAPickOffersTheDrawingsCandidate) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    frame.mode = InteractionMode::SelectItem;
    // Far outside the drawing: no candidate, no popup.
    view->ZoomAtPoint(CPoint(0, 0), -8);
    ASSERT_TRUE(world.WaitRendered(*view));
    Click(view, Qt::LeftButton, QPoint(2, 2));
    ui_testing::PumpUntil([] { return false; }, 50);
    EXPECT_TRUE(frame.popups.empty());
    EXPECT_EQ(view->GetCurrentElement(), 1u);

    // An element of the drawing, clicked at its centre, is offered and highlighted until Incorrect.
    ASSERT_TRUE(view->ZoomFit());
    ASSERT_TRUE(world.WaitRendered(*view));
    VN_Document& drawing = document->GetCoreDocument();
    // A straight horizontal or vertical element: the centre of its extent lies on it.
    uint32_t gr = 0;
    CBox extent;
    bool found = false;
    while (!found && drawing.NextGr(gr) == vn_ret::Success) {
        CBox box;
        if (drawing.GetGrExtents(gr, box) != vn_ret::Success) continue;
        const int64_t w = box.Width(), h = box.Height();
        found = (w == 0) != (h == 0) && std::max(w, h) > 200;
        extent = box;
    }
    ASSERT_TRUE(found);
    ASSERT_TRUE(view->DoZoomToGr(gr, true, nullptr));
    ASSERT_TRUE(world.WaitRendered(*view));
    CPoint at = extent.Center();
    view->WorldToDevice(at);
    frame.answers = {MapViewCommand::kIncorrect};
    Click(view, Qt::LeftButton, QPoint(at.x, at.y));
    ui_testing::PumpUntil([&] { return !frame.popups.empty(); }, 5000);
    ASSERT_FALSE(frame.popups.empty());
    EXPECT_EQ(frame.popups.front(), "135");
    EXPECT_EQ(view->GetCandidateDocument(), &drawing);
    // Incorrect on the candidates until none is left: nothing stays highlighted.
    ui_testing::PumpUntil([&] { return view->GetCurrentElement() == 1 && frame.answers.empty(); }, 5000);
    ui_testing::PumpUntil([] { return false; }, 100);
    EXPECT_EQ(view->GetHighlightCount(), 0u);
}

}  // namespace
