// Shape input of the digitising tool: symbols, circles, the rectangle family and rotated rectangles,
// with their commits and undo steps.
#include <gtest/gtest.h>

#include <functional>

#include "mapview_testing/RecordingTracker.h"

namespace {

using mapview_testing::RecordingTracker;
using Log = std::vector<std::string>;

// The press stores five equal points, one for each corner and one to close the outline, so the
// first move already has an outline to erase. The corners run from the pressed one along y first:
// (0,0) (0,20) (10,20) (10,0) (0,0).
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
    // The outline is back at its first corner, so the press there commits nothing but leaves the
    // rectangle open for further moves.
    tool.Move(0, 0);
    tool.Press(0, 0);
    EXPECT_TRUE(tool.lines.empty());
    tool.Move(0, 5);
    // One side above zero is enough: 0 by 5 is committed. The outline comes from the last move,
    // (0,5), and not from the press at (40,40).
    tool.Press(40, 40);
    ASSERT_EQ(tool.lines.size(), 1u);
    EXPECT_EQ(tool.Take("CommitLine"), Log{"CommitLine (0,0) (0,5) (0,5) (0,0) (0,0) cw{} ccw{}"});
}

TEST(TrackerShapeInput, ASecondPressBeforeAnyMoveDropsTheRectangle) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::Rectangle);
    tool.Press(0, 0);
    // No move has shown an outline, so this press neither commits nor starts a new rectangle: it
    // gives up the first corner and leaves the tool active.
    tool.Press(5, 5);
    EXPECT_FALSE(tool.HasInput());
    EXPECT_EQ(tool.GetState(), TrackerState::Active);
}

TEST(TrackerShapeInput, AngledRectangleBehavesAsRectangleWithItsSilentPrompts) {
    RecordingTracker tool;
    // Starts through SetMode instead of Begin, so the opening prompt is in the log too. Prompt 16
    // asks for the first corner and 17 for the opposite one, and after the commit the tool is back
    // at 16.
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

// These two modes share the rectangle's outline but report their corners in a call of their own,
// with no CommitLine and no prompt afterwards.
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

// The second press gives a direction, not a final corner. The opposite corner (100,0) is projected
// on the base line: (100 * 100 + 0 * 100) / 20000 = 0.5, so the second corner is 0.5 * (100,100) =
// (50,50), and the fourth is (100,0) - (50,50) = (50,-50).
TEST(TrackerShapeInput, RotatedRectangleTakesItsDirectionFromTheSecondCorner) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::RotatedRectangle);
    tool.Press(0, 0);
    tool.Move(100, 100);
    tool.Press(100, 100);
    tool.Take();
    tool.Move(100, 0);  // k = 0.5
    // The erased base line is already stored as five points, filled up with the first corner.
    EXPECT_EQ(tool.Take(), (Log{"DrawPolyline (0,0) (50,50) (100,0) (50,-50) (0,0)",
                                "ErasePolyline/0 (0,0) (100,100) (0,0) (0,0) (0,0)"}));
    tool.Press(100, 0);
    EXPECT_EQ(tool.Take(), (Log{"ErasePolyline/1 (0,0) (50,50) (100,0) (50,-50) (0,0)",
                                "CommitLine (0,0) (50,50) (100,0) (50,-50) (0,0) cw{} ccw{}", "Prompt 13"}));
}

TEST(TrackerShapeInput, RotatedRectanglePromptsAndIgnoredPresses) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::RotatedRectangle);
    tool.Press(0, 0);
    tool.Press(10, 10);  // phase 1: no base line yet
    tool.Move(0, 0);
    tool.Press(0, 0);  // the base line has no length
    tool.Move(100, 0);
    tool.Press(100, 0);
    tool.Press(100, 0);  // phase 4: waits for a move
    // Prompt 14 follows the first corner and 15 the accepted base line. The ignored presses repeat
    // no prompt, so two entries are all there is.
    const Log prompts = tool.Take("Prompt");
    EXPECT_EQ(prompts, (Log{"Prompt 14", "Prompt 15"}));
    tool.Move(100, 0);  // the opposite corner on the base line: flat, still no commit at the first corner
    tool.Move(0, 0);
    tool.Press(0, 0);
    EXPECT_TRUE(tool.lines.empty());
}

TEST(TrackerShapeInput, CircleIsNotFinishedByAPressOnItsCentre) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::Circle);
    tool.Press(0, 0);
    tool.Move(100, 0);
    // Ignored, because a circle through its own centre has no radius; the circle that was shown
    // stays and goes on following the pointer.
    tool.Press(0, 0);
    EXPECT_EQ(tool.Take(), (Log{"Prompt 7", "DrawCircle (0,0) (100,0)"}));
    tool.Move(50, 0);
    // The committed circle passes through the pressed point (100,0), although the last move had it
    // at (50,0). A rectangle does the opposite and keeps the outline of its last move.
    tool.Press(100, 0);
    EXPECT_EQ(tool.Take(), (Log{"EraseCircle (0,0) (100,0)", "DrawCircle (0,0) (50,0)",
                                "EraseCircle (0,0) (100,0)", "CommitCircle (0,0) (100,0)", "Prompt 6"}));
}

