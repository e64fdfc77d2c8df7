// The main frame: its creation, bars, layout, status panes, cursors and recent queries. Its commands
// are in MainFrameCommands.cpp.
#include "shell/CMainFrame.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "FrameMenus.h"
#include "kernel/Profile.h"
#include "kernel/StringTable.h"
#include "shell/CAttributeBar.h"
#include "shell/CAttributeBarModel.h"
#include "shell/CBarCustomization.h"
#include "shell/CCustomStatusBar.h"
#include "shell/CDocumentPath.h"
#include "shell/CSplashWnd.h"
#include "shell/CUserTools.h"
#include "shell/ShellMessages.h"
#include "shell/ShellResources.h"
#include "ui/AnsiText.h"
#include "ui/CWinApp.h"
#include "vn_draw/CKorvoViewInterface.h"

namespace {

// Builds the main window and keeps its state between sessions. Create loads cursors and bars, then
// menus and commands, and finally restores the saved layout and starts a timer that refreshes the
// status panes. Toolbars and docking bars are kept in maps by id, and the same id serves as object
// name, which ties a saved layout to the bars. SaveState writes layout, customization, tools and
// recent queries to the profile when the frame closes. Position and scale texts are members that
// the timer shows and that mouse events over the bars clear.
constexpr const char* kLayoutSection = "Settings";
constexpr const char* kLayoutKey = "FrameLayout";
constexpr const char* kGeometryKey = "FrameGeometry";
// The layout's version: a layout written by a frame with other bars is not restored.
constexpr int kLayoutVersion = 1;

QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

// The contents of a docking bar until its layer fills it: empty, of the bar's default size.
class EmptyBar : public QWidget {
  public:
    EmptyBar(QSize size, QWidget* parent) : QWidget(parent), m_size(size) {}
    QSize sizeHint() const override { return m_size; }

  private:
    const QSize m_size;
};

}  // namespace

CMainFrame::CMainFrame(ui::CWinApp* app, kernel::Profile& profile, CTrackerTool& drawTracker,
                       CTrackerTool& navTracker)
    : CMessageReceiver<ui::CMDIFrameWnd>(app),
      m_profile(profile),
      m_modes(drawTracker, navTracker),
      m_customization(std::make_unique<CBarCustomization>()),
      m_userTools(std::make_unique<CUserTools>()),
      m_attributeModel(std::make_unique<CAttributeBarModel>(drawTracker)) {
    setObjectName("CMainFrame");
    setAcceptDrops(true);
    setWindowTitle(Text(57344));
    menuBar()->setObjectName(QString::number(kMenuBarId));
}

CMainFrame::~CMainFrame() = default;

bool CMainFrame::UpdateAttributeBar(CDrawDevice* source, bool force, uint32_t mask) {
    // Before CreateBars has made the bar there is nothing to update, and that counts as success.
    if (m_attributeBar == nullptr) return true;
    return m_attributeModel->Update(source, force, mask);
}

bool CMainFrame::Create() {
    InitShellResources();
    // Menus, commands and the timer come only after this succeeds, so a failed creation leaves no
    // timer polling a status bar that may not exist.
    if (!LoadCursors() || !CreateBars()) return false;
    BuildFrameMenus(*this);
    RegisterCommands();
    CSplashWnd::ShowSplashScreen(this);

    m_recentQueries = std::make_unique<ui::CRecentFileList>(ID_RECENT_QUERY_FIRST, "Query Wizard", "%d", 5);
    m_recentQueries->ReadList(m_profile);
    const InteractionMode start{m_profile.GetProfileInt("Tolvan", "DefaultCommand", 2)};
    SetMode(start);
    SetMode(start);

    // Must follow CreateBars: Qt finds the bars of a saved state by object name and can place only
    // those that already exist.
    RestoreLayout();
    // Toolbars and docking bars get the filter when they are made; these three widgets are added
    // here, so that entering them also clears the position and scale.
    for (QWidget* watched : std::initializer_list<QWidget*>{menuBar(), m_statusBar, GetMdiArea()->viewport()})
        watched->installEventFilter(this);
    // The panes are polled: other code only changes the texts, and UpdateStatusPanes shows them at
    // the next tick.
    m_paneTimer = new QTimer(this);
    m_paneTimer->setInterval(kUpdateIntervalMs);
    connect(m_paneTimer, &QTimer::timeout, this, [this] { UpdateStatusPanes(); });
    m_paneTimer->start();
    return true;
}

