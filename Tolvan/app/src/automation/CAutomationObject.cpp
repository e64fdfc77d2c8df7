// The automation objects' shared part: the path, the export and the clients' holds.
#include "app/automation/CAutomationObject.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include "app/automation/CAutomationServer.h"
#include "ui/AnsiText.h"

// Ties an object's presence on the bus to its lifetime and passes clients' holds to the server,
// which keeps the records. Export publishes the object's adaptors under its path, HeldByCaller and
// Release add and drop the calling client's hold, and destruction removes both the export and any
// holds left.
CAutomationObject::CAutomationObject(CAutomationServer& server, QString path, Lifetime lifetime,
                                     QObject* parent)
    : QObject(parent), m_server(&server), m_path(std::move(path)), m_lifetime(lifetime) {}

CAutomationObject::~CAutomationObject() {
    Withdraw();
    // Removes this pointer from the holds, which would otherwise dangle.
    if (m_server) m_server->Forget(this);
}

void CAutomationObject::Withdraw() {
    if (m_exported && m_server) m_server->Bus().unregisterObject(m_path);
    // Clearing the flag makes a second call harmless: the server withdraws an object before its
    // deferred deletion, and the destructor does so again.
    m_exported = false;
}

bool CAutomationObject::Export() {
    m_exported = m_server && m_server->Bus().registerObject(m_path, this, QDBusConnection::ExportAdaptors);
    return m_exported;
}

void CAutomationObject::Release() {
    if (m_server) m_server->Drop(*this, Caller());
}

QString CAutomationObject::Caller() const {
    // Outside a D-Bus call there is no message to read, so the name is empty.
    return calledFromDBus() ? message().service() : QString();
}

void CAutomationObject::HeldByCaller() {
    if (m_server && calledFromDBus()) m_server->Hold(*this, message().service());
}

QString CAutomationObject::TextOf(const char* ansi) {
    return ui::FromAnsi(ansi != nullptr ? ansi : "");
}
