// The digitising tool's core: its settings block, states and commands, the mode switch, and callbacks
// that call back into the tool.
#include <gtest/gtest.h>

#include <functional>

#include "mapview_testing/RecordingTracker.h"

namespace {

using mapview_testing::RecordingTracker;
using Log = std::vector<std::string>;
using S = CTrackerSettings;

TEST(CTracker, NewToolIsIdleInNoModeAndIgnoresInputUntilStarted) {
    RecordingTracker tool;
    EXPECT_EQ(tool.GetState(), TrackerState::Idle);
    EXPECT_EQ(tool.GetMode(), TrackerMode::None);
    // The tool is still Idle here, so the press is dropped without a callback.
    tool.Press(0, 0);
    // Start alone is not enough: in mode None the next press is dropped too.
    tool.Command(TrackerCommand::Start);
    tool.Press(0, 0);  // no mode yet
    EXPECT_EQ(tool.Take(), Log{});
    tool.Command(TrackerCommand::Reset);
    tool.SetMode(TrackerMode::Rectangle);  // the switch starts the tool
    // Reset stops the tool again but leaves it usable: the press at (0,0) places nothing until
    // Start, and the same press after Start counts as input.
    tool.Command(TrackerCommand::Reset);
    tool.Press(0, 0);
    EXPECT_FALSE(tool.HasInput());
    tool.Command(TrackerCommand::Start);
    tool.Press(0, 0);
    EXPECT_TRUE(tool.HasInput());
}

TEST(CTracker, SuspendOnlyWhenActiveAndResumeOnlyWhenSuspended) {
    RecordingTracker tool;
    // Suspend returns 1 only when it took effect and 0 otherwise, so a caller can tell whether the
    // suspension is its own to resume.
    EXPECT_EQ(tool.Command(TrackerCommand::Suspend), 0);
    EXPECT_EQ(tool.GetState(), TrackerState::Idle);
    tool.Command(TrackerCommand::Resume);
    EXPECT_EQ(tool.GetState(), TrackerState::Idle);
    tool.Begin(TrackerMode::Rectangle);
    tool.Press(0, 0);
    tool.Move(10, 20);
    tool.Take();
    tool.Command(TrackerCommand::Resume);  // Active: nothing to show again
    EXPECT_EQ(tool.Take(), Log{});
    EXPECT_EQ(tool.Command(TrackerCommand::Suspend), 1);
    EXPECT_EQ(tool.Command(TrackerCommand::Suspend), 0);
    EXPECT_EQ(tool.GetState(), TrackerState::Suspended);
    tool.Press(50, 50);  // ignored while suspended
    tool.Command(TrackerCommand::Resume);
    EXPECT_EQ(tool.GetState(), TrackerState::Active);
    // The log holds one erase from the first Suspend and one draw from Resume. The second Suspend
    // and the press at (50,50) added nothing, and the press did not move a corner. A rectangle is
    // reported as a closed line, so its first corner comes back as the fifth point.
    EXPECT_EQ(tool.Take(), (Log{"ErasePolyline/1 (0,0) (0,20) (10,20) (10,0) (0,0)",
                                "DrawPolyline (0,0) (0,20) (10,20) (10,0) (0,0)"}));
}

TEST(CTracker, GetSettingsSetsEveryMaskBitSoAWriteBackReplacesEveryField) {
    RecordingTracker tool;
    S block;
    block.mask = S::kAllFields;
    block.color = 4;
    block.symbolSize = 250.0;
    tool.SetSettings(block);
    S read;
    tool.GetSettings(&read);
    // The mask has 18 bits set, one for each field in the table of the next test. GetSettings must
    // set them itself, since the block passed in starts with its default mask.
    EXPECT_EQ(read.mask, 0x3ffffu);
    EXPECT_EQ(read.size, 112);
    // Only the weight changes before the whole block goes back. As the mask is full, SetSettings
    // takes the other fields too, so colour 4 and symbol size 250 survive only if the read
    // delivered them.
    read.weight = 3;
    tool.SetSettings(read);
    S after;
    tool.GetSettings(&after);
    EXPECT_EQ(after.weight, 3);
    EXPECT_EQ(after.color, 4);
    EXPECT_EQ(after.symbolSize, 250.0);
    tool.GetSettings(nullptr);  // ignored
}

TEST(CTracker, SetSettingsTakesExactlyTheFieldsOfItsMask) {
    // Each bit against a block in which every field differs from the tool's: only its field changes.
    struct Field {
        uint32_t bit;
        std::function<double(const S&)> value;
    };
    // Each reader turns its field into a double so that one table can compare fields of different
    // types. The view pointer becomes 1 when set and 0 when null. A new settings field needs a row
    // here and a value in the block below.
    const Field fields[] = {
        {S::kTextAngle, [](const S& s) { return s.textAngle; }},
        {S::kTextSize0, [](const S& s) { return s.textSize[0]; }},
        {S::kTextSize1, [](const S& s) { return s.textSize[1]; }},
        {S::kLockAngle, [](const S& s) { return s.lockAngle; }},
        {S::kSymbolAngle, [](const S& s) { return s.symbolAngle; }},
        {S::kAngleLock, [](const S& s) { return s.angleLock; }},
        {S::kFrontArrow, [](const S& s) { return s.frontArrow; }},
        {S::kBackArrow, [](const S& s) { return s.backArrow; }},
        {S::kSymbolSize, [](const S& s) { return s.symbolSize; }},
        {S::kWeight, [](const S& s) { return s.weight; }},
        {S::kStyle, [](const S& s) { return s.style; }},
        {S::kColor, [](const S& s) { return s.color; }},
        {S::kTargetView, [](const S& s) { return s.targetView ? 1.0 : 0.0; }},
        {S::kFont, [](const S& s) { return s.font; }},
        {S::kSymbol, [](const S& s) { return s.symbol; }},
        {S::kScale, [](const S& s) { return s.scale; }},
        {S::kMetric, [](const S& s) { return s.metric; }},
        {S::kTextWidth, [](const S& s) { return s.textWidth; }},
    };
    // Each value must differ from the field's default, or a field taken by mistake would go
    // unnoticed. The lock angle stays below pi because a larger one is stored changed, which would
    // break the comparison.
    S other;
    other.textAngle = 0.5, other.textSize[0] = 7, other.textSize[1] = 8, other.lockAngle = 1.0;
    other.symbolAngle = 0.25, other.angleLock = 1, other.frontArrow = 1, other.backArrow = 1;
    other.symbolSize = 9, other.weight = 2, other.style = 3, other.color = 4, other.font = 5;
    other.symbol = 6, other.scale = 10, other.metric = 1, other.textWidth = 11;
    other.targetView = reinterpret_cast<ui::CView*>(&other);  // only compared, never used
    for (const Field& f : fields) {
        // A new tool for each bit keeps fields set in earlier rounds from showing up in this one.
        RecordingTracker tool;
        other.mask = f.bit;
        tool.SetSettings(other);
        S read;
        tool.GetSettings(&read);
        // The field of the bit under test must match the block given, and the other 17 must still
        // hold their defaults.
        const S zero;
        for (const Field& g : fields)
            EXPECT_EQ(g.value(read), g.bit == f.bit ? g.value(other) : g.value(zero))
                << f.bit << " " << g.bit;
    }
}

// The complement is taken against 6.283185308, so 4.0 is stored as 2.283185308 and 1.0 stays as it
// is. At 3.141592654, half of that constant, the angle and its complement are the same number.
TEST(CTracker, ALockAngleAbovePiIsStoredAsItsComplement) {
    const struct {
        double given, stored;
    } cases[] = {{4.0, 6.283185308 - 4.0}, {3.141592654, 3.141592654}, {3.2, 6.283185308 - 3.2}, {1.0, 1.0}};
    for (const auto& c : cases) {
        RecordingTracker tool;
        S block;
        block.mask = S::kLockAngle;
        block.lockAngle = c.given;
        tool.SetSettings(block);
        // The same block is used for the read, which overwrites the angle given, so the comparison
        // sees what the tool stored.
        tool.GetSettings(&block);
        EXPECT_DOUBLE_EQ(block.lockAngle, c.stored) << c.given;
    }
    EXPECT_NEAR(6.283185308 - 4.0, 2.283185308, 1e-12);
}

TEST(CTracker, SetFlagsReturnsThePreviousWord) {
    RecordingTracker tool;
    // The word starts at 0. Because the old word is returned, a caller can change the flags for a
    // while and then put them back.
    EXPECT_EQ(tool.SetFlags(1), 0u);
    EXPECT_EQ(tool.SetFlags(0), 1u);
}

TEST(CTracker, ModeSwitchShowsTheNewModesFirstPrompt) {
    // Polyline and the two measure modes share prompt 1. Zoom window and select area have no
    // prompt, so their switch must leave the log empty.
    const struct {
        TrackerMode mode;
        Log prompts;
    } cases[] = {
        {TrackerMode::Polyline, {"Prompt 1"}},
        {TrackerMode::Arc, {"Prompt 2"}},
        {TrackerMode::Symbol, {"Prompt 5"}},
        {TrackerMode::Circle, {"Prompt 6"}},
        {TrackerMode::Rectangle, {"Prompt 8"}},
        {TrackerMode::Freehand, {"Prompt 10"}},
        {TrackerMode::Text, {"Prompt 12"}},
        {TrackerMode::MeasureDistance, {"Prompt 1"}},
        {TrackerMode::AngledRectangle, {"Prompt 16"}},
        {TrackerMode::RotatedRectangle, {"Prompt 13"}},
        {TrackerMode::ZoomWindow, {}},
        {TrackerMode::SelectArea, {}},
        {TrackerMode::MeasureArea, {"Prompt 1"}},
    };
    for (const auto& c : cases) {
        RecordingTracker tool;
        tool.SetMode(c.mode);
        // Take hands over the calls logged so far and empties the log, so the second Take below
        // sees only what the repeated SetMode did.
        EXPECT_EQ(tool.Take(), c.prompts) << static_cast<int>(c.mode);
        EXPECT_EQ(tool.GetMode(), c.mode);
        EXPECT_EQ(tool.GetState(), TrackerState::Active);
        tool.SetMode(c.mode);  // unchanged: nothing happens
        EXPECT_EQ(tool.Take(), Log{});
    }
}

TEST(CTracker, ModeSwitchDropsTheShapeOfAnotherMode) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::Rectangle);
    tool.Press(0, 0);
    tool.Move(10, 20);
    tool.Take();
    // The old band is erased before the new prompt appears, and the rectangle's points are dropped
    // with it. Switching between polyline and arc differs: there the line goes on, as
    // BuildMixedLine below relies on.
    tool.SetMode(TrackerMode::Circle);
    EXPECT_EQ(tool.Take(), (Log{"ErasePolyline/1 (0,0) (0,20) (10,20) (10,0) (0,0)", "Prompt 6"}));
    EXPECT_FALSE(tool.HasInput());
}