bool CMainFrame::LoadCursors() {
    // The position in this list is the cursor's index in m_cursors, so the order matters and must
    // not change on its own.
    static constexpr uint16_t kIds[kCursorCount] = {228, 229, 230, 231, 232, 234, 256, 257};
    for (int i = 0; i < kCursorCount; ++i) {
        const std::optional<QCursor> cursor = LoadCursorResource(kIds[i]);
        // One missing cursor fails the whole creation; those loaded before it stay in the array.
        if (!cursor) return false;
        m_cursors[static_cast<size_t>(i)] = *cursor;
    }
    return true;
}

QToolBar* CMainFrame::MakeToolBar(uint32_t id, uint32_t titleId) {
    auto* bar = new QToolBar(titleId ? Text(titleId) : QString(), this);
    // saveState and restoreState identify bars by object name, so it must be unique and the same
    // in each session.
    bar->setObjectName(QString::number(id));
    bar->setIconSize(QSize(16, 16));
    bar->installEventFilter(this);
    m_toolBars[id] = bar;
    return bar;
}

QDockWidget* CMainFrame::MakeDockBar(uint32_t id, const char* title, QSize size) {
    auto* dock = new QDockWidget(QString::fromLatin1(title), this);
    dock->setObjectName(QString::number(id));
    // The size hint of the placeholder gives the dock its first size; the SetXxxBar methods later
    // put the real contents in its place.
    auto* placeholder = new EmptyBar(size, dock);
    dock->setWidget(placeholder);
    dock->installEventFilter(this);
    m_docks[id] = dock;
    return dock;
}

bool CMainFrame::CreateBars() {
    m_statusBar = new CCustomStatusBar(this);
    m_statusBar->setObjectName(QString::number(kStatusBarId));
    m_statusBar->SetIndicators({{ID_INDICATOR_COORDINATES, Text(ID_INDICATOR_COORDINATES), 170},
                                {ID_INDICATOR_SCALE, Text(ID_INDICATOR_SCALE), 90}});
    setStatusBar(m_statusBar);
    auto progress = std::make_unique<CProgressPane>(m_statusBar, 1, 2);
    progress->SetRange(100);
    progress->SetStyle(2, 25, 1, QColor(0, 0, 255));
    // The status bar takes ownership below; this plain pointer is kept for UpdateStatusPanes and
    // is valid as long as the pane stays there.
    m_progressPane = progress.get();
    m_statusBar->AddPane(std::move(progress), true);

    // Must be read before the loops below, which make the user toolbars, and before
    // RebuildToolBars, which asks for the buttons.
    m_customization->Read(m_profile);
    m_userTools->Read(m_profile);
    // Titles are matched to the built-in toolbars by position, so a new built-in toolbar needs a
    // title at the same place; running past the end would read outside the array.
    static constexpr uint32_t kTitles[] = {33446, 33447, 33449, 33448};  // Main, Navigate, Browse, Redline
    size_t title = 0;
    for (uint32_t id : CBarCustomization::BuiltInToolBars())
        addToolBar(Qt::TopToolBarArea, MakeToolBar(id, kTitles[title++]));
    for (const auto& [id, name] : m_customization->UserToolBars()) {
        QToolBar* bar = MakeToolBar(id, 0);
        bar->setWindowTitle(ui::FromAnsi(name));
        addToolBar(Qt::TopToolBarArea, bar);
    }
    // The toolbars are still empty here; this fills built-in and user ones alike.
    RebuildToolBars();

    // Starts a new row, so the attribute bar gets a line of its own below the other toolbars.
    addToolBarBreak(Qt::TopToolBarArea);
    m_attributeBar = new CAttributeBar;
    m_attributeBar->Bind(*m_attributeModel);
    // Has an effect only after m_attributeBar is set; called earlier it would return at once.
    UpdateAttributeBar(nullptr, false, 0);
    m_attributeToolBar = new QToolBar(Text(33450), this);
    m_attributeToolBar->setObjectName(QString::number(kAttributeBarId));
    m_attributeToolBar->setAllowedAreas(Qt::TopToolBarArea);
    m_attributeToolBar->addWidget(m_attributeBar);
    m_attributeToolBar->installEventFilter(this);
    addToolBar(Qt::TopToolBarArea, m_attributeToolBar);

    QDockWidget* workspace = MakeDockBar(kWorkspaceBarId, "Workspace", {244, 200});
    QDockWidget* findGoto = MakeDockBar(kFindGotoBarId, "Find / Goto", {244, 200});
    findGoto->setMinimumSize(244, 205);
    QDockWidget* browse = MakeDockBar(kBrowseBarId, "Browse", {244, 500});
    QDockWidget* report = MakeDockBar(kReportBarId, "Report", {200, 100});
    // Each split puts the second dock to the right of the first, so the left area reads workspace,
    // find and browse from left to right.
    addDockWidget(Qt::LeftDockWidgetArea, workspace);
    addDockWidget(Qt::LeftDockWidgetArea, findGoto);
    splitDockWidget(workspace, findGoto, Qt::Horizontal);
    addDockWidget(Qt::LeftDockWidgetArea, browse);
    splitDockWidget(findGoto, browse, Qt::Horizontal);
    addDockWidget(Qt::BottomDockWidgetArea, report);

    // The state for a first start, with only the workspace dock and the plain toolbars showing.
    // RestoreLayout runs later and may show these bars again.
    m_attributeToolBar->hide();
    findGoto->hide();
    browse->hide();
    report->hide();
    return true;
}

