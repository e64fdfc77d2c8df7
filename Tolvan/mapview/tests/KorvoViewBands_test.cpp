// The map view's rubber bands offscreen on the generated sample, drawn by the real drawing tool: a move
// of a band posts no render, leaves the off-screen image alone and repaints only the old and the new
// band; a measured line with its labels survives a render's repaint; the measured totals keep their
// point under a French desktop locale.
#include <gtest/gtest.h>

#include <QPaintEvent>

#include <clocale>
#include <cstring>
#include <vector>

#include "mapview/CKorvoView.h"
#include "mapview/CViewTracker.h"
#include "mapview_testing/MapViewHarness.h"
#include "shell/CTrackerTool.h"
#include "support/RecordingFrame.h"
#include "ui_testing/QtTestEnvironment.h"
#include "vn_device/CDeviceLock.h"

namespace {

using mapview_testing::MapViewHarness;

// Collects the region of every paint of the object it watches.
class PaintRecorder : public QObject {
  public:
    // Only listens: the event is passed to the base class, whose false result lets the view paint
    // as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return QObject::eventFilter(watched, event);
    }
    // The union of all paints, so an area painted twice counts once.
    QRegion painted;
};

// Copies the image row by row, taking Width() bytes of each, so that any padding at a row's end
// stays out of the comparison. Being a copy, it can be held against the image after later moves.
std::vector<uint8_t> ImageBytes(const CKorvoView& view) {
    const gdi::Dib8& image = view.GetImage();
    std::vector<uint8_t> bytes;
    for (int32_t y = 0; y < image.Height(); ++y)
        bytes.insert(bytes.end(), image.Row(y), image.Row(y) + image.Width());
    return bytes;
}

class BandTest : public ::testing::Test {
  protected:
    // The frame and the drawing tool are put in place before the document opens, so the view finds
    // them from the start. The first render is waited for and its events are pumped, which keeps
    // them out of what the tests count and grab.
    void SetUp() override {
        previousFrame = SetMapViewFrameOverride(&frame);
        g_drawTracker = &tool;
        tool.SetFlags(1);
        document = world.Open(world.Sample("plan.grf") + ", Sample Network");
        view = MapViewHarness::FirstView(document);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(world.WaitRendered(*view));
        ui_testing::Pump();
        CTrackerSettings s;
        s.mask = CTrackerSettings::kTargetView | CTrackerSettings::kSymbolSize |
                 CTrackerSettings::kTextSize0 | CTrackerSettings::kTextSize1;
        s.targetView = view;
        // Ticks and labels of 10 pixels, as the view gives them when a measure mode is chosen.
        s.symbolSize = s.textSize[0] = s.textSize[1] =
            static_cast<double>(World(QPoint(10, 0)).x - World(QPoint(0, 0)).x);
        tool.SetSettings(s);
    }
    // The views close while the tool and the frame are still in place; only then are the global
    // pointer and the previous frame put back. The last check fails if a dialog was opened while a
    // device lock was held.
    void TearDown() override {
        world.CloseAll();
        g_drawTracker = nullptr;
        SetMapViewFrameOverride(previousFrame);
        EXPECT_EQ(world.services.dialogsUnderLock.load(), 0);
    }
    // The lock covers only the conversion and is released on return, so Press and Move call the
    // tool without holding it.
    CPoint World(QPoint device) {
        CPoint point(device.x(), device.y());
        const CDeviceLock lock(*view);
        view->DeviceToWorld(point);
        return point;
    }
    void Begin(TrackerMode mode) {
        tool.SetMode(mode);
        tool.Command(TrackerCommand::Start);
    }
    // Goes straight to the tool in world coordinates, past the view's own mouse handling, so these
    // tests depend on the bands alone.
    void Press(QPoint at) {
        const CPoint w = World(at);
        tool.OnMouse(CTracker::kMousePress, w.x, w.y);
    }
    void Move(QPoint at) {
        const CPoint w = World(at);
        tool.OnMouse(CTracker::kMouseMove, w.x, w.y);
    }
    void Scale(double scale) {
        CTrackerSettings s;
        s.mask = CTrackerSettings::kScale;
        s.scale = scale;
        tool.SetSettings(s);
    }

    MapViewHarness world;
    mapview_testing::RecordingFrame frame;
    CMapViewFrame* previousFrame = nullptr;
    CViewTracker tool;
    CKorvoDoc* document = nullptr;
    CKorvoView* view = nullptr;
};

