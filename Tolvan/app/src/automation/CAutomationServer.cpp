// The automation objects' server: the holds of the clients, their leaving and the end of the process.
#include "app/automation/CAutomationServer.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include "app/automation/CAutomationObject.h"
#include "app/automation/CTolvanAuto.h"
#include "app/automation/CViewAuto.h"
#include "kernel/StringTable.h"
#include "mapview/CKorvoView.h"
#include "shell/CMainFrame.h"
#include "ui/AnsiText.h"

// Decides how long automation objects and the process itself live, from a map of client bus names
// to the objects each one holds. Handing out an object adds a hold; a release, a client leaving
// the bus or an object's destruction removes holds. An object whose lifetime ends when unheld is
// then disposed of, and the process quits once no user controls it, nothing is held and no
// document is open. One call at a time may wait for a dialog.
Q_LOGGING_CATEGORY(lcAutomation, "tolvan.automation", QtWarningMsg)

namespace {

constexpr uint32_t kBusyText = 35488;  // another call is waiting for a dialog to close

}  // namespace

CAutomationServer::CAutomationServer(QDBusConnection bus, Host host, bool userControl)
    : m_bus(std::move(bus)), m_host(std::move(host)), m_userControl(userControl) {
    // The signals' object paths are relayed through queued meta calls.
    qRegisterMetaType<QDBusObjectPath>();
    // The watcher needs the connection before it can report a client's departure; the names
    // themselves are added by Hold.
    m_watcher.setConnection(m_bus);
    m_watcher.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(&m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            [this](const QString& client) { OnClientGone(client); });
    // The window that no user controls must not end the process by closing.
    if (!m_userControl) QApplication::setQuitOnLastWindowClosed(false);
}

CAutomationServer::~CAutomationServer() {
    // The application object goes first, while the hold map still exists, because its destructor
    // calls Forget.
    m_application.reset();
    // The document and record objects still held go with the server.
    std::set<CAutomationObject*> owned;
    // Several clients may hold one object, so the set collects each pointer once and prevents a
    // double delete.
    for (const auto& [client, held] : m_holds)
        for (CAutomationObject* object : held)
            if (object->GetLifetime() == CAutomationObject::Lifetime::EndsWhenUnheld) owned.insert(object);
    // Cleared before the deletes, so the Forget call from each destructor finds an empty map.
    m_holds.clear();
    for (CAutomationObject* object : owned)
        delete object;
}

bool CAutomationServer::Start() {
    if (!m_bus.isConnected()) return false;  // the start says so already
    m_application = std::make_unique<CTolvanAuto>(*this);
    if (!m_application->Export()) {
        qCWarning(lcAutomation) << "cannot export" << kApplicationPath << m_bus.lastError().message();
        return false;
    }
    return true;
}

// Gives the path without recording a hold, unlike HandOutView, so it doesn't keep the process
// running.
QDBusObjectPath CAutomationServer::ViewPath(CKorvoView* view) {
    if (view == nullptr) return NullPath();
    CViewAuto* object = CViewAuto::Of(*this, *view);
    return object != nullptr ? object->ObjectPath() : NullPath();
}

QDBusObjectPath CAutomationServer::HandOutView(CKorvoView* view, const QString& client) {
    CViewAuto* object = view != nullptr ? CViewAuto::Of(*this, *view) : nullptr;
    if (object == nullptr) return NullPath();
    Hold(*object, client);
    return object->ObjectPath();
}

// A client holds an object at most once: asking twice for the same view adds one entry, and a
// single release drops it. Calls without a client name leave no hold.
void CAutomationServer::Hold(CAutomationObject& object, const QString& client) {
    if (client.isEmpty()) return;
    std::set<CAutomationObject*>& held = m_holds[client];
    // An empty set means the entry was just created, as emptied entries are erased elsewhere, so
    // each client is watched once.
    if (held.empty()) m_watcher.addWatchedService(client);
    if (held.insert(&object).second) qCInfo(lcAutomation).noquote() << client << "holds" << object.Path();
}

bool CAutomationServer::IsHeld(const CAutomationObject& object) const {
    for (const auto& [client, held] : m_holds)
        if (held.count(const_cast<CAutomationObject*>(&object)) != 0) return true;
    return false;
}

// The lifetime check runs even if this client held nothing, so an object that nobody holds is
// still disposed of. With two holders, the first release leaves the object alive and the second
// ends it.
void CAutomationServer::Drop(CAutomationObject& object, const QString& client) {
    const auto it = m_holds.find(client);
    if (it != m_holds.end() && it->second.erase(&object) != 0) {
        qCInfo(lcAutomation).noquote() << client << "releases" << object.Path();
        if (it->second.empty()) {
            m_holds.erase(it);
            m_watcher.removeWatchedService(client);
        }
    }
    if (object.GetLifetime() == CAutomationObject::Lifetime::EndsWhenUnheld && !IsHeld(object))
        Dispose(object);
    QuitWhenUnused();
}

