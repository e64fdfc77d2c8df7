// CBrsPropSheet: the modeless "Properties" sheet of one workspace item, holding the item's one page
// ("General"). It closes as soon as another window than its own dialogs is activated, and then has its
// owner (the workspace bar) rebuild the tree, so the edits show at once.
#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>
#include <string>

#include "query/workspace/WorkspaceSlots.h"

class CBrsPropPage;
class QTabWidget;

class CBrsPropSheet final : public QDialog, public IWorkspacePropertySheet {
  public:
    static constexpr uint32_t kCaptionText = 34506;      // "Properties"
    static constexpr uint32_t kPageCaptionText = 34507;  // "General"

    struct Hooks {
        // The root's page chose another browser file (ANSI path): the owner saves the current one as it
        // is, then the root loads the other and the tree shows it.
        std::function<void(const std::string& path)> switchBrowserFile;
    };

    // The page of `item` (null: "No properties available."). `owner`, a command target, receives
    // Refresh when the sheet goes; the item must outlive the sheet. Shown by the caller; destroys itself
    // when closed.
    CBrsPropSheet(CWorkspaceObject* item, QWidget* owner, Hooks hooks);
    // The pages' edits go into their items, then the owner, while it lives, refreshes.
    ~CBrsPropSheet() override;

    // The owner is no longer told of anything (it is going, or replaces the sheet).
    void DetachOwner() { m_owner = nullptr; }
    // Sends Refresh to the owner while it lives.
    void RefreshOwner();
    const Hooks& GetHooks() const { return m_hooks; }
    CBrsPropPage* GetPage() const { return m_page; }

    // ---- IWorkspacePropertySheet ----
    void AddRootPage(CWorkspaceRoot& root) override;
    void AddFolderPage(CWorkspaceFolder& folder) override;
    void AddQueryPage(CWorkspaceQuery& query) override;
    void AddDrawingPage(CWorkspaceDrawing& drawing) override;
    void AddProgramPage(CWorkspaceProgram& program) override;

  protected:
    // Deactivated for a window that is none of its own (its file dialog, by object): a close is posted.
    void changeEvent(QEvent* event) override;

  private:
    void AddPage(CBrsPropPage* page);
    bool IsOwnWindow(const QWidget* window) const;

    QPointer<QWidget> m_owner;
    const Hooks m_hooks;
    QTabWidget* m_tabs;
    CBrsPropPage* m_page = nullptr;  // a child of the tabs
};
