// The thread message queue: a deque under one mutex, a condition variable for waiting readers.
#include "kernel/ThreadMessageQueue.h"

namespace kernel {

uint64_t ThreadMessageQueue::Post(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    uint64_t time;
    {
        std::lock_guard lock(mutex_);
        time = ++lastTime_;
        messages_.push_back(ThreadMessage{message, wParam, lParam, time});
    }
    arrived_.notify_one();
    return time;
}

std::optional<ThreadMessage> ThreadMessageQueue::TakeFirstLocked(Filter filter, bool remove) {
    for (auto it = messages_.begin(); it != messages_.end(); ++it) {
        if (!filter.Matches(it->message)) continue;
        ThreadMessage found = *it;
        if (remove) messages_.erase(it);
        return found;
    }
    return std::nullopt;
}

std::optional<ThreadMessage> ThreadMessageQueue::Peek(Filter filter, bool remove) {
    std::lock_guard lock(mutex_);
    return TakeFirstLocked(filter, remove);
}

ThreadMessage ThreadMessageQueue::Get() {
    std::unique_lock lock(mutex_);
    arrived_.wait(lock, [this] { return !messages_.empty(); });
    ThreadMessage first = messages_.front();
    messages_.pop_front();
    return first;
}

std::optional<ThreadMessage> ThreadMessageQueue::Get(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_for(lock, timeout, [this] { return !messages_.empty(); })) return std::nullopt;
    ThreadMessage first = messages_.front();
    messages_.pop_front();
    return first;
}

size_t ThreadMessageQueue::Size() const {
    std::lock_guard lock(mutex_);
    return messages_.size();
}

}  // namespace kernel
