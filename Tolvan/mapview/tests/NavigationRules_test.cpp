// The map view's navigation and input rules without a window: the zoom history, the scroll model near
// the 32-bit limits, the wheel, the drag counts and click guard, the popup offset, the command enabling
// and the status-bar texts.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "mapview/CScrollModel.h"
#include "mapview/CZoomHistory.h"
#include "mapview/MapViewCommands.h"
#include "mapview/MapViewInput.h"

namespace {

// ---- Zoom history ------------------------------------------------------------------------------------

CFrameRect R(int32_t n) {
    // R(1) is left 1, top 11, right 11, bottom 1: the top is the larger y, and each n gives a
    // rectangle that differs in all four values.
    return CFrameRect{n, n + 10, n + 10, n};
}

// Previous and Next call back into the owner, which pushes the same rectangle while the navigation
// is still running. The tests hold only if that nested push leaves the list as it is.
class ZoomHistoryTest : public ::testing::Test {
  protected:
    // The owner zooms to what it is asked and, as the view does, pushes the view it reached.
    void SetUp() override {
        // Only Previous and Next reach this callback; a direct Push does not, so `shown` lists
        // just the views that navigation asked for.
        history.Reset([this](const CFrameRect& rect) {
            shown.push_back(rect);
            history.Push(rect);
        });
    }
    CZoomHistory history;
    std::vector<CFrameRect> shown;
};

TEST_F(ZoomHistoryTest, BothEndsAreDisabledAndDoNothing) {
    EXPECT_FALSE(history.CanPrevious());
    EXPECT_FALSE(history.CanNext());
    // On an empty history there is no entry to step to: the call returns false and the callback is
    // not run.
    EXPECT_FALSE(history.Previous());
    history.Push(R(1));
    EXPECT_FALSE(history.CanPrevious());  // the first entry
    EXPECT_FALSE(history.CanNext());      // the last entry
    EXPECT_FALSE(history.Previous());
    EXPECT_FALSE(history.Next());
    EXPECT_TRUE(shown.empty());
}

TEST_F(ZoomHistoryTest, OnlyADuplicateAtTheCursorIsIgnored) {
    history.Push(R(1));
    history.Push(R(1));
    EXPECT_EQ(history.GetEntries().size(), 1u);
    history.Push(R(2));
    history.Push(R(1));  // equal to an entry, but not the one at the cursor
    EXPECT_EQ(history.GetEntries(), (std::vector<CFrameRect>{R(1), R(2), R(1)}));
    // One value differing is another view.
    CFrameRect other = R(1);
    // {1, 11, 11, 1} becomes {1, 11, 11, 2}, so the comparison has to cover all four values and
    // not just the corner or the size.
    other.bottom += 1;
    history.Push(other);
    EXPECT_EQ(history.GetEntries().size(), 4u);
}

TEST_F(ZoomHistoryTest, NavigatingShowsEntriesWithoutPushingThem) {
    for (int32_t n : {1, 2, 3})
        history.Push(R(n));
    ASSERT_TRUE(history.Previous());
    ASSERT_TRUE(history.Previous());
    // The cursor starts on R(3) at index 2 and moves before showing: index 1 gives R(2), index 0
    // gives R(1). R(3) itself is not shown again.
    EXPECT_EQ(shown, (std::vector<CFrameRect>{R(2), R(1)}));
    // The callback pushed R(2) and R(1) again on the way, and neither was appended.
    EXPECT_EQ(history.GetEntries().size(), 3u);
    EXPECT_EQ(history.GetCursor(), 0u);
    EXPECT_FALSE(history.CanPrevious());
    ASSERT_TRUE(history.Next());
    EXPECT_EQ(shown.back(), R(2));
    // The cursor is at index 1 of three, so R(3) is still ahead.
    EXPECT_TRUE(history.CanNext());
}

TEST_F(ZoomHistoryTest, AZoomAfterPreviousTwiceIsAppendedAtTheEnd) {
    for (int32_t n : {1, 2, 3})
        history.Push(R(n));
    history.Previous();
    history.Previous();
    // The cursor is at index 0 here. A push does not cut off the entries after the cursor, as many
    // undo lists do: R(2) and R(3) stay, R(4) goes behind them and the cursor jumps to index 3.
    history.Push(R(4));
    EXPECT_EQ(history.GetEntries(), (std::vector<CFrameRect>{R(1), R(2), R(3), R(4)}));
    EXPECT_EQ(history.GetCursor(), 3u);
    EXPECT_FALSE(history.CanNext());
    // Previous returns to the entry that was at the end before.
    ASSERT_TRUE(history.Previous());
    // Previous follows the list and not the order of viewing: R(1) was on screen before the zoom,
    // yet R(3) is the neighbour of R(4).
    EXPECT_EQ(shown.back(), R(3));
}

// A frame is ordered left, top, right, bottom with the top as the larger y, an extent runs from
// its low corner to its high one. So 90 and 20 change places while 10 and 50 stay, and converting
// back restores the frame.
TEST(FrameRect, FrameAndExtentOrderSwapTopAndBottom) {
    const CFrameRect frame{10, 90, 50, 20};
    const CBox extent = ToExtent(frame);
    EXPECT_EQ(extent.x1, 10);
    EXPECT_EQ(extent.y1, 20);
    EXPECT_EQ(extent.x2, 50);
    EXPECT_EQ(extent.y2, 90);
    EXPECT_EQ(ToFrame(extent), frame);
}

// ---- Scroll model ------------------------------------------------------------------------------------

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(ScrollModel, TheBarsFollowTheViewInTheExtent) {
    CScrollModel model;
    // Extent 0..10000 both ways; the view 2000 wide at x 1000, 1000 high with its top at 9000.
    model.Update(CBox(1000, 8000, 3000, 9000), CBox(0, 0, 10000, 10000));
    const CScrollBarState& h = model.Horizontal();
    EXPECT_EQ(h.minimum, 0);
    // The maximum is the last unit inside the extent, 10000 - 1.
    EXPECT_EQ(h.maximum, 9999);
    EXPECT_EQ(h.page, 2000);
    EXPECT_EQ(h.position, 1000);
    // Position 1000 is past the minimum 0 and short of the last one, 9999 - 2000 = 7999, so both
    // arrows can act.
    EXPECT_TRUE(h.firstArrow && h.lastArrow && h.enabled);
    // The vertical position grows as the view goes down: 0 + (9999 - 9000).
    EXPECT_EQ(model.Vertical().position, 999);
    // The target is the view's top left corner; the bar being dragged sets one coordinate and the
    // other keeps the view's present value, here the top at 9000.
    EXPECT_EQ(model.ThumbTarget(true, 4000), CPoint(4000, 9000));
    // The vertical formula turned round: 0 + (9999 - 1999) = 8000.
    EXPECT_EQ(model.ThumbTarget(false, 1999), CPoint(1000, 8000));
}

// PanCode gives the code that the view's Pan takes, or -1 when there is no room in that direction.
// In this table the odd codes are line steps and the even ones page steps.
TEST(ScrollModel, StepsActOnlyAwayFromTheEdges) {
    struct Case {
        CBox view;
        bool horizontal;
        ScrollStep step;
        int32_t code;
    };
    // With a maximum of 9999 and a page of 2000 the last horizontal position is 7999; one unit
    // less still leaves a step forward. Vertically a view from 0 to 2001 has page 2001 and
    // position 9999 - 2001 = 7998, which is again maximum - page, the bottom.
    const CBox extent(0, 0, 10000, 10000);
    const Case cases[] = {
        {CBox(0, 4000, 2000, 6000), true, ScrollStep::LineBack, -1},  // at the left edge
        {CBox(0, 4000, 2000, 6000), true, ScrollStep::PageBack, -1},
        {CBox(0, 4000, 2000, 6000), true, ScrollStep::LineForward, 3},
        {CBox(0, 4000, 2000, 6000), true, ScrollStep::PageForward, 2},
        {CBox(7999, 4000, 9999, 6000), true, ScrollStep::LineForward, -1},  // the right edge: max - page
        {CBox(7998, 4000, 9998, 6000), true, ScrollStep::LineForward, 3},
        {CBox(7999, 4000, 9999, 6000), true, ScrollStep::LineBack, 1},
        {CBox(4000, 8000, 6000, 10000), false, ScrollStep::LineBack, -1},  // at the top
        {CBox(4000, 8000, 6000, 10000), false, ScrollStep::LineForward, 7},
        {CBox(4000, 8000, 6000, 10000), false, ScrollStep::PageForward, 6},
        {CBox(4000, 0, 6000, 2001), false, ScrollStep::LineForward, -1},  // the bottom
        {CBox(4000, 0, 6000, 2001), false, ScrollStep::PageBack, 4},
        {CBox(4000, 0, 6000, 2001), false, ScrollStep::LineBack, 5},
    };
    for (const Case& c : cases) {
        CScrollModel model;
        model.Update(c.view, extent);
        EXPECT_EQ(model.PanCode(c.horizontal, c.step), c.code)
            << c.view.x1 << "," << c.view.y1 << " step " << static_cast<int>(c.step);
    }
}

TEST(ScrollModel, APositionBeyondAnEndPullsThatEndToIt) {
    CScrollModel model;
    model.Update(CBox(-500, 0, 500, 1000), CBox(0, 0, 10000, 10000));
    // The view starts 500 before the extent. The minimum moves out to it, so the position stays
    // within the bar and counts as the first one.
    EXPECT_EQ(model.Horizontal().minimum, -500);
    EXPECT_FALSE(model.Horizontal().firstArrow);
    EXPECT_TRUE(model.Horizontal().lastArrow);
    EXPECT_EQ(model.PanCode(true, ScrollStep::LineBack), -1);
    model.Update(CBox(12000, 0, 13000, 1000), CBox(0, 0, 10000, 10000));
    // Position 12000 lies beyond 9999 and becomes the maximum. No step forward is left, but the
    // way back to the extent stays open.
    EXPECT_EQ(model.Horizontal().maximum, 12000);
    EXPECT_FALSE(model.Horizontal().lastArrow);
    EXPECT_EQ(model.PanCode(true, ScrollStep::LineBack), 1);
}

TEST(ScrollModel, TheWhole32BitRangeFitsTheBarAndComesBack) {
    CScrollModel model;
    // The widest extent and a view a quarter of it wide in its middle.
    const CBox extent(kMin, kMin, kMax, kMax);
    // The view is 2^30 wide in an extent of nearly 2^32, so the differences need 64 bits.
    model.Update(CBox(-(1 << 29), -(1 << 29), 1 << 29, 1 << 29), extent);
    const CScrollBarState& h = model.Horizontal();
    EXPECT_EQ(h.minimum, kMin);
    EXPECT_EQ(h.maximum, int64_t{kMax} - 1);
    EXPECT_EQ(h.page, int64_t{1} << 30);
    EXPECT_EQ(model.PanCode(true, ScrollStep::LineForward), 3);  // max - page does not overflow
    EXPECT_EQ(model.PanCode(false, ScrollStep::LineBack), 5);
    // A scroll bar holds int values, so ToBarRange shifts the range down. The travel here is about
    // 3 * 2^30, and fitting it into 2^30 takes a shift of at least 2.
    const CScrollBarRange range = CScrollModel::ToBarRange(h);
    EXPECT_GT(range.shift, 0);
    EXPECT_GE(range.value, range.minimum);
    EXPECT_LE(range.value, range.maximum);
    EXPECT_LE(range.maximum, 1 << 30);
    // The bar's value comes back to within one bar unit of the position.
    const int64_t back = CScrollModel::FromBarValue(h, range, range.value);
    // The shift drops the low bits of the position, so the round trip may be off by up to 1 <<
    // shift, but by no more.
    EXPECT_LE(std::llabs(back - h.position), int64_t{1} << range.shift);
    // The bar's ends are the extent's ends; the thumb target stays within 32 bits.
    EXPECT_EQ(CScrollModel::FromBarValue(h, range, range.minimum), kMin);
    // The horizontal range serves the vertical bar too, because view and extent have the same
    // limits and size both ways. Bar value 0 is the start, kMin, and the top becomes kMin + (kMax
    // - 1) - kMin.
    const CPoint far = model.ThumbTarget(false, CScrollModel::FromBarValue(model.Vertical(), range, 0));
    EXPECT_EQ(far.y, kMax - 1);
    // A view wider than the 32-bit range cannot scroll.
    model.Update(CBox(kMin, kMin, kMax, kMax), CBox(-1000, -1000, 1000, 1000));
    // The width is 2^32 - 1, which no int32_t can hold; the bar is switched off instead of working
    // with a wrapped page.
    EXPECT_FALSE(model.Horizontal().enabled);
}

TEST(ScrollModel, ASmallRangeNeedsNoShiftAndTheValueIsClampedToTheThumb) {
    CScrollBarState bar{0, 9999, 2000, 9000, true, true, true};
    const CScrollBarRange range = CScrollModel::ToBarRange(bar);
    EXPECT_EQ(range.shift, 0);
    // The bar's last value is 9999 - 2000 + 1 = 8000, the thumb's size being taken off the range.
    // The position 9000 lies beyond it and is cut to 8000.
    EXPECT_EQ(range.maximum, 8000);
    EXPECT_EQ(range.page, 2000);
    EXPECT_EQ(range.value, 8000);
    EXPECT_EQ(CScrollModel::FromBarValue(bar, range, 123), 123);
    // A bar value past the end is limited on the way back as well, so it cannot carry the view
    // beyond the last thumb position.
    EXPECT_EQ(CScrollModel::FromBarValue(bar, range, 99999), 8000);
}

// ---- Wheel, drags, popup -----------------------------------------------------------------------------

TEST(Wheel, OneLinePerNotchAndTheRestKept) {
    struct Case {
        std::vector<int> deltas;
        bool middle;
        std::vector<int> lines;  // after each delta
    };
    // A notch is 120. In the third case -121 gives one line and leaves -1, and -1 - 119 = -120
    // gives the next: the rest keeps its sign.
    const Case cases[] = {
        {{120}, false, {1}},
        {{40, 40, 40}, false, {0, 0, 1}},
        {{-121, -119}, false, {-1, -1}},
        {{240}, false, {2}},
        {{-120}, true, {-1}},  // the middle button: across, a negative delta to the left
        {{60, 60}, true, {0, 1}},
    };
    for (const Case& c : cases) {
        CWheelAccumulator wheel;
        for (size_t i = 0; i < c.deltas.size(); ++i) {
            const CWheelAccumulator::Steps steps = wheel.Add(c.deltas[i], c.middle);
            EXPECT_EQ(steps.horizontal, c.middle);
            EXPECT_EQ(steps.lines, c.lines[i]) << "delta " << i << " of " << c.deltas.front();
        }
    }
    // The two directions keep their own rests.
    CWheelAccumulator wheel;
    EXPECT_EQ(wheel.Add(60, false).lines, 0);
    EXPECT_EQ(wheel.Add(60, true).lines, 0);
    // 60 + 60 completes the vertical notch. With one shared rest the horizontal delta before it
    // would already have given a line.
    EXPECT_EQ(wheel.Add(60, false).lines, 1);
}

TEST(MouseDrags, TheGuardSwallowsOnlyThePressInThePopupsMode) {
    CMouseDragState drags;
    EXPECT_FALSE(drags.SwallowsLeftPress(InteractionMode::ZoomIn));
    // The guard remembers the mode in which the popup opened and compares each press with it,
    // until ReleaseGuard clears it.
    drags.OnPopupOpened(InteractionMode::ZoomIn);
    EXPECT_TRUE(drags.SwallowsLeftPress(InteractionMode::ZoomIn));
    EXPECT_FALSE(drags.SwallowsLeftPress(InteractionMode::SelectItem));  // a mode chosen from the popup
    drags.ReleaseGuard();
    EXPECT_FALSE(drags.SwallowsLeftPress(InteractionMode::ZoomIn));
}

TEST(MouseDrags, FiveMovesMakeADrag) {
    CMouseDragState drags;
    for (int i = 0; i < 3; ++i)
        drags.OnMove(true, true);
    EXPECT_FALSE(drags.IsLeftDrag());  // the guard starts at 1: 4 after three moves
    EXPECT_FALSE(drags.IsRightDrag());
    // The left count goes from 4 to 5 and becomes a drag on its fourth move; the right count began
    // at 0 and needs five moves of its own.
    drags.OnMove(true, false);
    EXPECT_TRUE(drags.IsLeftDrag());
    drags.OnMove(false, true);
    EXPECT_FALSE(drags.IsRightDrag());  // four right moves
    drags.OnMove(false, true);
    EXPECT_TRUE(drags.IsRightDrag());
    drags.ResetRightDrags();
    EXPECT_EQ(drags.GetRightDrags(), 0);
    // A move with no button held counts for neither side.
    drags.OnMove(false, false);
    EXPECT_EQ(drags.GetRightDrags(), 0);
}

TEST(SelectPopup, ASmallItemMovesThePopupThirtyPixelsRight) {
    struct Case {
        CPoint centre;
        CPoint expected;
    };
    // The limit is strict: an item centre less than 40 pixels from the click shifts the popup to x
    // 130, at 40 or more it opens at the click itself. The distance is measured in both axes
    // together.
    const CPoint click(100, 100);
    const Case cases[] = {
        {{100, 100}, {130, 100}}, {{139, 100}, {130, 100}}, {{124, 131}, {130, 100}},  // 39.4 px
        {{140, 100}, {100, 100}},                                                      // exactly 40
        {{100, 300}, {100, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectPopupPosition(click, c.centre), c.expected) << c.centre.x << "," << c.centre.y;
}

// ---- Commands and texts ------------------------------------------------------------------------------

TEST(MapViewCommands, TheEnableTable) {
    using namespace MapViewCommand;
    struct Case {
        uint32_t id;
        CMapCommandState state;
        bool enabled;
    };
    // The states build on each other: `record` is `item` plus a record, `browsable` is `record`
    // plus the database format. Each pair of rows thus shows which single condition switches a
    // command on.
    CMapCommandState none;
    CMapCommandState item;
    item.currentElement = 40;
    CMapCommandState record = item;
    record.currentRecord = 7;
    CMapCommandState browsable = record;
    browsable.databaseFormat = true;
    CMapCommandState redline = item;
    redline.redlineAtCursor = true;
    CMapCommandState marked;
    marked.markEmpty = false;
    CMapCommandState back;
    back.canPrevious = true;
    const Case cases[] = {
        {kCorrect, none, true},   {kIncorrect, none, true},       {kHideLevel, none, true},
        {kHideFcode, none, true}, {kZoomCurrentItem, none, true}, {kSelectAll, none, true},
        {kBrowse, record, false}, {kBrowse, browsable, true},     {kAttribute, none, false},
        {kAttribute, item, true}, {kShowConnects, item, false},   {kShowConnects, record, true},
        {kDelete, item, false},   {kDelete, redline, true},       {kCopy, none, false},
        {kCopy, marked, true},    {kZoomPrevious, none, false},   {kZoomPrevious, back, true},
        {kZoomNext, back, false},
    };
    for (const Case& c : cases) {
        const std::optional<CCommandUpdate> update = MapViewCommandUpdate(c.id, c.state);
        ASSERT_TRUE(update.has_value()) << c.id;
        EXPECT_EQ(update->enabled, c.enabled) << c.id;
        // An empty `checked` means the command has no check mark at all, which is not the same as
        // being unchecked.
        EXPECT_FALSE(update->checked.has_value()) << c.id;
    }
    CMapCommandState measuring;
    measuring.mode = InteractionMode::MeasureArea;
    EXPECT_EQ(MapViewCommandUpdate(kMeasureArea, measuring)->checked, true);
    // The mode commands must say false outright: an empty optional would not compare equal to
    // false, and this line would fail.
    EXPECT_EQ(MapViewCommandUpdate(kMeasureDistance, measuring)->checked, false);
    // An id the map view does not know gives no update, so a caller can tell it from a disabled
    // command.
    EXPECT_FALSE(MapViewCommandUpdate(57607, none).has_value());
}

TEST(MapViewTexts, ScaleAndPositionInAnyLocale) {
    EXPECT_EQ(ScaleText(0, 2, 120.456), "1\" : 120.46'");
    // 14.25 is exact in binary and lies halfway between two results; the tie goes to the even
    // digit, 14.2 and not 14.3.
    EXPECT_EQ(ScaleText(1, 1, 14.25), "1cm : 14.2 m");
    EXPECT_EQ(ScaleText(1, 0, 1500.0), "1cm : 1500 m");
    EXPECT_EQ(PositionText(2, 12345.0, -678.0, 100.0), "X: 123.45, Y: -6.78");
    // A divisor of 0 leaves the coordinates undivided; with 100 above, 12345 becomes 123.45.
    EXPECT_EQ(PositionText(0, 12345.0, 678.0, 0.0), "X: 12345, Y: 678");
}

}  // namespace
