// CFindGotoBar: the contents of the main frame's "Find / Goto" docking bar: the tab control 160 with the
// tabs "Find" and "Goto" over the Find dialog (226) and the Goto dialog (1544). The dialog of the tab not
// selected stays a window of zero size, disabled, rather than hidden.
#pragma once

#include <QWidget>

#include "shell/FrameHooks.h"

class CDlgFind;
class CDlgGoto;
class CFindGotoHost;
struct CFindStores;
class QTabBar;
namespace kernel {
class Profile;
}

class CFindGotoBar : public QWidget, public CFindGotoBarInterface {
  public:
    static constexpr uint32_t kTabsId = 160;
    static constexpr int kFindTab = 0;
    static constexpr int kGotoTab = 1;

    // `host`, `stores` and `profile` must outlive the bar.
    CFindGotoBar(CFindGotoHost& host, CFindStores& stores, kernel::Profile& profile,
                 QWidget* parent = nullptr);

    // CFindGotoBarInterface: the main frame's Edit / Find, Edit / Goto and View / Find and Goto, and the
    // map view when it asks for a polygon.
    void SelectTab(int tab) override;
    void FocusFindText() override;

    CDlgFind& Find() { return *m_find; }
    CDlgGoto& Goto() { return *m_goto; }
    int SelectedTab() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Lays the tab control over the bar and the selected tab's dialog over its display area.
    void ShowTab();

    QTabBar* m_tabs;
    CDlgFind* m_find;
    CDlgGoto* m_goto;
};
