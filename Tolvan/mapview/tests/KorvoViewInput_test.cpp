// The map view's navigation and input offscreen on the generated sample, counting render requests: a
// pan requests only its strip, a zoom renders once, a line step at the edge does nothing, the right
// button's popup and zoom window, Ctrl and Shift, the swallowed dismissing click, the double click,
// a zoom window zooming only its own view and a select area marking every view, a zoom click in the
// middle of a polyline, Esc during a zoom drag, two rubber bands over a render, the measure totals and
// commands, and a pick.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>

#include "VN_Doc/VN_Document.h"
#include "mapview/CKorvoView.h"
#include "mapview/CMapViewFrame.h"
#include "mapview/CTrackerEvent.h"
#include "mapview/CViewTracker.h"
#include "mapview_testing/MapViewHarness.h"
#include "shell/CTrackerTool.h"
#include "shell_testing/FakeTracker.h"
#include "support/RecordingFrame.h"
#include "ui_testing/QtTestEnvironment.h"
#include "vn_device/CDeviceLock.h"

namespace {

using mapview_testing::MapViewHarness;
using mapview_testing::RecordingFrame;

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
    shell_testing::FakeTracker line;  // a drawing tool double that logs what the view does to it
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
    const double width = static_cast<double>(ViewBox(view).Width());
    Click(view, Qt::RightButton, Centre(view), Qt::ShiftModifier);
    EXPECT_NEAR(static_cast<double>(ViewBox(view).Width()), width / 2.0, width * 0.01);
    Click(view, Qt::RightButton, Centre(view), Qt::ControlModifier);
    EXPECT_NEAR(static_cast<double>(ViewBox(view).Width()), width, width * 0.01);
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
    EXPECT_NEAR(static_cast<double>(ViewBox(view).Width()), static_cast<double>(width) / 2.0,
                static_cast<double>(width) * 0.01);
    // Press, release, double click, release: two zoom steps.
    const double half = static_cast<double>(ViewBox(view).Width());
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

// Zoom In chosen in the middle of a polyline: the frame suspended the drawing tool (a double here) and
// switched the mode; the first click zooms once, the line goes on and the mode comes back.
TEST_F(KorvoViewInputTest, AZoomClickMidPolylineZoomsOnceAndTheLineGoesOn) {
    g_drawTracker = &line;
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    line.mode = TrackerMode::Polyline;
    line.state = TrackerState::Suspended;
    line.hasInput = true;
    frame.mode = InteractionMode::Polyline;
    frame.SetMode(InteractionMode::ZoomIn);
    line.log.clear();
    const double width = static_cast<double>(ViewBox(view).Width());
    Click(view, Qt::LeftButton, Centre(view));
    EXPECT_NEAR(static_cast<double>(ViewBox(view).Width()), width / 2.0, width * 0.01);
    EXPECT_EQ(line.state, TrackerState::Active);
    EXPECT_TRUE(line.hasInput);
    EXPECT_EQ(line.log.find("Reset"), std::string::npos) << line.log;
    EXPECT_EQ(frame.mode, InteractionMode::Polyline);
    // The next click is the line's: no zoom.
    const int64_t zoomed = ViewBox(view).Width();
    Click(view, Qt::LeftButton, Centre(view));
    EXPECT_EQ(ViewBox(view).Width(), zoomed);
}

// Esc while a right-button zoom window is dragged drops the window and keeps the drawing tool's shape.
TEST_F(KorvoViewInputTest, EscDuringAZoomDragKeepsTheDrawingToolsShape) {
    g_drawTracker = &line;
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    line.mode = TrackerMode::Polyline;
    line.state = TrackerState::Active;
    line.hasInput = true;
    frame.mode = InteractionMode::Polyline;
    line.log.clear();
    const CBox before = ViewBox(view);
    Mouse(view, QEvent::MouseButtonPress, Qt::RightButton, QPoint(20, 20), Qt::RightButton);
    for (int i = 1; i <= 6; ++i)
        Mouse(view, QEvent::MouseMove, Qt::NoButton, QPoint(20 + 15 * i, 20 + 10 * i), Qt::RightButton);
    ASSERT_EQ(nav.GetState(), TrackerState::Active);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view, &escape);
    EXPECT_EQ(nav.GetState(), TrackerState::Idle);
    Mouse(view, QEvent::MouseButtonRelease, Qt::RightButton, QPoint(110, 80));
    EXPECT_EQ(ViewBox(view), before);
    EXPECT_TRUE(frame.popups.empty());
    EXPECT_TRUE(line.hasInput);
    EXPECT_EQ(line.state, TrackerState::Active);
    EXPECT_EQ(line.log.find("Undo"), std::string::npos) << line.log;
    EXPECT_EQ(line.log.find("Reset"), std::string::npos) << line.log;
}

