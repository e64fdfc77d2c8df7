// The main frame's commands: the modes (through CInteractionModes), the bar toggles, the list saves,
// Options, the Query Wizard, Set Font, Customize, Help, the recent queries and the user tools.
#include <QDir>
#include <QFontDialog>
#include <QMdiArea>
#include <QMessageBox>

#include "kernel/StringTable.h"
#include "shell/CCustomStatusBar.h"
#include "shell/CCustomizeDlg.h"
#include "shell/CMainFrame.h"
#include "shell/CUserTools.h"
#include "shell/ShellHelpers.h"
#include "ui/AnsiText.h"
#include "ui/CDocument.h"
#include "ui/CMDIChildWnd.h"
#include "ui/CView.h"
#include "ui/CWinApp.h"

// Binds each command id to a handler that runs it and, where its state can change, to an update
// handler that sets the enabling, check mark or text. The handlers look up bars, views and tools
// when they are called, so a bar that is absent or replaced needs no new registration.
void CMainFrame::RegisterCommands() {
    for (uint32_t id : {ID_ZOOM_IN, ID_ZOOM_OUT, ID_CENTER, ID_ZOOM_WINDOW, ID_SELECT_ITEM, ID_SELECT_AREA,
                        ID_REDLINE_POLYLINE, ID_REDLINE_RECTANGLE, ID_REDLINE_ROTATED_RECTANGLE,
                        ID_REDLINE_CIRCLE, ID_REDLINE_SYMBOL, ID_REDLINE_TEXT, ID_REDLINE_ARC,
                        ID_REDLINE_FREEHAND, ID_FRONT_ARROW, ID_BACK_ARROW, ID_ANGLE_LOCK}) {
        // A QAction holds a checked state only when it is checkable.
        Action(id)->setCheckable(true);
        OnCommand(id, [this](uint32_t command) { m_modes.Run(command); });
        OnUpdate(id, [this](ui::CCmdUI& cmdUI) { m_modes.Update(cmdUI, GetActiveMapView() != nullptr); });
    }

    // The three find and go-to ids share one bar, so they show the same check mark.
    for (uint32_t id : {ID_VIEW_WORKSPACE, ID_VIEW_BROWSE, ID_VIEW_FIND_GOTO, ID_EDIT_FIND, ID_EDIT_GOTO,
                        ID_VIEW_REPORT, ID_VIEW_ATTRIBUTES, ID_VIEW_STATUS_BAR}) {
        OnCommand(id, [this](uint32_t command) { ToggleBar(command); });
        OnUpdate(id, [this](ui::CCmdUI& cmdUI) {
            // isHidden() reports the bar's own state. isVisible() would also be false while the
            // frame itself is not shown.
            const QWidget* bar = BarOfCommand(cmdUI.GetId());
            cmdUI.SetCheck(bar && !bar->isHidden() ? 1 : 0);
        });
    }

    // The list views save themselves as text.
    auto listOf = [this](uint32_t id) -> QObject* {
        // Null when the bar does not exist; the command then does nothing.
        if (id == ID_FILE_SAVE_REPORT_AS) return m_reportBar ? m_reportBar->GetReportView() : nullptr;
        return m_browseBar ? m_browseBar->GetBrowseView() : nullptr;
    };
    for (uint32_t id : {ID_FILE_SAVE_REPORT_AS, ID_FILE_SAVE_BROWSE_AS}) {
        // listOf is copied into the handler because the local variable is gone by the time a
        // command arrives.
        OnCommand(id, [listOf](uint32_t command) {
            // Both lists get the same ID_FILE_SAVE_AS; only the receiving view tells them apart.
            if (QObject* view = listOf(command)) ui::PostCommand(view, ID_FILE_SAVE_AS);
        });
        OnUpdate(id, [this](ui::CCmdUI& cmdUI) {
            cmdUI.Enable(
                IsDockVisible(cmdUI.GetId() == ID_FILE_SAVE_REPORT_AS ? kReportBarId : kBrowseBarId));
        });
    }

    OnCommand(ID_TOOLS_OPTIONS, [this](uint32_t) { OnOptions(); });
    OnCommand(ID_TOOLS_QUERY_WIZARD, [this](uint32_t) { OnOpenQueryWizard(std::string()); });
    OnCommand(ID_SET_FONT, [this](uint32_t) { OnSetFont(); });
    OnUpdate(ID_SET_FONT, [this](ui::CCmdUI& cmdUI) {
        // One shown bar is enough, although OnSetFont changes the font of hidden ones too.
        cmdUI.Enable(IsDockVisible(kWorkspaceBarId) || IsDockVisible(kBrowseBarId) ||
                     IsDockVisible(kReportBarId));
    });
    OnCommand(ID_TOOLS_CUSTOMIZE, [this](uint32_t) { OnCustomize(); });
    for (uint32_t id : {ID_HELP_CONTENTS, ID_HELP_SUPPORT, ID_HELP, ID_CONTEXT_HELP, ID_DEFAULT_HELP})
        OnCommand(id, [this](uint32_t) { ShowHelpNotAvailable(this); });

    OnUpdateRange(ID_RECENT_QUERY_FIRST, ID_RECENT_QUERY_LAST, [this](ui::CCmdUI& cmdUI) {
        if (m_recentQueries)
            m_recentQueries->UpdateMenu(cmdUI);
        else
            cmdUI.Enable(false);
    });

    // The user tools take the place of their placeholder, which shows only while there is none.
    OnUpdate(ID_TOOLS_USER_TOOLS, [this](ui::CCmdUI& cmdUI) {
        // The placeholder is a label and is never enabled; only its visibility changes.
        cmdUI.Enable(false);
        if (cmdUI.GetAction()) cmdUI.GetAction()->setVisible(m_userTools->Tools().empty());
    });
    OnCommandRange(ID_USER_TOOL_FIRST, ID_USER_TOOL_LAST, [this](uint32_t id) { RunUserTool(id); });
    // Ids of the range without a tool are both disabled and hidden, so the menu shows no empty
    // slots. The text is set again at each update, which is how a changed tool name reaches the
    // menu.
    OnUpdateRange(ID_USER_TOOL_FIRST, ID_USER_TOOL_LAST, [this](ui::CCmdUI& cmdUI) {
        const CUserTool* tool = m_userTools->ToolOfCommand(cmdUI.GetId());
        cmdUI.Enable(tool != nullptr);
        if (QAction* action = cmdUI.GetAction()) {
            action->setVisible(tool != nullptr);
            if (tool) cmdUI.SetText(ui::FromAnsi(tool->text));
        }
    });

    // The framework's frame commands.
    OnCommand(ID_APP_EXIT, [this](uint32_t) { close(); });
    OnCommand(ID_FILE_CLOSE, [this](uint32_t) {
        if (ui::CMDIChildWnd* child = GetActiveChild()) child->close();
    });
    OnCommand(ID_WINDOW_CASCADE, [this](uint32_t) { GetMdiArea()->cascadeSubWindows(); });
    // QMdiArea has a single tiling without a direction, so both commands below use it.
    OnCommand(ID_WINDOW_TILE_HORZ, [this](uint32_t) { GetMdiArea()->tileSubWindows(); });
    OnCommand(ID_WINDOW_ARRANGE, [this](uint32_t) { GetMdiArea()->tileSubWindows(); });
}