void CAutomationServer::Forget(CAutomationObject* object) {
    for (auto it = m_holds.begin(); it != m_holds.end();) {
        it->second.erase(object);
        if (it->second.empty()) {
            // The watch is removed before the erase because the client's name is the key of that
            // entry.
            m_watcher.removeWatchedService(it->first);
            it = m_holds.erase(it);
        } else {
            ++it;
        }
    }
}

void CAutomationServer::OnClientGone(const QString& client) {
    const auto it = m_holds.find(client);
    if (it == m_holds.end()) return;
    qCInfo(lcAutomation).noquote() << client << "left the bus";
    // The set is moved out and the entry erased before the loop, so IsHeld counts the remaining
    // clients alone.
    const std::set<CAutomationObject*> held = std::move(it->second);
    m_holds.erase(it);
    m_watcher.removeWatchedService(client);
    // Its document objects are detached with it, so their documents' frames may close again.
    for (CAutomationObject* object : held)
        if (object->GetLifetime() == CAutomationObject::Lifetime::EndsWhenUnheld && !IsHeld(*object))
            Dispose(*object);
    QuitWhenUnused();
}

void CAutomationServer::Dispose(CAutomationObject& object) {
    // Withdrawn at once, so a later call finds no object; deleted from the event loop, as the call that
    // released it may still be on its way back through the object's adaptor.
    object.Withdraw();
    object.deleteLater();
}

bool CAutomationServer::HasHolds() const {
    // Valid as a test because an entry is erased as soon as its set becomes empty.
    return !m_holds.empty();
}

// Once the user has control, losing the last hold no longer ends the process; closing the last
// window does.
void CAutomationServer::GiveUserControl() {
    m_userControl = true;
    QApplication::setQuitOnLastWindowClosed(true);
    if (CMainFrame* frame = m_host.frame ? m_host.frame() : nullptr) {
        if (!frame->isVisible()) frame->show();
    }
}

// Returns false without changing anything when no client holds an object, and the window then
// closes normally. Otherwise control goes back to the clients, and their last release can end the
// process.
bool CAutomationServer::HideInsteadOfClose() {
    if (!HasHolds()) return false;
    m_userControl = false;
    QApplication::setQuitOnLastWindowClosed(false);
    if (CMainFrame* frame = m_host.frame ? m_host.frame() : nullptr) frame->hide();
    qCInfo(lcAutomation) << "the main window hides: clients hold objects";
    return true;
}

void CAutomationServer::WatchMainWindow(CMainFrame& frame) {
    frame.installEventFilter(this);
    // Uses the application object, so Start must have created it first.
    m_application->WatchFrame();
}

bool CAutomationServer::eventFilter(QObject* watched, QEvent* event) {
    // HideInsteadOfClose changes state, so it stands last and runs only for a close of the main
    // window.
    if (event->type() == QEvent::Close && watched == (m_host.frame ? m_host.frame() : nullptr) &&
        HideInsteadOfClose()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CAutomationServer::QuitWhenUnused() {
    // From the event loop: the call being served gets its reply first.
    QTimer::singleShot(0, this, [this] {
        // The conditions are tested when the timer fires, not when it is set, so a hold taken or a
        // document opened in between keeps the process alive.
        if (m_userControl || HasHolds()) return;
        if (m_host.documents && !m_host.documents().empty()) return;
        qCInfo(lcAutomation) << "nothing is held and no document is open: the process ends";
        if (m_host.quit) m_host.quit();
    });
}

// False means the busy error has already been sent, so the caller must not start its dialog. True
// keeps the message until FinishDialogCall answers it.
bool CAutomationServer::BeginDialogCall(const QDBusMessage& call) {
    if (m_dialogCall) {
        m_bus.send(call.createErrorReply(QString::fromLatin1(kBusyError),
                                         ui::FromAnsi(kernel::LoadResString(kBusyText))));
        return false;
    }
    m_dialogCall = call;
    return true;
}

void CAutomationServer::FinishDialogCall(const QVariant& result) {
    if (!m_dialogCall) return;
    const QDBusMessage call = *m_dialogCall;
    // Cleared before the reply goes out, so the slot is free for the client's next call, and a
    // second finish sends nothing.
    m_dialogCall.reset();
    m_bus.send(call.createReply(result));
}
