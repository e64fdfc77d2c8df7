// Manual-reset events over an atomic flag and a condition variable.
#include "TolvanCore/CZEB_Event.h"

#include <chrono>

// Lets threads wait for a flag that stays set until Reset. Set changes the flag under the mutex,
// so a waiter between its test and its sleep cannot miss the wake-up, and notifies after
// unlocking, so that woken threads find the mutex free. CZEB_Event forwards to this state, while
// CZEB_EventHandle first checks that it is open and otherwise returns false.
void CZEB_EventState::Set() {
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_set.store(true, std::memory_order_release);
    }
    m_changed.notify_all();
}

void CZEB_EventState::Reset() {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_set.store(false, std::memory_order_release);
}

bool CZEB_EventState::Wait(uint32_t timeoutMs) {
    if (IsSet()) return true;
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto isSet = [this] { return m_set.load(std::memory_order_acquire); };
    if (timeoutMs == CZEB_INFINITE) {
        m_changed.wait(lock, isSet);
        return true;
    }
    // The predicate absorbs spurious wake-ups; a time-out of 0 just tests the flag.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), isSet);
}

bool CZEB_Event::Set() {
    m_state.Set();
    return true;
}

bool CZEB_Event::Reset() {
    m_state.Reset();
    return true;
}

CZEB_EventHandle::CZEB_EventHandle(bool initiallySet, const char* /*name*/) : m_state(initiallySet) {}

bool CZEB_EventHandle::Set() {
    if (!m_open.load(std::memory_order_acquire)) return false;
    m_state.Set();
    return true;
}

bool CZEB_EventHandle::Reset() {
    if (!m_open.load(std::memory_order_acquire)) return false;
    m_state.Reset();
    return true;
}

bool CZEB_EventHandle::IsSet() const {
    return m_open.load(std::memory_order_acquire) && m_state.IsSet();
}

bool CZEB_EventHandle::Wait(uint32_t timeoutMs) {
    return m_open.load(std::memory_order_acquire) && m_state.Wait(timeoutMs);
}