TEST(CTracker, MeasureModesGiveTheRedlineSizesBackWhenLeft) {
    RecordingTracker tool;
    S sizes;
    sizes.symbolSize = 1000.0;
    sizes.textSize[0] = sizes.textSize[1] = 1000.0;
    // These are the sizes the tool must remember when it enters a measure mode.
    tool.Set(S::kSymbolSize | S::kTextSize0 | S::kTextSize1, sizes);
    tool.SetMode(TrackerMode::MeasureDistance);
    S measuring;
    measuring.symbolSize = measuring.textSize[0] = measuring.textSize[1] = 12.0;
    tool.Set(0x106, measuring);  // the map view sizes ticks and labels to 10 pixels
    // Going from one measure mode to another must neither restore nor save the sizes. A second
    // save would record 12 as the redline size, and the 1000 expected after the switch to Polyline
    // would be lost.
    tool.SetMode(TrackerMode::MeasureArea);
    S read;
    tool.GetSettings(&read);
    EXPECT_EQ(read.symbolSize, 12.0);  // still measuring
    tool.SetMode(TrackerMode::Polyline);
    tool.GetSettings(&read);
    EXPECT_EQ(read.symbolSize, 1000.0);
    EXPECT_EQ(read.textSize[0], 1000.0);
    EXPECT_EQ(read.textSize[1], 1000.0);
}

