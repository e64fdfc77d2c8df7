// A map view fixture over two generated documents: a drawing with a horizontal line at world y 300 and
// an overlay with one at y 700, both on level 42 and sharing their Gr# (a filler of one size precedes
// each), the drawing's linked to a record, shown 1000 x 1000 world units across; the main frame records
// what the view asks of it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <string>
#include <vector>

#include "VN_Doc/VN_Document.h"
#include "VN_Doc_testing/GrTestFiles.h"
#include "VN_Doc_testing/HitTraceTestSet.h"
#include "mapview/CKorvoView.h"
#include "mapview_testing/MapViewHarness.h"
#include "support/RecordingFrame.h"
#include "ui/Messages.h"
#include "ui_testing/QtTestEnvironment.h"
#include "vn_device/CDeviceLock.h"

namespace mapview_testing {

class TwoLineView : public ::testing::Test {
  protected:
    static constexpr uint8_t kHighlight = 16;
    static constexpr int16_t kLevel = 42;
    static constexpr int32_t kDrawingY = 300;
    static constexpr int32_t kOverlayY = 700;

    void SetUp() override {
        previousFrame = SetMapViewFrameOverride(&frame);
        drawingGr = AddLine(drawingSet, kDrawingY);
        record = drawingSet.AddPole("P1");
        drawingSet.Link(record, drawingGr);
        overlayGr = AddLine(overlaySet, kOverlayY);
        ASSERT_EQ(drawingGr, overlayGr);
        const std::string drawingPath = drawingSet.Write();
        ASSERT_EQ(overlay.OpenFileSet(overlaySet.Write().c_str(), VN_Document::kOpenDrawing),
                  vn_ret::Success);
        document = world.Open(drawingPath + ", Sample/Plain");
        ASSERT_NE(document, nullptr);
        view = MapViewHarness::FirstView(document);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->GetOverlayList().Open(overlay));
        view->ZoomToExtent(CFrameRect{0, 1000, 1000, 0});
        ASSERT_TRUE(world.WaitRendered(*view));
        plain = Pixel(kDrawingY);
        ASSERT_NE(plain, kHighlight);
        ASSERT_EQ(Pixel(kOverlayY), plain) << "both lines drawn alike";
        paper = Pixel(500);
        ASSERT_NE(paper, plain);
        image = Image();
    }
    void TearDown() override {
        world.CloseAll();
        SetMapViewFrameOverride(previousFrame);
    }

    // The image's index in the middle of the line at world y.
    uint8_t Pixel(int32_t y) { return Pixel(500, y); }
    uint8_t Pixel(int32_t x, int32_t y) {
        const CPoint at = Device(x, y);
        const CDeviceLock lock(*view);
        return view->GetImage().Pixel(at.x, at.y);
    }
    CPoint Device(int32_t x, int32_t y) {
        CPoint at(x, y);
        const CDeviceLock lock(*view);
        view->WorldToDevice(at);
        return at;
    }
    std::vector<uint8_t> Image() {
        const CDeviceLock lock(*view);
        const gdi::Dib8& dib = view->GetImage();
        std::vector<uint8_t> out;
        for (int32_t y = 0; y < dib.Height(); ++y)
            for (int32_t x = 0; x < dib.Width(); ++x)
                out.push_back(dib.Pixel(x, y));
        return out;
    }
    void Send(uint32_t message, int64_t number, VN_Document* target) {
        ui::SendMessage(view->GetWidget(), message, static_cast<uintptr_t>(number),
                        reinterpret_cast<intptr_t>(target));
    }
    // A left click at the world point.
    void ClickAt(int32_t x, int32_t y) {
        const CPoint at = Device(x, y);
        const QPoint point(at.x, at.y);
        const QPointF global(view->mapToGlobal(point));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(point), global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(point), global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(view, &release);
    }

    MapViewHarness world;
    RecordingFrame frame;
    CMapViewFrame* previousFrame = nullptr;
    tolvan_testing::HitTraceTestSet drawingSet{"drawing"}, overlaySet{"overlay"};
    VN_Document overlay;
    uint32_t drawingGr = 0, overlayGr = 0;
    uint32_t record = 0;  // linked to the drawing's line
    CKorvoDoc* document = nullptr;
    CKorvoView* view = nullptr;
    uint8_t plain = 0, paper = 0;
    std::vector<uint8_t> image;

  private:
    static uint32_t AddLine(tolvan_testing::HitTraceTestSet& set, int32_t y) {
        set.AddElement(tolvan_testing::GrLine({{0, 0}, {10, 0}}));
        VN_GrRecord line = tolvan_testing::GrLine({{100, y}, {900, y}});
        line.SetColor(1);
        line.SetLevel(kLevel);
        return set.AddElement(line);
    }
};

}  // namespace mapview_testing
