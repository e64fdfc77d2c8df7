// CConfigPage: what every tab page of the configuration dialog shares. A page is a child widget of the
// dialog that edits the configuration it was given in place and tells the dialog of every change.
#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>

#include "ui/Messages.h"

class CConfiguration;
class CConfigPrompts;
class QPushButton;

// The page protocol:
// - SetConfig hands the page the configuration to edit (the dialog's working copy), or null: the page
//   then disables its controls and shows neutral values. Each call fills the page afresh.
// - Every edit is written straight into that configuration and followed by WM_CONFIG_CHANGED (no
//   parameters) to the page's window, the dialog, when the edit counts as a modification.
// - Enter and Escape inside a page do nothing: they neither press the dialog's default button nor close
//   it. A page's own buttons are never default buttons.
// - The page's object name is its template id; each control's is its resource id.
// User-interface thread only. The configuration outlives the page's use of it (the dialog's member).
class CConfigPage : public ui::CMessageReceiver<QWidget> {
  public:
    CConfigPage(int templateId, QWidget* parent);
    ~CConfigPage() override;

    int GetTemplateId() const { return m_templateId; }
    virtual void SetConfig(CConfiguration* configuration) = 0;
    CConfiguration* GetConfig() const { return m_config; }

    // The questions the page asks go to `prompts` (not owned; null: the application's dialogs).
    void SetPrompts(CConfigPrompts* prompts) { m_prompts = prompts; }

    // A page handles no window message unless it says so.
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

    // WM_CONFIG_CHANGED to the dialog.
    void NotifyChanged();
    CConfigPrompts& Prompts();
    // Enables or disables every control of the page.
    void EnableControls(bool enable);
    // A push button with resource id `id` and the text of string `textId`, never a default button.
    QPushButton* MakeButton(int id, uint32_t textId);
    // `widget` named by its resource id.
    template <class W>
    W* Named(W* widget, int id) {
        widget->setObjectName(QString::number(id));
        return widget;
    }
    // String `id` of the string table.
    static QString Text(uint32_t id);

    CConfiguration* m_config = nullptr;

  private:
    const int m_templateId;
    CConfigPrompts* m_prompts = nullptr;
    std::unique_ptr<CConfigPrompts> m_ownPrompts;
};
