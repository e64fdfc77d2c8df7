// The logging digitising tool of the shell's tests.
#include "shell_testing/FakeTracker.h"

#include <cstdio>

namespace shell_testing {

// Each call that changes the tool is logged first and carried out second, so a refused command
// still appears in the log. The state then decides what a command does, and the mask of a settings
// block decides which fields are taken over. Reading the mode, state or settings leaves no trace
// in the log.
void FakeTracker::Log(const std::string& call) {
    if (!log.empty()) log += ' ';
    log += call;
}

int FakeTracker::SetMode(TrackerMode newMode) {
    Log("SetMode " + std::to_string(static_cast<int>(newMode)));
    mode = newMode;
    return 1;
}

int FakeTracker::Command(TrackerCommand command) {
    // Indexed by the command's numeric value, so the names must stand in the order of the
    // enumerators.
    static const char* const kNames[] = {"Start", "Suspend", "Reset", "Undo", "Resume"};
    Log(kNames[static_cast<int>(command)]);
    switch (command) {
        case TrackerCommand::Start:
            state = TrackerState::Active;
            return 1;
        case TrackerCommand::Suspend:
            // An idle or already suspended tool answers 0 and keeps its state. A caller that
            // resumes only after a 1 therefore leaves alone a tool that someone else suspended.
            if (state != TrackerState::Active) return 0;
            state = TrackerState::Suspended;
            return 1;
        case TrackerCommand::Reset:
            state = TrackerState::Idle;
            hasInput = false;
            return 1;
        case TrackerCommand::Undo:
            // A suspended tool stays suspended here, and hasInput is kept, unlike in Reset.
            if (state == TrackerState::Active) state = TrackerState::Idle;
            return 1;
        case TrackerCommand::Resume:
            // Resuming an idle tool changes nothing but still answers 1, so the result does not
            // tell whether the state moved.
            if (state == TrackerState::Suspended) state = TrackerState::Active;
            return 1;
    }
    return 1;
}

void FakeTracker::GetSettings(CTrackerSettings* block) const {
    if (!block) return;
    *block = settings;
    // The copy above also overwrote the caller's mask with the stored one; all bits are set
    // because every field has been filled.
    block->mask = CTrackerSettings::kAllFields;
}

void FakeTracker::SetSettings(const CTrackerSettings& block) {
    char text[32];
    // The whole mask is logged, including bits that no line below copies. The longest text, "Set
    // 0x" with eight digits, fits the buffer.
    std::snprintf(text, sizeof text, "Set 0x%x", block.mask);
    Log(text);
    // Only the fields the shell and the map view change are worth following here.
    if (block.mask & CTrackerSettings::kAngleLock) settings.angleLock = block.angleLock;
    if (block.mask & CTrackerSettings::kFrontArrow) settings.frontArrow = block.frontArrow;
    if (block.mask & CTrackerSettings::kBackArrow) settings.backArrow = block.backArrow;
    if (block.mask & CTrackerSettings::kColor) settings.color = block.color;
    if (block.mask & CTrackerSettings::kWeight) settings.weight = block.weight;
    if (block.mask & CTrackerSettings::kStyle) settings.style = block.style;
    if (block.mask & CTrackerSettings::kFont) settings.font = block.font;
    if (block.mask & CTrackerSettings::kSymbol) settings.symbol = block.symbol;
    if (block.mask & CTrackerSettings::kSymbolSize) settings.symbolSize = block.symbolSize;
    // The two text sizes have a bit each, so one can change without the other.
    if (block.mask & CTrackerSettings::kTextSize0) settings.textSize[0] = block.textSize[0];
    if (block.mask & CTrackerSettings::kTextSize1) settings.textSize[1] = block.textSize[1];
    if (block.mask & CTrackerSettings::kLockAngle) settings.lockAngle = block.lockAngle;
    if (block.mask & CTrackerSettings::kSymbolAngle) settings.symbolAngle = block.symbolAngle;
    if (block.mask & CTrackerSettings::kTextAngle) settings.textAngle = block.textAngle;
    // And those the map view gives the tools.
    if (block.mask & CTrackerSettings::kTargetView) settings.targetView = block.targetView;
    if (block.mask & CTrackerSettings::kScale) settings.scale = block.scale;
    if (block.mask & CTrackerSettings::kMetric) settings.metric = block.metric;
}

uint32_t FakeTracker::SetFlags(uint32_t word) {
    Log("Flags " + std::to_string(word));
    // The old word is returned so that the caller can put it back later.
    const uint32_t previous = flags;
    flags = word;
    return previous;
}

}  // namespace shell_testing
