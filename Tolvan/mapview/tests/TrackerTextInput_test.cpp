// Text input of the digitising tool: the caret, the insertion point, typing, carriage return, the full
// buffer, commits, undo and the switch away from Text.
#include <gtest/gtest.h>

#include "mapview_testing/RecordingTracker.h"

namespace {

using mapview_testing::RecordingTracker;
using Log = std::vector<std::string>;

// A Text tool with text size 1000 at angle 0; each character measures 100.
void BeginText(RecordingTracker& tool) {
    CTrackerSettings s;
    s.textSize[0] = s.textSize[1] = 1000.0;
    tool.Set(CTrackerSettings::kTextSize0 | CTrackerSettings::kTextSize1, s);
    tool.Begin(TrackerMode::Text);
}

TEST(TrackerTextInput, TheCaretFollowsThePointerUntilAnInsertionPointIsSet) {
    RecordingTracker tool;
    BeginText(tool);
    tool.Move(0, 0);
    EXPECT_EQ(tool.Take(), Log{"ShowCaret (0,0) (0,900)"});
    // A moved caret is first hidden at its old place and then shown at the new one, so no second
    // caret stays on the screen.
    tool.Move(0, 50);
    EXPECT_EQ(tool.Take(), (Log{"HideCaret (0,0) (0,900)", "ShowCaret (0,50) (0,950)"}));
    tool.Press(0, 50);
    tool.Move(70, 70);  // the caret stays at the insertion point
    // This log covers the press and the move together. The press redraws the still empty text at
    // (0,50), and the move to (70,70) adds no entry.
    EXPECT_EQ(tool.Take(), (Log{"HideCaret (0,50) (0,950)", "DrawText \"\" (0,50)", "MeasureText \"\" 0.000",
                                "ShowCaret (0,50) (0,950)"}));
}

TEST(TrackerTextInput, TypingRedrawsTheTextWithTheCaretAfterIt) {
    RecordingTracker tool;
    BeginText(tool);
    tool.Press(0, 0);
    tool.Take();
    // One character puts the caret's base at x 100. The cosine is a tiny negative number, so the
    // top's x lies just under 100 and truncates to 99, while at x 0 the same lean truncates to 0.
    tool.Type("a");
    // The caret top leans by the truncation of 900 cos(1.570796327) toward zero.
    EXPECT_EQ(tool.Take(), (Log{"HideCaret (0,0) (0,900)", "DrawText \"a\" (0,0)", "MeasureText \"a\" 0.000",
                                "ShowCaret (100,0) (99,900)"}));
    EXPECT_TRUE(tool.HasInput());
}

TEST(TrackerTextInput, CarriageReturnCommitsTheLineAndStartsTheNextBelow) {
    RecordingTracker tool;
    BeginText(tool);
    tool.Press(0, 0);
    tool.Type("a");
    tool.Take();
    // The text is erased as typed before it is committed, and only after the prompt does the empty
    // next line get its own redraw and caret.
    tool.Type("\r");
    EXPECT_EQ(tool.Take(), (Log{"EraseText \"a\" (0,0)", "HideCaret (100,0) (99,900)",
                                "CommitText \"a\" (0,0)", "Prompt 12", "DrawText \"\" (0,-1500)",
                                "MeasureText \"\" 0.000", "ShowCaret (0,-1500) (0,-600)"}));
    // Without text typed the next line starts just the same, and nothing is committed.
    tool.Type("\r");
    const Log next = tool.Take();
    // Each return goes down 1500 from the line before, so the second one lands on -3000, with the
    // caret's top 900 above at -2100.
    EXPECT_EQ(next.back(), "ShowCaret (0,-3000) (0,-2100)");
    for (const std::string& line : next)
        EXPECT_EQ(line.rfind("CommitText", 0), std::string::npos) << line;
}

TEST(TrackerTextInput, OtherCharactersChangeNothingAndBackspaceOnNothingRedraws) {
    RecordingTracker tool;
    BeginText(tool);
    tool.Press(0, 0);
    tool.Take();
    // Two codes above 0x7f, the tab and the delete character are dropped before any redraw, hence
    // the empty log.
    tool.OnChar(2, 0x80);
    tool.OnChar(2, 0xe9);
    tool.OnChar(2, 9);
    tool.OnChar(2, 0x7f);
    EXPECT_EQ(tool.Take(), Log{});
    // Backspace is handled even with nothing to remove: the text stays empty, yet the full redraw
    // runs.
    tool.OnChar(2, 8);
    EXPECT_EQ(tool.Take(), (Log{"HideCaret (0,0) (0,900)", "DrawText \"\" (0,0)", "MeasureText \"\" 0.000",
                                "ShowCaret (0,0) (0,900)"}));
    tool.Type("ab\b");
    EXPECT_EQ(tool.Take("DrawText").back(), "DrawText \"a\" (0,0)");
}

TEST(TrackerTextInput, CharactersBeforeAnInsertionPointAreIgnored) {
    RecordingTracker tool;
    BeginText(tool);
    tool.Move(10, 10);
    tool.Take();
    // Letters, carriage return and backspace are all dropped here. Even backspace, which redraws
    // once an insertion point is set, leaves no entry.
    tool.Type("abc\r\b");
    EXPECT_EQ(tool.Take(), Log{});
    EXPECT_FALSE(tool.HasInput());
}

TEST(TrackerTextInput, TheBufferHolds149CharactersAndIgnoresTheRest) {
    RecordingTracker tool;
    BeginText(tool);
    tool.Press(0, 0);
    tool.Type(std::string(149, 'x'));
    tool.Take();
    // The buffer is full, so the 150th and 151st characters cause no redraw either; the commit
    // below shows that the first 149 are intact.
    tool.Type("yz");
    EXPECT_EQ(tool.Take(), Log{});
    tool.Commit();
    EXPECT_EQ(tool.Take("CommitText"), Log{"CommitText \"" + std::string(149, 'x') + "\" (0,0)"});
}

TEST(TrackerTextInput, APressElsewhereCommitsTheTextAndStartsANewOne) {
    RecordingTracker tool;
    BeginText(tool);
    tool.Press(0, 0);
    tool.Type("ab");
    // The commit uses the old insertion point, (0,0), and not the pressed one, which only applies
    // to the text that follows.
    tool.Press(500, 500);
    EXPECT_EQ(tool.Take("CommitText"), Log{"CommitText \"ab\" (0,0)"});
    // Committing "c" alone shows that the press also emptied the buffer; otherwise the second text
    // would begin with "ab".
    tool.Type("c");
    tool.Commit();
    EXPECT_EQ(tool.Take("CommitText"), Log{"CommitText \"c\" (500,500)"});
}

TEST(TrackerTextInput, UndoStepsBackToTheCaretFollowingThePointer) {
    RecordingTracker tool;
    BeginText(tool);
    tool.Press(0, 0);
    tool.Type("ab");
    tool.Take();
    // One undo drops both characters at once: the text is erased, but no CommitText follows, and
    // the insertion point goes too.
    tool.Command(TrackerCommand::Undo);
    EXPECT_EQ(tool.Take(), (Log{"EraseText \"ab\" (0,0)", "HideCaret (200,0) (199,900)", "Prompt 12"}));
    EXPECT_FALSE(tool.HasInput());
    // The undo has already hidden the caret, so this move only shows it. The top's x is just under
    // 5 and truncates to 4.
    tool.Move(5, 5);
    EXPECT_EQ(tool.Take(), Log{"ShowCaret (5,5) (4,905)"});
    tool.Press(5, 5);
    tool.Take();
    tool.Command(TrackerCommand::Undo);  // insertion point set, nothing typed
    EXPECT_EQ(tool.Take(), (Log{"HideCaret (5,5) (4,905)", "Prompt 12"}));
    EXPECT_EQ(tool.GetState(), TrackerState::Active);
}

TEST(TrackerTextInput, LeavingTextCommitsTheTypedText) {
    RecordingTracker tool;
    BeginText(tool);
    tool.Press(0, 0);
    tool.Type("ab");
    tool.Take();
    // On a mode change the caret is hidden before the text is erased, the reverse of carriage
    // return and undo. The exact comparison fixes that order, and the prompt of the new mode comes
    // last.
    tool.SetMode(TrackerMode::Polyline);
    EXPECT_EQ(tool.Take(), (Log{"HideCaret (200,0) (199,900)", "EraseText \"ab\" (0,0)",
                                "CommitText \"ab\" (0,0)", "Prompt 12", "Prompt 1"}));
    EXPECT_FALSE(tool.HasInput());
}

TEST(TrackerTextInput, LeavingTextWhileSuspendedStillCommitsItAndLeavesNothingBehind) {
    // A navigation command suspends the tool in the middle of a text; the next mode starts clean.
    RecordingTracker tool;
    BeginText(tool);
    tool.Press(0, 0);
    tool.Type("ab");
    tool.Command(TrackerCommand::Suspend);
    tool.Take();
    tool.SetMode(TrackerMode::Polyline);
    EXPECT_EQ(tool.Take("CommitText"), Log{"CommitText \"ab\" (0,0)"});
    EXPECT_FALSE(tool.HasInput());
    // One press in the new mode must give exactly one point. A count of 2 would mean that the
    // insertion point of the text had been carried over.
    tool.Move(10, 10);
    tool.Press(10, 10);
    EXPECT_EQ(tool.PointCount(), 1u);
}

}  // namespace
