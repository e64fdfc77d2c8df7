// CConfigurationDialog: the configuration dialog, template 175 "Configuration" (every stored
// configuration, with the list of names) or 190 "View Configuration" (one map view's configuration),
// with its fourteen tab pages. The rules are CConfigurationDialogModel's; this is the window over them.
// Also the entry points of Tools/Options and of a map view's View/Settings commands.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "shell/configdlg/CConfigurationDialogModel.h"
#include "ui/Messages.h"

namespace kernel {
class Profile;
}
class CConfigDocumentViews;
class CConfigPage;
class CConfigPrompts;
class CKorvoDoc;
class CKorvoViewInterface;
class CTitleTipListBox;
class QCheckBox;
class QPushButton;
class QStackedWidget;
class QTabBar;

class CConfigurationDialog : public ui::CMessageReceiver<QDialog> {
  public:
    static constexpr int kListId = 1014;
    static constexpr int kAddId = 1015;
    static constexpr int kImportId = 1016;
    static constexpr int kDeleteId = 1017;
    static constexpr int kTabsId = 1013;
    static constexpr int kSaveChangesId = 1007;
    static constexpr int kApplyToAllId = 1087;
    static constexpr int kApplyId = 1210;
    static constexpr int kHelpId = 9;

    // Template 175. Questions go to `prompts` when given (tests), else to the application's dialogs.
    CConfigurationDialog(QWidget* parent, kernel::Profile& profile, CConfigPrompts* prompts = nullptr);
    // Template 190 on `owner`'s configuration, at `firstTab`; `views` are its document's views. The
    // dialog is a child of the view's window.
    CConfigurationDialog(CKorvoViewInterface& owner, CConfigDocumentViews& views, int firstTab,
                         kernel::Profile& profile, CConfigPrompts* prompts = nullptr);
    ~CConfigurationDialog() override;

    CConfigurationDialogModel& Model() { return *m_model; }
    CConfigPage* Page(int tab) const { return m_pages[static_cast<size_t>(tab)]; }

    // WM_CONFIG_CHANGED from a page: modified, and Apply enabled.
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    // OK and Cancel (also Escape and the window's close button) close only when the rules say so.
    void accept() override;
    void reject() override;

  protected:
    // F1 without Shift, Ctrl or Alt: help is not available.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void UsePrompts(CConfigPrompts* prompts);
    void Build();
    void MakePages();
    void LoadPage(int tab, CConfiguration* configuration);
    void ShowTab(int tab);
    // The window follows the model: list, selection, tab and buttons.
    void Sync();
    void ReadCheckBoxes();
    void SetCheckBoxTexts();

    std::unique_ptr<CConfigPrompts> m_ownPrompts;
    CConfigPrompts* m_prompts;
    std::unique_ptr<CConfigurationDialogModel> m_model;
    CKorvoViewInterface* m_owner = nullptr;
    std::array<CConfigPage*, kConfigTabCount> m_pages{};
    CTitleTipListBox* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_delete = nullptr;
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    QCheckBox* m_saveChanges = nullptr;
    QCheckBox* m_applyToAll = nullptr;
    QPushButton* m_apply = nullptr;
    bool m_syncing = false;
};

// Tools/Options with no map view: the dialog of every stored configuration, run modally.
void RunConfigurationDialog(QWidget* parent, kernel::Profile& profile);

// The tab a map view's View/Settings command opens the View Configuration dialog at: 33691 Save,
// 33692 Monitor, 33693 Files, 33694 Unit, 33695 Levels, 33696 Fcodes, 33698 Render, 33699 Visibility,
// 33700 Color, 33702 Select, 33703 Blink, 33704 Connects. The other ids, 33697, 33701 and 33705 to
// 33707, open nothing.
inline constexpr uint32_t ID_VIEW_SETTINGS_FIRST = 33691;
inline constexpr uint32_t ID_VIEW_SETTINGS_LAST = 33707;
std::optional<int> ViewSettingsTab(uint32_t commandId);

// The map view's handler of the View/Settings commands: the View Configuration dialog on `view`'s
// configuration at the command's tab, run modally; Apply and OK reach the view (or every view of its
// document, `views`) as the dialog's rules say. False, showing nothing, for an id that opens no tab.
bool RunViewSettingsCommand(CKorvoViewInterface& view, CConfigDocumentViews& views, uint32_t commandId,
                            kernel::Profile& profile);
// The same for a view of `document` (its views through CKorvoDocViews).
bool RunViewSettingsCommand(CKorvoViewInterface& view, CKorvoDoc& document, uint32_t commandId,
                            kernel::Profile& profile);
