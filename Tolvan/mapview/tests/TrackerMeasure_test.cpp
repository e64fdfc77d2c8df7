// Measurement with the digitising tool: segment labels and totals, the area of a closed polygon, the
// refusal of crossing edges, F2 and F3, undo, and a scale that is not above 0.
#include <gtest/gtest.h>

#include "mapview_testing/RecordingTracker.h"

namespace {

using mapview_testing::RecordingTracker;
using Log = std::vector<std::string>;
using S = CTrackerSettings;

// A tool measuring in `mode` at `scale`, with ticks of 10 and labels of 30 world units.
void BeginMeasuring(RecordingTracker& tool, TrackerMode mode, double scale) {
    // Only the four fields in the mask are applied. They are set before Begin, so the first label
    // is already computed with the given scale and sizes.
    S s;
    s.scale = scale;
    s.symbolSize = 10.0;
    s.textSize[0] = s.textSize[1] = 30.0;
    tool.SetMode(mode);
    tool.Set(S::kScale | S::kSymbolSize | S::kTextSize0 | S::kTextSize1, s);
    tool.Begin(mode);
}

void MeasureSegment(RecordingTracker& tool, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    tool.Press(x0, y0);
    // The first move only starts the band; the second one attaches the ticks and computes the
    // label, so both are needed for a complete segment.
    tool.Move((x0 + x1) / 2, (y0 + y1) / 2);
    tool.Move(x1, y1);
}

// The unit square of side 100: its last vertex is the moving point.
void MeasureSquare(RecordingTracker& tool) {
    // Three presses and a last move: the fourth corner is never pressed. In MeasureArea the moving
    // point counts as a vertex, so the square is already closed and complete.
    tool.Press(0, 0);
    tool.Move(100, 0);
    tool.Press(100, 0);
    tool.Move(100, 100);
    tool.Press(100, 100);
    tool.Move(0, 100);
}

// The directions differ by pi (0.927 + 3.142 = 4.069), but the label has 0.927 both times, because
// an angle that would put the text upside down is turned by half a circle. The length is exactly
// 500, from 300 and 400, so it can be compared without a tolerance.
TEST(TrackerMeasure, ASegmentMeasuresTheSameAndReadsUprightBothWays) {
    const struct {
        int32_t x0, y0, x1, y1;
        double a;  // the segment's direction
    } cases[] = {{0, 0, 300, 400, 0.927}, {300, 400, 0, 0, 4.069}};
    for (const auto& c : cases) {
        RecordingTracker tool;
        BeginMeasuring(tool, TrackerMode::MeasureDistance, 1.0);
        MeasureSegment(tool, c.x0, c.y0, c.x1, c.y1);
        const TrackPoint s{c.x0, c.y0}, e{c.x1, c.y1};
        EXPECT_NEAR(CTracker::GetAngle(s, e), c.a, 5e-4);
        const MeasureRecord* label = tool.GetMeasure(PointPosition::Last);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->length, 500.0);
        EXPECT_NEAR(label->angle, 0.927, 5e-4);
        EXPECT_EQ(tool.GetTotalLength(), 500.0);
        // Two moves but one request for the text's width: the first move measures no text.
        EXPECT_EQ(tool.Take("MeasureText"), Log{"MeasureText \"500.00\" 0.927"});
    }
}

TEST(TrackerMeasure, AMoveReplacesTheBandWithTicksAndTheLabelCentredAboveTheSegment) {
    RecordingTracker tool;
    BeginMeasuring(tool, TrackerMode::MeasureDistance, 1.0);
    tool.Press(0, 0);
    tool.Move(500, 0);
    // Silent like the first move of a polyline, yet the band to (500,0) and an empty label are
    // stored, and the next move erases both.
    EXPECT_EQ(tool.Take(), Log{});
    // Here the old band goes before the new one is drawn, the reverse of Polyline. Each tick adds
    // three points to its end, so a single segment holds 8 points.
    tool.Move(1000, 0);
    // "1000.00" is 700 wide: the label starts 350 back from the midpoint, 10 above the segment (x
    // 149.999999998 before truncation toward zero). The ticks stand across both ends.
    EXPECT_EQ(
        tool.Take(),
        (Log{"ErasePolyline/1 (0,0) (500,0)", "EraseLabel 0.00 (0,0) 0.000", "MeasureText \"1000.00\" 0.000",
             "DrawPolyline (0,-10) (0,0) (0,10) (0,0) (1000,0) (1000,-10) (1000,0) (1000,10)",
             "DrawLabel/0 1000.00 (149,10) 0.000"}));
}

