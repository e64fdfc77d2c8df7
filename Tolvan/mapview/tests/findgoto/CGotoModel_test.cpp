// The Goto dialog's rules on a fake view: the numbers of the edits, the inputs of each kind and the zoom
// each kind asks for.
#include "mapview/findgoto/CGotoModel.h"

#include <gtest/gtest.h>

#include "mapview_testing/FindGotoFakes.h"

namespace {

using Call = mapview_testing::FakeFindGotoView::Call;

TEST(GotoNumber, DotsGoThenTheRuntimesConversionSaturating) {
    // Dots are removed first, so "1234.56" becomes 123456. If no characters are left the result is
    // -1, but blanks alone are converted and give 0. The conversion skips leading blanks, accepts
    // a sign and stops at the first other character, so " -12x" gives -12. Numbers too large for
    // 32 bits stop at the limits.
    const std::pair<const char*, int32_t> cases[] = {
        {"", -1},  {"...", -1}, {"1234.56", 123456},        {"1.234.567", 1234567},      {" -12x", -12},
        {"  ", 0}, {"+7", 7},   {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(ParseGotoNumber(text), number) << '"' << text << '"';
}

TEST(GotoLayout, EachKindShowsItsPromptAndInputs) {
    struct Case {
        GotoKind kind;
        uint32_t prompt;
        bool firstEdit, secondEdit, polygons;
    };
    // Both record kinds use one edit and differ only in the prompt. The polygon kind is the only
    // one with the list, and it hides both edits.
    const Case cases[] = {
        {GotoKind::Coordinate, 1027, true, true, false},
        {GotoKind::Polygon, 1028, false, false, true},
        {GotoKind::NonGraphicRecord, 1025, true, false, false},
        {GotoKind::GraphicRecord, 1026, true, false, false},
    };
    for (const Case& c : cases) {
        const GotoLayout layout = GotoLayoutOf(c.kind);
        EXPECT_EQ(layout.prompt, c.prompt);
        EXPECT_EQ(layout.firstEdit, c.firstEdit);
        EXPECT_EQ(layout.secondEdit, c.secondEdit);
        EXPECT_EQ(layout.polygons, c.polygons);
    }
}

TEST(GotoModel, EachKindAsksItsZoom) {
    mapview_testing::FakeFindGotoView view;
    mapview_testing::FakeFindGotoHost host;
    host.active = &view;
    CGotoModel model(host);
    // An empty edit is read as -1, so the view is asked for the point (-1,-1) and the call is not
    // held back.
    model.GoTo("", "", {});  // Coordinate by default, both edits empty
    model.SetKind(GotoKind::GraphicRecord);
    // The "9" in the second edit is ignored for a record; the expected call has 0 in that place.
    model.GoTo("1.234.567", "9", {});
    model.SetKind(GotoKind::NonGraphicRecord);
    model.GoTo("42", "", {});
    model.SetKind(GotoKind::Polygon);
    model.GoTo("", "", {});  // no row selected
    model.GoTo("", "", "Zone A");
    EXPECT_EQ(view.calls, (std::vector<Call>{{"ZoomToPoint", -1, -1, {}},
                                             {"ZoomToGr", 1234567, 0, {}},
                                             {"ZoomToNgr", 42, 0, {}},
                                             {"ZoomToPolygon", 0, 0, ""},
                                             {"ZoomToPolygon", 0, 0, "Zone A"}}));
    model.Escape();
    EXPECT_EQ(view.undoPoints, 1);

    view.polygons = {"North", "South"};
    EXPECT_EQ(model.PolygonNames(), view.polygons);
    // The fake still has its two names, but once the view reports no polygons the list must come
    // back empty.
    view.havePolygons = false;
    EXPECT_TRUE(model.PolygonNames().empty());
    host.active = nullptr;
    // Without a view the zoom returns 0. The counts below stay at five calls and one undo, so
    // nothing reached the old view.
    EXPECT_EQ(model.GoTo("1", "2", {}), 0);
    model.Escape();
    EXPECT_TRUE(model.PolygonNames().empty());
    EXPECT_EQ(view.calls.size(), 5u);
    EXPECT_EQ(view.undoPoints, 1);
}

}  // namespace
