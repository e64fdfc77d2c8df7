// The status bar's panes: the block geometry of the progress pane, its clamps, the repaints of an
// animated and a falling position, the reset at the end of the range, and the owner-draw switch.
#include <gtest/gtest.h>

#include <QPainter>

#include "shell/CCustomStatusBar.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

TEST(CProgressPaneGeometry, BlocksOfTheFramesCoordinatePane) {
    const QRect pane(0, 0, 170, 20);
    const auto half = CProgressPane::BlockRects(pane, 2, 25, false, 100, 50);
    ASSERT_EQ(half.size(), 15u);
    EXPECT_EQ(half[0], QRect(0, 0, 4, 20));
    EXPECT_EQ(half[1], QRect(6, 0, 4, 20));
    EXPECT_EQ(half[14].left(), 84);  // starts before the filled width of 85
    EXPECT_TRUE(CProgressPane::BlockRects(pane, 2, 25, false, 100, 0).empty());
    EXPECT_TRUE(CProgressPane::BlockRects(pane, 2, 25, false, 0, 50).empty());
    // The inset leaves a quarter of the height free at the top and the bottom.
    EXPECT_EQ(CProgressPane::BlockRects(pane, 2, 25, true, 100, 50)[0], QRect(0, 5, 4, 10));
    // Blocks never reach the pane's right edge; a narrow pane still gets blocks of one pixel.
    for (const QRect& block : CProgressPane::BlockRects(pane, 2, 25, false, 100, 100))
        EXPECT_LT(block.left() + block.width(), 170);
    EXPECT_EQ(CProgressPane::BlockRects(QRect(0, 0, 10, 4), 2, 25, false, 1, 1)[0].width(), 1);
}

// Counts the drawings of the pane: each repaint of an owner-drawn pane is one.
class CountingPane : public CProgressPane {
  public:
    using CProgressPane::CProgressPane;
    void Draw(QPainter& painter, const QRect& rect) override {
        ++draws;
        CProgressPane::Draw(painter, rect);
    }
    int draws = 0;
};

class StatusBarFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        bar.SetIndicators({{33487, "x , y", 170}, {33486, "1:n", 90}});
        auto owned = std::make_unique<CountingPane>(&bar, 1, 2);
        pane = owned.get();
        pane->SetRange(100);
        bar.AddPane(std::move(owned), true);
        bar.resize(600, 24);
        bar.show();
        ui_testing::Pump();
        pane->draws = 0;
    }
    CCustomStatusBar bar;
    CountingPane* pane = nullptr;
};

TEST_F(StatusBarFixture, AnimationRepaintsEachStepGoingUpAndOnceGoingDown) {
    pane->SetPos(60, true);
    EXPECT_EQ(pane->draws, 60);
    EXPECT_EQ(pane->GetPos(), 60);
    EXPECT_EQ(pane->GetStyle() & CStatusPane::kAnimating, 0u);
    pane->draws = 0;
    pane->SetPos(20, true);
    EXPECT_EQ(pane->draws, 1);
    pane->draws = 0;
    pane->SetPos(20, true);  // unchanged: nothing
    EXPECT_EQ(pane->draws, 0);
}

TEST_F(StatusBarFixture, PositionBeyondTheRangeResetsThePane) {
    pane->SetPos(150, false);
    EXPECT_EQ(pane->GetRange(), 0);
    EXPECT_EQ(pane->GetPos(), 0);
    EXPECT_EQ(pane->draws, 2);  // at the range, then reset
    pane->SetPos(10, false);    // idle: nothing
    EXPECT_EQ(pane->GetPos(), 0);
}

TEST_F(StatusBarFixture, ClampsOfRangeStyleAndPosition) {
    pane->SetPos(-5, false);  // clamped to 0, which it holds: one repaint, no change
    EXPECT_EQ(pane->GetPos(), 0);
    pane->SetRange(-3);
    EXPECT_EQ(pane->GetRange(), 0);
    pane->SetRange(100);
    pane->SetStyle(-1, 1, 0, Qt::blue);
    pane->SetPos(50, false);
    // gap 0 and 2 blocks over the pane's contents width
    const QRect rect = bar.GetItemRect(1);
    QImage image(rect.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    pane->Draw(painter, QRect(QPoint(0, 0), rect.size()));
    painter.end();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::blue));  // no inset, no gap
    EXPECT_EQ(image.pixelColor(rect.width() - 1, 0), QColor(Qt::white));
}

TEST_F(StatusBarFixture, OwnerDrawIsIdempotentAndKeepsOtherBits) {
    EXPECT_EQ(bar.GetPaneStyle(1), CCustomStatusBar::kOwnerDraw);
    bar.SetPaneOwnerDraw(1, true);
    ui_testing::Pump();
    EXPECT_EQ(pane->draws, 0);  // already set: no repaint
    bar.SetPaneOwnerDraw(1, false);
    EXPECT_EQ(bar.GetPaneStyle(1), 0u);
    pane->SetPos(30, false);  // plain text now: the pane object draws nothing
    EXPECT_EQ(pane->draws, 0);
    EXPECT_EQ(bar.GetPaneText(1), "x , y");
    EXPECT_EQ(bar.FindPane(2), nullptr);
    EXPECT_EQ(bar.FindPane(1), pane);
}

}  // namespace
