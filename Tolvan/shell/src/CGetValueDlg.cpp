// The value prompt: its rules and its dialog.
#include "shell/CGetValueDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/CFilterEdit.h"
#include "shell/ShellHelpers.h"
#include "ui/AnsiText.h"

// Asks for one text value and enables OK only while the text is acceptable. Initialise() copies
// the dialog's fields into the controls and a fresh CGetValueState; each edit updates that state,
// which decides on OK, and accept() writes the value back. A cancelled dialog leaves value as it
// was. The fields must be set before exec() or the first show.
CGetValueState::CGetValueState(std::string initialValue, std::string refusedChars, bool required)
    : m_value(std::move(initialValue)), m_refused(std::move(refusedChars)), m_required(required) {
    Evaluate(ui::FromAnsi(m_value));
}

void CGetValueState::OnTextChanged(const QString& text) {
    // The stored value is trimmed, but the check sees the raw text.
    m_value = TrimBlanks(ui::ToAnsi(text));
    Evaluate(text);
}

void CGetValueState::Evaluate(const QString& text) {
    bool exact = true;
    const std::string ansi = ui::ToAnsi(text, &exact);
    // Repeats the edit's own filter because pasted text bypasses it; an empty refused list matches
    // nothing.
    const bool refused = !exact || ansi.find_first_of(m_refused) != std::string::npos;
    // With m_required set, two spaces trim to nothing and disable OK; without it even an empty
    // text passes.
    m_okEnabled = !refused && !(m_required && TrimBlanks(ansi).empty());
}

CGetValueDlg::CGetValueDlg(QWidget* parent)
    : QDialog(parent), m_edit(new CFilterEdit(this)), m_prompt(new QLabel(this)), m_ok(nullptr) {
    setObjectName(QString::number(kTemplateId));
    m_prompt->setObjectName(QString::number(kPromptId));
    m_edit->setObjectName(QString::number(kEditId));
    QDialogButtonBox* buttons = MakeDialogButtons(this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
}

int CGetValueDlg::exec() {
    Initialise();
    return QDialog::exec();
}

void CGetValueDlg::accept() {
    if (!m_state || !m_state->IsOkEnabled()) return;
    value = m_state->Value();
    QDialog::accept();
}

void CGetValueDlg::showEvent(QShowEvent* event) {
    if (!m_state) Initialise();  // shown without exec() (tests, open())
    QDialog::showEvent(event);
}

void CGetValueDlg::Initialise() {
    setWindowTitle(ui::FromAnsi(caption));
    m_prompt->setText(ui::FromAnsi(prompt));
    m_edit->rules.refused = refusedChars;
    m_state = std::make_unique<CGetValueState>(value, refusedChars, required);
    // exec() may run again on the same dialog; without this, handlers would pile up and setText()
    // would trim the initial value.
    disconnect(m_edit, &QLineEdit::textChanged, this, nullptr);
    m_edit->setText(ui::FromAnsi(value));  // before the connection: the initial value stays untrimmed
    m_edit->setCursorPosition(static_cast<int>(m_edit->text().size()));
    m_ok->setEnabled(m_state->IsOkEnabled());
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_state->OnTextChanged(text);
        m_ok->setEnabled(m_state->IsOkEnabled());
    });
    m_edit->setFocus();
}