TEST(TrackerMeasure, TheUnitSquareHasItsAreaAndFourEdges) {
    RecordingTracker tool;
    BeginMeasuring(tool, TrackerMode::MeasureArea, 1.0);
    MeasureSquare(tool);
    // The total includes the closing edge from (0,100) back to (0,0): 4 * 100. That edge has the
    // fourth label, and there is no fifth.
    EXPECT_EQ(tool.GetArea(), 10000.0);
    EXPECT_EQ(tool.GetTotalLength(), 400.0);
    EXPECT_NE(tool.GetMeasure(PointPosition::Fourth), nullptr);
    EXPECT_EQ(tool.GetMeasure(PointPosition::Fifth), nullptr);
    // Areas are computed on coordinates divided by the scale.
    RecordingTracker feet;
    // Lengths shrink by the scale and areas by its square: sides of 10 give 10 * 10 = 100 and 4 *
    // 10 = 40.
    BeginMeasuring(feet, TrackerMode::MeasureArea, 10.0);
    MeasureSquare(feet);
    EXPECT_DOUBLE_EQ(feet.GetArea(), 100.0);
    EXPECT_DOUBLE_EQ(feet.GetTotalLength(), 40.0);
}

TEST(TrackerMeasure, APointThatWouldCrossAnEdgeIsRefusedAndATouchingOneTaken) {
    RecordingTracker tool;
    BeginMeasuring(tool, TrackerMode::MeasureArea, 1.0);
    MeasureSquare(tool);
    tool.Take();
    // From (100,100) to (50,-100) the new edge would cut the first edge at (75, 0).
    tool.Move(50, -100);
    tool.Press(50, -100);
    EXPECT_EQ(tool.Take(), Log{});
    // In MeasureArea the last point is the closing copy of the first vertex, so the moving vertex
    // is the one before it. Its x is still 0, from (0,100): neither the move nor the press was
    // taken.
    EXPECT_EQ(tool.GetPoint(PointPosition::SecondFromLast)->x, 0);
    // To (99,-100) it meets the first edge within 2.0 of its end (100, 0): only touching.
    tool.Move(99, -100);
    // The new edge passes y = 0 at x = 99.5, only 0.5 from (100,0), which is inside the tolerance.
    EXPECT_FALSE(tool.Take().empty());
    EXPECT_EQ(tool.GetPoint(PointPosition::SecondFromLast)->x, 99);
}

TEST(TrackerMeasure, F2ClearsTheMeasurementAndCommitsNothing) {
    RecordingTracker tool;
    BeginMeasuring(tool, TrackerMode::MeasureDistance, 1.0);
    MeasureSegment(tool, 0, 0, 1000, 0);
    tool.Take();
    // Commit ends a measurement without a line: the band is erased with its ticks, then the label,
    // and the tool waits for a new start.
    tool.Commit();
    EXPECT_EQ(tool.Take(),
              (Log{"ErasePolyline/1 (0,-10) (0,0) (0,10) (0,0) (1000,0) (1000,-10) (1000,0) (1000,10)",
                   "EraseLabel 1000.00 (149,10) 0.000", "Prompt 1"}));
    EXPECT_TRUE(tool.lines.empty());
    EXPECT_EQ(tool.GetTotalLength(), 0.0);
}