// Maps a view command to the widget it shows or hides. The result can be null, for an unknown id
// or a missing bar, and both ToggleBar and the check mark handler test for that.
QWidget* CMainFrame::BarOfCommand(uint32_t id) const {
    switch (id) {
        case ID_VIEW_WORKSPACE:
            return GetDockBar(kWorkspaceBarId);
        case ID_VIEW_BROWSE:
            return GetDockBar(kBrowseBarId);
        case ID_VIEW_FIND_GOTO:
        case ID_EDIT_FIND:
        case ID_EDIT_GOTO:
            return GetDockBar(kFindGotoBarId);
        case ID_VIEW_REPORT:
            return GetDockBar(kReportBarId);
        case ID_VIEW_ATTRIBUTES:
            return m_attributeToolBar;
        case ID_VIEW_STATUS_BAR:
            return m_statusBar;
        default:
            return nullptr;
    }
}

bool CMainFrame::IsDockVisible(uint32_t id) const {
    const QDockWidget* dock = GetDockBar(id);
    return dock && !dock->isHidden();
}

// Flips the bar's visibility whatever the command. ID_EDIT_FIND on a bar that is already shown
// therefore selects tab 0 and hides the bar.
void CMainFrame::ToggleBar(uint32_t id) {
    QWidget* bar = BarOfCommand(id);
    if (!bar) return;
    const bool findGoto = id == ID_VIEW_FIND_GOTO || id == ID_EDIT_FIND || id == ID_EDIT_GOTO;
    // The tab is chosen before the bar appears, so it opens on the right one: 0 for ID_EDIT_FIND,
    // 1 for the other two ids.
    if (findGoto && m_findGotoBar) m_findGotoBar->SelectTab(id == ID_EDIT_FIND ? 0 : 1);
    bar->setVisible(bar->isHidden());
    // The find text gets the focus whichever tab shows, also when the bar was just hidden.
    if (findGoto && m_findGotoBar) m_findGotoBar->FocusFindText();
}

