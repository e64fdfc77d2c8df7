// The test program's own session bus daemon.
#include "support/PrivateBus.h"

// Runs the daemon as a direct child, kept in the foreground so that TearDown can kill it, and
// exports the address it prints first, before any test runs.
void PrivateBus::SetUp() {
    m_daemon.setProgram("dbus-daemon");
    m_daemon.setArguments({"--session", "--nofork", "--print-address=1"});
    m_daemon.start();
    ASSERT_TRUE(m_daemon.waitForStarted(5000));
    ASSERT_TRUE(m_daemon.waitForReadyRead(5000));
    address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
}

void PrivateBus::TearDown() {
    m_daemon.kill();
    m_daemon.waitForFinished(5000);
}
