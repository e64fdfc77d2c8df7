// The mode commands: how each one drives the drawing and the navigation tool, and their update rules.
#include "shell/CInteractionModes.h"

#include <array>

#include "kernel/StringTable.h"
#include "shell/CTrackerTool.h"
#include "ui/CCmdUI.h"

namespace {

// Turns each mode command into settings of two tools, the drawing tool m_draw and the navigation
// tool m_nav, and into the frame's interaction mode. Run() finds the command's row in kCommands
// and branches on its kind; Update() uses the same row to enable and check the command's user
// interface item. The arrow and angle toggles change only the drawing tool's settings and leave
// mode and prompt alone. SetMode() keeps the mode before the current one in m_previous.
enum class Kind { Navigation, Selection, Redline, Toggle };

struct ModeCommand {
    uint32_t id;
    Kind kind;
    InteractionMode mode;  // the frame mode it sets (and checks)
    int32_t trackerMode;   // redline: the drawing tool's mode
    uint32_t promptId;     // navigation and selection: the prompt string
};

// Fills the mode column of the toggles, where neither Run() nor Update() reads it.
constexpr InteractionMode kNoMode{0};

// One row per command; Find() takes the first match. The size must follow the rows: with too few,
// the rest would be zeroed entries with id 0. A trackerMode of 0 is a real mode for the polyline
// and mere filler in rows that are not redline.
constexpr std::array<ModeCommand, 17> kCommands{{
    {ID_ZOOM_IN, Kind::Navigation, InteractionMode::ZoomIn, 0, 33628},
    {ID_ZOOM_OUT, Kind::Navigation, InteractionMode::ZoomOut, 0, 33629},
    {ID_CENTER, Kind::Navigation, InteractionMode::Center, 0, 33630},
    {ID_ZOOM_WINDOW, Kind::Navigation, InteractionMode::ZoomWindow, 0, 33633},
    {ID_SELECT_ITEM, Kind::Selection, InteractionMode::SelectItem, 0, 33631},
    {ID_SELECT_AREA, Kind::Selection, InteractionMode::SelectArea, 0, 33632},
    {ID_REDLINE_POLYLINE, Kind::Redline, InteractionMode::Polyline, 0, 0},
    {ID_REDLINE_RECTANGLE, Kind::Redline, InteractionMode::Rectangle, 4, 0},
    {ID_REDLINE_ROTATED_RECTANGLE, Kind::Redline, InteractionMode::RotatedRectangle, 9, 0},
    {ID_REDLINE_CIRCLE, Kind::Redline, InteractionMode::Circle, 3, 0},
    {ID_REDLINE_SYMBOL, Kind::Redline, InteractionMode::Symbol, 2, 0},
    {ID_REDLINE_TEXT, Kind::Redline, InteractionMode::Text, 6, 0},
    {ID_REDLINE_ARC, Kind::Redline, InteractionMode::Arc, 1, 0},
    {ID_REDLINE_FREEHAND, Kind::Redline, InteractionMode::Freehand, 5, 0},
    {ID_FRONT_ARROW, Kind::Toggle, kNoMode, 0, 0},
    {ID_BACK_ARROW, Kind::Toggle, kNoMode, 0, 0},
    {ID_ANGLE_LOCK, Kind::Toggle, kNoMode, 0, 0},
}};

const ModeCommand* Find(uint32_t id) {
    for (const ModeCommand& command : kCommands)
        if (command.id == id) return &command;
    return nullptr;
}

// Any id but the two arrows yields the angle lock, so callers must pass toggle ids only. The
// pointer leads into the caller's settings and lives no longer than they do.
int32_t* FlagOf(CTrackerSettings& settings, uint32_t id) {
    switch (id) {
        case ID_FRONT_ARROW:
            return &settings.frontArrow;
        case ID_BACK_ARROW:
            return &settings.backArrow;
        default:
            return &settings.angleLock;
    }
}

}  // namespace

