// CTrackerTool: the operations of the digitising tool that the shell calls (the frame's mode commands,
// the attribute bar, start-up), and the two process-wide tools. The map view layer's CTracker
// implements it; the application installs the two tools before the main frame exists.
#pragma once

#include <cstdint>

#include "shell/CTrackerSettings.h"

class CTrackerTool {
  public:
    virtual ~CTrackerTool() = default;

    // Switches the mode (an unchanged mode does nothing); 1.
    virtual int SetMode(TrackerMode mode) = 0;
    virtual TrackerMode GetMode() const = 0;
    // Runs a command; 1, except Suspend on a tool that is not Active: 0, nothing changed.
    virtual int Command(TrackerCommand command) = 0;
    virtual TrackerState GetState() const = 0;
    // True when the tool holds something worth keeping across a navigation command (never in Symbol
    // mode).
    virtual bool HasInput() const = 0;
    // Copies every field into `block` and sets its mask to kAllFields; a null block is ignored.
    virtual void GetSettings(CTrackerSettings* block) const = 0;
    // Takes the fields whose mask bits are set. A caller that changes settings while a shape is held
    // suspends the tool before and resumes it after.
    virtual void SetSettings(const CTrackerSettings& block) = 0;
    // Sets the option word (bit 0: every move reports the whole shape); returns the previous one.
    virtual uint32_t SetFlags(uint32_t word) = 0;
};

// The two tools of the whole run: g_drawTracker draws redlines and measures, g_navTracker collects the
// zoom window, the select area and right-button zoom drags. Null until the application installs them
// (user-interface thread, before the main frame is made); not owned.
extern CTrackerTool* g_drawTracker;
extern CTrackerTool* g_navTracker;
