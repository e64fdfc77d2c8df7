// The enabling of the map view's commands and its status-bar texts.
#include "mapview/MapViewCommands.h"

#include "kernel/NumberText.h"
#include "mapview/MapViewLog.h"

// The threshold is set to warnings, so the candidate messages logged at info level stay silent
// until logging rules enable them for this category.
Q_LOGGING_CATEGORY(lcMapView, "tolvan.mapview", QtWarningMsg)

std::optional<CCommandUpdate> MapViewCommandUpdate(uint32_t id, const CMapCommandState& state) {
    using namespace MapViewCommand;
    // Commands without a condition return this object untouched, so their state rests on the
    // defaults of CCommandUpdate.
    CCommandUpdate update;
    switch (id) {
        case kCorrect:
        case kIncorrect:
        case kHideLevel:
        case kHideFcode:
        case kZoomCurrentItem:
        case kSelectAll:
            return update;
        case kBrowse:
            // Browsing needs both a record and a database format to read it with.
            update.enabled = state.currentRecord != 0 && state.databaseFormat;
            return update;
        case kAttribute:
            update.enabled = state.currentElement != 1;
            return update;
        case kShowConnects:
            update.enabled = state.currentRecord != 0;
            return update;
        case kDelete:
            update.enabled = state.redlineAtCursor;
            return update;
        case kCopy:
            update.enabled = !state.markEmpty;
            return update;
        case kZoomPrevious:
            update.enabled = state.canPrevious;
            return update;
        case kZoomNext:
            update.enabled = state.canNext;
            return update;
        // The measuring commands set the check mark alone; their enabling keeps its default.
        case kMeasureDistance:
            update.checked = state.mode == InteractionMode::MeasureDistance;
            return update;
        case kMeasureArea:
            update.checked = state.mode == InteractionMode::MeasureArea;
            return update;
        default:
            // No value means that there is no rule here, and callers then leave the command as it
            // is.
            return std::nullopt;
    }
}

// Unit 0 gives inches to feet, other units centimetres to metres: a ratio of 50 with 2 decimals
// reads 1" : 50.00' or 1cm : 50.00 m.
std::string ScaleText(int32_t unit, int32_t decimals, double ratio) {
    if (unit == 0) return kernel::FormatC("1\" : %.*lf'", decimals, ratio);
    return kernel::FormatC("1cm : %.*lf m", decimals, ratio);
}

// World coordinates are divided by the drawing scale: 2500 at scale 1000 with 1 decimal reads 2.5.
// The negated test also catches a scale that is not a number.
std::string PositionText(int32_t decimals, double worldX, double worldY, double drawingScale) {
    // A drawing without a scale shows its coordinate steps.
    if (!(drawingScale > 0.0)) drawingScale = 1.0;
    return kernel::FormatC("X: %.*lf, Y: %.*lf", decimals, worldX / drawingScale, decimals,
                           worldY / drawingScale);
}
