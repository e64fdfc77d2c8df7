// The FIFO of the tests that readers must refuse (see kernel_testing/FifoTrap.h).
#include "kernel_testing/FifoTrap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace tolvan_testing {

FifoTrap::FifoTrap(std::string path) : m_path(std::move(path)) {
    if (::mkfifo(m_path.c_str(), 0666) != 0) throw std::runtime_error("cannot make the FIFO " + m_path);
}

FifoTrap::~FifoTrap() {
    ::unlink(m_path.c_str());
}

bool FifoTrap::Returns(const std::function<void()>& call, std::chrono::milliseconds grace) const {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool released = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (done.wait_for(lock, grace, [&] { return finished; })) return;
        while (!finished) {
            // A reader blocked in its open is there, so a non-blocking open of the write end succeeds.
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
                released = true;
            }
            done.wait_for(lock, std::chrono::milliseconds(100), [&] { return finished; });
        }
    });
    call();
    {
        const std::lock_guard lock(mutex);
        finished = true;
    }
    done.notify_one();
    watchdog.join();
    return !released;
}

}  // namespace tolvan_testing
