// The two process-wide digitising tools, installed by the application.
#include "shell/CTrackerTool.h"

CTrackerTool* g_drawTracker = nullptr;
CTrackerTool* g_navTracker = nullptr;