TEST(CTracker, HasInputIsFalseInSymbolModeEvenWithAGhost) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::Symbol);
    // In symbol mode a move alone creates a ghost at the pointer. Nothing has been placed by a
    // press, so it does not count as input.
    tool.Move(10, 10);
    EXPECT_FALSE(tool.HasInput());
    tool.Begin(TrackerMode::Circle);
    // Begin leaves nothing of the ghost behind; in circle mode the first press is what makes
    // input.
    EXPECT_FALSE(tool.HasInput());
    tool.Press(0, 0);
    EXPECT_TRUE(tool.HasInput());
}

TEST(CTracker, UndoWithNothingPlacedMakesTheToolIdle) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::Polyline);
    // With no point to take back, Undo leaves the tool Idle instead of failing. The second Undo
    // then finds an idle tool and changes nothing.
    tool.Command(TrackerCommand::Undo);
    EXPECT_EQ(tool.GetState(), TrackerState::Idle);
    tool.Command(TrackerCommand::Undo);  // only while Active
    EXPECT_EQ(tool.GetState(), TrackerState::Idle);
}

// Builds a shape of one mode and shows it; the tool is Active with its rubber band shown.
struct ShapeCase {
    const char* name;
    TrackerMode mode;
    // Runs on a tool already begun in the mode. What it logs is thrown away before Suspend, so it
    // may take any number of steps.
    std::function<void(RecordingTracker&)> build;
    Log suspend;  // what Suspend removes
    Log resume;   // what Resume shows again
};

