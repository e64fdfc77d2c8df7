// Shape input of the digitising tool: symbols, circles, the rectangle family and rotated rectangles,
// with their commits and undo steps.
#include <gtest/gtest.h>

#include <functional>

#include "mapview_testing/RecordingTracker.h"

namespace {

using mapview_testing::RecordingTracker;
using Log = std::vector<std::string>;

TEST(TrackerShapeInput, RectangleOutlineFollowsThePointer) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::Rectangle);
    tool.Press(0, 0);
    tool.Move(10, 20);
    EXPECT_EQ(tool.Take(), (Log{"Prompt 9", "DrawPolyline (0,0) (0,20) (10,20) (10,0) (0,0)",
                                "ErasePolyline/0 (0,0) (0,0) (0,0) (0,0) (0,0)"}));
    tool.Move(30, 5);
    EXPECT_EQ(tool.Take(), (Log{"DrawPolyline (0,0) (0,5) (30,5) (30,0) (0,0)",
                                "ErasePolyline/0 (0,0) (0,20) (10,20) (10,0) (0,0)"}));
}

TEST(TrackerShapeInput, RectangleCommitsOnlyOnceItHasASizeAndNotAtThePressPoint) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::Rectangle);
    tool.Press(0, 0);
    tool.Move(10, 20);
    tool.Move(0, 0);
    tool.Press(0, 0);
    EXPECT_TRUE(tool.lines.empty());
    tool.Move(0, 5);
    tool.Press(40, 40);
    ASSERT_EQ(tool.lines.size(), 1u);
    EXPECT_EQ(tool.Take("CommitLine"), Log{"CommitLine (0,0) (0,5) (0,5) (0,0) (0,0) cw{} ccw{}"});
}

TEST(TrackerShapeInput, ASecondPressBeforeAnyMoveDropsTheRectangle) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::Rectangle);
    tool.Press(0, 0);
    tool.Press(5, 5);
    EXPECT_FALSE(tool.HasInput());
    EXPECT_EQ(tool.GetState(), TrackerState::Active);
}

TEST(TrackerShapeInput, AngledRectangleBehavesAsRectangleWithItsSilentPrompts) {
    RecordingTracker tool;
    tool.SetFlags(1);
    tool.SetMode(TrackerMode::AngledRectangle);
    tool.Press(0, 0);
    tool.Move(10, 20);
    tool.Press(10, 20);
    EXPECT_EQ(tool.Take(), (Log{"Prompt 16", "Prompt 17", "DrawPolyline (0,0) (0,20) (10,20) (10,0) (0,0)",
                                "ErasePolyline/0 (0,0) (0,0) (0,0) (0,0) (0,0)",
                                "ErasePolyline/1 (0,0) (0,20) (10,20) (10,0) (0,0)",
                                "CommitLine (0,0) (0,20) (10,20) (10,0) (0,0) cw{} ccw{}", "Prompt 16"}));
}

TEST(TrackerShapeInput, ZoomWindowAndSelectAreaReportTheirCorners) {
    for (TrackerMode mode : {TrackerMode::ZoomWindow, TrackerMode::SelectArea}) {
        RecordingTracker tool;
        tool.Begin(mode);
        tool.Press(0, 0);
        tool.Move(10, 20);
        tool.Take();
        tool.Press(10, 20);
        const std::string done = mode == TrackerMode::ZoomWindow ? "ZoomWindowDone" : "SelectAreaDone";
        EXPECT_EQ(tool.Take(), (Log{"ErasePolyline/1 (0,0) (0,20) (10,20) (10,0) (0,0)",
                                    done + " (0,0) (0,20) (10,20) (10,0) (0,0)"}));
        EXPECT_EQ(tool.GetState(), TrackerState::Active);
    }
}

struct UndoCase {
    const char* name;
    TrackerMode mode;
    std::function<void(RecordingTracker&)> build;
    Log undo;
    TrackerState state;
    bool input;  // HasInput after the undo
};

const UndoCase kUndoCases[] = {
    {"rectangle shown",
     TrackerMode::Rectangle,
     [](RecordingTracker& t) {
         t.Press(0, 0);
         t.Move(1, 2);
     },
     {"ErasePolyline/1 (0,0) (0,2) (1,2) (1,0) (0,0)", "Prompt 8"},
     TrackerState::Active,
     false},
    {"rectangle corner",
     TrackerMode::Rectangle,
     [](RecordingTracker& t) { t.Press(0, 0); },
     {},
     TrackerState::Idle,
     false},
    {"zoom window shown",
     TrackerMode::ZoomWindow,
     [](RecordingTracker& t) {
         t.Press(0, 0);
         t.Move(1, 2);
     },
     {"ErasePolyline/1 (0,0) (0,2) (1,2) (1,0) (0,0)"},
     TrackerState::Idle,
     false},
    {"zoom window corner",
     TrackerMode::ZoomWindow,
     [](RecordingTracker& t) { t.Press(0, 0); },
     {},
     TrackerState::Active,
     true},
};

TEST(TrackerShapeInput, UndoSteps) {
    for (const UndoCase& c : kUndoCases) {
        RecordingTracker tool;
        tool.Begin(c.mode);
        c.build(tool);
        tool.Take();
        tool.Command(TrackerCommand::Undo);
        EXPECT_EQ(tool.Take(), c.undo) << c.name;
        EXPECT_EQ(tool.GetState(), c.state) << c.name;
        EXPECT_EQ(tool.HasInput(), c.input) << c.name;
    }
}

}  // namespace
