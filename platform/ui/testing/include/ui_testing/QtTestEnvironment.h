// The environment of every user-interface test: one offscreen QApplication for the whole program and
// private XDG folders, so that no test reads or writes the user's profile and tests can run in parallel.
// Including this header registers it with GoogleTest (once per program).
#pragma once

#include <QString>

namespace ui_testing {

// Registers the environment; true. Called by every file that includes this header.
bool RegisterQtTestEnvironment();
[[maybe_unused]] static const bool kQtTestEnvironmentRegistered = RegisterQtTestEnvironment();

// The private folder that XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and XDG_RUNTIME_DIR point
// into for this test program (removed when it ends).
QString PrivateHome();

// Runs the event loop until `done()` holds or `timeoutMs` ran out; returns done().
template <class Done>
bool PumpUntil(Done done, int timeoutMs = 5000);

// Runs the event loop for `ms` milliseconds (posted events, timers, deferred deletes).
void Pump(int ms = 0);
// One round of the event loop, deferred deletes included.
void PumpOnce();

}  // namespace ui_testing

#include <QCoreApplication>
#include <QElapsedTimer>

template <class Done>
bool ui_testing::PumpUntil(Done done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        PumpOnce();
    return done();
}
