// Line input of the digitising tool: polylines with arrowheads and Angle Lock, arcs, freehand lines,
// their commits, caps and undo steps, as the recording tool reports them.
#include <gtest/gtest.h>

#include "mapview_testing/RecordingTracker.h"

namespace {

using mapview_testing::RecordingTracker;
using Log = std::vector<std::string>;

// The points the tool holds, as the log shows them.
std::string Held(const CTracker& tool) {
    std::string text;
    for (size_t i = 0; i < tool.PointCount(); ++i) {
        const TrackPoint* p = tool.GetPoint(static_cast<PointPosition>(i));
        // Positions 0 to 4 count from the front, and from 5 on they count back from the end, so
        // later indexes are mirrored. With 8 points, i = 5 asks for position 7, the third from
        // last, and i = 7 asks for 5, the last one. For i >= 5 the pointer from the line above is
        // replaced before it is read.
        if (i >= 5) p = tool.GetPoint(static_cast<PointPosition>(5 + tool.PointCount() - 1 - i));
        text += (i ? " (" : "(") + std::to_string(p->x) + "," + std::to_string(p->y) + ")";
    }
    return text;
}

// Fills in values only; the mask given to Set decides which of them count. A zero passed for a
// field outside the mask therefore switches nothing off.
CTrackerSettings Arrows(int front, int back, double size) {
    CTrackerSettings s;
    s.frontArrow = front;
    s.backArrow = back;
    s.symbolSize = size;
    return s;
}

// Needed whenever a test sets up arrows from nothing, as the head's size has to arrive together
// with the two switches.
constexpr uint32_t kArrowFields =
    CTrackerSettings::kFrontArrow | CTrackerSettings::kBackArrow | CTrackerSettings::kSymbolSize;

TEST(TrackerLineInput, FirstMoveReportsNothingAndTheSecondReplacesTheBand) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::Polyline);
    tool.Press(0, 0);
    tool.Move(100, 0);
    EXPECT_EQ(tool.Take(), Log{});
    // The silent first move has still stored its point: the erase names (100,0). The new band is
    // drawn before the old one is erased.
    tool.Move(200, 0);
    EXPECT_EQ(tool.Take(), (Log{"DrawPolyline (0,0) (200,0)", "ErasePolyline/0 (0,0) (100,0)"}));
}

// With flags 0 the reports start at the last fixed vertex, (50,0), and leave out the fixed segment
// from (0,0). The band is already past its silent first move here, so a single move gives a draw
// and an erase.
TEST(TrackerLineInput, WithoutOptionBitOnlyTheMovingSegmentIsReported) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::Polyline);
    tool.SetFlags(0);
    tool.Press(0, 0);
    tool.Move(25, 0);
    tool.Move(50, 0);
    tool.Press(50, 0);
    tool.Move(60, 0);
    // Empties the log, so that the expectation below covers one move only.
    tool.Take();
    tool.Move(70, 10);
    EXPECT_EQ(tool.Take(), (Log{"DrawPolyline (50,0) (70,10)", "ErasePolyline/0 (50,0) (60,0)"}));
}

// The barbs stand at 22.5 degrees to the segment: 1000 * cos = 923.88 and 1000 * sin = 382.68, cut
// to 923 and 382. The negative one becomes -382 and not -383, which tells truncation from rounding
// down.
TEST(TrackerLineInput, FrontArrowHeadIsTruncatedTowardZero) {
    RecordingTracker tool;
    tool.Set(kArrowFields, Arrows(1, 0, 1000.0));
    tool.Begin(TrackerMode::Polyline);
    tool.Press(0, 0);
    tool.Move(5000, 0);
    tool.Move(10000, 0);
    EXPECT_EQ(Held(tool), "(923,-382) (0,0) (923,382) (0,0) (10000,0)");
    // The head puts three points before the first vertex (barb, tip, barb), so First is now a
    // barb, and that point carries the arrow code. Code that wants the first vertex of an arrowed
    // line must skip the head.
    EXPECT_EQ(tool.GetPoint(PointPosition::First)->code, TrackPoint::kFrontArrow);
    // One arrowed segment: the whole previous band goes.
    EXPECT_EQ(tool.Take(), (Log{"DrawPolyline (923,-382) (0,0) (923,382) (0,0) (10000,0)",
                                "ErasePolyline/0 (0,0) (5000,0)"}));
}

