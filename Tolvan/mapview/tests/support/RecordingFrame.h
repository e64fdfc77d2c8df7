// A main frame for the map view's input tests: it keeps the interaction mode, answers popups from a
// script (running a check while the popup is open) and records what the view asked of it.
#pragma once

#include <QMenu>

#include <functional>
#include <string>
#include <vector>

#include "mapview/CMapViewFrame.h"

namespace mapview_testing {

class RecordingFrame : public CMapViewFrame {
  public:
    InteractionMode GetMode() override { return mode; }
    void SetMode(InteractionMode next) override {
        previous = mode;
        mode = next;
    }
    void RestoreMode() override { mode = previous; }
    void ShowPrompt(const std::string& text) override { prompts.push_back(text); }
    void SetPositionText(const std::string& text) override { position = text; }
    void SetScaleText(const std::string& text, bool /*onlyIfEmpty*/) override { scale = text; }
    std::optional<QCursor> ModeCursor(InteractionMode /*mode*/) override { return std::nullopt; }
    // Nothing on the frame's route handles a command: the view runs its own.
    bool ExecuteCommand(uint32_t id) override {
        commands.push_back(id);
        return false;
    }
    uint32_t TrackPopup(QMenu& menu, const QPoint& /*screen*/) override {
        popups.push_back(menu.objectName().toStdString());
        if (whilePopupOpen) whilePopupOpen(menu);
        if (answers.empty()) return 0;
        const uint32_t answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    CBrowseBarInterface* GetBrowseBar() override { return nullptr; }

    InteractionMode mode = InteractionMode::ZoomOut;
    InteractionMode previous = InteractionMode::ZoomOut;
    std::vector<std::string> prompts, popups;  // popups: the menus' ids ("134", "135", "136")
    std::vector<uint32_t> answers;             // the commands chosen, in turn; none left: dismissed
    std::vector<uint32_t> commands;            // run through the frame's route
    std::function<void(QMenu&)> whilePopupOpen;
    std::string position, scale;
};

}  // namespace mapview_testing
