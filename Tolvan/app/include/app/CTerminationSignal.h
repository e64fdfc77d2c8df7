// CTerminationSignal: SIGTERM and SIGINT end the application as its own Exit does, through the event
// loop, so every window closes, every view stores what it keeps and ends its render thread, and the
// profile is written.
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

// One per process, made after the QApplication and before the event loop. The signal handler only
// writes a byte into a pipe; the notifier quits the event loop on the user-interface thread.
class CTerminationSignal : public QObject {
  public:
    CTerminationSignal();
    // Puts the default handlers back.
    ~CTerminationSignal() override;
    CTerminationSignal(const CTerminationSignal&) = delete;
    CTerminationSignal& operator=(const CTerminationSignal&) = delete;

    // False when the pipe or the handlers could not be set up (the signals then keep their defaults).
    bool IsInstalled() const { return m_notifier != nullptr; }
    // Whether a signal came. One that comes during the start (a message box's loop runs then) only
    // ends that loop, so the main loop must not start after it.
    bool WasReceived() const { return m_received; }

  private:
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_received = false;
};
