// The thread message queue: a deque under one mutex, a condition variable for waiting readers.
#include "kernel/ThreadMessageQueue.h"

namespace kernel {

// Passes messages between threads in posting order. Post stamps each message with a counter that
// grows by one under the lock and wakes one waiting reader; Get blocks until something arrives,
// while Peek returns at once and can pick by filter.
uint64_t ThreadMessageQueue::Post(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    uint64_t time;
    {
        std::lock_guard lock(m_mutex);
        time = ++m_lastTime;
        m_messages.push_back(ThreadMessage{message, wParam, lParam, time});
    }
    // Notifying after the lock is released spares the woken reader from waiting for the mutex.
    m_arrived.notify_one();
    return time;
}

// The caller must hold m_mutex. Messages before the match keep their places.
std::optional<ThreadMessage> ThreadMessageQueue::TakeFirstLocked(Filter filter, bool remove) {
    for (auto it = m_messages.begin(); it != m_messages.end(); ++it) {
        if (!filter.Matches(it->message)) continue;
        ThreadMessage found = *it;
        if (remove) m_messages.erase(it);
        return found;
    }
    return std::nullopt;
}

std::optional<ThreadMessage> ThreadMessageQueue::Peek(Filter filter, bool remove) {
    std::lock_guard lock(m_mutex);
    return TakeFirstLocked(filter, remove);
}

ThreadMessage ThreadMessageQueue::Get() {
    std::unique_lock lock(m_mutex);
    // The condition is checked again on waking, since another reader may have emptied the queue or
    // the wakeup may be spurious.
    m_arrived.wait(lock, [this] { return !m_messages.empty(); });
    ThreadMessage first = m_messages.front();
    m_messages.pop_front();
    return first;
}

std::optional<ThreadMessage> ThreadMessageQueue::Get(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    if (!m_arrived.wait_for(lock, timeout, [this] { return !m_messages.empty(); })) return std::nullopt;
    ThreadMessage first = m_messages.front();
    m_messages.pop_front();
    return first;
}

size_t ThreadMessageQueue::Size() const {
    std::lock_guard lock(m_mutex);
    return m_messages.size();
}

}  // namespace kernel
