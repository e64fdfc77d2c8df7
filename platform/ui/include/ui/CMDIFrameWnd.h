// CMDIFrameWnd: the main window with its MDI area of child frames, its two menus (one while no child
// is open, one while any is), one QAction per command id and the updates of those actions.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QTimer>

#include <cstdint>
#include <map>

#include "ui/CCmdTarget.h"

class QMdiArea;
class QMenu;

namespace ui {

class CMDIChildWnd;
class CView;
class CWinApp;

class CMDIFrameWnd : public QMainWindow, public CCmdTarget {
  public:
    // Menu resource ids: the menu shown with no child frame, and the one shown with a child.
    static constexpr uint32_t kMenuNoChild = 128;
    static constexpr uint32_t kMenuWithChild = 129;
    // How often the actions are brought up to date.
    static constexpr int kUpdateIntervalMs = 100;

    explicit CMDIFrameWnd(CWinApp* app = nullptr);
    ~CMDIFrameWnd() override;

    QMdiArea* GetMdiArea() const { return m_mdiArea; }
    CWinApp* GetApp() const { return m_app; }

    // The one action of command `id` (objectName: the id in decimal), made at the first request and
    // shared by every menu and toolbar. Triggering it runs the command through the route.
    QAction* Action(uint32_t id);
    QAction* FindAction(uint32_t id) const;
    const std::map<uint32_t, QAction*>& Actions() const { return m_actions; }

    // The top-level menus of menu 128 and of menu 129, owned by the frame. The menu bar shows the
    // first set while no child frame is open and the second while one is. Each menu (and submenu)
    // brings its own actions up to date as it opens.
    void SetMenus(const QList<QMenu*>& noChild, const QList<QMenu*>& withChild);
    uint32_t GetCurrentMenuId() const { return m_currentMenu; }
    // Makes `menu`'s actions update as it opens (SetMenus does it for its menus).
    void WatchMenu(QMenu* menu);

    // Adds `frame` to the MDI area (it is shown by ActivateFrame).
    void AddChild(CMDIChildWnd* frame);
    CMDIChildWnd* GetActiveChild() const;
    // The active child's view: the target of commands. A view in a docking bar never is.
    CView* GetActiveView() const;
    std::vector<CMDIChildWnd*> GetChildren() const;

    // Runs command `id` through the route from this frame; false when nothing handles it.
    bool ExecuteCommand(uint32_t id);
    // One update pass: every action, or the actions of one menu.
    void UpdateCommands();
    void UpdateMenuCommands(QMenu* menu);
    // Stops or restarts the update timer (tests, benchmarks).
    void SetUpdateTimerActive(bool on);

    // Command route: the active child (view, document, template, frame), this frame, the application.
    void AppendRoute(std::vector<CCmdTarget*>& route) override;

  private:
    void ShowMenus();
    void UpdateAction(const CCommandRoute& route, uint32_t id, QAction* action);

    CWinApp* const m_app;
    QMdiArea* m_mdiArea;
    std::map<uint32_t, QAction*> m_actions;  // owned by the frame as Qt children
    QList<QMenu*> m_menusNoChild, m_menusWithChild;
    uint32_t m_currentMenu = 0;
    QTimer m_updateTimer;
};

}  // namespace ui
