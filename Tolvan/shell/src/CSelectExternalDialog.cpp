// The Select prompt of an automation client's pick.
#include "shell/CSelectExternalDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "kernel/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/ShellHelpers.h"
#include "ui/AnsiText.h"

namespace {

// Prompts for a selection on behalf of an automation client, with a single prompt current at a
// time. Open() retires an earlier prompt before it shows the new one. Cancel closes the prompt
// first, then notifies the document if its pointer is still set, or else has the main frame
// restore its mode.
constexpr uint32_t kCaptionText = 35480;  // "Select"
constexpr uint32_t kCancelText = 35481;   // "Cancel"

QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

}  // namespace

// QPointer becomes null when the dialog is destroyed, so a prompt deleted through WA_DeleteOnClose
// leaves no dangling pointer behind.
QPointer<CSelectExternalDialog> CSelectExternalDialog::s_current;

CSelectExternalDialog::CSelectExternalDialog(CKorvoDoc& document, const QString& prompt, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_document(&document) {
    setObjectName(QString::number(kTemplateId));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Text(kCaptionText));
    auto* text = new QLabel(prompt, this);
    text->setObjectName(QString::number(kPromptId));
    auto* cancel = new QPushButton(Text(kCancelText), this);
    cancel->setObjectName(QString::number(kCancelId));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(text, 1);
    layout->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CSelectExternalDialog* CSelectExternalDialog::Open(CKorvoDoc& document, const QString& prompt,
                                                   QWidget* parent) {
    CloseCurrent();
    s_current = new CSelectExternalDialog(document, prompt, parent);
    s_current->show();
    return s_current;
}

CSelectExternalDialog* CSelectExternalDialog::Current() {
    return s_current;
}

void CSelectExternalDialog::CloseCurrent() {
    if (CSelectExternalDialog* open = s_current) {
        // Cleared first, so nothing that runs during hide() finds this prompt as the current one.
        // deleteLater() is needed because the call can come from the dialog's own Cancel button,
        // whose handler is still running.
        s_current = nullptr;
        open->hide();
        open->deleteLater();
    }
}

void CSelectExternalDialog::OnCancel() {
    CKorvoDoc* document = m_document.get();
    CloseCurrent();  // this prompt; it is deleted from the event loop
    if (document != nullptr) {
        // The old prompt is already retired here, so one opened in response is not closed by this
        // cancel.
        document->NotifyExternalSelection(0, 1);
    } else if (auto* frame = FindWindowByClass<CMainFrame>()) {
        frame->RestoreMode();
    }
}
