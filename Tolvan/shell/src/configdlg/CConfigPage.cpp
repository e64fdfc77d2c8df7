// The page base: the keys a page keeps from its dialog, its change message and its prompts.
#include "shell/configdlg/CConfigPage.h"

#include <QKeyEvent>
#include <QPushButton>

#include "kernel/StringTable.h"
#include "shell/ShellHelpers.h"
#include "shell/ShellMessages.h"
#include "shell/configdlg/CConfigPrompts.h"
#include "ui/AnsiText.h"

// Gives configuration pages their common behaviour. It names each page by its template number,
// stops Enter and Escape from reaching the dialog, reports changes to the top-level window and
// supplies prompts, texts and buttons. Derived pages call NotifyChanged after an edit and may
// override OnMessage, which here answers 0.
CConfigPage::CConfigPage(int templateId, QWidget* parent)
    : ui::CMessageReceiver<QWidget>(parent), m_templateId(templateId) {
    setObjectName(QString::number(templateId));
}

CConfigPage::~CConfigPage() = default;

intptr_t CConfigPage::OnMessage(uint32_t, uintptr_t, intptr_t) {
    return 0;
}

void CConfigPage::keyPressEvent(QKeyEvent* event) {
    // What the controls left unhandled ends here, so the dialog sees neither key.
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->accept();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void CConfigPage::NotifyChanged() {
    // Sent to the top-level window, so a page needs no pointer to the dialog that holds it.
    ui::SendMessage(window(), WM_CONFIG_CHANGED, 0, 0);
}

CConfigPrompts& CConfigPage::Prompts() {
    // A prompts object that has been set takes precedence. Otherwise the page creates its own on
    // first use and keeps it for later calls.
    if (m_prompts != nullptr) return *m_prompts;
    if (!m_ownPrompts) m_ownPrompts = std::make_unique<CQtConfigPrompts>(this);
    return *m_ownPrompts;
}

void CConfigPage::EnableControls(bool enable) {
    EnableChildWindows(this, enable);
}

QPushButton* CConfigPage::MakeButton(int id, uint32_t textId) {
    auto* button = Named(new QPushButton(Text(textId), this), id);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then click
    // one of them.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QString CConfigPage::Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}
