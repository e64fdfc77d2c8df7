// Termination signals through the event loop.
#include "app/CTerminationSignal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>

#include <array>
#include <cerrno>

namespace {

std::array<int, 2> g_pipe = {-1, -1};  // read end, write end
constexpr std::array<int, 2> kSignals = {SIGTERM, SIGINT};

void OnSignal(int /*signal*/) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

CTerminationSignal::CTerminationSignal() {
    if (g_pipe[0] >= 0 || pipe2(g_pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        sigaction(signal, &action, nullptr);
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
        m_received = true;
        char bytes[16];
        while (read(g_pipe[0], bytes, sizeof bytes) > 0) {
        }
        // As File / Exit: the windows close (the main frame saves its layout), then the loop ends even
        // if one of them stayed.
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
}

CTerminationSignal::~CTerminationSignal() {
    if (!m_notifier) return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals)
        sigaction(signal, &action, nullptr);
    m_notifier.reset();
    close(g_pipe[0]);
    close(g_pipe[1]);
    g_pipe = {-1, -1};
}
