// The frame's mode commands against two logging tools: one table of command sequences with the modes,
// the tool states and the tool calls they must leave, then the update rules.
#include <gtest/gtest.h>

#include <QAction>

#include <vector>

#include "kernel/StringTable.h"
#include "shell/CInteractionModes.h"
#include "shell_testing/FakeTracker.h"
#include "ui/CCmdUI.h"

namespace {

using shell_testing::FakeTracker;
using M = InteractionMode;

// What a case sets up before its first command. The drawing tool's state and input are given apart
// from the mode, because they decide whether leaving a drawing mode suspends the shape or resets
// the tool.
struct Start {
    M mode;
    TrackerState drawState;
    bool drawHasInput;
};

// One command sequence with everything it must leave behind. The logs list the calls in order,
// separated by spaces, so a missing, extra or swapped call fails the case.
struct Case {
    const char* name;
    Start start;
    std::vector<uint32_t> commands;
    M mode, previous;
    TrackerState drawState;
    const char* drawLog;  // the drawing tool's calls
    const char* navLog;   // the navigation tool's calls
    uint32_t promptId;    // 0: the prompt stays empty
};

// A zoom suspends a drawing tool that is active with input, but resets one without. In the row
// with two zooms, the first logs "Suspend" and the second finds the tool no longer active and logs
// "Reset", so the shape survives one zoom and not two. The two select commands log "Suspend Reset"
// whatever the tool's state. A toggle changes neither the mode nor the tool's state.
const Case kCases[] = {
    {"ZoomInWhileDrawingSuspends",
     {M::Polyline, TrackerState::Active, true},
     {ID_ZOOM_IN},
     M::ZoomIn,
     M::Polyline,
     TrackerState::Suspended,
     "Suspend",
     "",
     33628},
    {"ZoomInWithNothingDrawnResets",
     {M::Polyline, TrackerState::Active, false},
     {ID_ZOOM_IN},
     M::ZoomIn,
     M::Polyline,
     TrackerState::Idle,
     "Reset",
     "",
     33628},
    {"ZoomInThenZoomOutDropsTheShape",
     {M::Polyline, TrackerState::Active, true},
     {ID_ZOOM_IN, ID_ZOOM_OUT},
     M::ZoomOut,
     M::ZoomIn,
     TrackerState::Idle,
     "Suspend Reset",
     "",
     33629},
    {"CenterPrompt",
     {M::ZoomOut, TrackerState::Idle, false},
     {ID_CENTER},
     M::Center,
     M::ZoomOut,
     TrackerState::Idle,
     "Reset",
     "",
     33630},
    {"WindowResetsTheNavigationTool",
     {M::ZoomOut, TrackerState::Idle, false},
     {ID_ZOOM_WINDOW},
     M::ZoomWindow,
     M::ZoomOut,
     TrackerState::Idle,
     "Reset",
     "SetMode 10 Reset",
     33633},
    {"SelectItemDropsAHalfDrawnRectangle",
     {M::Rectangle, TrackerState::Active, true},
     {ID_SELECT_ITEM},
     M::SelectItem,
     M::Rectangle,
     TrackerState::Idle,
     "Suspend Reset",
     "",
     33631},
    {"SelectAreaSetsTheNavigationTool",
     {M::ZoomOut, TrackerState::Idle, false},
     {ID_SELECT_AREA},
     M::SelectArea,
     M::ZoomOut,
     TrackerState::Idle,
     "Suspend Reset",
     "SetMode 11 Reset",
     33632},
    {"PolylineTwice",
     {M::ZoomOut, TrackerState::Idle, false},
     {ID_REDLINE_POLYLINE, ID_REDLINE_POLYLINE},
     M::Polyline,
     M::Polyline,
     TrackerState::Active,
     "SetMode 0 Start SetMode 0 Start",
     "",
     0},
    {"RedlineModesMapToToolModes",
     {M::ZoomOut, TrackerState::Idle, false},
     {ID_REDLINE_RECTANGLE, ID_REDLINE_ROTATED_RECTANGLE, ID_REDLINE_CIRCLE, ID_REDLINE_SYMBOL,
      ID_REDLINE_TEXT, ID_REDLINE_ARC, ID_REDLINE_FREEHAND},
     M::Freehand,
     M::Arc,
     TrackerState::Active,
     "SetMode 4 Start SetMode 9 Start SetMode 3 Start SetMode 2 Start SetMode 6 Start SetMode 1 Start "
     "SetMode 5 Start",
     "",
     0},
    {"TogglesWriteTheWholeBlockWithoutSuspending",
     {M::Polyline, TrackerState::Active, true},
     {ID_FRONT_ARROW, ID_ANGLE_LOCK},
     M::Polyline,
     M::Polyline,
     TrackerState::Active,
     "Set 0x3ffff Set 0x3ffff",
     "",
     0},
};

class ModeCommands : public ::testing::TestWithParam<Case> {};

TEST_P(ModeCommands, LeaveTheModesAndToolsAsTheTableSays) {
    const Case& c = GetParam();
    FakeTracker draw, nav;
    CInteractionModes modes(draw, nav);
    // Called twice so that the current and the previous mode both hold the start mode. The toggle
    // row needs this: it runs no mode command and still expects Polyline as the previous mode.
    modes.SetMode(c.start.mode);
    modes.SetMode(c.start.mode);
    // Written straight into the fake after the modes are set, so no tool call is logged on the way
    // and the logs compared below hold only what the commands caused.
    draw.state = c.start.drawState;
    draw.hasInput = c.start.drawHasInput;
    for (uint32_t id : c.commands)
        ASSERT_TRUE(modes.Run(id)) << id;
    EXPECT_EQ(modes.GetMode(), c.mode);
    EXPECT_EQ(modes.GetPreviousMode(), c.previous);
    EXPECT_EQ(draw.state, c.drawState);
    EXPECT_EQ(draw.log, c.drawLog);
    EXPECT_EQ(nav.log, c.navLog);
    // An id of 0 stands for an empty prompt and is not looked up in the string table.
    EXPECT_EQ(modes.GetPromptText(), c.promptId ? kernel::LoadResString(c.promptId) : "");
}

INSTANTIATE_TEST_SUITE_P(Table, ModeCommands, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             // The name becomes part of the test's name, so each row needs its
                             // own, made of letters and digits only.
                             return std::string(param.param.name);
                         });