TEST(TrackerMeasure, F3CommitsTheLineWithItsTicksAndOneTextPerLabelAtItsAngle) {
    RecordingTracker tool;
    BeginMeasuring(tool, TrackerMode::MeasureDistance, 1.0);
    S angle;
    angle.textAngle = 0.3;
    // A text angle of the user's own, different from the label's, so that the test can see whether
    // it is put back after the labels are placed.
    tool.Set(S::kTextAngle, angle);
    MeasureSegment(tool, 0, 0, 0, 1000);
    tool.Take();
    // No label has this angle, so the value stays visible if no committed label is ever reported.
    double angleAtCommit = -1.0;
    // Runs inside the report, while the label is being placed, and so reads the text angle in
    // force at that moment. Looking after the call would show only the restored 0.3.
    tool.onCall = [&](const std::string& line) {
        S s;
        tool.GetSettings(&s);
        if (line.rfind("DrawLabel/1", 0) == 0) angleAtCommit = s.textAngle;
    };
    tool.PlaceMeasureLabels();
    tool.onCall = nullptr;
    const Log log = tool.Take();
    // The first two entries are counted but not compared. The line must come before its label, and
    // the prompt for the next measurement last.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[2].rfind("CommitLine (", 0), 0u);
    EXPECT_EQ(log[3].rfind("DrawLabel/1 1000.00 ", 0), 0u);
    EXPECT_EQ(log[4], "Prompt 1");
    ASSERT_EQ(tool.lines.size(), 1u);
    EXPECT_EQ(tool.lines[0].points.size(), 8u);
    // An exact comparison: a vertical segment gives the ten-digit half pi, which as a double
    // differs from the full-precision value.
    EXPECT_EQ(angleAtCommit, 1.570796327);
    S after;
    tool.GetSettings(&after);
    EXPECT_EQ(after.textAngle, 0.3);
    EXPECT_EQ(tool.GetState(), TrackerState::Active);
    EXPECT_FALSE(tool.HasInput());
}

TEST(TrackerMeasure, F3CommitsAMeasuredAreaAsTheClosedPolygon) {
    RecordingTracker tool;
    BeginMeasuring(tool, TrackerMode::MeasureArea, 1.0);
    MeasureSquare(tool);
    tool.PlaceMeasureLabels();
    // The first corner is repeated at the end to close the polygon, and unlike a measured distance
    // the line has no ticks.
    EXPECT_EQ(tool.Take("CommitLine"), Log{"CommitLine (0,0) (100,0) (100,100) (0,100) (0,0) cw{} ccw{}"});
}

TEST(TrackerMeasure, F3InAnotherModeDropsTheShapeWithoutReportingIt) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::Polyline);
    tool.Press(0, 0);
    tool.Move(5, 0);
    tool.Move(10, 0);
    tool.Take();
    tool.PlaceMeasureLabels();
    // Not even an erase is reported, whereas Undo erases what it drops. A receiver that tracks
    // what is drawn cannot rely on a matching erase here.
    EXPECT_EQ(tool.Take(), Log{});
    EXPECT_FALSE(tool.HasInput());
    EXPECT_EQ(tool.GetState(), TrackerState::Active);
}

TEST(TrackerMeasure, WithoutAScaleThereAreNoLabelsAndTheTotalsStayZero) {
    RecordingTracker distance;
    BeginMeasuring(distance, TrackerMode::MeasureDistance, 0.0);
    MeasureSegment(distance, 0, 0, 300, 400);
    // Adds a second segment, so the total is checked over more than one length.
    distance.Press(300, 400);
    distance.Move(600, 0);
    EXPECT_EQ(distance.GetTotalLength(), 0.0);
    distance.PlaceMeasureLabels();
    // The word matches both drawn and erased labels. Requests for a text's width are not excluded
    // here, while the area half below excludes them too.
    for (const std::string& line : distance.Take())
        EXPECT_EQ(line.find("Label"), std::string::npos) << line;
    // Without a scale the labels are left out, but the line itself is still committed.
    EXPECT_EQ(distance.lines.size(), 1u);

    RecordingTracker area;
    BeginMeasuring(area, TrackerMode::MeasureArea, -1.0);
    MeasureSquare(area);
    EXPECT_EQ(area.GetArea(), 0.0);
    EXPECT_EQ(area.GetTotalLength(), 0.0);
    for (const std::string& line : area.Take())
        EXPECT_TRUE(line.find("Label") == std::string::npos && line.find("MeasureText") == std::string::npos)
            << line;
}

TEST(TrackerMeasure, ResumeRecomputesEveryLabel) {
    RecordingTracker tool;
    BeginMeasuring(tool, TrackerMode::MeasureDistance, 1.0);
    MeasureSegment(tool, 0, 0, 300, 400);
    tool.Command(TrackerCommand::Suspend);
    S scale;
    scale.scale = 2.0;
    tool.Set(S::kScale, scale);
    // The scale was changed while the tool was suspended. Resume must work out the stored length
    // again: 500 / 2.0 = 250, with no pointer move in between.
    tool.Command(TrackerCommand::Resume);
    EXPECT_EQ(tool.GetMeasure(PointPosition::First)->length, 250.0);
    EXPECT_EQ(tool.GetTotalLength(), 250.0);
}

