// CInteractionModes: the frame's current and previous interaction mode, its prompt text, and the
// mode commands of the View, Edit and Redline menus with their update rules, run against the two
// digitising tools. Plain logic: the main frame owns one and routes the commands to it.
#pragma once

#include <cstdint>
#include <string>

#include "shell/FrameIds.h"

class CTrackerTool;

namespace ui {
class CCmdUI;
}

class CInteractionModes {
  public:
    // The tools must outlive this object.
    CInteractionModes(CTrackerTool& drawTracker, CTrackerTool& navTracker)
        : m_draw(drawTracker), m_nav(navTracker) {}

    InteractionMode GetMode() const { return m_mode; }
    InteractionMode GetPreviousMode() const { return m_previous; }
    // The current mode becomes the previous one (also when `mode` equals it), then `mode` is current.
    void SetMode(InteractionMode mode);
    // The previous mode becomes current again; the previous mode stays.
    void RestoreMode() { m_mode = m_previous; }

    // The prompt text (ANSI) that the map view shows on the next mouse move over it.
    void SetPromptText(std::string text) { m_prompt = std::move(text); }
    const std::string& GetPromptText() const { return m_prompt; }

    // True for the ids this object handles (modes and the three Redline toggles).
    static bool Handles(uint32_t id);
    // Runs command `id`; false when it is not one of these commands.
    bool Run(uint32_t id);
    // The update rule of `id`: enabled while a map view is active; checked by the mode or the flag.
    void Update(ui::CCmdUI& cmdUI, bool mapViewActive) const;

  private:
    void NavigationMode(InteractionMode mode, uint32_t promptId, bool zoomWindow);
    void SelectionMode(InteractionMode mode, uint32_t promptId, bool selectArea);
    void RedlineMode(InteractionMode mode, int32_t trackerMode);
    void ToggleFlag(uint32_t id);

    CTrackerTool& m_draw;
    CTrackerTool& m_nav;
    InteractionMode m_mode = InteractionMode::ZoomOut;
    InteractionMode m_previous = InteractionMode::ZoomOut;
    std::string m_prompt;
};
