// The private window messages of the application, 0x402 to 0x421, in one place. The numbers the view
// base and its render thread already define (vn_draw) are included, not repeated. Each target decides
// what a number means: 0x409 is WM_START_QUERY to the query run dialog and WM_FIND_REQUEST to a map
// view (and WM_BACKGROUND_FIND to a render thread).
#pragma once

#include <cstdint>

#include "vn_draw/CKorvoViewInterface.h"  // WM_APPLY_CONFIG, WM_HIGHLIGHT_GR/NGR, WM_ZOOM_TO_GR/NGR
#include "vn_draw/CView_RenderThread.h"  // WM_RENDER_REQUEST, WM_RENDER_QUIT, WM_BACKGROUND_FIND, WM_RENDER_FLUSH

// A filter edit to its parent on the Up and Down keys; wParam 0, lParam 0.
inline constexpr uint32_t WM_EDIT_ARROW_UP = 0x402;
inline constexpr uint32_t WM_EDIT_ARROW_DOWN = 0x403;
// A configuration page to its dialog after a change that counts as a modification; no parameters.
inline constexpr uint32_t WM_CONFIG_CHANGED = 0x405;
// A map view to itself after a select click.
inline constexpr uint32_t WM_SELECT_NEXT = 0x406;
// The query run dialog to itself once it is on screen; no parameters.
inline constexpr uint32_t WM_START_QUERY = 0x409;
// The find dialog to a map view: wParam the CFindRequest, sent after WM_FIND_RESET.
inline constexpr uint32_t WM_FIND_REQUEST = 0x409;
inline constexpr uint32_t WM_FIND_RESET = 0x40A;
// The main frame to a map view: the progress of its running work in percent.
inline constexpr uint32_t WM_GET_PROGRESS = 0x40C;
// The Overlay Manager to a map view: wParam the overlay item, lParam 1 adds and 0 removes it.
inline constexpr uint32_t WM_ATTACH_OVERLAY = 0x40D;
// The digitising tool to every map view of its document: wParam the event; always sent.
inline constexpr uint32_t WM_TRACKER_EVENT = 0x40F;
// To the browse windows: wParam the number, lParam the document.
inline constexpr uint32_t WM_BROWSE_NGR = 0x410;
inline constexpr uint32_t WM_BROWSE_GR = 0x411;
// To a map view, beside WM_HIGHLIGHT_GR to WM_ZOOM_TO_NGR (0x412 to 0x415).
inline constexpr uint32_t WM_ZOOM_TO_RECT = 0x416;
inline constexpr uint32_t WM_ZOOM_TO_POINT = 0x417;
inline constexpr uint32_t WM_ZOOM_FIT_GR = 0x418;
// To the main frame: wParam a query file path or 0.
inline constexpr uint32_t WM_OPEN_QUERY_WIZARD = 0x419;
// To the active map view: wParam the query text.
inline constexpr uint32_t WM_RUN_QUERY = 0x41A;
// The Query Wizard to the workspace bar: wParam a query file path.
inline constexpr uint32_t WM_ADD_QUERY = 0x41B;
// To the report view: wParam the report table, whose ownership passes (so it is sent, never posted),
// lParam the document.
inline constexpr uint32_t WM_SET_REPORT = 0x41C;
// A document to the workspace bar: wParam the drawing information record.
inline constexpr uint32_t WM_GET_DRAWING_INFO = 0x41E;
inline constexpr uint32_t WM_SET_DRAWING_INFO = 0x41F;
// Handled by every report-style list.
inline constexpr uint32_t WM_LIST_REFRESH = 0x420;
inline constexpr uint32_t WM_LIST_SAVE_AS = 0x421;
