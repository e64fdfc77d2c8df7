// The map view's repaints offscreen on the generated sample: after a pan the window is painted whole
// once (the image moved) and, when the strip is drawn, only around the strip; after either, the window
// shows exactly the image.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <QTimerEvent>

#include <vector>

#include "gdi_qt/Dib8Image.h"
#include "mapview/CKorvoView.h"
#include "mapview_testing/MapViewHarness.h"
#include "support/RecordingFrame.h"
#include "ui_testing/QtTestEnvironment.h"
#include "vn_device/CDeviceLock.h"

namespace {

using mapview_testing::MapViewHarness;
using mapview_testing::RecordingFrame;

// Records the region of every paint of one widget.
class PaintRecorder : public QObject {
  public:
    explicit PaintRecorder(QWidget& widget) : m_widget(widget) { widget.installEventFilter(this); }
    ~PaintRecorder() override { m_widget.removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_widget && event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
    std::vector<QRegion> regions;

  private:
    QWidget& m_widget;
};

class KorvoViewRepaintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previousFrame = SetMapViewFrameOverride(&frame);
        CKorvoDoc* document = world.Open(world.Sample("plan.grf") + ", Sample Network");
        view = MapViewHarness::FirstView(document);
        ASSERT_NE(view, nullptr);
        // Until its top-level window is exposed a repaint paints nothing.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window(), 30000));
        view->ZoomAtPoint(CPoint(view->width() / 2, view->height() / 2), 4);  // room to pan every way
        ASSERT_TRUE(world.WaitShown(*view));
    }
    void TearDown() override {
        world.CloseAll();
        SetMapViewFrameOverride(previousFrame);
    }
    // One blink tick now, as the blink timer delivers it (the timer running with `periodMs`).
    bool Tick(uint32_t periodMs) {
        const QList<QAbstractEventDispatcher::TimerInfo> timers =
            QAbstractEventDispatcher::instance()->registeredTimers(view);
        for (const QAbstractEventDispatcher::TimerInfo& timer : timers) {
            if (timer.interval != static_cast<int>(periodMs)) continue;
            QTimerEvent tick(timer.timerId);
            QCoreApplication::sendEvent(view, &tick);
            return true;
        }
        return false;
    }
    // A window rectangle around a device rectangle, grown by `margin` on every side.
    static QRect Around(const CRect& rect, int margin) {
        return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top)
            .adjusted(-margin, -margin, margin, margin);
    }
    // The window's pixels that differ from the image's through the colour table.
    int Differing() {
        const QImage shown = view->GrabWindowImage();
        QImage expected(shown.size(), QImage::Format_RGB32);
        gdi::Rgb32Surface surface = gdi_qt::SurfaceOf(expected);
        {
            const CDeviceLock lock(*view);
            const CRect all(0, 0, shown.width(), shown.height());
            view->Blit(&surface, &all);
        }
        int count = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                count += (shown.pixel(x, y) & 0xFFFFFFu) != (expected.pixel(x, y) & 0xFFFFFFu);
        return count;
    }

    MapViewHarness world;
    RecordingFrame frame;
    CMapViewFrame* previousFrame = nullptr;
    CKorvoView* view = nullptr;
};

TEST_F(KorvoViewRepaintTest, APanPaintsTheWindowOnceAndThenOnlyAroundItsStrip) {
    struct Case {
        const char* name;
        int32_t code;
    };
    const Case cases[] = {
        {"a line left", 1}, {"a line right", 3}, {"a line down", 5}, {"a line up", 7}, {"a page right", 2}};
    const QRegion whole(view->rect());
    for (const Case& c : cases) {
        PaintRecorder paints(*view);
        view->Pan(c.code, CPoint());
        const CRect strip = view->GetLastRenderRect();
        ASSERT_TRUE(world.WaitShown(*view)) << c.name;
        ASSERT_FALSE(paints.regions.empty()) << c.name;
        EXPECT_EQ(paints.regions.front(), whole) << c.name << ": the moved image shown whole";
        // Later paints stay near the strip: within it grown by what its render may draw beyond it, which
        // is far less than the window.
        QRegion later;
        for (size_t i = 1; i < paints.regions.size(); ++i)
            later += paints.regions[i];
        const QRect near = Around(strip, 200);
        EXPECT_TRUE(later.subtracted(near).isEmpty())
            << c.name << ": " << later.boundingRect().x() << "," << later.boundingRect().y() << " "
            << later.boundingRect().width() << "x" << later.boundingRect().height();
        EXPECT_EQ(Differing(), 0) << c.name << ": the window shows the image";
    }
}

// A blink tick that comes while a pan's render has left lines in the batches draws them and repaints
// only around the strip, not the whole window (on a slow machine a tick lands in most strip renders).
TEST_F(KorvoViewRepaintTest, ABlinkTickDuringAPansRenderRepaintsOnlyAroundItsStrip) {
    constexpr uint32_t kPeriodMs = 1000;  // no other timer of the view runs this long
    ASSERT_EQ(view->SetBlinkRate(kPeriodMs), CView_DevGDI::kBlinkTimerId);
    PaintRecorder paints(*view);
    CRect strip;
    {
        // Held (the lock is recursive) so that the strip's render waits: the lines below stand for
        // what it leaves in the batches when the tick comes.
        const CDeviceLock lock(*view);
        ASSERT_TRUE(lock);
        view->Pan(1, CPoint());  // a line left: the strip is at the left edge
        strip = view->GetLastRenderRect();
        view->repaint();  // the moved image shown whole
        ASSERT_EQ(paints.regions.size(), 1u);
        view->SetColor(2);
        view->SetLineStyle(0);  // a solid line of one pixel waits in its batch
        view->SetLineWidth(1);
        CPoint line[2] = {CPoint(strip.left + 8, 10), CPoint(strip.left + 8, 300)};
        for (CPoint& point : line)
            view->DeviceToWorld(point);
        view->DrawPolyline(2, line);
        ASSERT_TRUE(view->HasWaitingBatches());
        ASSERT_TRUE(Tick(kPeriodMs));
        EXPECT_FALSE(view->HasWaitingBatches());
    }
    ASSERT_TRUE(world.WaitShown(*view));
    QRegion later;
    for (size_t i = 1; i < paints.regions.size(); ++i)
        later += paints.regions[i];
    EXPECT_FALSE(later.isEmpty());
    EXPECT_TRUE(later.subtracted(Around(strip, 200)).isEmpty())
        << later.boundingRect().x() << "," << later.boundingRect().y() << " " << later.boundingRect().width()
        << "x" << later.boundingRect().height();
    EXPECT_EQ(Differing(), 0);
}

// A zoom draws the whole view again; its end paints the whole window and the window shows the image.
TEST_F(KorvoViewRepaintTest, AZoomShowsTheWholeNewPicture) {
    PaintRecorder paints(*view);
    view->ZoomAtPoint(CPoint(view->width() / 3, view->height() / 3), 2);
    ASSERT_TRUE(world.WaitShown(*view));
    QRegion painted;
    for (const QRegion& region : paints.regions)
        painted += region;
    EXPECT_EQ(painted, QRegion(view->rect()));
    EXPECT_EQ(Differing(), 0);
}

}  // namespace
