// A map view showing a drawing and an overlay whose lines share their Gr#: highlighting either, by
// the number messages and by a pick, changes only that line's pixels, and removing it restores them.
#include "shell/ShellMessages.h"
#include "support/TwoLineView.h"

namespace {

class MapViewHighlightOwner : public mapview_testing::TwoLineView {};

TEST_F(MapViewHighlightOwner, TheNumberMessagesHighlightTheNamedDocumentsElementOnly) {
    // No document: the view's own drawing.
    Send(WM_HIGHLIGHT_GR, drawingGr, nullptr);
    EXPECT_EQ(Pixel(kDrawingY), kHighlight);
    EXPECT_EQ(Pixel(kOverlayY), plain);
    Send(WM_HIGHLIGHT_GR, -static_cast<int64_t>(drawingGr), nullptr);
    EXPECT_EQ(Image(), image);
    Send(WM_HIGHLIGHT_GR, overlayGr, &overlay);
    EXPECT_EQ(Pixel(kOverlayY), kHighlight);
    EXPECT_EQ(Pixel(kDrawingY), plain);
    // A render of both keeps the highlight with its own element.
    view->Refresh(true);
    ASSERT_TRUE(world.WaitRendered(*view));
    EXPECT_EQ(Pixel(kOverlayY), kHighlight);
    EXPECT_EQ(Pixel(kDrawingY), plain);
    Send(WM_HIGHLIGHT_GR, -static_cast<int64_t>(overlayGr), &overlay);
    EXPECT_EQ(Image(), image);
}

TEST_F(MapViewHighlightOwner, APickHighlightsTheOverlaysCandidateAndIncorrectRestoresIt) {
    frame.mode = InteractionMode::SelectItem;
    bool checked = false;
    frame.whilePopupOpen = [&](QMenu& menu) {
        if (menu.objectName() != "135" || checked) return;
        checked = true;
        EXPECT_EQ(view->GetCandidateDocument(), &overlay);
        EXPECT_EQ(view->GetCurrentElement(), overlayGr);
        EXPECT_EQ(Pixel(kOverlayY), kHighlight);
        EXPECT_EQ(Pixel(kDrawingY), plain);
    };
    frame.answers = {MapViewCommand::kIncorrect};
    ClickAt(500, kOverlayY);
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return checked; }));
    // Incorrect on the only candidate: the selection ends with nothing highlighted.
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return view->GetCurrentElement() == 1; }));
    EXPECT_EQ(view->GetHighlightCount(), 0u);
    EXPECT_EQ(Image(), image);
}

}  // namespace