// The back head follows the last vertex as barb, tip, barb, and is measured back from the moving
// point: 10000 - 923.88 = 9076.12, cut to 9076.
TEST(TrackerLineInput, BackArrowFollowsTheMovingPointAndTakesANewSize) {
    RecordingTracker tool;
    tool.Set(kArrowFields, Arrows(0, 1, 1000.0));
    tool.Begin(TrackerMode::Polyline);
    tool.Press(0, 0);
    tool.Move(5000, 0);
    tool.Move(10000, 0);
    EXPECT_EQ(Held(tool), "(0,0) (10000,0) (9076,-382) (10000,0) (9076,382)");
    tool.Take();
    // A new symbol size reshapes the head at once and reports nothing.
    tool.Set(CTrackerSettings::kSymbolSize, Arrows(0, 0, 2000.0));
    // At size 2000 the barbs lie 1847.76 back and 765.37 aside, which gives 8152 and 765. The
    // arrow still exists although Arrows was called with 0, 0, because the mask named the symbol
    // size alone.
    EXPECT_EQ(Held(tool), "(0,0) (10000,0) (8152,-765) (10000,0) (8152,765)");
    EXPECT_EQ(tool.Take(), Log{});
}

TEST(TrackerLineInput, ArrowsSwitchedOffAreRemovedAtTheNextMove) {
    RecordingTracker tool;
    tool.Set(kArrowFields, Arrows(1, 1, 1000.0));
    tool.Begin(TrackerMode::Polyline);
    tool.Press(0, 0);
    tool.Move(5000, 0);
    tool.Move(10000, 0);
    // Two vertices and three extra points for each of the two heads.
    ASSERT_EQ(tool.PointCount(), 8u);
    tool.Take();
    // The size bit is left out of the mask, so the 0.0 does not count. The log is not taken
    // between this call and the move, so the expected reports cover both.
    tool.Set(CTrackerSettings::kFrontArrow | CTrackerSettings::kBackArrow, Arrows(0, 0, 0.0));
    tool.Move(12000, 0);
    EXPECT_EQ(Held(tool), "(0,0) (12000,0)");
    // The previous band's end is reported with the rest: its last two points were the back arrow's.
    EXPECT_EQ(tool.Take(), (Log{"ErasePolyline/1 (0,0) (10000,0) (9076,-382) (10000,0) (9076,382)",
                                "ErasePolyline/1 (923,-382) (0,0) (923,382)", "DrawPolyline (0,0) (12000,0)",
                                "ErasePolyline/0 (10000,0) (9076,382)"}));
}

TEST(TrackerLineInput, AngleLockKeepsTheLockAngleToThePreviousSegment) {
    // lockAngle pi/2: the moving point runs along the perpendicular through the last vertex. The
    // ten-digit half pi lies just above the true one, so across a horizontal segment the locked x is
    // 999.9999998, truncated toward zero; across a vertical one the rule keeps x and sets y exactly.
    struct Case {
        int32_t vertexX, vertexY, pointerX, pointerY;
        const char* moving;
    } cases[] = {
        {1000, 0, 1500, 700, "(999,700)"},
        {1000, 0, 400, -300, "(999,-300)"},
        {0, 1000, 700, 1500, "(700,1000)"},
    };
    // In the first two cases the pointer's y survives (700 and -300) and x is forced to the
    // vertex; in the third its x survives and y is forced to 1000. The pointer supplies the free
    // coordinate and the lock the other.
    for (const Case& c : cases) {
        RecordingTracker tool;
        CTrackerSettings lock;
        lock.angleLock = 1;
        lock.lockAngle = 1.570796327;
        tool.Set(CTrackerSettings::kAngleLock | CTrackerSettings::kLockAngle, lock);
        tool.Begin(TrackerMode::Polyline);
        tool.Press(0, 0);
        // Uses up the silent first move, so the move to the vertex is an ordinary one.
        tool.Move(c.vertexX / 2, c.vertexY / 2);
        tool.Move(c.vertexX, c.vertexY);  // the first segment has nothing before it: not locked
        tool.Press(c.vertexX, c.vertexY);
        tool.Move(c.pointerX, c.pointerY);
        // No arrows are set, so the last point is the moving point itself.
        const TrackPoint* moving = tool.GetPoint(PointPosition::Last);
        EXPECT_EQ("(" + std::to_string(moving->x) + "," + std::to_string(moving->y) + ")", c.moving)
            << c.pointerX << "," << c.pointerY;
    }
}