// An empty resume list means that Resume itself draws nothing for that shape, although Suspend may
// have erased a band. This holds for the open arc, the zoom window and the base line of the
// rotated rectangle.
const ShapeCase kShapeCases[] = {
    {"polyline",
     TrackerMode::Polyline,
     [](RecordingTracker& t) {
         t.Press(0, 0);
         // The first move after the press only adds the moving point; the second drags it to
         // (10,0), where the band ends.
         t.Move(5, 0);
         t.Move(10, 0);
     },
     {"ErasePolyline/1 (0,0) (10,0)"},
     {"DrawPolyline (0,0) (10,0)"}},
    {"arc following the pointer",
     TrackerMode::Arc,
     [](RecordingTracker& t) {
         // Two presses fix the arc's start and middle, and the move supplies its end, so the band
         // can be an arc only from here on.
         t.Press(0, 0);
         t.Press(10, 10);
         t.Move(20, 0);
     },
     {"EraseArc (0,0) (10,10) (20,0)"},
     {}},
    {"freehand of one point", TrackerMode::Freehand, [](RecordingTracker& t) { t.Press(0, 0); }, {}, {}},
    {"symbol",
     TrackerMode::Symbol,
     [](RecordingTracker& t) { t.Move(3, 4); },
     {"EraseSymbol (3,4)"},
     {"DrawSymbol (3,4)"}},
    {"circle",
     TrackerMode::Circle,
     [](RecordingTracker& t) {
         t.Press(0, 0);
         t.Move(5, 0);
     },
     {"EraseCircle (0,0) (5,0)"},
     {"DrawCircle (0,0) (5,0)"}},
    {"zoom window",
     TrackerMode::ZoomWindow,
     [](RecordingTracker& t) {
         // The corners are those of the rectangle in the earlier suspend test, yet Resume draws
         // that one again and not this one: the mode decides, not the shape.
         t.Press(0, 0);
         t.Move(10, 20);
     },
     {"ErasePolyline/1 (0,0) (0,20) (10,20) (10,0) (0,0)"},
     {}},
    {"rotated rectangle base line",
     TrackerMode::RotatedRectangle,
     [](RecordingTracker& t) {
         // Until the base line is fixed by a second press, the band is a plain line of two points
         // rather than a rectangle.
         t.Press(0, 0);
         t.Move(10, 10);
     },
     {"ErasePolyline/1 (0,0) (10,10)"},
     {}},
    {"text",
     TrackerMode::Text,
     [](RecordingTracker& t) {
         // Resume must measure the text before it shows the caret, because the caret stands at the
         // end of the measured width, here x = 200. The angle is a little over a quarter turn, so
         // the caret's top lies at about 199.9999998 and is cut to 199.
         t.Press(0, 0);
         t.Type("ab");
     },
     // The caret top leans by the truncation of 900 cos(1.570796327) toward zero.
     {"EraseText \"ab\" (0,0)", "HideCaret (200,0) (199,900)"},
     {"DrawText \"ab\" (0,0)", "MeasureText \"ab\" 0.000", "ShowCaret (200,0) (199,900)"}},
};

TEST(CTracker, SuspendRemovesTheBandAndResumeShowsItAgain) {
    for (const ShapeCase& c : kShapeCases) {
        RecordingTracker tool;
        S sizes;
        // Only the text case depends on this size: 1000 gives the caret its height of 900.
        sizes.textSize[0] = 1000.0;
        tool.Set(S::kTextSize0, sizes);
        tool.Begin(c.mode);
        c.build(tool);
        // Drops the calls made while building, so that the next two comparisons see Suspend and
        // Resume alone.
        tool.Take();
        tool.Command(TrackerCommand::Suspend);
        EXPECT_EQ(tool.Take(), c.suspend) << c.name;
        EXPECT_EQ(tool.GetState(), TrackerState::Suspended) << c.name;
        tool.Command(TrackerCommand::Resume);
        EXPECT_EQ(tool.Take(), c.resume) << c.name;
    }
}

