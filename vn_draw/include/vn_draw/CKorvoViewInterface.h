// What the render thread and the configuration dialog see of a map view (CKorvoView, which implements
// this interface), the window messages the render thread posts to it, and the hook by which the
// application tells which map view is the active one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "vn_device/CRect.h"

class CConfiguration;
class CRenderDevice;
class QWidget;

// Window messages to a map view. Number messages carry the Gr# or Ngr# in wParam and the document in
// lParam (0: the view's own drawing).
inline constexpr uint32_t WM_APPLY_CONFIG = 0x40B;  // wParam: the edited CConfiguration*, lParam 0
inline constexpr uint32_t WM_HIGHLIGHT_GR = 0x412;
inline constexpr uint32_t WM_HIGHLIGHT_NGR = 0x413;
inline constexpr uint32_t WM_ZOOM_TO_GR = 0x414;
inline constexpr uint32_t WM_ZOOM_TO_NGR = 0x415;
// A background find has run out: the view shows string wParam (kFindCompleteText or kNothingFoundText)
// in a message box on the user-interface thread. lParam 0.
inline constexpr uint32_t WM_FIND_OUTCOME = 0x422;

// String ids of the find outcome.
inline constexpr uint32_t kFindCompleteText = 33644;  // "Find complete."
inline constexpr uint32_t kNothingFoundText = 61448;  // the search found nothing at all

class CKorvoViewInterface {
  public:
    virtual ~CKorvoViewInterface() = default;

    // ---- For the render thread (any thread) --------------------------------------------------------
    // Queues the message for the view's user-interface thread and returns at once; never waits for the
    // view. Safe while the caller holds the device lock.
    virtual void PostViewMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    // Asks for a repaint, without erasing, of `deviceRect` (device pixels; null: the whole client area).
    // Only queues the request, as PostViewMessage does.
    virtual void InvalidateDeviceRect(const CRect* deviceRect) = 0;
    // The view's device; lives as long as the view.
    virtual CRenderDevice& GetRenderDevice() = 0;

    // ---- For the configuration dialog (user-interface thread) --------------------------------------
    // The window the dialog is parented to.
    virtual QWidget* GetViewWidget() = 0;
    // The title of the view's document, UTF-8.
    virtual std::string GetDocumentTitle() const = 0;
    // WM_APPLY_CONFIG: the view adopts a copy of `edited` and reloads what changed.
    virtual void ApplyConfiguration(const CConfiguration& edited) = 0;
    // The configuration the view draws with now; valid until the view adopts another one. The dialog
    // keeps a copy of it before it first applies an edit, so that Cancel can give it back.
    virtual const CConfiguration& GetConfiguration() const = 0;

    // ---- For the document (user-interface thread) --------------------------------------------------
    // The view's name for its whole life, "CKorvoView %ld" numbered from 1 for the process: the browse
    // and report windows address their map view by it. Stand-ins without a name answer empty.
    virtual std::string GetViewName() const { return {}; }

    // True when this view is the application's active map view (GetActiveKorvoView). User-interface
    // thread.
    bool IsActiveView() const;
};

// The active map view of the main frame's active child window; null when there is no main window, no
// active child or view, or the active view is no map view, and until the application installs the
// hook. User-interface thread.
CKorvoViewInterface* GetActiveKorvoView();

// Installs the function GetActiveKorvoView asks (null: none); returns the one it replaces. The
// application installs it once its main frame exists.
using CActiveViewHook = std::function<CKorvoViewInterface*()>;
CActiveViewHook SetActiveKorvoViewHook(CActiveViewHook hook);
