// The ids of the main frame: its command ids, its bars and panes, and the interaction modes that decide
// what a click in a map view does.
#pragma once

#include <cstdint>

// What a click in a map view does. The frame keeps any stored value, also one outside 1 to 17.
enum class InteractionMode : int32_t {
    ZoomIn = 1,
    ZoomOut = 2,
    Center = 3,
    ZoomWindow = 4,
    MeasureDistance = 5,
    MeasureArea = 6,
    SelectArea = 7,
    SelectItem = 8,
    ExternalSelect = 9,
    Polyline = 10,
    Rectangle = 11,
    RotatedRectangle = 12,
    Circle = 13,
    Symbol = 14,
    Text = 15,
    Arc = 16,
    Freehand = 17,
};

// ---- Commands ---------------------------------------------------------------------------------------
// Modes.
inline constexpr uint32_t ID_ZOOM_IN = 32806;
inline constexpr uint32_t ID_ZOOM_OUT = 32807;
inline constexpr uint32_t ID_CENTER = 32802;
inline constexpr uint32_t ID_ZOOM_WINDOW = 32804;
inline constexpr uint32_t ID_SELECT_ITEM = 32775;
inline constexpr uint32_t ID_SELECT_AREA = 32776;
inline constexpr uint32_t ID_REDLINE_POLYLINE = 32809;
inline constexpr uint32_t ID_REDLINE_RECTANGLE = 32812;
inline constexpr uint32_t ID_REDLINE_ROTATED_RECTANGLE = 32880;
inline constexpr uint32_t ID_REDLINE_CIRCLE = 32811;
inline constexpr uint32_t ID_REDLINE_SYMBOL = 32815;
inline constexpr uint32_t ID_REDLINE_TEXT = 32814;
inline constexpr uint32_t ID_REDLINE_ARC = 32810;
inline constexpr uint32_t ID_REDLINE_FREEHAND = 32883;
inline constexpr uint32_t ID_FRONT_ARROW = 32885;
inline constexpr uint32_t ID_BACK_ARROW = 32886;
inline constexpr uint32_t ID_ANGLE_LOCK = 32887;
// Bars.
inline constexpr uint32_t ID_VIEW_WORKSPACE = 32965;
inline constexpr uint32_t ID_VIEW_BROWSE = 33820;
inline constexpr uint32_t ID_VIEW_FIND_GOTO = 33822;
inline constexpr uint32_t ID_EDIT_FIND = 57636;
inline constexpr uint32_t ID_EDIT_GOTO = 33821;
inline constexpr uint32_t ID_VIEW_REPORT = 33823;
inline constexpr uint32_t ID_VIEW_ATTRIBUTES = 32966;
inline constexpr uint32_t ID_VIEW_STATUS_BAR = 59393;
// Lists, options, wizard, font, customisation, help.
inline constexpr uint32_t ID_FILE_SAVE_REPORT_AS = 33824;
inline constexpr uint32_t ID_FILE_SAVE_BROWSE_AS = 33825;
inline constexpr uint32_t ID_FILE_SAVE_AS = 57604;
inline constexpr uint32_t ID_TOOLS_OPTIONS = 32816;
inline constexpr uint32_t ID_TOOLS_QUERY_WIZARD = 32817;
inline constexpr uint32_t ID_TOOLS_EXECUTE_QUERY = 32818;
inline constexpr uint32_t ID_RECENT_QUERY_FIRST = 32934;  // to 32938
inline constexpr uint32_t ID_RECENT_QUERY_LAST = 32938;
inline constexpr uint32_t ID_SET_FONT = 32947;
inline constexpr uint32_t ID_TOOLS_CUSTOMIZE = 32964;
inline constexpr uint32_t ID_HELP_CONTENTS = 32821;
inline constexpr uint32_t ID_HELP_SUPPORT = 32824;
inline constexpr uint32_t ID_CONTEXT_HELP = 57669;
inline constexpr uint32_t ID_HELP = 57670;
inline constexpr uint32_t ID_DEFAULT_HELP = 57671;
inline constexpr uint32_t ID_VIEW_SETTINGS_FILES = 33693;  // routed by a child frame to its map view
// User tools: the Tools-menu placeholder and the ten tool commands.
inline constexpr uint32_t ID_TOOLS_USER_TOOLS = 32819;
inline constexpr uint32_t ID_USER_TOOL_FIRST = 33806;
inline constexpr uint32_t ID_USER_TOOL_LAST = 33815;
// Commands of the application.
inline constexpr uint32_t ID_TIP_OF_THE_DAY = 142;
inline constexpr uint32_t ID_APP_ABOUT = 57664;
inline constexpr uint32_t ID_APP_EXIT = 57665;
inline constexpr uint32_t ID_FILE_OPEN = 57601;
inline constexpr uint32_t ID_FILE_CLOSE = 57602;
inline constexpr uint32_t ID_FILE_PRINT_SETUP = 57606;
inline constexpr uint32_t ID_FILE_PRINT = 57607;
inline constexpr uint32_t ID_FILE_PRINT_DIRECT = 57608;
inline constexpr uint32_t ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr uint32_t ID_EDIT_COPY = 57634;
inline constexpr uint32_t ID_EDIT_SELECT_ALL = 57642;
inline constexpr uint32_t ID_WINDOW_ARRANGE = 57649;
inline constexpr uint32_t ID_WINDOW_CASCADE = 57650;
inline constexpr uint32_t ID_WINDOW_TILE_HORZ = 57651;
// Commands of the map view that the frame's menus and toolbars show.
inline constexpr uint32_t ID_SAVE_OVERLAY = 32924;
inline constexpr uint32_t ID_OPEN_OVERLAY = 32926;
inline constexpr uint32_t ID_OVERLAY_MANAGER = 32928;
inline constexpr uint32_t ID_ZOOM_CURRENT_ITEM = 32898;
inline constexpr uint32_t ID_ZOOM_POLYGON = 32808;
inline constexpr uint32_t ID_ZOOM_FIT = 32929;
inline constexpr uint32_t ID_ZOOM_PREVIOUS = 32891;
inline constexpr uint32_t ID_ZOOM_NEXT = 32892;
inline constexpr uint32_t ID_BROWSE = 32839;
inline constexpr uint32_t ID_ATTRIBUTE = 32840;
inline constexpr uint32_t ID_IMAGE_ONLY_32784 = 32784;

// ---- Bars and panes: each bar's objectName is its id in decimal --------------------------------------
inline constexpr uint32_t kMenuBarId = 0xE806;
inline constexpr uint32_t kStatusBarId = 0xE801;
inline constexpr uint32_t kMainToolBarId = 128;
inline constexpr uint32_t kNavigateToolBarId = 139;
inline constexpr uint32_t kBrowseToolBarId = 166;
inline constexpr uint32_t kRedlineToolBarId = 164;
inline constexpr uint32_t kImageToolBarId = 140;  // images only, never shown
inline constexpr uint32_t kAttributeBarId = 169;
inline constexpr uint32_t kWorkspaceBarId = 277;
inline constexpr uint32_t kFindGotoBarId = 161;
inline constexpr uint32_t kBrowseBarId = 157;
inline constexpr uint32_t kReportBarId = 2345;
inline constexpr uint32_t kFirstUserToolBarId = 0xE828;  // to 0xE831
inline constexpr uint32_t kLastUserToolBarId = 0xE831;
// Status panes: the message pane, then the coordinate and the scale indicators.
inline constexpr uint32_t ID_INDICATOR_COORDINATES = 33487;
inline constexpr uint32_t ID_INDICATOR_SCALE = 33486;
