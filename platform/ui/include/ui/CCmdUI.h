// CCmdUI: what an update handler may change of one command's action (menu item and toolbar button).
#pragma once

#include <QString>

#include <cstdint>

class QAction;

namespace ui {

// Made for one command id by an update pass; Enable, SetCheck and SetText reach the command's QAction
// (when there is one) at once, and are remembered for whoever runs the pass.
class CCmdUI {
  public:
    CCmdUI(uint32_t id, QAction* action) : m_id(id), m_action(action) {}

    uint32_t GetId() const { return m_id; }
    QAction* GetAction() const { return m_action; }

    void Enable(bool on = true);
    // 0 unchecked, 1 checked, 2 indeterminate (shown checked: actions have two states).
    void SetCheck(int state = 1);
    void SetText(const QString& text);

    bool EnableChanged() const { return m_enableChanged; }
    bool IsEnabled() const { return m_enabled; }
    int GetCheck() const { return m_check; }

  private:
    const uint32_t m_id;
    QAction* const m_action;
    bool m_enableChanged = false;  // an update handler called Enable
    bool m_enabled = false;
    int m_check = 0;
};

}  // namespace ui
