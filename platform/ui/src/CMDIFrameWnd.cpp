// The main window: MDI area, menus 128 and 129, the actions of the commands and their updates.
#include "ui/CMDIFrameWnd.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>

#include "ui/CMDIChildWnd.h"
#include "ui/CWinApp.h"

namespace ui {

namespace {

// Set on a menu whose opening updates its actions.
constexpr const char* kWatchedProperty = "ui.updatesOnShow";

}  // namespace

// Menus follow the child windows through subWindowActivated, and the timer refreshes the actions'
// states between menu openings. The first frame made for an application registers itself as the
// main frame; a later one leaves that registration alone.
CMDIFrameWnd::CMDIFrameWnd(CWinApp* app) : m_app(app), m_mdiArea(new QMdiArea(this)) {
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] { ShowMenus(); });
    m_updateTimer.setInterval(kUpdateIntervalMs);
    connect(&m_updateTimer, &QTimer::timeout, this, [this] { UpdateCommands(); });
    m_updateTimer.start();
    if (m_app != nullptr && m_app->GetMainFrame() == nullptr) m_app->SetMainFrame(this);
}

CMDIFrameWnd::~CMDIFrameWnd() {
    m_updateTimer.stop();
    // The children go while this frame is still whole: their documents close as their views go.
    for (QMdiSubWindow* child : m_mdiArea->subWindowList())
        delete child;
    // Cleared last, so the application still knows its main frame while the documents close.
    if (m_app != nullptr && m_app->GetMainFrame() == this) m_app->SetMainFrame(nullptr);
}

// One action per id, made on first request and shared by whoever asks again. Its object name is
// the id in decimal, such as "57600"; UpdateMenuCommands reads the id back from it, so the name
// must not be changed.
QAction* CMDIFrameWnd::Action(uint32_t id) {
    if (QAction* action = FindAction(id)) return action;
    auto* action = new QAction(this);
    action->setObjectName(QString::number(id));
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    m_actions.emplace(id, action);
    return action;
}

QAction* CMDIFrameWnd::FindAction(uint32_t id) const {
    const auto it = m_actions.find(id);
    return it != m_actions.end() ? it->second : nullptr;
}

void CMDIFrameWnd::SetMenus(const QList<QMenu*>& noChild, const QList<QMenu*>& withChild) {
    m_menusNoChild = noChild;
    m_menusWithChild = withChild;
    for (QMenu* menu : noChild + withChild)
        WatchMenu(menu);
    // 0 stands for no menu set shown yet, so ShowMenus rebuilds the bar even when the kind of menu
    // stays the same.
    m_currentMenu = 0;
    ShowMenus();
}

void CMDIFrameWnd::WatchMenu(QMenu* menu) {
    // Once per menu: a lambda connection cannot be made unique by Qt.
    if (menu->property(kWatchedProperty).toBool()) return;
    // Marked before the submenus are visited. A menu that is already marked is not searched again,
    // so submenus added to it later are not picked up through it.
    menu->setProperty(kWatchedProperty, true);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenuCommands(menu); });
    for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr) WatchMenu(action->menu());
    }
}

// The choice depends on whether child frames exist, not on which is active. When the set is
// unchanged it returns early, so the timer can call it on each tick without rebuilding the bar.
void CMDIFrameWnd::ShowMenus() {
    const uint32_t wanted = GetChildren().empty() ? kMenuNoChild : kMenuWithChild;
    if (wanted == m_currentMenu) return;
    m_currentMenu = wanted;
    // This takes the menus off the bar without deleting them, so both sets can be shown again
    // later.
    menuBar()->clear();
    for (QMenu* menu : wanted == kMenuNoChild ? m_menusNoChild : m_menusWithChild)
        menuBar()->addMenu(menu);
}

void CMDIFrameWnd::AddChild(CMDIChildWnd* frame) {
    m_mdiArea->addSubWindow(frame);
    // Once the child is out of the MDI area's list, the menu may change back.
    connect(
        frame, &QObject::destroyed, this, [this] { ShowMenus(); }, Qt::QueuedConnection);
}

CMDIChildWnd* CMDIFrameWnd::GetActiveChild() const {
    // currentSubWindow keeps its answer while another top-level window, such as a dialog, is
    // active; activeSubWindow would give null then and the commands would lose their view and
    // document.
    return dynamic_cast<CMDIChildWnd*>(m_mdiArea->currentSubWindow());
}

CView* CMDIFrameWnd::GetActiveView() const {
    CMDIChildWnd* child = GetActiveChild();
    return child != nullptr ? child->GetActiveView() : nullptr;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildren() const {
    std::vector<CMDIChildWnd*> children;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        if (auto* child = dynamic_cast<CMDIChildWnd*>(window)) children.push_back(child);
    }
    return children;
}

bool CMDIFrameWnd::ExecuteCommand(uint32_t id) {
    return CCommandRoute(*this).Execute(id);
}

void CMDIFrameWnd::UpdateAction(const CCommandRoute& route, uint32_t id, QAction* action) {
    CCmdUI cmdUI(id, action);
    route.Update(cmdUI);
}

// The route is collected once for the whole pass and holds plain pointers, so an update handler
// must not destroy a target such as a view or a document.
void CMDIFrameWnd::UpdateCommands() {
    ShowMenus();
    const CCommandRoute route(*this);
    for (const auto& [id, action] : m_actions)
        UpdateAction(route, id, action);
}

// Covers only the menu's own entries, since a watched submenu updates itself when it opens.
void CMDIFrameWnd::UpdateMenuCommands(QMenu* menu) {
    const CCommandRoute route(*this);
    for (QAction* action : menu->actions()) {
        bool isNumber = false;
        const uint32_t id = action->objectName().toUInt(&isNumber);
        // Separators and submenu entries without a numeric name drop out here. The comparison also
        // rejects an action that has a number as its name but did not come from Action().
        if (isNumber && FindAction(id) == action) UpdateAction(route, id, action);
    }
}

// With the timer off, watched menus still update when they open.
void CMDIFrameWnd::SetUpdateTimerActive(bool on) {
    if (on) {
        m_updateTimer.start();
    } else {
        m_updateTimer.stop();
    }
}

// The first target with a handler wins, so the order runs from the active child's view, document
// and template through the child and this frame to the application.
void CMDIFrameWnd::AppendRoute(std::vector<CCmdTarget*>& route) {
    if (CMDIChildWnd* child = GetActiveChild()) child->AppendRoute(route);
    route.push_back(this);
    if (m_app != nullptr) m_app->AppendRoute(route);
}

}  // namespace ui
