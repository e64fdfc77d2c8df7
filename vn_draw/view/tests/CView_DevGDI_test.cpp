// The GDI view base on an offscreen window: blink-rate bounds and blink ticks, painting of only the
// exposed region under the device lock, resizing, the events by which other threads reach the window,
// and a render drawn by the render thread showing up on screen.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPaintEvent>

#include <atomic>
#include <climits>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "config/CConfiguration.h"
#include "kernel/StringTable.h"
#include "ui_testing/QtTestEnvironment.h"
#include "vn_device/CDeviceLock.h"
#include "vn_draw/CView_RenderThread.h"
#include "vn_draw_view/CView_DevGDI.h"

namespace {

// Runs the event loop for `ms` milliseconds.
void Pump(int ms) {
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (clock.elapsed() < ms);
}

// 0 white, 1 black, 2 red, 3 green, then greys up to 15, and the blink pair 16 yellow / 17 blue.
CPaletteEx TestPalette() {
    std::vector<COLORREF> colors = {0xFFFFFF, 0x000000, 0x0000FF, 0x00FF00};
    while (colors.size() < 16)
        colors.push_back(0x404040);
    colors.push_back(0x00FFFF);
    colors.push_back(0xFF0000);
    CPaletteEx palette;
    palette.CreateFromColors(colors);
    return palette;
}

constexpr QRgb kWhite = 0xFFFFFFFFu, kRed = 0xFFFF0000u, kDesk = 0xFFC0C0C0u;

class TestView : public CView_DevGDI {
  public:
    TestView() {
        SetTargetMode(TargetMode::Image);
        const CPaletteEx palette = TestPalette();
        SetPalette(&palette);
        SetBlinkIndices({16});
    }

    std::string GetDocumentTitle() const override { return "test"; }
    void ApplyConfiguration(const CConfiguration&) override {}
    const CConfiguration& GetConfiguration() const override { return configuration; }

    bool Lock() override {
        const bool locked = CView_DevGDI::Lock();
        if (locked) ++locks;
        return locked;
    }
    void Tick() { OnBlinkTimer(); }

    // Shows the window at its size and lets the first paints happen.
    void ShowAndSettle(int width, int height) {
        resize(width, height);
        show();
        Pump(30);
        paints = 0;
        regions.clear();
    }
    // The drawing's extent covers the whole view: the background is white paper (index 0).
    void PaperEverywhere() {
        const CDeviceLock lock(*this);
        SetDrawingExtent(CBox(-100000, -100000, 100000, 100000));
        PaintBackground(nullptr, nullptr);
    }

    CConfiguration configuration;
    int locks = 0;
    int paints = 0;
    int ticks = 0;
    std::vector<QRegion> regions;
    std::vector<uint32_t> shown;

  protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        regions.push_back(event->region());
        CView_DevGDI::paintEvent(event);
    }
    void OnBlinkTimer() override {
        ++ticks;
        CView_DevGDI::OnBlinkTimer();
    }
    void ShowFindOutcome(uint32_t id) override { shown.push_back(id); }
};

