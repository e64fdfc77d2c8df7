// CAutomationServer: the automation objects on the session bus, beside the single instance's
// org.freedesktop.Application on the same connection: the application object at /Application, and the
// document, record and view objects it and they hand out. It keeps which client holds which object, lets
// an object go when its client releases it or leaves the bus, and ends the process once nothing holds it,
// no document is open and no user controls it.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CAutomationObject;
class CKorvoDoc;
class CKorvoView;
class CMainFrame;
class CTolvanAuto;

// Objects made and let go, clients leaving, the quit; off by default (QT_LOGGING_RULES turns it on).
Q_DECLARE_LOGGING_CATEGORY(lcAutomation)

class CAutomationServer : public QObject {
    Q_OBJECT

  public:
    static constexpr const char* kApplicationPath = "/Application";
    // The error names of the automation interface.
    static constexpr const char* kInvalidNumberError = "Tolvan.Error.InvalidNumber";
    static constexpr const char* kBusyError = "Tolvan.Error.Busy";
    static constexpr const char* kInvalidArgumentError = "Tolvan.Error.InvalidArgument";

    // What the server asks of the application.
    struct Host {
        std::function<CMainFrame*()> frame;
        // Opens a document (document path syntax, ANSI) or activates the open one; null when none opened.
        std::function<CKorvoDoc*(const std::string& pathName)> open;
        // The open documents, in the templates' order.
        std::function<std::vector<CKorvoDoc*>()> documents;
        // Ends the event loop.
        std::function<void()> quit;
    };

    // `userControl`: false for an automation start, which shows no window.
    CAutomationServer(QDBusConnection bus, Host host, bool userControl);
    ~CAutomationServer() override;

    // Exports /Application and starts watching the clients; false when the path is taken.
    bool Start();
    QDBusConnection& Bus() { return m_bus; }
    const Host& GetHost() const { return m_host; }
    CTolvanAuto& Application() { return *m_application; }

    // The paths of new document and record objects: a number is never used twice.
    QString NewDocumentPath() { return QStringLiteral("/Document/%1").arg(m_nextDocument++); }
    QString NewRecordPath() { return QStringLiteral("/Record/%1").arg(m_nextRecord++); }
    // The path of the view's object ("/" for null), made on first need; it lives with the view's window.
    QDBusObjectPath ViewPath(CKorvoView* view);
    // The same, held by `client` from now on.
    QDBusObjectPath HandOutView(CKorvoView* view, const QString& client);
    static QDBusObjectPath NullPath() { return QDBusObjectPath(QStringLiteral("/")); }

    // `client` holds `object` until it releases it or leaves the bus.
    void Hold(CAutomationObject& object, const QString& client);
    // `client` lets `object` go; an object that ends when unheld is destroyed once nobody holds it.
    void Drop(CAutomationObject& object, const QString& client);
    bool HasHolds() const;

    // A user controls the process while its window shows; an automation start, or a window closed
    // while clients hold objects (it only hides), has none.
    bool HasUserControl() const { return m_userControl; }
    void GiveUserControl();
    // The main window's close: true when it only hid the window (clients hold objects).
    bool HideInsteadOfClose();
    // Follows the main window: its closes (HideInsteadOfClose) and its views' activation.
    void WatchMainWindow(CMainFrame& frame);
    // Ends the process (from the event loop) when nothing is held, no document is open and no user
    // controls it.
    void QuitWhenUnused();

    // A call that may open a modal dialog (OpenDocument, ZoomToPolygon("")) answers once the dialog
    // closed, and one waits at a time: false, with `call` answered Tolvan.Error.Busy, while another waits.
    // The caller has set its delayed reply.
    bool BeginDialogCall(const QDBusMessage& call);
    // Answers the waiting call with `result`.
    void FinishDialogCall(const QVariant& result);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void OnClientGone(const QString& client);
    bool IsHeld(const CAutomationObject& object) const;
    void Dispose(CAutomationObject& object);

    QDBusConnection m_bus;
    Host m_host;
    bool m_userControl;
    QDBusServiceWatcher m_watcher;
    std::map<QString, std::set<CAutomationObject*>> m_holds;  // by client; objects withdraw themselves
    uint64_t m_nextDocument = 1;
    uint64_t m_nextRecord = 1;
    std::unique_ptr<CTolvanAuto> m_application;
    std::optional<QDBusMessage> m_dialogCall;  // the call waiting for its dialog to close

    friend class CAutomationObject;
    void Forget(CAutomationObject* object);  // the object is being destroyed
};