TEST(TrackerShapeInput, SymbolIsPlacedOnlyAfterTheGhostHasShown) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::Symbol);
    // Nothing has been shown yet, so this press places no symbol and only gives the prompt again.
    tool.Press(5, 5);
    EXPECT_EQ(tool.Take(), Log{"Prompt 5"});
    // The first move erases at (0,0), the position held before any move, and then draws at the
    // pointer. The press erases that ghost before it commits the symbol in the same place.
    tool.Move(10, 10);
    tool.Press(10, 10);
    EXPECT_EQ(tool.Take(), (Log{"EraseSymbol (0,0)", "DrawSymbol (10,10)", "EraseSymbol (10,10)",
                                "CommitSymbol (10,10)", "Prompt 5"}));
    EXPECT_EQ(tool.GetState(), TrackerState::Active);
}

// One row of the undo table. The test calls Begin with the row's mode, so build holds only the
// presses and moves that follow it.
struct UndoCase {
    const char* name;
    TrackerMode mode;
    std::function<void(RecordingTracker&)> build;
    Log undo;
    TrackerState state;
    bool input;  // HasInput after the undo
};

const UndoCase kUndoCases[] = {
    {"symbol",
     TrackerMode::Symbol,
     [](RecordingTracker& t) { t.Move(1, 1); },
     {"EraseSymbol (1,1)"},
     TrackerState::Idle,
     false},
    {"circle shown",
     TrackerMode::Circle,
     [](RecordingTracker& t) {
         // With the circle shown, one undo drops the rim and the centre together and leaves the
         // tool active. With only the centre pressed, as in the next row, undo ends the input and
         // the tool goes idle.
         t.Press(0, 0);
         t.Move(5, 0);
     },
     {"EraseCircle (0,0) (5,0)", "Prompt 6"},
     TrackerState::Active,
     false},
    {"circle centre",
     TrackerMode::Circle,
     [](RecordingTracker& t) { t.Press(0, 0); },
     {},
     TrackerState::Idle,
     false},
    {"rectangle shown",
     TrackerMode::Rectangle,
     [](RecordingTracker& t) {
         // The same two steps as for a circle: from a shown outline back to the first prompt, and
         // from a lone corner to idle.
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
         // The zoom window differs from the rectangle: undo with the outline shown goes to idle
         // without a prompt, and undo with just the corner pressed changes and reports nothing.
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
    {"rotated rectangle shown",
     TrackerMode::RotatedRectangle,
     [](RecordingTracker& t) {
         // Undo steps back to the base line, not to the start: its end leaves the pressed
         // (100,100) and follows the pointer at (100,0), and the first corner is kept, so there is
         // still input.
         t.Press(0, 0);
         t.Move(100, 100);
         t.Press(100, 100);
         t.Move(100, 0);
     },
     {"ErasePolyline/1 (0,0) (50,50) (100,0) (50,-50) (0,0)", "DrawPolyline (0,0) (100,0)",
      "ErasePolyline/0 (0,0) (50,50)", "Prompt 14"},
     TrackerState::Active,
     true},
    {"rotated rectangle base line",
     TrackerMode::RotatedRectangle,
     [](RecordingTracker& t) {
         // The base line is not pressed yet, so undo removes it together with its first corner and
         // asks for a new one.
         t.Press(0, 0);
         t.Move(100, 100);
     },
     {"ErasePolyline/1 (0,0) (100,100)", "Prompt 13"},
     TrackerState::Active,
     false},
    {"rotated rectangle corner",
     TrackerMode::RotatedRectangle,
     [](RecordingTracker& t) { t.Press(0, 0); },
     {},
     TrackerState::Idle,
     false},
};

TEST(TrackerShapeInput, UndoSteps) {
    for (const UndoCase& c : kUndoCases) {
        RecordingTracker tool;
        tool.Begin(c.mode);
        c.build(tool);
        // Drops the reports of the build steps; several rows expect an empty log, which would
        // otherwise hold their prompts.
        tool.Take();
        tool.Command(TrackerCommand::Undo);
        EXPECT_EQ(tool.Take(), c.undo) << c.name;
        EXPECT_EQ(tool.GetState(), c.state) << c.name;
        EXPECT_EQ(tool.HasInput(), c.input) << c.name;
    }
}

}  // namespace