void CMainFrame::RebuildToolBars() {
    for (auto& [id, bar] : m_toolBars) {
        // Cleared first, since the method also runs on filled toolbars after a customization and
        // would otherwise add the buttons twice.
        bar->clear();
        for (uint32_t button : m_customization->Buttons(id)) {
            // A button id of 0 stands for a separator: {5, 0, 7} gives two buttons with a line
            // between them.
            if (button == 0)
                bar->addSeparator();
            else
                bar->addAction(Action(button));
        }
    }
}

void CMainFrame::ApplyCustomization() {
    // User toolbars that were removed go; new ones come, at the top.
    for (auto it = m_toolBars.begin(); it != m_toolBars.end();) {
        // Only ids in the user range can be removed; built-in toolbars stay even though
        // UserToolBars does not list them.
        const bool user = it->first >= kFirstUserToolBarId && it->first <= kLastUserToolBarId;
        if (user && !m_customization->UserToolBars().count(it->first)) {
            // removeToolBar only takes the bar out of the layout and hides it, so it is deleted
            // separately, once control is back in the event loop. The iterator continues from what
            // erase returns, as the old one is no longer valid.
            removeToolBar(it->second);
            it->second->deleteLater();
            it = m_toolBars.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [id, name] : m_customization->UserToolBars()) {
        if (!m_toolBars.count(id)) {
            addToolBar(Qt::TopToolBarArea, MakeToolBar(id, 0));
            m_toolBars[id]->show();
        }
        // Set for old and new toolbars alike, so a renamed one gets its new title too.
        m_toolBars[id]->setWindowTitle(ui::FromAnsi(name));
    }
    RebuildToolBars();
}

void CMainFrame::RestoreLayout() {
    const std::string layout = m_profile.GetProfileString(kLayoutSection, kLayoutKey);
    const std::string geometry = m_profile.GetProfileString(kLayoutSection, kGeometryKey);
    // A missing or unusable geometry falls back to a fixed size. The layout below is handled on
    // its own, so either can be restored without the other.
    if (geometry.empty() || !restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(geometry))))
        resize(1100, 760);
    if (!layout.empty())
        restoreState(QByteArray::fromBase64(QByteArray::fromStdString(layout)), kLayoutVersion);
}

void CMainFrame::SaveState() {
    // The list exists only once Create has got past the bars, so a frame that failed earlier has
    // none to write.
    if (m_recentQueries) m_recentQueries->WriteList(m_profile);
    m_profile.WriteString(kLayoutSection, kLayoutKey, saveState(kLayoutVersion).toBase64().toStdString());
    m_profile.WriteString(kLayoutSection, kGeometryKey, saveGeometry().toBase64().toStdString());
    m_customization->Write(m_profile);
    m_userTools->Write(m_profile);
    m_profile.Flush();
}