// With a document open, the active child handles the options as ID_VIEW_SETTINGS_FILES. Only
// without one does the frame run the configuration dialog itself, passing null because there is no
// document to configure.
void CMainFrame::OnOptions() {
    ui::CMDIChildWnd* child = GetActiveChild();
    if (child && child->GetActiveView() && child->GetActiveView()->GetDocument()) {
        ui::SendCommand(*child, ID_VIEW_SETTINGS_FILES);
        return;
    }
    if (m_hooks.runConfigurationDialog) m_hooks.runConfigurationDialog(nullptr);
}

void CMainFrame::OnOpenQueryWizard(const std::string& path) {
    // The map view may be null, so the hook has to cope with running without one.
    if (m_hooks.runQueryWizard) m_hooks.runQueryWizard(this, GetActiveMapView(), path);
}

void CMainFrame::OnSetFont() {
    // The dialog starts from the tree's font, or from the frame's when there is no workspace bar
    // or it has no font to give.
    const std::optional<QFont> treeFont = m_workspaceBar ? m_workspaceBar->GetTreeFont() : std::nullopt;
    bool ok = false;
    // The `this->` is needed: a plain font would name the variable being initialised here, not the
    // widget's method.
    const QFont font = QFontDialog::getFont(&ok, treeFont.value_or(this->font()), this, QString(),
                                            QFontDialog::DontUseNativeDialog);
    // A cancelled dialog leaves all three bars as they were.
    if (!ok) return;
    if (m_workspaceBar) m_workspaceBar->SetTreeFont(font);
    if (m_browseBar) m_browseBar->SetBrowseFont(font);
    if (m_reportBar) m_reportBar->SetReportFont(font);
}

void CMainFrame::OnCustomize() {
    CCustomizeDlg::Open(*this);
}

// Collects what a tool may need from the frame into a context and leaves the running to
// CTolvanUserTool::Invoke. An id without a tool is ignored.
void CMainFrame::RunUserTool(uint32_t id) {
    const CUserTool* tool = m_userTools->ToolOfCommand(id);
    if (!tool) return;
    CTolvanUserTool::Context context;
    // A callback, not a stored pointer: the active view is looked up at each call, so a view that
    // became active meanwhile is the one returned.
    context.activeView = [this]() -> QObject* {
        ui::CView* view = GetActiveView();
        return view ? view->GetWidget() : nullptr;
    };
    context.openDocument = [this](const std::string& path) {
        // No application object and a failed opening both come back as false.
        return GetApp() && GetApp()->OpenDocumentFile(path) != nullptr;
    };
    context.lastDocument = m_hooks.queryLastDocument;
    const ui::CView* view = GetActiveView();
    // Without an active view or document the macros are built from an empty path.
    const std::string document =
        view && view->GetDocument() ? view->GetDocument()->GetPathName() : std::string();
    // The macros are fixed here, before the tool runs, from the document and the working directory
    // of this moment.
    context.macros = CToolMacros::Of(document, ui::ToAnsi(QDir::currentPath()));
    context.report = [this](const std::string& text) {
        QMessageBox::warning(this, windowTitle(), ui::FromAnsi(text));
    };
    CTolvanUserTool::Invoke(*tool, context);
}