TEST(TrackerLineInput, PressOnTheLastVertexIsIgnored) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::Polyline);
    tool.Press(0, 0);
    tool.Move(50, 0);
    tool.Move(100, 0);
    // The only fixed vertex is (0,0), and the press is compared with it by its own position,
    // although the moving point stands at (100,0). Accepting it would add a segment of no length.
    tool.Press(0, 0);
    EXPECT_EQ(tool.PointCount(), 2u);
    tool.Press(100, 0);
    // An accepted press fixes the moving point and appends a new one at the same place. The
    // doubled point is normal until the next move, and code that reads the last two points must
    // expect them to be equal.
    EXPECT_EQ(Held(tool), "(0,0) (100,0) (100,0)");
}

TEST(TrackerLineInput, PolylineToArcAndBackKeepsEveryFixedVertex) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::Polyline);
    tool.Press(0, 0);
    tool.Move(50, 0);
    tool.Move(100, 0);
    tool.Press(100, 0);
    tool.Move(200, 100);
    tool.SetMode(TrackerMode::Arc);  // the moving point goes; the arc starts at (100, 0)
    EXPECT_EQ(Held(tool), "(0,0) (100,0)");
    // The second point of the arc, which it passes through; the following move gives only a
    // provisional end, so the arc is still open when the mode changes.
    tool.Press(200, 100);
    tool.Move(300, 0);
    tool.Take();
    // Back before the arc's end is pressed: the arc is given up, its start stays a vertex.
    tool.SetMode(TrackerMode::Polyline);
    EXPECT_EQ(tool.Take(), (Log{"ErasePolyline/0 (0,0) (100,0)", "EraseArc (100,0) (200,100) (300,0)",
                                "DrawPolyline (0,0) (100,0)", "Prompt 1"}));
    // The switch back left fixed vertices only, so a new moving point is started here and replaced
    // by the next move. The commit therefore has (500,0) and no trace of (400,0) or of the arc.
    tool.Move(400, 0);
    tool.Move(500, 0);
    tool.Commit();
    ASSERT_EQ(tool.lines.size(), 1u);
    EXPECT_EQ(tool.Take("CommitLine"), Log{"CommitLine (0,0) (100,0) (500,0) cw{} ccw{}"});
}

// While it is being drawn, the arc holds the point it passes through, (200,100); the commit puts
// the centre (200,0) in its place, 100 away from both ends. The number in cw is the zero-based
// index of the arc's end: point 3 is (300,0).
TEST(TrackerLineInput, ACompleteArcIsCommittedAsStartCentreEndWithItsDirection) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::Polyline);
    tool.Press(0, 0);
    tool.Move(50, 0);
    tool.Move(100, 0);
    tool.Press(100, 0);
    tool.SetMode(TrackerMode::Arc);
    tool.Press(200, 100);
    tool.Move(300, 0);
    tool.Press(300, 0);  // the arc ends; the line goes on from its end
    tool.SetMode(TrackerMode::Polyline);
    tool.Move(400, 0);
    tool.Move(500, 0);
    tool.Commit();
    // (100,0), (200,100), (300,0) turns clockwise around (200,0).
    EXPECT_EQ(tool.Take("CommitLine"), Log{"CommitLine (0,0) (100,0) (200,0) (300,0) (500,0) cw{3} ccw{}"});
}

