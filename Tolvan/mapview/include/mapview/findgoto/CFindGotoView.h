// What the Find and Goto dialogs of the Find / Goto bar ask of the active map view, and how they learn
// which map view is active. The application answers with the main frame's active CKorvoView
// (CKorvoFindGotoView.h); the dialogs' tests answer with fakes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class VN_DbFormat;

// The active map view as the dialogs use it. User-interface thread; every call may show a message box.
class CFindGotoView {
  public:
    virtual ~CFindGotoView() = default;
    // Sends a window message to the view and returns its answer (synchronous).
    virtual intptr_t SendViewMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    // The view's Esc command: among other things it takes back the last point of the digitising tool.
    virtual void OnUndoPoint() = 0;
    // The records database format of the view's configuration; null when none is loaded. Valid until
    // the view changes its configuration.
    virtual const VN_DbFormat* GetDbFormat() const = 0;
    // The view's zooms: 1, or 0 when the view could not go there (it told the user).
    virtual int32_t ZoomToPoint(int32_t x, int32_t y) = 0;
    virtual int32_t ZoomToPolygon(const std::string& name) = 0;  // ANSI; empty: let the user choose
    virtual int32_t ZoomToNgr(int32_t ngr) = 0;
    virtual int32_t ZoomToGr(int32_t gr) = 0;
    // The names (ANSI, as shown) of the drawing's polygons in the drawing's order; false when the
    // drawing's polygons cannot be had.
    virtual bool GetPolygonNames(std::vector<std::string>& names) = 0;
};

class CFindGotoHost {
  public:
    virtual ~CFindGotoHost() = default;
    // The active map view of the main frame's active child window; null when there is none. Valid until
    // the next call or the next turn of the event loop.
    virtual CFindGotoView* GetActiveView() = 0;
};
