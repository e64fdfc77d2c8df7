// Title tips: no tip for a text that fits, one over a clipped item, kept on screen at the right edge,
// hidden by an insert and by leaving, and a click beneath it selects the item it then shows selected.
#include "shell/CTitleTips.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include "ui_testing/QtTestEnvironment.h"

namespace {

// Only the left edge moves here and the size is kept. QRect(750, 10, 100, 20) would end at 850, 50
// past the screen, so it starts at 700; when both edges stick out, the left one wins.
TEST(CTitleTips, KeepOnScreenTable) {
    const QRect screen(0, 0, 800, 600);
    struct Case {
        QRect rect, kept;
    } cases[] = {
        {QRect(10, 10, 100, 20), QRect(10, 10, 100, 20)},
        {QRect(750, 10, 100, 20), QRect(700, 10, 100, 20)},  // shifted left to end at the edge
        {QRect(-5, 10, 100, 20), QRect(0, 10, 100, 20)},
        {QRect(-100, 10, 1000, 20), QRect(0, 10, 1000, 20)},  // wider than the screen: begins at 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeepOnScreen(c.rect, screen), c.kept);
}

// A real list 120 pixels wide, in which row 1 is cut and rows 0 and 2 fit. The tests rely on these
// row numbers.
class TitleTipTest : public ::testing::Test {
  protected:
    TitleTipTest() {
        list.resize(120, 200);
        list.addItems({"short", "A layer name that is far too long to fit in this narrow list", "x"});
        list.show();
        // Lets pending events run, so that the list is laid out before a test takes item
        // rectangles from it.
        ui_testing::Pump(10);
    }
    // Sends the move straight to the viewport, so the result does not depend on where the real
    // cursor stands.
    void MoveTo(int row) {
        const QPoint at = list.visualItemRect(list.item(row)).center() + QPoint(-40, 0);
        QMouseEvent move(QEvent::MouseMove, at, list.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &move);
    }
    CTitleTipListBox list;
};

TEST_F(TitleTipTest, NoTipWhenTheTextFitsOneWhenItIsCut) {
    MoveTo(0);
    EXPECT_FALSE(list.GetTip()->isVisible());
    MoveTo(1);
    ASSERT_TRUE(list.GetTip()->isVisible());
    EXPECT_EQ(list.GetTip()->GetRow(), 1);
    EXPECT_GT(list.GetTip()->width(), list.viewport()->width());
    // The tip's geometry is in screen coordinates, so the item's corner has to be mapped before
    // the two can be compared.
    EXPECT_EQ(list.GetTip()->geometry().topLeft(),
              list.viewport()->mapToGlobal(list.visualItemRect(list.item(1)).topLeft()));
    MoveTo(2);
    EXPECT_FALSE(list.GetTip()->isVisible());
}

TEST_F(TitleTipTest, AtTheScreensRightEdgeTheTipShiftsLeft) {
    const QRect screen = list.screen()->geometry();
    // Leaves 130 pixels for a list of 120: the list itself still fits, while the wider tip would
    // run over the edge.
    list.move(screen.right() - 130, 50);
    ui_testing::Pump(10);
    MoveTo(1);
    ASSERT_TRUE(list.GetTip()->isVisible());
    EXPECT_EQ(list.GetTip()->geometry().right(), screen.right());
}

TEST_F(TitleTipTest, AnInsertOrLeavingHidesTheTip) {
    MoveTo(1);
    ASSERT_TRUE(list.GetTip()->isVisible());
    // The insert at the top pushes the long item from row 1 to row 2, which is why the next move
    // goes to row 2.
    list.insertItem(0, "new");
    EXPECT_FALSE(list.GetTip()->isVisible());
    MoveTo(2);
    ASSERT_TRUE(list.GetTip()->isVisible());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&list, &leave);
    EXPECT_FALSE(list.GetTip()->isVisible());
}

TEST_F(TitleTipTest, AClickSelectsTheItemAndTheTipShowsItSelected) {
    MoveTo(1);
    ASSERT_TRUE(list.GetTip()->isVisible());
    const QColor unselected = list.GetTip()->grab().toImage().pixelColor(2, 2);
    const QPoint at = list.visualItemRect(list.item(1)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, list.viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &press);
    // Qt gives the buttons still held after the event, so the release names the left button as its
    // cause but none as held.
    QMouseEvent release(QEvent::MouseButtonRelease, at, list.viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &release);
    EXPECT_TRUE(list.item(1)->isSelected());
    // The second colour is read after an explicit refresh, so this test does not show that the
    // click alone repaints the tip.
    list.RefreshTip();
    ASSERT_TRUE(list.GetTip()->isVisible());
    const QColor selected = list.GetTip()->grab().toImage().pixelColor(2, 2);
    EXPECT_NE(selected, unselected);
    // The Active group is named outright, so the expected colour does not depend on whether the
    // list's window has the focus.
    EXPECT_EQ(selected, list.palette().color(QPalette::Active, QPalette::Highlight));
}

}  // namespace