TEST(CTracker, StartAfterSuspendLeavesTheBandToTheNextMove) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::Polyline);
    tool.Press(0, 0);
    tool.Move(5, 0);
    tool.Move(10, 0);
    tool.Command(TrackerCommand::Suspend);
    tool.Take();
    // Unlike Resume, Start makes a suspended tool active without drawing its band again.
    tool.Command(TrackerCommand::Start);
    EXPECT_EQ(tool.Take(), Log{});
    // The move draws the new band first and then erases the old one to (10,0), even though Suspend
    // has already removed that band. The erase carries a 0 where the one from Suspend carries a 1.
    tool.Move(20, 0);
    EXPECT_EQ(tool.Take(), (Log{"DrawPolyline (0,0) (20,0)", "ErasePolyline/0 (0,0) (10,0)"}));
}

TEST(CTracker, CommitFinishesTheShapeAndStartsTheNextOfTheSameMode) {
    const struct {
        const char* name;
        TrackerMode mode;
        std::function<void(RecordingTracker&)> build;
        Log commit;
    } cases[] = {
        {"rectangle",
         TrackerMode::Rectangle,
         [](RecordingTracker& t) {
             // The order is the rule to keep: the band is erased, the finished line handed over,
             // and only then the prompt for the next rectangle shown. Both arc lists are empty
             // because the line has straight runs only.
             t.Press(0, 0);
             t.Move(10, 20);
         },
         {"ErasePolyline/1 (0,0) (0,20) (10,20) (10,0) (0,0)",
          "CommitLine (0,0) (0,20) (10,20) (10,0) (0,0) cw{} ccw{}", "Prompt 8"}},
        {"zoom window",
         TrackerMode::ZoomWindow,
         [](RecordingTracker& t) {
             // A zoom window ends in a callback of its own instead of CommitLine, and no prompt
             // follows because the mode has none. With only its first corner pressed, as in a
             // later case, Commit reports nothing at all.
             t.Press(0, 0);
             t.Move(10, 20);
         },
         {"ErasePolyline/1 (0,0) (0,20) (10,20) (10,0) (0,0)",
          "ZoomWindowDone (0,0) (0,20) (10,20) (10,0) (0,0)"}},
        {"select area",
         TrackerMode::SelectArea,
         [](RecordingTracker& t) {
             // Same corners and same order as the zoom window; only the final callback differs.
             t.Press(0, 0);
             t.Move(10, 20);
         },
         {"ErasePolyline/1 (0,0) (0,20) (10,20) (10,0) (0,0)",
          "SelectAreaDone (0,0) (0,20) (10,20) (10,0) (0,0)"}},
        {"zoom window before the second corner moved",
         TrackerMode::ZoomWindow,
         [](RecordingTracker& t) { t.Press(0, 0); },
         {}},
        {"symbol",
         TrackerMode::Symbol,
         [](RecordingTracker& t) { t.Move(3, 4); },
         {"EraseSymbol (3,4)", "CommitSymbol (3,4)", "Prompt 5"}},
        {"circle",
         TrackerMode::Circle,
         [](RecordingTracker& t) {
             // The press gives the centre and the move a point on the rim; both are handed over as
             // they are.
             t.Press(0, 0);
             t.Move(5, 0);
         },
         {"EraseCircle (0,0) (5,0)", "CommitCircle (0,0) (5,0)", "Prompt 6"}},
        {"arc of one point", TrackerMode::Arc, [](RecordingTracker& t) { t.Press(0, 0); }, {"Prompt 2"}},
    };
    for (const auto& c : cases) {
        RecordingTracker tool;
        tool.Begin(c.mode);
        c.build(tool);
        tool.Take();
        // A shape too short to finish is dropped: an arc of one point yields no commit, just the
        // prompt for a new one. In each case the tool stays Active and holds no input afterwards.
        tool.Commit();
        EXPECT_EQ(tool.Take(), c.commit) << c.name;
        EXPECT_EQ(tool.GetState(), TrackerState::Active) << c.name;
        EXPECT_FALSE(tool.HasInput()) << c.name;
    }
}

TEST(CTracker, CommitOnlyWhileActive) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::Rectangle);
    tool.Press(0, 0);
    tool.Move(10, 20);
    tool.Command(TrackerCommand::Suspend);
    tool.Take();
    // The call is ignored and the corners are kept, so the suspended rectangle can still be
    // resumed and finished.
    tool.Commit();
    EXPECT_EQ(tool.Take(), Log{});
    EXPECT_TRUE(tool.HasInput());
}