TEST(ModeCommands, TogglesInvertTheFlagAndKeepTheOtherFields) {
    FakeTracker draw, nav;
    draw.settings.color = 5;
    // The flag goes from 7 to 0 and then to 1: the toggle works on zero or not zero and does not
    // bring the old 7 back. The color of 5 must come through both writes, since a toggle hands the
    // tool its whole settings block.
    draw.settings.backArrow = 7;  // anything but 0 counts as set
    CInteractionModes modes(draw, nav);
    modes.Run(ID_BACK_ARROW);
    EXPECT_EQ(draw.settings.backArrow, 0);
    modes.Run(ID_BACK_ARROW);
    EXPECT_EQ(draw.settings.backArrow, 1);
    EXPECT_EQ(draw.settings.color, 5);
    EXPECT_FALSE(modes.Run(ID_HELP));
}

// The update of one command: {enabled, checked}.
std::pair<bool, int> UpdateOf(const CInteractionModes& modes, uint32_t id, bool mapView) {
    // No widget stands behind the command, so the outcome is read back from the object itself.
    ui::CCmdUI cmdUI(id, nullptr);
    modes.Update(cmdUI, mapView);
    return {cmdUI.IsEnabled(), cmdUI.GetCheck()};
}

TEST(ModeCommands, UpdateRules) {
    FakeTracker draw, nav;
    CInteractionModes modes(draw, nav);
    modes.SetMode(M::ZoomOut);
    // No map view: every mode command is disabled, and Zoom Out is not even checked.
    EXPECT_EQ(UpdateOf(modes, ID_ZOOM_OUT, false), std::make_pair(false, 0));
    EXPECT_EQ(UpdateOf(modes, ID_ZOOM_OUT, true), std::make_pair(true, 1));
    // Zoom In differs from Zoom Out here: without a map view it is disabled too, but keeps its
    // check mark.
    modes.SetMode(M::ZoomIn);
    EXPECT_EQ(UpdateOf(modes, ID_ZOOM_IN, false), std::make_pair(false, 1));
    // An external selection shows as Select Item. Select Area stays enabled and unchecked.
    modes.SetMode(M::ExternalSelect);
    EXPECT_EQ(UpdateOf(modes, ID_SELECT_ITEM, true), std::make_pair(true, 1));
    EXPECT_EQ(UpdateOf(modes, ID_SELECT_AREA, true), std::make_pair(true, 0));
    // Set directly on the tool and not through a command: the check marks of the toggles follow
    // the tool's own settings, so there is no second copy to keep in step.
    draw.settings.angleLock = 1;
    EXPECT_EQ(UpdateOf(modes, ID_ANGLE_LOCK, true), std::make_pair(true, 1));
    EXPECT_EQ(UpdateOf(modes, ID_FRONT_ARROW, true), std::make_pair(true, 0));
}

TEST(ModeCommands, SetModeAndRestoreMode) {
    FakeTracker draw, nav;
    CInteractionModes modes(draw, nav);
    modes.SetMode(M::Polyline);
    modes.SetMode(M::ZoomIn);
    // Going back does not record the mode it leaves. The previous mode stays Polyline and does not
    // become ZoomIn, so restoring is no swap between the two.
    modes.RestoreMode();
    EXPECT_EQ(modes.GetMode(), M::Polyline);
    EXPECT_EQ(modes.GetPreviousMode(), M::Polyline);
    modes.SetMode(InteractionMode{99});  // kept as it is
    EXPECT_EQ(static_cast<int>(modes.GetMode()), 99);
}

}  // namespace
