// The map view's scroll bar offscreen: a value change repaints only the thumb's old and new place, or
// nothing when the thumb stays put, and the bar then shows exactly what a whole repaint shows.
#include <gtest/gtest.h>

#include <QBackingStore>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>

#include <vector>

#include "mapview/CMapScrollBar.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

// Records the region of every paint of the bar.
class PaintRecorder : public QObject {
  public:
    explicit PaintRecorder(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    QRegion painted;
};

// What the bar shows: its pixels in the window's backing store.
QImage Shown(QWidget& bar) {
    QPaintDevice* device = bar.backingStore()->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) return {};
    const QImage& image = *static_cast<QImage*>(device);
    return image.copy(QRect(bar.mapTo(bar.window(), QPoint(0, 0)), bar.size()))
        .convertToFormat(QImage::Format_RGB32);
}

TEST(MapScrollBar, AValueChangeRepaintsOnlyWhereTheThumbWasAndIs) {
    struct Case {
        const char* name;
        int to;        // from 40000 of 0..100000, page 10000, on a bar 600 pixels long
        bool whole;    // the bar repainted whole
        bool nothing;  // no repaint at all
    };
    const Case cases[] = {
        {"a line step", 45000, false, false},      {"a page step", 50000, false, false},
        {"less than a pixel", 40001, false, true}, {"to the end", 100000, true, false},
        {"from the start", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(620, 40);
        auto* bar = new CMapScrollBar(Qt::Horizontal, &window);
        bar->setGeometry(10, 10, 600, 16);
        bar->setRange(0, 100000);
        bar->setPageStep(10000);
        bar->setValue(40000);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ui_testing::Pump(20);
        PaintRecorder paints(*bar);
        bar->setValue(c.to);
        ui_testing::Pump(20);
        if (c.nothing) {
            EXPECT_TRUE(paints.painted.isEmpty());
        } else if (c.whole) {
            EXPECT_EQ(paints.painted, QRegion(bar->rect()));
        } else {
            EXPECT_FALSE(paints.painted.isEmpty());
            EXPECT_LT(paints.painted.boundingRect().width(), bar->width() / 2);
        }
        // What the bar shows is what a whole repaint of it at its new value shows.
        const QImage shown = Shown(*bar);
        bar->repaint();
        EXPECT_EQ(shown, Shown(*bar));
    }
}

}  // namespace