// A line of every kind of part: a front arrow, straight runs, a complete arc, an arc following the
// pointer, a back arrow.
void BuildMixedLine(RecordingTracker& t, bool arcLast) {
    S arrows;
    // Both arrows are switched on before the first point, so that reports of the line have parts
    // at both of its ends.
    arrows.frontArrow = arrows.backArrow = 1;
    arrows.symbolSize = 10.0;
    t.Set(S::kFrontArrow | S::kBackArrow | S::kSymbolSize, arrows);
    t.Begin(TrackerMode::Polyline);
    t.Press(0, 0);
    t.Move(50, 0);
    t.Move(100, 0);
    t.Press(100, 0);
    t.Move(120, 40);
    // Changing between Polyline and Arc in the middle of a line keeps the points placed so far.
    // That is what lets one line hold straight runs and arcs.
    t.SetMode(TrackerMode::Arc);
    t.Press(150, 50);
    t.Move(200, 0);
    t.Press(200, 0);
    // With arcLast the line ends in a second arc whose end still follows the pointer to (300,0).
    // Otherwise it ends in a straight run to the same point, so both kinds of moving end are
    // covered.
    if (arcLast) {
        t.Press(250, 50);
        t.Move(300, 0);
        return;
    }
    t.SetMode(TrackerMode::Polyline);
    t.Move(250, 0);
    t.Move(300, 0);
}

TEST(CTracker, ACallbackMayResetTheToolInTheMiddleOfAnyReport) {
    // A receiver that resets the tool from its k-th callback: the tool keeps no reference into its
    // lists across a call, so whatever it does next reads only what the lists still hold (under ASan).
    const std::function<void(RecordingTracker&)> actions[] = {
        [](RecordingTracker& t) { t.Move(320, 10); },
        [](RecordingTracker& t) { t.Press(320, 10); },
        [](RecordingTracker& t) { t.Command(TrackerCommand::Undo); },
        [](RecordingTracker& t) { t.Command(TrackerCommand::Suspend); },
        [](RecordingTracker& t) { t.SetMode(TrackerMode::Arc); },
        [](RecordingTracker& t) { t.SetMode(TrackerMode::Polyline); },
        [](RecordingTracker& t) { t.Commit(); },
    };
    for (bool arcLast : {false, true}) {
        for (size_t a = 0; a < std::size(actions); ++a) {
            // An action that makes fewer than k callbacks runs through without a reset, which is a
            // valid case as well. Two lines, seven actions and six positions make 84 runs.
            for (int k = 1; k <= 6; ++k) {
                RecordingTracker tool;
                BuildMixedLine(tool, arcLast);
                int calls = 0;
                // Set only after the line is built, so that the count starts with the action under
                // test.
                tool.onCall = [&tool, &calls, k](const std::string&) {
                    // The test is for equality, so callbacks made by Reset itself count on without
                    // starting another Reset. With >= they would nest without end.
                    if (++calls == k) tool.Command(TrackerCommand::Reset);
                };
                actions[a](tool);
                // The callback must go before the tool is used again, or a late k-th call could
                // reset it during the final check.
                tool.onCall = nullptr;
                // After a reset the tool ignores input until it is started, so the move below
                // would otherwise test nothing.
                tool.Command(TrackerCommand::Start);
                tool.Move(400, 400);  // the tool still works
                // A loose bound: it catches point lists that grow out of hand, while reads beyond
                // the lists are left to the address sanitizer.
                EXPECT_LE(tool.PointCount(), 20u) << a << " " << k;
            }
        }
    }
}

TEST(CTracker, AZoomWindowReceiverMayResetTheTool) {
    RecordingTracker tool;
    tool.Begin(TrackerMode::ZoomWindow);
    tool.Press(0, 0);
    tool.Move(10, 20);
    tool.onCall = [&tool](const std::string& line) {
        // Resets only from the final callback, when the window is complete and the tool has yet to
        // return from its own press handling.
        if (line.rfind("ZoomWindowDone", 0) == 0) tool.Command(TrackerCommand::Reset);
    };
    // The second press completes the window, so the callback above runs inside this call.
    tool.Press(10, 20);
    // The tool goes on after the receiver returns and begins its next window, so it ends up Active
    // and empty even though the receiver stopped it in between.
    EXPECT_EQ(tool.GetState(), TrackerState::Active);
    EXPECT_FALSE(tool.HasInput());
}

}  // namespace
