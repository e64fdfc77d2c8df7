// CWorkspaceHost: what the workspace items ask of the application, over Qt: the add commands' file and
// folder-name dialogs, documents, the query messages and detached programs. And the file filters of the
// workspace's dialogs as Qt name filters.
#pragma once

#include <QStringList>

#include <functional>
#include <optional>
#include <string>

#include "query/workspace/WorkspaceSlots.h"

class QWidget;
namespace ui {
class CMDIFrameWnd;
}

// A filter of the string table ("text|patterns|...||") as Qt name filters, each "text (patterns)" with
// the text's own parenthesised patterns replaced: every pattern in both cases ("*.grf *.GRF"), and "*.*"
// as "*", since Linux names are case-sensitive and need no dot.
QStringList WorkspaceNameFilters(const std::string& filter);

class CWorkspaceHost final : public IWorkspaceHost {
  public:
    // The dialogs, replaceable by tests; each left empty shows the real one, owned by the main window.
    struct Dialogs {
        std::function<std::optional<std::string>(QWidget* owner, const WorkspaceFileRequest& request)>
            chooseFile;
        std::function<std::optional<std::string>(QWidget* owner)> askFolderName;
    };

    // `mainWindow` (null: the process's main frame, looked up at each call) must outlive the host.
    explicit CWorkspaceHost(ui::CMDIFrameWnd* mainWindow = nullptr);
    CWorkspaceHost(ui::CMDIFrameWnd* mainWindow, Dialogs dialogs);

    std::optional<std::string> ChooseFile(const WorkspaceFileRequest& request) override;
    std::optional<std::string> AskFolderName() override;
    // True while the main frame's active child shows a map view.
    bool HasActiveView() override;
    // Through the application's open (CWinApp::OpenDocumentText).
    bool OpenDocument(const std::string& documentPath) override;
    // The text the active view's document was opened with.
    std::string ActiveDocumentPath() override;
    void RunQuery(const std::string& queryPath) override;
    void OpenQueryWizard(const std::string& queryPath) override;
    // QProcess::startDetached(path, QProcess::splitCommand(arguments)): no shell sees the arguments.
    void StartProgram(const std::string& path, const std::string& arguments) override;

    // The real dialogs.
    static std::optional<std::string> RunFileDialog(QWidget* owner, const WorkspaceFileRequest& request);
    static std::optional<std::string> RunFolderNameDialog(QWidget* owner);

  private:
    ui::CMDIFrameWnd* MainWindow() const;

    ui::CMDIFrameWnd* const m_mainWindow;
    Dialogs m_dialogs;
};