// Two rubber bands (a zoom window's outline and a line) stay on the window through a render's repaint;
// erasing both leaves exactly the window the image gives.
TEST_F(KorvoViewInputTest, TwoBandsSurviveARendersRepaintAndTheirEraseRestoresThePixels) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    // Until its top-level window is exposed a repaint paints nothing, and the window would keep its blank
    // backing image under the bands.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window(), 30000));
    // The window's pixels that differ from the image's, each through the colour table.
    auto differing = [&](int x0, int y0, int x1, int y1) {
        const QImage shown = view->GrabWindowImage();
        const CDeviceLock lock(*view);
        const gdi::Dib8& image = view->GetImage();
        int count = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const gdi::Rgbq colour = image.Colors()[image.Pixel(x, y)];
                count += (shown.pixel(x, y) & 0xFFFFFFu) !=
                         (qRgb(colour.red, colour.green, colour.blue) & 0xFFFFFFu);
            }
        return count;
    };
    auto band = [&](bool erase, std::vector<CPoint> points) {
        CTrackerEvent event;
        event.type = erase ? TrackerEventType::ErasePolyline : TrackerEventType::ShowPolyline;
        event.erase = erase;
        event.mode = TrackerMode::ZoomWindow;
        {
            const CDeviceLock lock(*view);
            for (CPoint& point : points)
                view->DeviceToWorld(point);
        }
        event.points = points;
        view->HandleTrackerEvent(event);
    };
    const std::vector<CPoint> outline = {{20, 20}, {220, 20}, {220, 120}, {20, 120}, {20, 20}};
    const std::vector<CPoint> across = {{60, 5}, {60, 160}};
    // Once exposed, the window shows the image before any band is drawn.
    view->repaint();
    ASSERT_EQ(differing(0, 0, view->width() - 1, view->height() - 1), 0);
    band(false, outline);
    band(false, across);
    // A render of the whole view and its repaint: the image is drawn again, the bands are painted over it.
    view->Refresh(true);
    ASSERT_TRUE(world.WaitRendered(*view));
    view->repaint();
    EXPECT_GT(differing(100, 20, 200, 20), 50) << "the outline's top";
    EXPECT_GT(differing(60, 130, 60, 155), 15) << "the line below the outline";
    // The erases, through the repaints they ask for, bring back the image's pixels everywhere.
    band(true, across);
    band(true, outline);
    EXPECT_EQ(view->GetRubberBandCount(), 0u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return differing(0, 0, view->width() - 1, view->height() - 1) == 0; }));
}