QToolBar* CMainFrame::GetToolBar(uint32_t id) const {
    // The attribute bar is kept out of m_toolBars, because RebuildToolBars clears each bar in that
    // map and would remove its widget.
    if (id == kAttributeBarId) return m_attributeToolBar;
    const auto found = m_toolBars.find(id);
    return found == m_toolBars.end() ? nullptr : found->second;
}

QDockWidget* CMainFrame::GetDockBar(uint32_t id) const {
    const auto found = m_docks.find(id);
    return found == m_docks.end() ? nullptr : found->second;
}

// Null contents leave the dock's present widget alone and only replace the interface pointer. With
// contents the dock must already exist, so this comes after CreateBars. The three setters below
// follow the same rules.
void CMainFrame::SetFindGotoBar(QWidget* contents, CFindGotoBarInterface* bar) {
    if (contents) GetDockBar(kFindGotoBarId)->setWidget(contents);
    m_findGotoBar = bar;
}

void CMainFrame::SetBrowseBar(QWidget* contents, CBrowseBarInterface* bar) {
    if (contents) GetDockBar(kBrowseBarId)->setWidget(contents);
    m_browseBar = bar;
}

void CMainFrame::SetReportBar(QWidget* contents, CReportBarInterface* bar) {
    if (contents) GetDockBar(kReportBarId)->setWidget(contents);
    m_reportBar = bar;
}

void CMainFrame::SetWorkspaceBar(QWidget* contents, CWorkspaceBarInterface* bar) {
    if (contents) GetDockBar(kWorkspaceBarId)->setWidget(contents);
    m_workspaceBar = bar;
}

void CMainFrame::ShowPrompt() {
    m_statusBar->showMessage(ui::FromAnsi(m_modes.GetPromptText()));
}

CKorvoViewInterface* CMainFrame::GetActiveMapView() const {
    return GetActiveKorvoView();
}

void CMainFrame::UpdateStatusPanes() {
    CKorvoViewInterface* view = GetActiveMapView();
    // Without a map view the old position is dropped as well, so it can't reappear when a view is
    // opened later.
    if (!view) {
        m_coordinateText.clear();
        m_statusBar->SetPaneText(1, QString());
        m_statusBar->SetPaneOwnerDraw(1, false);
    } else {
        m_statusBar->SetPaneText(1, m_coordinateText);
        const intptr_t percent = ui::SendMessage(view->GetViewWidget(), WM_GET_PROGRESS, 0, 0);
        // Both ends mean that no work is under way, so the pane shows the coordinates. Anything
        // else, such as 40, hands the same pane to the progress bar.
        if (percent == 0 || percent == 100) {
            m_statusBar->SetPaneOwnerDraw(1, false);
        } else {
            m_statusBar->SetPaneOwnerDraw(1, true);
            m_progressPane->SetPos(static_cast<int>(percent), false);
        }
    }
    m_statusBar->SetPaneText(2, m_scaleText);
}

intptr_t CMainFrame::OnMessage(uint32_t message, uintptr_t wParam, intptr_t /*lParam*/) {
    if (message != WM_OPEN_QUERY_WIZARD) return 0;
    // wParam carries a pointer to a zero-terminated text, or 0 for none, which opens the wizard
    // with an empty one. The text is copied before the call.
    OnOpenQueryWizard(wParam ? std::string(reinterpret_cast<const char*>(wParam)) : std::string());
    return 1;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Saved first, while the bars are still in place for saveState to record.
    SaveState();
    CMessageReceiver<ui::CMDIFrameWnd>::closeEvent(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // The mouse over the frame or its bars, outside any map view: no position and no scale to show.
    if (event->type() == QEvent::Enter) {
        m_coordinateText.clear();
        m_scaleText.clear();
    }
    return CMessageReceiver<ui::CMDIFrameWnd>::eventFilter(watched, event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers a drop only if the drag was accepted on entry, so anything without URLs is
    // turned away here.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    if (!GetApp()) return;
    // Each dropped file opens under "<Auto>", whatever its name holds after a comma.
    const QString automatic = ", " + ui::FromAnsi(AutoConfigurationName());
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) GetApp()->OpenDocumentText(QString(url.toLocalFile() + automatic));
    event->acceptProposedAction();
}
