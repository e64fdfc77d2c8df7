// CMapViewFrame: what a map view asks of the main frame while it handles input: the interaction mode,
// the prompt, the status-bar texts, the mode cursors, the frame's command route and the popup menus.
// The application's CMainFrame serves by default; the view tests install a recording fake.
#pragma once

#include <QCursor>
#include <QPoint>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shell/FrameIds.h"

class CBrowseBarInterface;
class QMenu;
class QWidget;

// User-interface thread. TrackPopup runs a modal menu: the caller holds no device lock.
class CMapViewFrame {
  public:
    virtual ~CMapViewFrame() = default;

    virtual InteractionMode GetMode() = 0;
    virtual void SetMode(InteractionMode mode) = 0;
    // The previous mode becomes current again.
    virtual void RestoreMode() = 0;
    // The prompt text (ANSI) shown in the frame's message pane.
    virtual void ShowPrompt(const std::string& text) = 0;
    // The coordinate pane's text, and the scale pane's (set only while it is empty when `onlyIfEmpty`).
    virtual void SetPositionText(const std::string& text) = 0;
    virtual void SetScaleText(const std::string& text, bool onlyIfEmpty) = 0;
    // The frame's cursor of a mode; nothing for a mode without one.
    virtual std::optional<QCursor> ModeCursor(InteractionMode mode) = 0;
    // Runs command `id` through the frame's route (the active view first); false when nothing did.
    virtual bool ExecuteCommand(uint32_t id) = 0;
    // Opens `menu` at `screen` and returns the command chosen (the id its action carries), or 0 when
    // the menu was dismissed.
    virtual uint32_t TrackPopup(QMenu& menu, const QPoint& screen) = 0;
    // The browse bar that Browse and Attribute list into; null while there is none.
    virtual CBrowseBarInterface* GetBrowseBar() = 0;
};

// The main frame of the view widget `view` (its MDI frame when that is the application's CMainFrame);
// without one, a frame of its own keeps the mode and drops the texts.
std::unique_ptr<CMapViewFrame> MakeMainFrameLink(QWidget& view);
// The frame every view uses instead of its own, or null (the default). A test installs one that
// outlives the views; returns the previous one.
CMapViewFrame* SetMapViewFrameOverride(CMapViewFrame* frame);
CMapViewFrame* GetMapViewFrameOverride();
