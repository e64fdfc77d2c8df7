// The map views' and documents' requests of the user while nobody controls the process.
#include "app/automation/CUnattendedServices.h"

#include "TolvanCore/CZEB_ErrorStack.h"
#include "app/automation/CAutomationServer.h"
#include "kernel/StringTable.h"
#include "shell/CKorvoDoc.h"
#include "shell/CKorvoErrorDialog.h"  // ErrorMessage
#include "ui/AnsiText.h"

// The function is asked at each request rather than once, because control can pass to and from the
// user while the process runs.
CUnattendedServices::CUnattendedServices(std::function<bool()> attended) : m_attended(std::move(attended)) {}

void CUnattendedServices::Install() {
    // Must be read before this object is installed; afterwards it would point to this object, and
    // forwarding would call itself without end.
    m_previous = &MapViewServices();  // the application's own when none is installed
    m_replaced = SetMapViewServices(this);
    m_installed = true;
    // Setting empty hooks is the way to get the current ones. One copy is kept for the destructor;
    // the other goes back in with only showErrors replaced.
    CKorvoDoc::Hooks hooks = CKorvoDoc::SetHooks({});
    m_previousHooks = std::make_unique<CKorvoDoc::Hooks>(hooks);
    // The capture takes the former hook before the assignment overwrites it.
    hooks.showErrors = [this, attendedErrors = hooks.showErrors] {
        if (!m_attended()) {
            qCWarning(lcAutomation).noquote() << "errors, shown to nobody:" << ErrorStackText().c_str();
            return;
        }
        if (attendedErrors)
            attendedErrors();
        else
            CKorvoDoc::ShowErrorDialog();
    };
    CKorvoDoc::SetHooks(std::move(hooks));
}

CUnattendedServices::~CUnattendedServices() {
    // Without Install() there is nothing to put back, and m_previousHooks is still null.
    if (!m_installed) return;
    CKorvoDoc::SetHooks(*m_previousHooks);
    SetMapViewServices(m_replaced);
}

std::string CUnattendedServices::ErrorStackText() {
    std::string text;
    const std::vector<CZEB_ErrorRecord> records = theErrorStack.Snapshot();
    // Walks from the last record to the first and skips those without a message, so records A, an
    // empty one and C give "C; A".
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const QString message = ErrorMessage(*it);
        if (message.isEmpty()) continue;
        if (!text.empty()) text += "; ";
        text += message.toStdString();
    }
    return text;
}

void CUnattendedServices::ShowMessage(QWidget* parent, uint32_t stringId) {
    if (m_attended()) return m_previous->ShowMessage(parent, stringId);
    qCWarning(lcAutomation).noquote()
        << "message, shown to nobody:" << kernel::LoadResString(stringId).c_str();
}

bool CUnattendedServices::AskYesNo(QWidget* parent, uint32_t stringId) {
    if (m_attended()) return m_previous->AskYesNo(parent, stringId);
    qCWarning(lcAutomation).noquote() << "question, answered No:" << kernel::LoadResString(stringId).c_str();
    // The caller goes on at once, as if the user had declined, so an unattended call does not wait
    // on a dialog.
    return false;
}

bool CUnattendedServices::AskRetry(QWidget* parent, uint32_t stringId) {
    if (m_attended()) return m_previous->AskRetry(parent, stringId);
    qCWarning(lcAutomation).noquote() << "retry, answered Cancel:" << kernel::LoadResString(stringId).c_str();
    return false;
}

bool CUnattendedServices::ShowErrors(QWidget* parent) {
    if (m_attended()) return m_previous->ShowErrors(parent);
    qCWarning(lcAutomation).noquote() << "errors, shown to nobody:" << ErrorStackText().c_str();
    // Errors count as acknowledged, unlike the questions above, which are declined.
    return true;  // OK
}

std::optional<std::string> CUnattendedServices::SelectConfiguration(QWidget* parent) {
    if (m_attended()) return m_previous->SelectConfiguration(parent);
    qCWarning(lcAutomation) << "\"Select Configuration\" answered Cancel: nobody controls the window";
    return std::nullopt;
}

void CUnattendedServices::ShowMeAgain(QWidget* parent, uint32_t captionId, uint32_t messageId) {
    // With nobody there the notice is dropped, without a log line.
    if (m_attended()) m_previous->ShowMeAgain(parent, captionId, messageId);
}

void CUnattendedServices::RunViewSettings(CKorvoView& view, uint32_t commandId) {
    // A settings command likewise does nothing while unattended, and the view keeps its settings.
    if (m_attended()) m_previous->RunViewSettings(view, commandId);
}
