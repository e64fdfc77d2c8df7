// A digitising tool for the tests of the frame and its commands: it follows the tool's states
// (Start, Suspend only when Active, Reset, Resume only when Suspended), keeps its settings, and logs
// every call the shell makes, so a test can check the order of the calls.
#pragma once

#include <string>

#include "shell/CTrackerTool.h"

namespace shell_testing {

class FakeTracker : public CTrackerTool {
  public:
    int SetMode(TrackerMode mode) override;
    TrackerMode GetMode() const override { return mode; }
    int Command(TrackerCommand command) override;
    TrackerState GetState() const override { return state; }
    bool HasInput() const override { return hasInput && mode != TrackerMode::Symbol; }
    void GetSettings(CTrackerSettings* block) const override;
    void SetSettings(const CTrackerSettings& block) override;
    uint32_t SetFlags(uint32_t word) override;

    // The calls so far, joined by ' ': "SetMode 0", "Start", "Suspend", "Reset", "Undo", "Resume",
    // "Set 0x3ffff", "Flags 1".
    std::string log;
    TrackerMode mode = TrackerMode::None;
    TrackerState state = TrackerState::Idle;
    bool hasInput = false;  // what a shape in progress would report (Reset clears it)
    CTrackerSettings settings;
    uint32_t flags = 0;

  private:
    void Log(const std::string& call);
};

}  // namespace shell_testing
