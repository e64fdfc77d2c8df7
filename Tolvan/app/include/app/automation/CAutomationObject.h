// CAutomationObject: what every automation object on the session bus shares: its object path, the
// server that keeps the clients' holds on it, and Release. The objects live on the user-interface
// thread; the bus delivers their calls through the event loop.
#pragma once

#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QPointer>
#include <QString>

#include "app/automation/CAutomationServer.h"

class CAutomationObject : public QObject, protected QDBusContext {
    Q_OBJECT

  public:
    // What happens when no client holds the object any more.
    enum class Lifetime {
        Kept,           // stays (the application object, a view's object, which lives with its window)
        EndsWhenUnheld  // destroyed (document and record objects: a new one for every call)
    };

    CAutomationObject(CAutomationServer& server, QString path, Lifetime lifetime, QObject* parent = nullptr);
    // Withdraws the object from the bus and from the holds.
    ~CAutomationObject() override;

    const QString& Path() const { return m_path; }
    QDBusObjectPath ObjectPath() const { return QDBusObjectPath(m_path); }
    Lifetime GetLifetime() const { return m_lifetime; }
    // Puts the object (its adaptor, made by the derived class) on the bus; false when the path is taken.
    bool Export();
    // Takes the object off the bus (it is about to be deleted).
    void Withdraw();

  public slots:
    // The caller lets the object go (every interface has it).
    void Release();

  protected:
    // The unique bus name of the client whose call is being served; empty outside a bus call.
    QString Caller() const;
    // The caller holds this object from now on.
    void HeldByCaller();
    // ANSI text of the drawings and records as the bus carries it (UTF-8); null reads as empty.
    static QString TextOf(const char* ansi);
    // Null once the server is gone (the application ends).
    CAutomationServer* Server() const { return m_server; }

  private:
    QPointer<CAutomationServer> m_server;
    const QString m_path;
    const Lifetime m_lifetime;
    bool m_exported = false;
};
