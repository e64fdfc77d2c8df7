// The offscreen application and the private XDG folders of the user-interface tests.
#include "ui_testing/QtTestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEvent>

#include <memory>

#include "kernel_testing/TempFolder.h"

namespace ui_testing {

namespace {

// Gives the tests one QApplication and private folders, made in SetUp before the first test and
// dropped in TearDown. Registration runs during static initialisation and only creates this
// object; the application waits for SetUp, where the XDG variables are set before it starts. The
// pump helpers drive that application's event queue, so they belong inside running tests.
class QtTestEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        m_home = std::make_unique<tolvan_testing::TempFolder>("tolvan_ui_test");
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString folder = QString::fromStdString(m_home->Path(name));
            QDir().mkpath(folder);
            // The XDG rules ask for a runtime folder that only its owner can enter.
            QFile::setPermissions(folder,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv(name, folder.toUtf8());
        }
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override {
        // The application goes first, while the folders it was pointed at still exist.
        m_app.reset();
        m_home.reset();
    }
    QString Home() const { return m_home ? QString::fromStdString(m_home->Path()) : QString(); }

  private:
    // QApplication keeps references to argc and argv, so they are members that outlive m_app.
    int m_argc = 1;
    char m_name[16] = "tolvan_ui_test";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<tolvan_testing::TempFolder> m_home;
    std::unique_ptr<QApplication> m_app;
};

QtTestEnvironment* theEnvironment = nullptr;

}  // namespace

bool RegisterQtTestEnvironment() {
    // Static initialisers of several files run on one thread, before main.
    if (theEnvironment == nullptr) {
        theEnvironment = new QtTestEnvironment;
        ::testing::AddGlobalTestEnvironment(theEnvironment);
    }
    return true;
}

QString PrivateHome() {
    return theEnvironment->Home();
}

void PumpOnce() {
    // Outside a running event loop, deleteLater() waits for an explicit delivery.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void Pump(int ms) {
    QElapsedTimer clock;
    clock.start();
    // Runs at least one round, so Pump(0) still delivers what is queued.
    do {
        PumpOnce();
    } while (clock.elapsed() < ms);
}

}  // namespace ui_testing
