// CSettingsTracker: the stand-in for the digitising tool until the map view layer brings CTracker: it
// keeps the tool's settings, mode and state as the tool would and takes no input.
#pragma once

#include "shell/CTrackerTool.h"

class CSettingsTracker : public CTrackerTool {
  public:
    int SetMode(TrackerMode mode) override;
    TrackerMode GetMode() const override { return m_mode; }
    int Command(TrackerCommand command) override;
    TrackerState GetState() const override { return m_state; }
    bool HasInput() const override { return false; }
    void GetSettings(CTrackerSettings* block) const override;
    void SetSettings(const CTrackerSettings& block) override;
    uint32_t SetFlags(uint32_t word) override;

  private:
    CTrackerSettings m_settings;
    TrackerMode m_mode = TrackerMode::None;
    TrackerState m_state = TrackerState::Idle;
    uint32_t m_flags = 0;
};
