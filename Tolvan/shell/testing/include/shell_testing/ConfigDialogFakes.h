// Fakes for the configuration dialog's tests: scripted prompts that log every question, a map view that
// keeps the configurations it is given, the views of a document, and a dialog that hosts one page.
#pragma once

#include <QDialog>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "config/CConfiguration.h"
#include "shell/configdlg/CConfigDocumentViews.h"
#include "shell/configdlg/CConfigPrompts.h"
#include "ui/Messages.h"
#include "vn_draw/CKorvoViewInterface.h"

class CConfigPage;

namespace shell_testing {

// Answers each kind of question from its queue; a question without a scripted answer is cancelled.
// Every question is logged as "<kind>: <text>" (value: the prompt; files: the title).
class FakeConfigPrompts final : public CConfigPrompts {
  public:
    bool AskValue(const CValueQuestion& question, std::string& value) override;
    bool Confirm(const std::string& text, const std::string& caption) override;
    void Inform(const std::string& text, Icon icon) override;
    bool ShowErrorStack() override;
    bool ChooseOpenFile(const CFileQuestion& question, std::string& path) override;
    bool ChooseSaveFile(const CFileQuestion& question, std::string& path) override;
    bool ChooseFolder(const std::string& title, const std::string& start, std::string& folder) override;
    bool ChooseColor(COLORREF initial, const std::array<COLORREF, 16>& custom, COLORREF& chosen) override;

    // How many logged questions start with `prefix`.
    size_t Count(const std::string& prefix) const;

    std::deque<std::optional<std::string>> values;  // nullopt: Cancel
    std::deque<bool> confirms;
    std::deque<bool> errorStacks;
    std::deque<std::optional<std::string>> paths;  // open, save and folder answers; nullopt: Cancel
    std::deque<std::optional<COLORREF>> colors;
    std::vector<std::string> log;
    std::vector<Icon> informIcons;  // one per "inform" in the log
    std::vector<CFileQuestion> fileQuestions;
    std::array<COLORREF, 16> lastCustomColors{};
};

// A map view without a window that keeps the configurations applied to it.
class FakeConfigView final : public CKorvoViewInterface {
  public:
    explicit FakeConfigView(std::string documentTitle = "plan, Water") : title(std::move(documentTitle)) {}

    void PostViewMessage(uint32_t, uintptr_t, intptr_t) override {}
    void InvalidateDeviceRect(const CRect*) override {}
    CRenderDevice& GetRenderDevice() override;  // never called by the dialog
    QWidget* GetViewWidget() override { return nullptr; }
    std::string GetDocumentTitle() const override { return title; }
    void ApplyConfiguration(const CConfiguration& edited) override {
        configuration = edited;
        ++applied;
    }
    const CConfiguration& GetConfiguration() const override { return configuration; }

    std::string title;
    CConfiguration configuration;
    int applied = 0;
};

// The views of one document; the broadcast applies to each listed view.
class FakeDocumentViews final : public CConfigDocumentViews {
  public:
    std::vector<CKorvoViewInterface*> GetMapViews() override { return views; }
    void BroadcastApply(const CConfiguration& edited) override {
        ++broadcasts;
        for (CKorvoViewInterface* view : views)
            view->ApplyConfiguration(edited);
    }

    std::vector<CKorvoViewInterface*> views;
    int broadcasts = 0;
};

// A dialog holding one page, as the configuration dialog holds it, that counts the WM_CONFIG_CHANGED
// the page sends. The page's questions go to `prompts`.
class ConfigPageHost final : public ui::CMessageReceiver<QDialog> {
  public:
    // Takes the page as its child.
    explicit ConfigPageHost(CConfigPage* page);
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    CConfigPage* page;
    FakeConfigPrompts prompts;
    int changes = 0;
};

}  // namespace shell_testing