TEST(TrackerMeasure, UndoStepsBackAVertexAtATime) {
    RecordingTracker tool;
    BeginMeasuring(tool, TrackerMode::MeasureDistance, 1.0);
    MeasureSegment(tool, 0, 0, 100, 0);
    tool.Press(100, 0);
    tool.Move(100, 100);
    // Makes sure that the second label exists first; otherwise its absence after the undo would
    // prove nothing.
    ASSERT_NE(tool.GetMeasure(PointPosition::Second), nullptr);
    tool.Command(TrackerCommand::Undo);
    // The last vertex follows the pointer again: one segment from (0,0) to (100,100).
    EXPECT_EQ(tool.GetMeasure(PointPosition::Second), nullptr);
    // 100 * sqrt(2). The tool is back to two vertices and two ticks of three points each, 8 points
    // in all.
    EXPECT_NEAR(tool.GetTotalLength(), 141.42, 0.01);
    EXPECT_EQ(tool.PointCount(), 8u);
    tool.Take();
    tool.Command(TrackerCommand::Undo);
    EXPECT_EQ(tool.Take("Prompt"), Log{"Prompt 1"});
    EXPECT_EQ(tool.PointCount(), 0u);
    EXPECT_EQ(tool.GetState(), TrackerState::Active);
}

TEST(TrackerMeasure, UndoRightAfterTheFirstMoveStartsAgain) {
    // The ticks are not attached before the second move: only the first vertex is left.
    RecordingTracker tool;
    BeginMeasuring(tool, TrackerMode::MeasureDistance, 1.0);
    tool.Press(0, 0);
    tool.Move(50, 0);
    tool.Command(TrackerCommand::Undo);
    EXPECT_EQ(tool.PointCount(), 0u);
    EXPECT_EQ(tool.GetState(), TrackerState::Active);
    EXPECT_FALSE(tool.HasInput());
}

TEST(TrackerMeasure, AreaUndoRemovesTheLastFixedVertex) {
    RecordingTracker tool;
    BeginMeasuring(tool, TrackerMode::MeasureArea, 1.0);
    MeasureSquare(tool);
    tool.Command(TrackerCommand::Undo);
    // Without (100,100) a triangle (0,0) (100,0) (0,100) is left: half of 100 * 100, and a
    // perimeter of 100 + 141.42 + 100.
    EXPECT_EQ(tool.GetArea(), 5000.0);
    EXPECT_NEAR(tool.GetTotalLength(), 341.42, 0.01);
    tool.Command(TrackerCommand::Undo);
    // Two vertices remain. The polygon runs from (0,0) to (0,100) and back, so it has no area but
    // a length of 2 * 100. The next undo empties the tool.
    EXPECT_EQ(tool.GetArea(), 0.0);
    EXPECT_EQ(tool.GetTotalLength(), 200.0);
    tool.Take();
    tool.Command(TrackerCommand::Undo);
    EXPECT_EQ(tool.Take("Prompt"), Log{"Prompt 1"});
    EXPECT_EQ(tool.PointCount(), 0u);
}

// The report comes in the middle of computing a label, and Reset empties the points under the
// running call. After such a report the tool must not go on using points or labels it looked up
// before it.
TEST(TrackerMeasure, AReceiverMayResetTheToolWhileMeasuringALabel) {
    for (TrackerMode mode : {TrackerMode::MeasureDistance, TrackerMode::MeasureArea}) {
        RecordingTracker tool;
        BeginMeasuring(tool, mode, 1.0);
        tool.onCall = [&tool](const std::string& line) {
            if (line.rfind("MeasureText", 0) == 0) tool.Command(TrackerCommand::Reset);
        };
        // The calls go on after the first reset, so the tool also has to take presses and moves
        // that find their shape gone, and end with no points.
        MeasureSquare(tool);
        tool.onCall = nullptr;
        EXPECT_EQ(tool.PointCount(), 0u);
    }
}

}  // namespace
