// The map view's logging category, "tolvan.mapview": what the view did with its input (zooms, pans,
// candidates, popups), off unless asked for (QT_LOGGING_RULES), for the end-to-end tests and support.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcMapView)