TEST(ViewDevGdi, TheBlinkRateIsHeldWithinItsBounds) {
    struct Case {
        uint32_t asked;
        uint32_t used;
    };
    const Case cases[] = {{0, 100},     {1, 100},     {100, 100},      {500, 500},
                          {1000, 1000}, {1001, 1000}, {UINT_MAX, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        TestView view;
        EXPECT_EQ(view.GetBlinkPeriod(), 0u);  // no timer until the rate is set
        EXPECT_EQ(view.SetBlinkRate(c.asked), CView_DevGDI::kBlinkTimerId);
        EXPECT_EQ(view.GetBlinkPeriod(), c.used);
    }
}

TEST(ViewDevGdi, ABlinkRateOfZeroDoesNotSpin) {
    TestView view;
    view.SetBlinkRate(0);
    Pump(250);
    // 100 ms ticks: two or so, never the thousands a 0 ms timer would give.
    EXPECT_GE(view.ticks, 1);
    EXPECT_LE(view.ticks, 4);
}

TEST(ViewDevGdi, ABlinkTickRepaintsOnlyWhenItChangedSomething) {
    struct Case {
        const char* name;
        bool highlighted;
        bool waitingBatch;
        bool repainted;
    };
    const Case cases[] = {
        {"nothing to do", false, false, false},
        {"highlighted", true, false, true},
        {"batch waiting", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestView view;
        view.ShowAndSettle(60, 40);
        const gdi::Rgbq before16 = view.GetImage().Colors()[16];
        if (c.highlighted) view.SetHighlight(7, 16);
        if (c.waitingBatch) {
            view.SetColor(2);
            const CPoint line[2] = {CPoint(0, 20), CPoint(50, 20)};
            view.DrawPolyline(2, line);
        }
        view.Tick();
        Pump(20);
        EXPECT_EQ(view.paints > 0, c.repainted);
        EXPECT_EQ(view.GetImage().Colors()[16] != before16, c.highlighted);
        EXPECT_TRUE(view.GetCountBatch(2).empty());  // whatever waited is drawn now
    }
}

TEST(ViewDevGdi, APaintConvertsOnlyTheExposedRegionUnderTheLock) {
    TestView view;
    view.ShowAndSettle(100, 60);
    ASSERT_EQ(view.GrabWindowImage().pixel(50, 30), kDesk);  // no extent: all desk
    view.PaperEverywhere();
    const int locksBefore = view.locks;
    view.repaint(QRect(10, 10, 5, 5));
    ASSERT_EQ(view.paints, 1);
    EXPECT_EQ(view.locks, locksBefore + 1);

    const QImage shown = view.GrabWindowImage();
    struct Probe {
        int x, y;
        QRgb color;
    };
    for (const Probe& p : {Probe{10, 10, kWhite}, Probe{14, 14, kWhite}, Probe{9, 10, kDesk},
                           Probe{15, 12, kDesk}, Probe{12, 15, kDesk}, Probe{50, 30, kDesk}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(shown.pixel(p.x, p.y), p.color);
    }
}

TEST(ViewDevGdi, APaintWaitsForTheRenderThreadsLock) {
    TestView view;
    view.ShowAndSettle(100, 60);
    std::mutex lock;
    std::condition_variable changed;
    bool holding = false;
    std::thread renderer([&] {
        view.CDevGDI::Lock();
        {
            std::lock_guard<std::mutex> guard(lock);
            holding = true;
        }
        changed.notify_all();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        view.SetDrawingExtent(CBox(-100000, -100000, 100000, 100000));
        view.PaintBackground(nullptr, nullptr);  // the last element of a render
        view.CDevGDI::Unlock();
    });
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [&] { return holding; });
    }
    view.repaint(QRect(0, 0, 100, 60));
    renderer.join();
    // Had the paint not waited for the lock, it would show the desk the image held before.
    EXPECT_EQ(view.GrabWindowImage().pixel(50, 30), kWhite);
}

TEST(ViewDevGdi, NothingIsPaintedWhilePrinting) {
    TestView view;
    view.ShowAndSettle(100, 60);
    view.PaperEverywhere();
    view.SetTargetMode(TargetMode::Printer);
    const int locksBefore = view.locks;
    view.repaint();
    EXPECT_EQ(view.locks, locksBefore);
    EXPECT_EQ(view.GrabWindowImage().pixel(50, 30), kDesk);
    view.SetTargetMode(TargetMode::Image);
}

TEST(ViewDevGdi, ARubberBandStaysOverTheImageUntilItIsErased) {
    TestView view;
    view.ShowAndSettle(100, 60);
    view.PaperEverywhere();
    view.repaint();
    // A horizontal band at world y (device row 60 - y), drawn onto the window or erased from it.
    auto band = [&](TargetMode mode, int32_t y) {
        const CDeviceLock lock(view);
        const TargetMode previous = view.SetTargetMode(mode);
        view.SetColor(2);
        const CPoint line[2] = {CPoint(10, y), CPoint(90, y)};
        view.Polyline(2, line);
        view.Flush(nullptr, false, false);
        view.SetTargetMode(previous);
    };
    const int paintsBefore = view.paints;
    band(TargetMode::RubberBand, 50);
    Pump(20);
    EXPECT_GT(view.paints, paintsBefore);                   // the repaint its drawing asked for
    EXPECT_EQ(view.GrabWindowImage().pixel(50, 10), kRed);  // shows it
    view.repaint();
    EXPECT_EQ(view.GrabWindowImage().pixel(50, 10), kRed);  // painted again over the image
    EXPECT_EQ(view.GetImage().Row(10)[50], 0);              // the image itself holds paper

    band(TargetMode::RubberBand, 30);       // the new outline first,
    band(TargetMode::EraseRubberBand, 50);  // then the old one goes
    Pump(20);
    view.repaint();
    const QImage shown = view.GrabWindowImage();
    EXPECT_EQ(shown.pixel(50, 10), kWhite);
    EXPECT_EQ(shown.pixel(50, 30), kRed);
}

TEST(ViewDevGdi, AResizeMakesANewImageUnlessTheWindowHasNoArea) {
    struct Case {
        const char* name;
        QSize to;
        QSize image;
        CBox deviceRect;
    };
    const Case cases[] = {
        {"wider", {200, 100}, {200, 100}, CBox(0, 0, 200, 100)},
        {"smaller", {30, 20}, {30, 20}, CBox(0, 0, 30, 20)},
        {"no width", {0, 100}, {80, 50}, CBox(0, 0, 0, 100)},
        {"no height", {120, 0}, {80, 50}, CBox(0, 0, 120, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget frame;
        frame.resize(300, 300);
        auto* view = new TestView;
        view->setParent(&frame);
        view->setGeometry(0, 0, 80, 50);
        frame.show();
        Pump(20);
        ASSERT_EQ(view->GetImage().Width(), 80);
        view->PaperEverywhere();

        view->resize(c.to);
        EXPECT_EQ(view->GetImage().Width(), c.image.width());
        EXPECT_EQ(view->GetImage().Height(), c.image.height());
        CBox device;
        view->GetDeviceRect(&device);
        EXPECT_EQ(device, c.deviceRect);
        if (c.to == c.image) {
            // The new image holds only the background: without a new render the old picture is gone.
            EXPECT_EQ(view->GetImage().Row(0)[0], 0);  // paper, still inside the extent
            EXPECT_EQ(view->GrabWindowImage().size(), c.to);
        }
    }
}

TEST(ViewDevGdi, PostedMessagesAndRepaintsArriveOnTheWindowsThread) {
    TestView view;
    view.ShowAndSettle(100, 60);
    std::thread worker([&] {
        view.PostViewMessage(WM_FIND_OUTCOME, kNothingFoundText, 0);
        const CRect part(5, 6, 25, 16);
        view.InvalidateDeviceRect(&part);
        const CRect hostile(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
        view.InvalidateDeviceRect(&hostile);
        const CRect outside(500, 500, 600, 600);
        view.InvalidateDeviceRect(&outside);
    });
    worker.join();
    EXPECT_TRUE(view.shown.empty());  // nothing happens on the worker's thread
    // A message event of the window's own thread arrives the same way.
    ui::PostMessage(&view, WM_FIND_OUTCOME, kFindCompleteText, 0);
    Pump(30);
    EXPECT_EQ(view.shown, (std::vector<uint32_t>{kNothingFoundText, kFindCompleteText}));
    // A sent one is handled before the send returns.
    EXPECT_EQ(ui::SendMessage(&view, WM_FIND_OUTCOME, kNothingFoundText, 0), 0);
    EXPECT_EQ(view.shown.size(), 3u);
    ASSERT_GE(view.paints, 1);
    QRegion painted;
    for (const QRegion& r : view.regions)
        painted += r;
    EXPECT_EQ(painted.boundingRect(), QRect(0, 0, 100, 60));  // the hostile one, clipped to the window
}

TEST(ViewDevGdi, ARendersProgressRepaintsAtMostTenTimesASecondAndItsEndAtOnce) {
    TestView view;
    view.ShowAndSettle(100, 60);
    // A render that fills a batch every 5 ms for 300 ms, reported under the device lock as the device does.
    std::atomic<bool> done{false};
    std::thread worker([&] {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 300) {
            {
                const CDeviceLock lock(view);
                view.Invalidate();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        done = true;
    });
    QElapsedTimer clock;
    clock.start();
    while (!done)
        Pump(1);
    worker.join();
    Pump(CView_DevGDI::kProgressRepaintMs + 50);
    const int elapsedTenths = static_cast<int>(clock.elapsed() / CView_DevGDI::kProgressRepaintMs);
    EXPECT_GE(view.paints, 1);
    EXPECT_LE(view.paints, elapsedTenths + 1);  // not one per batch
    // The end of a render is never held back: it is painted within a few rounds of the event loop, not
    // at a timer's expiry (rounds are counted, not time, so a loaded machine cannot fail this).
    view.paints = 0;
    view.InvalidateDeviceRect(nullptr);
    for (int round = 0; round < 20 && view.paints == 0; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    EXPECT_EQ(view.paints, 1);
}

TEST(ViewDevGdi, TheFindOutcomesHaveTextsInBothLanguages) {
    for (const uint32_t id : {kFindCompleteText, kNothingFoundText}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(kernel::FindResString(id, kernel::ResourceLanguage::English).empty());
        EXPECT_FALSE(kernel::FindResString(id, kernel::ResourceLanguage::French).empty());
        EXPECT_NE(kernel::FindResString(id, kernel::ResourceLanguage::English),
                  kernel::FindResString(id, kernel::ResourceLanguage::French));
    }
}

// A document whose render draws one red diagonal across its area.
class DiagonalDocument : public CRenderDocument {
  public:
    class Job : public CRenderJob {
      public:
        vn_ret Render(const CBox& area, CDrawDevice& device, CScanProgress&) override {
            const CDeviceLock lock(device);
            device.SetColor(2);
            const CPoint line[2] = {CPoint(area.x1, area.y1), CPoint(area.x2, area.y2)};
            device.DrawPolyline(2, line);
            return vn_ret::Success;
        }
        vn_ret Stop() override { return vn_ret::Success; }
    };
    uint32_t CheckFileAccess(bool) override { return 1; }
    std::unique_ptr<CRenderJob> CreateRenderJob() override { return std::make_unique<Job>(); }
    vn_ret FindText(uint32_t&, VN_FindFlags, const CZEB_String&, CScanProgress&, const VN_DbFormat*,
                    const CZEB_EventBase*) override {
        return vn_ret::NothingFound;
    }
};

TEST(ViewDevGdi, WhatTheRenderThreadDrawsShowsOnTheWindow) {
    DiagonalDocument document;
    TestView view;
    view.ShowAndSettle(100, 100);
    view.PaperEverywhere();
    CView_RenderThread thread(view);
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(thread.RequestRender(view, &document, nullptr, nullptr, false, 1));
    // The diagonal from world (0, 0) to (100, 100) runs through device pixel (50, 50).
    auto redNearCentre = [&] {
        const QImage shown = view.GrabWindowImage();
        for (int y = 48; y <= 52; ++y) {
            if (shown.pixel(50, y) == kRed) return true;
        }
        return false;
    };
    QElapsedTimer clock;
    clock.start();
    while (!redNearCentre() && clock.elapsed() < 5000)
        Pump(5);
    EXPECT_TRUE(redNearCentre());
    EXPECT_EQ(view.GrabWindowImage().pixel(10, 60), kWhite);
}

}  // namespace