// All three cases commit the same points: (100,0) is the centre when the arc passes through y =
// 100 or -100, and it is the pressed point itself when y is 0. Only the direction lists tell them
// apart. The end is never pressed, so Commit also takes a provisional end.
TEST(TrackerLineInput, ArcsAreListedByDirectionAndACollinearOneInNeither) {
    struct Case {
        int32_t throughY;
        const char* committed;
    } cases[] = {
        {100, "CommitLine (0,0) (100,0) (200,0) cw{2} ccw{}"},
        {-100, "CommitLine (0,0) (100,0) (200,0) cw{} ccw{2}"},
        {0, "CommitLine (0,0) (100,0) (200,0) cw{} ccw{}"},
    };
    for (const Case& c : cases) {
        RecordingTracker tool;
        tool.Begin(TrackerMode::Arc);
        tool.Press(0, 0);
        tool.Press(100, c.throughY);
        tool.Move(200, 0);
        tool.Commit();
        EXPECT_EQ(tool.Take("CommitLine"), Log{c.committed}) << c.throughY;
    }
}

// Unlike a polyline, an arc is drawn by the first move after its second press, and later moves
// erase the old arc before drawing the new one.
TEST(TrackerLineInput, ArcMoveReplacesTheArcWhole) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::Arc);
    tool.Press(0, 0);
    tool.Press(100, 100);
    EXPECT_EQ(tool.Take(), (Log{"Prompt 3", "Prompt 4"}));
    tool.Move(200, 0);
    EXPECT_EQ(tool.Take(), Log{"DrawArc (0,0) (100,100) (200,0)"});
    tool.Move(200, 10);
    EXPECT_EQ(tool.Take(), (Log{"EraseArc (0,0) (100,100) (200,0)", "DrawArc (0,0) (100,100) (200,10)"}));
}

// One press, 298 moves and the closing press give 300 points. Neighbouring pieces share a point so
// that the line has no gap: 0 to 149, 149 to 298, and 298 to 299, or 150 + 150 + 2 = 302 points
// with two of them counted twice.
TEST(TrackerLineInput, FreehandOf300PointsIsCommittedIn150PointPieces) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::Freehand);
    tool.Press(0, 0);
    for (int32_t i = 1; i < 299; ++i)
        tool.Move(i, i % 7);
    // The second press both adds the last point and ends the line; no Commit is called.
    tool.Press(299, 0);
    ASSERT_EQ(tool.lines.size(), 3u);
    const int32_t firsts[] = {0, 149, 298};
    const size_t sizes[] = {150, 150, 2};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(tool.lines[i].points.size(), sizes[i]);
        EXPECT_EQ(tool.lines[i].points.front().x, firsts[i]);
    }
    EXPECT_EQ(tool.lines[2].points.back().x, 299);
    EXPECT_FALSE(tool.HasInput());
}

// Each move draws just its own new segment and erases nothing, the first move included. Undo does
// not step back by points: it erases the whole line at once and waits for a new start.
TEST(TrackerLineInput, FreehandMovesGrowTheBandAndUndoDiscardsIt) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::Freehand);
    tool.Press(0, 0);
    tool.Move(1, 1);
    tool.Move(2, 1);
    EXPECT_EQ(tool.Take(), (Log{"Prompt 11", "DrawPolyline (0,0) (1,1)", "DrawPolyline (1,1) (2,1)"}));
    tool.Command(TrackerCommand::Undo);
    EXPECT_EQ(tool.Take(), (Log{"ErasePolyline/1 (0,0) (1,1) (2,1)", "Prompt 10"}));
    EXPECT_EQ(tool.GetState(), TrackerState::Active);
    EXPECT_EQ(tool.PointCount(), 0u);
}