TEST_F(BandTest, AMovePostsNoRenderLeavesTheImageAndRepaintsOnlyTheOldAndNewBand) {
    ASSERT_TRUE(view->isVisible());
    Begin(TrackerMode::Polyline);
    Press(QPoint(100, 100));
    Move(QPoint(300, 200));
    Move(QPoint(400, 300));
    ui_testing::Pump();
    // Taken after the pump, when the repaints of the earlier moves are done; the counts and the
    // recorder then see the next move only.
    const uint64_t renders = view->GetRenderRequestCount();
    const std::vector<uint8_t> image = ImageBytes(*view);
    PaintRecorder recorder;
    view->installEventFilter(&recorder);
    Move(QPoint(500, 350));
    ui_testing::Pump();
    view->removeEventFilter(&recorder);
    EXPECT_EQ(view->GetRenderRequestCount(), renders);
    EXPECT_FALSE(view->IsRenderPending());
    EXPECT_EQ(ImageBytes(*view), image) << "the off-screen image is never drawn for a band";
    ASSERT_FALSE(recorder.painted.isEmpty());
    // The old band ran from (100, 100) to (400, 300), the new one to (500, 350).
    const QRegion bands = QRegion(QRect(QPoint(100, 100), QPoint(400, 300)).adjusted(-4, -4, 4, 4)) +
                          QRegion(QRect(QPoint(100, 100), QPoint(500, 350)).adjusted(-4, -4, 4, 4));
    EXPECT_TRUE(recorder.painted.subtracted(bands).isEmpty()) << "painted beyond the bands' rectangles";
    // The rectangles of a QRegion do not overlap, so their areas add up to the painted area.
    int64_t area = 0;
    for (const QRect& rect : recorder.painted)
        area += int64_t{rect.width()} * rect.height();
    EXPECT_LT(area, int64_t{view->width()} * view->height() / 4) << "not the whole window";
}

TEST_F(BandTest, AMovingBandLeavesOnlyItselfOnTheWindow) {
    Begin(TrackerMode::Polyline);
    Press(QPoint(100, 100));
    Move(QPoint(150, 100));
    for (int x = 200; x < 400; x += 50) {
        Move(QPoint(x, 150));
        Press(QPoint(x, 150));
    }
    // Fifty moves without a press, each replacing the band to the pointer. Were the old ones not
    // erased, the list would hold dozens of bands instead of at most two.
    for (int i = 0; i < 50; ++i)
        Move(QPoint(500 + i, 300));
    ui_testing::Pump();
    const CDeviceLock lock(*view);
    EXPECT_LE(view->GetRubberBandCount(), 2u) << "the bands of earlier moves are gone";
}

TEST_F(BandTest, AMeasuredLineWithItsLabelsSurvivesARendersRepaint) {
    const QImage bare = view->GrabWindowImage();
    Begin(TrackerMode::MeasureDistance);
    Press(QPoint(200, 300));
    Move(QPoint(400, 300));
    Move(QPoint(600, 300));
    ui_testing::Pump();
    const QImage measured = view->GrabWindowImage();
    // Without this check a band that never showed would pass the last comparison, as both grabs
    // would be the bare window.
    ASSERT_NE(measured, bare) << "the band shows";
    view->Refresh(true);
    ASSERT_TRUE(world.WaitRendered(*view));
    ui_testing::Pump();
    EXPECT_EQ(view->GrabWindowImage(), measured);
}

class FrenchBandTest : public BandTest {
  protected:
    void SetUp() override {
        // The locale's name is spelt differently between systems, so both forms are tried. After a
        // skip gtest still runs TearDown, here with no document opened.
        if (std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr &&
            std::setlocale(LC_ALL, "fr_FR.utf8") == nullptr)
            GTEST_SKIP() << "no French locale installed";
        // Makes sure the comma is really in force; otherwise the test would pass without proving
        // anything.
        ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
        BandTest::SetUp();
    }
    void TearDown() override {
        BandTest::TearDown();
        // The locale belongs to the whole process, so it is put back for the tests that follow.
        std::setlocale(LC_ALL, "C");
    }
};

TEST_F(FrenchBandTest, TheMeasuredTotalsKeepThePointAndTheirUnits) {
    const bool metric = view->GetConfiguration().Unit != 0;
    Begin(TrackerMode::MeasureDistance);
    Scale(1.0);
    const CPoint from = World(QPoint(200, 300));
    tool.OnMouse(CTracker::kMousePress, from.x, from.y);
    // The offsets are in world units, free of pixel rounding. The second move ends 300 across and
    // 400 up from the press: the root of 90000 + 160000 is 500, at scale 1 the expected total. The
    // first move lies halfway, and only the last prompt is compared.
    tool.OnMouse(CTracker::kMouseMove, from.x + 150, from.y + 200);
    tool.OnMouse(CTracker::kMouseMove, from.x + 300, from.y + 400);
    ASSERT_FALSE(frame.prompts.empty());
    EXPECT_EQ(frame.prompts.back(), std::string("Total Length: 500.00") + (metric ? "m" : "ft"));

    Begin(TrackerMode::MeasureArea);
    Scale(1.0);
    const CPoint corner = World(QPoint(200, 300));
    const auto at = [&](int32_t dx, int32_t dy, int event) {
        tool.OnMouse(event, corner.x + dx, corner.y + dy);
    };
    // Three presses and a final move give the corners of a square of side 100. The area is 100 x
    // 100 = 10000, and the length of 400 includes the closing side from the pointer back to the
    // first corner, as the three drawn sides make only 300.
    at(0, 0, CTracker::kMousePress);
    at(100, 0, CTracker::kMouseMove);
    at(100, 0, CTracker::kMousePress);
    at(100, 100, CTracker::kMouseMove);
    at(100, 100, CTracker::kMousePress);
    at(0, 100, CTracker::kMouseMove);
    ASSERT_FALSE(frame.prompts.empty());
    EXPECT_EQ(frame.prompts.back(), metric ? "Total Area: 10000.00sq. m    Total Length: 400.00m"
                                           : "Total Area: 10000.00sq. ft    Total Length: 400.00ft");
}

}  // namespace
