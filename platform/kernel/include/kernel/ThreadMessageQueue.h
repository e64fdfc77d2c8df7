// A thread's message queue: post from any thread, peek with or without removal, wait for the next
// message. Stands in for the platform's thread message queues used by the render threads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace kernel {

struct ThreadMessage {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    // Order of posting, strictly increasing per queue. It serves as the message time: two messages
    // posted within the same millisecond still compare in the order they were posted.
    uint64_t time = 0;
};

// Any message number within [first, last] matches; first = last = 0 matches every message.
struct ThreadMessageFilter {
    uint32_t first = 0;
    uint32_t last = 0;
    bool Matches(uint32_t message) const {
        return (first == 0 && last == 0) || (message >= first && message <= last);
    }
};

// Thread-safe. Messages are delivered in the order they were posted. Payloads passed through wParam
// are owned by whoever removes the message; the queue never frees them.
class ThreadMessageQueue {
  public:
    using Filter = ThreadMessageFilter;

    // Appends a message and wakes a waiting reader. Returns the message's time.
    uint64_t Post(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);

    // The first message that matches the filter, without waiting. With remove it is taken out of the
    // queue; otherwise it stays where it is.
    std::optional<ThreadMessage> Peek(Filter filter = {}, bool remove = false);

    // The next message (removed), waiting for one as long as it takes.
    ThreadMessage Get();

    // The next message (removed), or nothing when none arrived within the timeout.
    std::optional<ThreadMessage> Get(std::chrono::milliseconds timeout);

    size_t Size() const;

  private:
    std::optional<ThreadMessage> TakeFirstLocked(Filter filter, bool remove);

    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<ThreadMessage> m_messages;
    uint64_t m_lastTime = 0;
};

}  // namespace kernel
