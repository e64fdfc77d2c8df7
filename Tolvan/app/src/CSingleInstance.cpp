// The org.freedesktop.Application object of the running instance and the hand-over of a later start.
#include "app/CSingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QTimer>
#include <QUrl>

#include "ui/AnsiText.h"
#include "ui/CDocTemplate.h"
#include "ui/CDocument.h"

// Lets one process own the application's bus name and lets a later start pass its documents to
// that process. ClaimName exports the object and asks for the name; a start that gets Taken can
// call HandOver, which sends Activate or Open to the owner. There the exported object answers at
// once and runs the matching handler from the event loop. Paths travel as file URIs, and the
// desktop's activation token travels with them in the platform data.
Q_LOGGING_CATEGORY(lcInstance, "tolvan.instance", QtWarningMsg)

namespace {

// The activation token wins when both keys are present. A missing key reads as an empty string, so
// the loop goes on to the next one, and an empty result means the caller sent no token.
QString TokenOf(const QVariantMap& platformData) {
    for (const char* key : {"activation-token", "desktop-startup-id"}) {
        const QString token = platformData.value(QString::fromLatin1(key)).toString();
        if (!token.isEmpty()) return token;
    }
    return {};
}

}  // namespace

// Replies at once and queues the work: opening may run modal dialogs, which must not hold the caller.
class CSingleInstance::Object : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

  public:
    explicit Object(Handlers handlers) : m_handlers(std::move(handlers)) {}

  public slots:
    void Activate(const QVariantMap& platformData) {
        const QString token = TokenOf(platformData);
        qCInfo(lcInstance) << "Activate";
        // The token is captured by value because the call's arguments are gone when the timer
        // fires. With this object as context, the queued work is dropped if the object is
        // destroyed first.
        QTimer::singleShot(0, this, [this, token] {
            if (m_handlers.activate) m_handlers.activate(token);
        });
    }
    void Open(const QStringList& uris, const QVariantMap& platformData) {
        QStringList paths;
        for (const QString& uri : uris) {
            const QUrl url(uri);
            // URIs that are not local files are skipped one by one, so a mixed list still opens
            // its local part. If none is left, the handler still runs, with an empty list and the
            // token.
            if (!url.isLocalFile()) continue;
            paths << url.toLocalFile();
            qCInfo(lcInstance).noquote() << "Open" << url.toLocalFile();
        }
        const QString token = TokenOf(platformData);
        QTimer::singleShot(0, this, [this, paths, token] {
            if (m_handlers.open) m_handlers.open(paths, token);
        });
    }
    void ActivateAction(const QString& name, const QVariantList& /*parameter*/,
                        const QVariantMap& /*platformData*/) {
        // The caller gets a D-Bus error naming the action instead of a silent success.
        sendErrorReply(QDBusError::NotSupported, QStringLiteral("Tolvan has no action \"%1\"").arg(name));
    }

  private:
    Handlers m_handlers;
};

CSingleInstance::CSingleInstance(QDBusConnection bus, QString service)
    : m_bus(std::move(bus)), m_service(std::move(service)) {}

CSingleInstance::~CSingleInstance() {
    // The object is non-null only while it is exported, since a failed claim resets it. It must
    // leave the bus here, before the members are destroyed.
    if (m_object) m_bus.unregisterObject(QString::fromLatin1(kInstancePath));
}

QString CSingleInstance::BusError() const {
    const QDBusError error = m_bus.lastError();
    return error.isValid() ? error.message() : QStringLiteral("not connected");
}

// The object is exported before the name is requested, so a client that sees the name owned finds
// the object already there. Taken means another owner has the name; NoBus covers a missing
// connection, a failed export and a failed request.
CSingleInstance::Claim CSingleInstance::ClaimName(Handlers handlers) {
    if (!m_bus.isConnected() || !m_bus.interface()) return Claim::NoBus;
    m_object = std::make_unique<Object>(std::move(handlers));
    const QString path = QString::fromLatin1(kInstancePath);
    if (!m_bus.registerObject(path, QString::fromLatin1(kApplicationInterface), m_object.get(),
                              QDBusConnection::ExportAllSlots)) {
        m_object.reset();
        return Claim::NoBus;
    }
    // Without queueing, a name in use is refused at once rather than granted later, and without
    // replacement no later start can take it from this process.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        m_bus.interface()->registerService(m_service, QDBusConnectionInterface::DontQueueService,
                                           QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return Claim::Primary;
    // Someone else holds the name: withdraw only what this start exported.
    m_bus.unregisterObject(path);
    m_object.reset();
    return reply.isValid() ? Claim::Taken : Claim::NoBus;
}

QString CSingleInstance::UriOfDocument(const std::string& documentPath) {
    return UriOfDocumentText(ui::FromAnsi(documentPath));
}

QString CSingleInstance::UriOfDocumentText(const QString& documentPath) {
    const QString full = documentPath.isEmpty() || documentPath.startsWith('/')
                             ? documentPath
                             : QDir::currentPath() + '/' + documentPath;
    return QUrl::fromLocalFile(full).toString(QUrl::FullyEncoded);
}

// The reverse of UriOfDocument for absolute paths; a URI that is not a local file gives an empty
// string.
std::string CSingleInstance::DocumentOfUri(const QString& uri) {
    return ui::ToAnsi(QUrl(uri).toLocalFile());
}

// True means the running instance answered, not that the documents are open, as it replies before
// it opens them. An error reply or no answer within the timeout gives false.
bool CSingleInstance::HandOver(const QStringList& documentPaths, int timeoutMs) {
    QVariantMap platformData;
    if (const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN"); !token.isEmpty())
        platformData.insert("activation-token", QString::fromUtf8(token));
    if (const QByteArray id = qgetenv("DESKTOP_STARTUP_ID"); !id.isEmpty())
        platformData.insert("desktop-startup-id", QString::fromUtf8(id));
    QDBusMessage call;
    if (documentPaths.isEmpty()) {
        call = QDBusMessage::createMethodCall(m_service, QString::fromLatin1(kInstancePath),
                                              QString::fromLatin1(kApplicationInterface), "Activate");
        call << platformData;
    } else {
        QStringList uris;
        for (const QString& path : documentPaths)
            uris << UriOfDocumentText(path);
        call = QDBusMessage::createMethodCall(m_service, QString::fromLatin1(kInstancePath),
                                              QString::fromLatin1(kApplicationInterface), "Open");
        // The argument order forms the D-Bus signature of Open: the URI list first, then the
        // platform data.
        call << uris << platformData;
    }
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, timeoutMs);
    const bool answered = reply.type() == QDBusMessage::ReplyMessage;
    qCInfo(lcInstance).noquote() << (answered ? "handed over to the running instance" : "no answer:")
                                 << (answered ? QString() : reply.errorMessage());
    return answered;
}

#include "CSingleInstance.moc"