void CInteractionModes::SetMode(InteractionMode mode) {
    // One step of history: entering the same mode twice makes both members equal.
    m_previous = m_mode;
    m_mode = mode;
}

bool CInteractionModes::Handles(uint32_t id) {
    return Find(id) != nullptr;
}

bool CInteractionModes::Run(uint32_t id) {
    const ModeCommand* command = Find(id);
    if (!command) return false;
    switch (command->kind) {
        case Kind::Navigation:
            NavigationMode(command->mode, command->promptId, id == ID_ZOOM_WINDOW);
            break;
        case Kind::Selection:
            SelectionMode(command->mode, command->promptId, id == ID_SELECT_AREA);
            break;
        case Kind::Redline:
            RedlineMode(command->mode, command->trackerMode);
            break;
        case Kind::Toggle:
            ToggleFlag(id);
            break;
    }
    return true;
}

void CInteractionModes::NavigationMode(InteractionMode mode, uint32_t promptId, bool zoomWindow) {
    // A shape in progress survives the navigation: the view resumes it and restores the mode.
    if (m_draw.GetState() == TrackerState::Active && m_draw.HasInput())
        m_draw.Command(TrackerCommand::Suspend);
    else
        m_draw.Command(TrackerCommand::Reset);
    if (zoomWindow) {
        m_nav.SetMode(TrackerMode::ZoomWindow);
        m_nav.Command(TrackerCommand::Reset);
    }
    SetMode(mode);
    m_prompt = kernel::LoadResString(promptId);
}

void CInteractionModes::SelectionMode(InteractionMode mode, uint32_t promptId, bool selectArea) {
    // Suspend removes the rubber band, Reset drops the unfinished shape.
    m_draw.Command(TrackerCommand::Suspend);
    m_draw.Command(TrackerCommand::Reset);
    if (selectArea) {
        m_nav.SetMode(TrackerMode::SelectArea);
        m_nav.Command(TrackerCommand::Reset);
    }
    SetMode(mode);
    m_prompt = kernel::LoadResString(promptId);
}

// The table holds the tool's mode as a number, so ID_REDLINE_CIRCLE sets 3. The prompt stays as it
// was, since redline rows carry none.
void CInteractionModes::RedlineMode(InteractionMode mode, int32_t trackerMode) {
    m_draw.SetMode(static_cast<TrackerMode>(trackerMode));
    m_draw.Command(TrackerCommand::Start);
    SetMode(mode);
}

void CInteractionModes::ToggleFlag(uint32_t id) {
    CTrackerSettings settings;
    // Reads all settings and writes them all back, so flipping one flag keeps the others.
    m_draw.GetSettings(&settings);
    int32_t* flag = FlagOf(settings, id);
    *flag = *flag == 0 ? 1 : 0;
    m_draw.SetSettings(settings);
}

void CInteractionModes::Update(ui::CCmdUI& cmdUI, bool mapViewActive) const {
    const ModeCommand* command = Find(cmdUI.GetId());
    if (!command) return;
    cmdUI.Enable(mapViewActive);
    bool checked = false;
    // The drawing tool holds the state of the toggles, so the check is read from there and not
    // from m_mode.
    if (command->kind == Kind::Toggle) {
        CTrackerSettings settings;
        m_draw.GetSettings(&settings);
        checked = *FlagOf(settings, command->id) != 0;
    } else if (command->id == ID_ZOOM_OUT) {
        // Needs an active map view as well as the mode; the other mode items stay checked without
        // one.
        checked = m_mode == command->mode && mapViewActive;
    } else if (command->id == ID_SELECT_ITEM) {
        // An external selection has no row in the table, so it shows as item selection.
        checked = m_mode == InteractionMode::SelectItem || m_mode == InteractionMode::ExternalSelect;
    } else {
        checked = m_mode == command->mode;
    }
    cmdUI.SetCheck(checked ? 1 : 0);
}
