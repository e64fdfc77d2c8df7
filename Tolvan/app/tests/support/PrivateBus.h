// A session bus daemon of one test program, so that no test touches the user's bus: registered as a
// GoogleTest environment, it starts dbus-daemon and points the process's session bus at it.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

class PrivateBus : public ::testing::Environment {
  public:
    void SetUp() override;
    void TearDown() override;
    QString address;

  private:
    QProcess m_daemon;
};