TEST(TrackerLineInput, A151PointPolylineIsCommittedByTheNextPress) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::Polyline);
    tool.Press(0, 0);
    // Each round fixes one vertex, so after 149 rounds there are 150 fixed vertices and the moving
    // point, 151 in all. The last move only shifts that moving point.
    for (int32_t k = 1; k <= 149; ++k) {
        tool.Move(10 * k - 5, 1);
        tool.Move(10 * k, 0);
        tool.Press(10 * k, 0);
    }
    tool.Move(1500, 5);
    ASSERT_EQ(tool.PointCount(), 151u);
    EXPECT_TRUE(tool.lines.empty());
    // The limit is applied at the press and not when the 151st point appears. The pressed point
    // goes into the new polyline, so the committed one does not grow to 152.
    tool.Press(2000, 50);
    ASSERT_EQ(tool.lines.size(), 1u);
    EXPECT_EQ(tool.lines[0].points.size(), 151u);
    // The press starts the next polyline.
    ASSERT_EQ(tool.PointCount(), 1u);
    EXPECT_EQ(Held(tool), "(2000,50)");
}

// An arc adds two points, so the line has 1 + 2 * 73 = 147 after 73 arcs, which is still allowed,
// and 149 with the 74th, whose end press commits.
TEST(TrackerLineInput, AnArcEndPressBeyond147PointsCommitsAndStartsAgain) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::Arc);
    tool.Press(0, 0);
    for (int32_t k = 0; k < 74; ++k) {
        tool.Press(20 * k + 10, 10);
        tool.Move(20 * k + 20, 0);
        tool.Press(20 * k + 20, 0);
    }
    ASSERT_EQ(tool.lines.size(), 1u);
    EXPECT_EQ(tool.lines[0].points.size(), 149u);
    EXPECT_EQ(tool.lines[0].clockwise.size(), 74u);  // the last arc ends at its provisional end
    EXPECT_EQ(tool.lines[0].clockwise.back(), 148);
    // The new line starts where the committed one ended, 20 * 73 + 20 = 1480, so the two join.
    EXPECT_EQ(Held(tool), "(1480,0)");
}

TEST(TrackerLineInput, CommitDropsAMovingPointOnTheLastVertexAndAttachesAFrontArrow) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::Polyline);
    tool.Press(0, 0);
    tool.Move(50, 0);
    tool.Move(100, 0);
    tool.Press(100, 0);  // the new moving point lies on (100, 0)
    // Set after the last move, so no move has shaped the head; Commit has to attach it. At size
    // 100 the barbs are 92.39 and 38.27, cut to 92 and 38.
    tool.Set(kArrowFields, Arrows(1, 0, 100.0));
    tool.Commit();
    EXPECT_EQ(tool.Take("CommitLine"), Log{"CommitLine (92,-38) (0,0) (92,38) (0,0) (100,0) cw{} ccw{}"});
}

// One row of the undo table, filled by position, so the order of the fields matters. The state
// comes last because its default lets the rows leave it out. The build function calls Begin
// itself, since the starting mode may differ from the mode after the undo.
struct UndoCase {
    const char* name;
    void (*build)(RecordingTracker&);
    Log undo;          // what one Undo reports
    TrackerMode mode;  // the mode after it
    const char* held;  // the points after it
    TrackerState state = TrackerState::Active;
};

// Ends as (0,0) (100,0) (100,100) with the last point moving. Undo takes out (100,0) and keeps the
// moving point where the pointer is.
void TwoSegments(RecordingTracker& t) {
    t.Begin(TrackerMode::Polyline);
    t.Press(0, 0);
    t.Move(50, 0);
    t.Move(100, 0);
    t.Press(100, 0);
    t.Move(100, 100);
}

// Has a single fixed vertex, so there is nothing to step back to and undo empties the tool.
void OneSegment(RecordingTracker& t) {
    t.Begin(TrackerMode::Polyline);
    t.Press(0, 0);
    t.Move(50, 0);
    t.Move(100, 0);
}