// The measure totals reach the frame's prompt in the configuration's unit, and the measure commands
// start the drawing tool with labels 10 pixels high at the current zoom.
TEST_F(KorvoViewInputTest, MeasureTotalsAndTheMeasureCommands) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    CTrackerEvent event;
    event.type = TrackerEventType::ShowPolyline;
    event.mode = TrackerMode::MeasureDistance;
    event.length = 12.345;
    event.area = 7.5;
    event.points = {CPoint(0, 0), CPoint(1000, 0)};
    view->HandleTrackerEvent(event);
    event.mode = TrackerMode::MeasureArea;
    view->HandleTrackerEvent(event);
    const char* feet = view->GetConfiguration().Unit == 0 ? "ft" : "m";
    const char* square = view->GetConfiguration().Unit == 0 ? "sq. ft" : "sq. m";
    ASSERT_EQ(frame.prompts.size(), 2u);
    EXPECT_EQ(frame.prompts[0], std::string("Total Length: 12.35") + feet);
    EXPECT_EQ(frame.prompts[1], std::string("Total Area: 7.50") + square + "    Total Length: 12.35" + feet);
    // Two bands were drawn and are still listed: the events carried no erase.
    EXPECT_EQ(view->GetRubberBandCount(), 2u);

    const ui::CCmdTarget::Handler* measure = view->FindHandler(MapViewCommand::kMeasureArea);
    ASSERT_NE(measure, nullptr);
    (*measure)(MapViewCommand::kMeasureArea);
    EXPECT_EQ(frame.mode, InteractionMode::MeasureArea);
    EXPECT_EQ(draw.GetMode(), TrackerMode::MeasureArea);
    EXPECT_EQ(draw.GetState(), TrackerState::Active);
    CPoint tenPixels(10, 10);
    {
        const CDeviceLock lock(*view);
        view->DeviceToWorldSize(tenPixels);
    }
    CTrackerSettings settings;
    draw.GetSettings(&settings);
    EXPECT_DOUBLE_EQ(settings.textSize[0], tenPixels.x);
    EXPECT_DOUBLE_EQ(settings.textSize[1], tenPixels.x);
    EXPECT_DOUBLE_EQ(settings.symbolSize, tenPixels.x);
}

// The "Command" popup offers the View / Settings items; their dialog lets presses act on the map again.
TEST_F(KorvoViewInputTest, TheCommandPopupOffersTheSettingsAndTheirDialogReleasesTheClickGuard) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    std::vector<std::string> items;
    frame.whilePopupOpen = [&](QMenu& menu) {
        for (const QAction* action : menu.findChildren<QAction*>())
            items.push_back(action->objectName().toStdString());
    };
    frame.mode = InteractionMode::ZoomIn;
    Click(view, Qt::RightButton, Centre(view));  // dismissed: the next press in this mode is swallowed
    EXPECT_NE(std::find(items.begin(), items.end(), "33691"), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), "33704"), items.end());
    EXPECT_EQ(std::find(items.begin(), items.end(), "33697"), items.end());
    EXPECT_EQ(view->GetDragState().GetGuard(), 0);
    const ui::CCmdTarget::Handler* levels = view->FindHandler(33695);
    ASSERT_NE(levels, nullptr);
    (*levels)(33695);
    EXPECT_EQ(world.services.settingsCommands, std::vector<uint32_t>{33695});
    EXPECT_EQ(view->GetDragState().GetGuard(), 1);
}

// The wheel over a scroll bar moves the bar's thumb without a drag, and the view with it.
TEST_F(KorvoViewInputTest, TheWheelOverAScrollBarMovesTheView) {
    CKorvoView* view = OpenPlan();
    ASSERT_NE(view, nullptr);
    view->ZoomAtPoint(CPoint(Centre(view).x(), Centre(view).y()), 4);
    ASSERT_TRUE(world.WaitRendered(*view));
    QScrollBar* bar = static_cast<CMapViewWindow*>(view->GetWidget())->VerticalBar();
    ASSERT_TRUE(bar->isEnabled());
    const CBox before = ViewBox(view);
    const QPoint inside(bar->width() / 2, bar->height() / 2);
    QWheelEvent wheel(QPointF(inside), QPointF(bar->mapToGlobal(inside)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &wheel);
    CBox after = ViewBox(view);
    EXPECT_LT(after.y1, before.y1) << "down the drawing";
    EXPECT_EQ(after.Width(), ViewBox(view).Width());
    EXPECT_EQ(after.x1, before.x1);
}

}  // namespace
