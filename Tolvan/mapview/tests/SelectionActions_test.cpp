// The map view's actions on a picked element and its zooms to items, on a drawing and an overlay that
// share a level: Hide / Level of the overlay's element hides the drawing's too, Delete and Browse are
// off for an overlay candidate without a record, Copy leaves the highlight colour out, a zoom to a
// record or a fitting element keeps the scale while a fit always zooms, an unknown number is refused.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include "shell/ShellMessages.h"
#include "support/TwoLineView.h"

namespace {

class SelectionActionsTest : public mapview_testing::TwoLineView {
  protected:
    // A pick of the overlay's line confirmed with Correct, then `action` from "Actions".
    void PickOverlayLineAnd(uint32_t action) {
        frame.mode = InteractionMode::SelectItem;
        frame.answers = {MapViewCommand::kCorrect, action};
        ClickAt(500, kOverlayY);
        ASSERT_TRUE(ui_testing::PumpUntil([&] { return frame.answers.empty() && !frame.popups.empty(); }));
        ASSERT_EQ(frame.popups, (std::vector<std::string>{"135", "136"}));
        ui_testing::PumpUntil([] { return false; }, 50);  // the chosen action runs from the event loop
    }
    CBox ViewBox() {
        CBox box;
        const CDeviceLock lock(*view);
        view->GetViewBox(&box);
        return box;
    }
};

TEST_F(SelectionActionsTest, HideLevelOfAnOverlayElementHidesTheLevelInTheDrawingToo) {
    std::map<uint32_t, bool> enabled;
    frame.whilePopupOpen = [&](QMenu& menu) {
        if (menu.objectName() != "136") return;
        for (QAction* action : menu.findChildren<QAction*>())
            enabled[action->data().toUInt()] = action->isEnabled();
    };
    PickOverlayLineAnd(MapViewCommand::kHideLevel);
    // The overlay is no redline overlay, and its element has no record.
    EXPECT_FALSE(enabled.at(MapViewCommand::kDelete));
    EXPECT_FALSE(enabled.at(MapViewCommand::kBrowse));
    EXPECT_FALSE(enabled.at(MapViewCommand::kShowConnects));
    EXPECT_TRUE(enabled.at(MapViewCommand::kAttribute));
    EXPECT_TRUE(enabled.at(MapViewCommand::kCopy));  // the confirmed item is marked
    ASSERT_TRUE(world.WaitRendered(*view));
    EXPECT_EQ(Pixel(kOverlayY), paper);
    EXPECT_EQ(Pixel(kDrawingY), paper);
    EXPECT_FALSE(view->GetConfiguration().LevelLayers.IsOn(kLevel));
}

TEST_F(SelectionActionsTest, CopyPutsTheMarkedItemOnTheClipboardWithoutTheHighlightColour) {
    QGuiApplication::clipboard()->clear();
    PickOverlayLineAnd(MapViewCommand::kCopy);
    const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(copied.isNull());
    gdi::Rgbq highlight{}, line{};
    {
        const CDeviceLock lock(*view);
        highlight = view->GetImage().Colors()[kHighlight];
        line = view->GetImage().Colors()[plain];
    }
    const QRgb highlightRgb = qRgb(highlight.red, highlight.green, highlight.blue);
    const QRgb lineRgb = qRgb(line.red, line.green, line.blue);
    ASSERT_NE(highlightRgb, lineRgb);
    int lined = 0, highlighted = 0;
    for (int y = 0; y < copied.height(); ++y)
        for (int x = 0; x < copied.width(); ++x) {
            const QRgb pixel = copied.pixel(x, y) & 0xFFFFFFu;
            lined += pixel == (lineRgb & 0xFFFFFFu) ? 1 : 0;
            highlighted += pixel == (highlightRgb & 0xFFFFFFu) ? 1 : 0;
        }
    EXPECT_GT(lined, 100) << "the line is in the copy";
    EXPECT_EQ(highlighted, 0);
    // The item is highlighted again afterwards.
    EXPECT_EQ(Pixel(kOverlayY), kHighlight);
}

TEST_F(SelectionActionsTest, ZoomsToItemsKeepTheScaleUnlessAFitIsAsked) {
    const CBox before = ViewBox();
    // The record's line fits the view: centred at the same scale.
    Send(WM_ZOOM_TO_NGR, record, nullptr);
    CBox box = ViewBox();
    EXPECT_EQ(box.x2 - box.x1, before.x2 - before.x1);
    EXPECT_NEAR((box.x1 + box.x2) / 2.0, 500.0, 2.0);
    EXPECT_NEAR((box.y1 + box.y2) / 2.0, kDrawingY, 2.0);
    EXPECT_EQ(view->GetCurrentRecord(), record);
    EXPECT_EQ(view->GetCurrentElement(), drawingGr);
    Send(WM_ZOOM_TO_GR, drawingGr, nullptr);
    box = ViewBox();
    EXPECT_EQ(box.x2 - box.x1, before.x2 - before.x1);
    // Zoomed in far from it, a fit zooms out to the line's 800 units.
    view->ZoomAtPoint(CPoint(5, 5), 4);
    ASSERT_LT(ViewBox().x2 - ViewBox().x1, 800);
    Send(WM_ZOOM_FIT_GR, drawingGr, nullptr);
    box = ViewBox();
    EXPECT_NEAR(static_cast<double>(box.x2 - box.x1), 800.0, 8.0);
    // Unknown numbers: the message, and the view stays.
    world.services.messages.clear();
    Send(WM_ZOOM_TO_GR, 0x7FFFFF00, nullptr);
    Send(WM_ZOOM_TO_NGR, 0x7FFFFF00, nullptr);
    EXPECT_EQ(world.services.messages, (std::vector<uint32_t>{37320, 37321}));
    EXPECT_EQ(ViewBox(), box);
}

}  // namespace