// The last fixed vertex (200,0) is also the arc's end. Undo must return to Arc mode and let that
// end follow the pointer, now at (300,0), instead of removing a vertex.
void ArcThenSegment(RecordingTracker& t) {
    t.Begin(TrackerMode::Arc);
    t.Press(0, 0);
    t.Press(100, 100);
    t.Move(200, 0);
    t.Press(200, 0);
    t.SetMode(TrackerMode::Polyline);
    t.Move(250, 0);
    t.Move(300, 0);
}

// The arc's end is not pressed yet; undo removes it together with the point the arc passes
// through, and leaves the start.
void ArcFollowing(RecordingTracker& t) {
    t.Begin(TrackerMode::Arc);
    t.Press(0, 0);
    t.Press(100, 100);
    t.Move(200, 0);
}

// Undo frees the pressed end and moves it to (250,50), the latest pointer position, so that
// position has to be kept even while no shape follows it.
void ArcComplete(RecordingTracker& t) {
    ArcFollowing(t);
    t.Press(200, 0);
    t.Move(250, 50);  // the pointer moves on; nothing follows it yet
}

// The switch to Arc drops the moving point, and the later move changes only the pointer position.
// Undo goes back to Polyline and puts a moving point at that position, (170,70).
void ArcVertexAfterStraight(RecordingTracker& t) {
    OneSegment(t);
    t.Press(100, 0);
    t.Move(150, 50);
    t.SetMode(TrackerMode::Arc);
    t.Move(170, 70);
}

const UndoCase kUndoCases[] = {
    {"the last vertex becomes the moving point",
     TwoSegments,
     {"ErasePolyline/1 (0,0) (100,0) (100,100)", "DrawPolyline (0,0) (100,100)"},
     TrackerMode::Polyline,
     "(0,0) (100,100)"},
    {"one segment starts again", OneSegment, {"ErasePolyline/1 (0,0) (100,0)"}, TrackerMode::Polyline, ""},
    {"back into the arc it ends",
     ArcThenSegment,
     {"EraseArc (0,0) (100,100) (200,0)", "ErasePolyline/1 (200,0) (300,0)",
      "DrawArc (0,0) (100,100) (300,0)", "Prompt 4"},
     TrackerMode::Arc,
     "(0,0) (100,100) (300,0)"},
    {"an arc following the pointer goes",
     ArcFollowing,
     {"EraseArc (0,0) (100,100) (200,0)", "Prompt 3"},
     TrackerMode::Arc,
     "(0,0)"},
    {"a complete arc's end follows the pointer again",
     ArcComplete,
     {"EraseArc (0,0) (100,100) (200,0)", "DrawArc (0,0) (100,100) (250,50)"},
     TrackerMode::Arc,
     "(0,0) (100,100) (250,50)"},
    {"a straight end goes back to Polyline",
     ArcVertexAfterStraight,
     {"Prompt 1", "DrawPolyline (0,0) (100,0) (170,70)"},
     TrackerMode::Polyline,
     "(0,0) (100,0) (170,70)"},
};

TEST(TrackerLineInput, UndoSteps) {
    for (const UndoCase& c : kUndoCases) {
        RecordingTracker tool;
        c.build(tool);
        // Throws away what the build reported, so that the comparison covers the undo alone.
        tool.Take();
        tool.Command(TrackerCommand::Undo);
        EXPECT_EQ(tool.Take(), c.undo) << c.name;
        EXPECT_EQ(tool.GetMode(), c.mode) << c.name;
        EXPECT_EQ(Held(tool), c.held) << c.name;
        EXPECT_EQ(tool.GetState(), c.state) << c.name;
    }
}

// The moving point restored by undo must count as an existing band. If the next move started a new
// one, the line would keep (170,70) as an extra vertex before (180,90).
TEST(TrackerLineInput, AfterUndoBackToPolylineTheNextMoveMovesTheBand) {
    RecordingTracker tool;
    ArcVertexAfterStraight(tool);
    tool.Command(TrackerCommand::Undo);
    tool.Move(180, 90);
    tool.Commit();
    EXPECT_EQ(tool.Take("CommitLine"), Log{"CommitLine (0,0) (100,0) (180,90) cw{} ccw{}"});
}

}  // namespace
