// CSingleInstance: the single-instance rule on the session bus. The first start exports
// org.freedesktop.Application at /Tolvan/Application and then claims the name "Tolvan.Application";
// a later start hands its files (or a plain activation) to the running instance and ends.
#pragma once

#include <QDBusConnection>
#include <QLoggingCategory>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

// Hand-overs, Activate and Open are logged here (off by default: QT_LOGGING_RULES turns it on).
Q_DECLARE_LOGGING_CATEGORY(lcInstance)

inline constexpr const char* kInstanceService = "Tolvan.Application";
inline constexpr const char* kInstancePath = "/Tolvan/Application";
inline constexpr const char* kApplicationInterface = "org.freedesktop.Application";

class CSingleInstance {
  public:
    // What the running instance is asked to do; both run later, from the event loop, so the caller's
    // call returns at once. `token` is the caller's activation token (may be empty).
    struct Handlers {
        std::function<void(const QString& token)> activate;
        std::function<void(const QStringList& paths, const QString& token)> open;  // local paths
    };
    enum class Claim { Primary, Taken, NoBus };

    // `bus`: the session bus unless a test gives another connection.
    explicit CSingleInstance(QDBusConnection bus = QDBusConnection::sessionBus(),
                             QString service = QString::fromLatin1(kInstanceService));
    ~CSingleInstance();

    // Exports the object, then claims the name. A name owned by another process leaves that process's
    // registration untouched: only this start's own object is withdrawn.
    Claim ClaimName(Handlers handlers);
    // Why the bus could not be used (for Claim::NoBus).
    QString BusError() const;

    // Asks the running instance to open `documentPaths` (document path syntax, as the arguments arrived;
    // relative paths are made absolute against the working folder, a configuration after a comma is
    // kept), or to activate itself when there are none. True when it answered within `timeoutMs`.
    bool HandOver(const QStringList& documentPaths, int timeoutMs);

    // The file URI of a document path and back (the configuration after a comma is part of the path):
    // of an ANSI one, and of one as it came from outside, which the running instance makes ANSI.
    static QString UriOfDocument(const std::string& documentPath);
    static QString UriOfDocumentText(const QString& documentPath);
    static std::string DocumentOfUri(const QString& uri);

  private:
    class Object;
    QDBusConnection m_bus;
    const QString m_service;
    std::unique_ptr<Object> m_object;
};
