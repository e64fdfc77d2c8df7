// The map view's command enabling (selection, Previous / Next, Copy, the measure checks) and the texts
// of its status-bar panes, as plain rules over the view's state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shell/FrameIds.h"

// Command ids of the map view's menus and popups.
namespace MapViewCommand {
inline constexpr uint32_t kCorrect = 32837;
inline constexpr uint32_t kIncorrect = 32838;
inline constexpr uint32_t kBrowse = 32839;
inline constexpr uint32_t kAttribute = 32840;
inline constexpr uint32_t kShowConnects = 32841;
inline constexpr uint32_t kHideLevel = 32843;
inline constexpr uint32_t kHideFcode = 32844;
inline constexpr uint32_t kDelete = 32845;
inline constexpr uint32_t kZoomCurrentItem = 32898;
inline constexpr uint32_t kZoomPrevious = 32891;
inline constexpr uint32_t kZoomNext = 32892;
inline constexpr uint32_t kZoomFit = 32929;
inline constexpr uint32_t kMeasureDistance = 32828;
inline constexpr uint32_t kMeasureArea = 32829;
inline constexpr uint32_t kUndoPoint = 32899;      // Esc
inline constexpr uint32_t kCommitShape = 32900;    // F2
inline constexpr uint32_t kMeasureLabels = 32932;  // F3
inline constexpr uint32_t kSelectAll = 57642;
inline constexpr uint32_t kCopy = 57634;
}  // namespace MapViewCommand

// What the enabling of the view's commands depends on.
struct CMapCommandState {
    uint32_t currentElement = 1;   // Gr#, 1: none
    uint32_t currentRecord = 0;    // Ngr#, 0: none
    bool databaseFormat = false;   // the configuration's database format is loaded
    bool redlineAtCursor = false;  // the view has a redline overlay and the overlay cursor stands on it
    bool markEmpty = true;
    bool canPrevious = false;
    bool canNext = false;
    InteractionMode mode = InteractionMode::ZoomOut;
};

struct CCommandUpdate {
    bool enabled = true;
    std::optional<bool> checked;  // nothing: the command shows no check mark
};

// The update of command `id`; nothing for a command these rules do not own.
std::optional<CCommandUpdate> MapViewCommandUpdate(uint32_t id, const CMapCommandState& state);

// The scale pane: with "Unit" 0 one screen inch against so many feet ("1\" : 120.5'"), with "Unit" 1
// one screen centimetre against so many metres ("1cm : 14.2 m"); `ratio` is the display scale per inch
// (feet) or per centimetre (metres) over the drawing scale. Display only.
std::string ScaleText(int32_t unit, int32_t decimals, double ratio);
// The coordinate pane: "X: %.*lf, Y: %.*lf", the world point over the drawing scale, in any locale.
std::string PositionText(int32_t decimals, double worldX, double worldY, double drawingScale);
