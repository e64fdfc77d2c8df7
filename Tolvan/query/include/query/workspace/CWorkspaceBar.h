// CWorkspaceBar: the contents of the "Workspace" docking bar: the workspace item tree in its tree
// control, loaded from the browser file at construction and saved when the property sheet opens and when
// the bar goes; the items' menus and commands, drag and drop with either button, the Delete key, and the
// messages of the Query Wizard (WM_ADD_QUERY) and of the documents (WM_GET_DRAWING_INFO,
// WM_SET_DRAWING_INFO).
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "query/workspace/CBrsPropSheet.h"
#include "query/workspace/CWorkspaceImages.h"
#include "query/workspace/WorkspaceSlots.h"
#include "shell/CPersistentFont.h"
#include "shell/DrawingInfo.h"
#include "shell/FrameHooks.h"
#include "ui/CCmdTarget.h"
#include "ui/Messages.h"

namespace kernel {
class Profile;
}
namespace ui {
class CMDIFrameWnd;
}
class CWorkspaceDrag;
class CWorkspaceRoot;
class CWorkspaceTree;
class QMenu;

// User-interface thread only. Commands reach the bar through its command target (the context menus,
// the property sheet's Refresh); an id the bar does not know goes to the selected item.
class CWorkspaceBar final : public ui::CMessageReceiver<QWidget>,
                            public ui::CCmdTarget,
                            public CWorkspaceBarInterface,
                            public CDrawingInfoReceiver {
  public:
    static constexpr const char* kFontKey = "Browser Font";
    static constexpr uint32_t kLoadFailedText = 33798;
    static constexpr uint32_t kSaveFailedText = 33799;
    static constexpr uint32_t kRemoveFolderText =
        34500;  // "Remove folder titled '%s' and all of its contents?"

    // What the bar asks or tells the user; message boxes and popups unless a test replaces them. ANSI
    // texts. A popup's entries carry their command ids as data; the answer is the chosen one's.
    struct Prompts {
        std::function<void(QWidget* parent, const std::string& text)> showError;
        std::function<bool(QWidget* parent, const std::string& text)> askOkCancel;
        std::function<std::optional<uint32_t>(QMenu& menu, const QPoint& globalPoint)> chooseFromMenu;
    };
    struct Options {
        ui::CMDIFrameWnd* mainWindow = nullptr;  // owns the dialogs; null: the process's main frame
        IWorkspaceHost* host = nullptr;          // null: a CWorkspaceHost of the bar's own
        Prompts prompts;
        // Where Tolvan.brs lies when the profile names no "Browser Path" (ANSI); empty: the application's
        // data folder (QStandardPaths::AppDataLocation).
        std::string dataFolder;
    };

    // Loads the browser file (message 33798 when it fails) and shows its tree. The profile is the
    // application's (kernel::ApplicationProfile).
    explicit CWorkspaceBar(QWidget* parent = nullptr);
    CWorkspaceBar(QWidget* parent, Options options);
    // Saves the browser file (message 33799 when it fails) and the tree's font.
    ~CWorkspaceBar() override;

    // ---- The browser file ----
    // The root takes the path and loads it; false after the failure message.
    bool Load(const std::string& path);
    // "Browser Path" takes the root's path, then the root is saved; false after the failure message.
    bool Save();
    // The root page's "...": saves the current file (its edits are not lost), then the root loads the
    // file at path (a missing one gets the default tree, a failure is not reported) and the tree shows it.
    void SwitchBrowserFile(const std::string& path);

    // ---- Commands ----
    // Runs a command of the bar or of the selected item; false when nobody handled it.
    bool DoCommand(uint32_t id);
    // Properties...: saves, then opens the property sheet of the selected item.
    void ShowProperties();
    // Refresh: the whole tree again from the item model.
    void Refresh();
    // The drop of a finished drag: Move Here or Copy Here onto the drop target, or Cancel.
    void Drop(uint32_t command);
    // The Delete key on the selected item: asks first when it shows children.
    void DeleteSelected();
    // The default action (a double click) of the selected item.
    void OpenSelected();
    // The selected item's context menu at a global point; the chosen command runs.
    void ShowContextMenu(const QPoint& globalPoint);

    // ---- For the frame, the documents and the Query Wizard ----
    std::optional<QFont> GetTreeFont() override { return m_font.GetFont(); }
    void SetTreeFont(const QFont& font) override;
    intptr_t GetDrawingInfo(DrawingInfo& info) override;
    intptr_t SetDrawingInfo(const DrawingInfo& info) override;
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    // ---- For tests ----
    CWorkspaceRoot& GetRoot() const { return *m_root; }
    CWorkspaceTree& GetTree() const { return *m_tree; }
    CWorkspaceDrag& GetDrag() const { return *m_drag; }
    CBrsPropSheet* GetPropertySheet() const { return m_sheet; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    CWorkspaceCommandContext Context(WorkspaceTreeItem dragItem = nullptr);
    // The mouse in the tree's viewport: drags with either button, and the right click's menu.
    bool OnViewportMouse(QEvent* event);
    // A drag ended with `button` over the tree: a left drop moves, a right one asks.
    void OnDragEnded(Qt::MouseButton button, const QPoint& globalPoint);
    void OnCurrentItemChanged(WorkspaceTreeItem previous);
    void CloseSheet();

    std::shared_ptr<kernel::Profile> m_profile;
    std::unique_ptr<IWorkspaceHost> m_ownHost;
    IWorkspaceHost* m_host;
    Prompts m_prompts;
    CWorkspaceImages m_images;
    std::unique_ptr<CWorkspaceRoot> m_root;
    CWorkspaceTree* m_tree;  // a child of the bar
    std::unique_ptr<CWorkspaceDrag> m_drag;
    CPersistentFont m_font;
    QPointer<CBrsPropSheet> m_sheet;
    // The press that may begin a drag: its button, point and item.
    Qt::MouseButton m_pressButton = Qt::NoButton;
    QPoint m_pressPoint;
    WorkspaceTreeItem m_pressItem = nullptr;
};
