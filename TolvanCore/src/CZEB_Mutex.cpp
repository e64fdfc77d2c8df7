// The recursive timed mutex on a robust pthread mutex: the kernel hands a mutex whose owner thread
// ended to the next waiter with EOWNERDEAD, which is what a Win32 WAIT_ABANDONED means.
#include "TolvanCore/CZEB_Mutex.h"

#include <cerrno>
#include <ctime>

namespace {

constexpr int64_t kNsPerMs = 1000000;
constexpr int64_t kNsPerS = 1000000000;
// A timed wait sleeps at most this long before it checks the steady clock again, so a step of the
// wall clock (which pthread_mutex_timedlock measures against) stretches a wait by no more than this.
constexpr int64_t kWaitSliceNs = 1000 * kNsPerMs;

int64_t NowNs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<int64_t>(now.tv_sec) * kNsPerS + now.tv_nsec;
}

timespec ToTimespec(int64_t ns) {
    timespec t{};
    t.tv_sec = static_cast<time_t>(ns / kNsPerS);
    t.tv_nsec = static_cast<long>(ns % kNsPerS);
    return t;
}

}  // namespace

CZEB_Mutex::CZEB_Mutex() {
    pthread_mutexattr_t attr;
    if (pthread_mutexattr_init(&attr) != 0) return;
    const bool configured = pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE) == 0 &&
                            pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST) == 0;
    m_valid = configured && pthread_mutex_init(&m_mutex, &attr) == 0;
    pthread_mutexattr_destroy(&attr);
}

CZEB_Mutex::~CZEB_Mutex() {
    if (m_valid) pthread_mutex_destroy(&m_mutex);
}

bool CZEB_Mutex::Lock(uint32_t timeoutMs) {
    const CZEB_LockResult result = Acquire(timeoutMs);
    return result == CZEB_LockResult::Acquired || result == CZEB_LockResult::Abandoned;
}

CZEB_LockResult CZEB_Mutex::Acquire(uint32_t timeoutMs) {
    if (!m_valid) return CZEB_LockResult::Failed;
    // A free or abandoned mutex (or one the caller holds) is taken by the try alone; only a held one
    // needs a wait, during which the caller counts as a waiter.
    int rc = pthread_mutex_trylock(&m_mutex);
    if (rc == EBUSY && timeoutMs != 0) {
        m_waiters.fetch_add(1, std::memory_order_relaxed);
        rc = timeoutMs == CZEB_INFINITE ? pthread_mutex_lock(&m_mutex) : TimedLock(timeoutMs);
        m_waiters.fetch_sub(1, std::memory_order_relaxed);
    }
    switch (rc) {
        case 0:
            NoteAcquired(false);
            return CZEB_LockResult::Acquired;
        case EOWNERDEAD:
            // The caller holds it now, at depth 1 whatever depth the dead owner had; marking it
            // consistent keeps it usable after this owner unlocks.
            pthread_mutex_consistent(&m_mutex);
            NoteAcquired(true);
            return CZEB_LockResult::Abandoned;
        case EBUSY:
        case ETIMEDOUT:
            return CZEB_LockResult::TimedOut;
        default:
            return CZEB_LockResult::Failed;
    }
}

int CZEB_Mutex::TimedLock(uint32_t timeoutMs) {
    const int64_t deadline = NowNs(CLOCK_MONOTONIC) + static_cast<int64_t>(timeoutMs) * kNsPerMs;
    for (;;) {
        const int64_t left = deadline - NowNs(CLOCK_MONOTONIC);
        if (left <= 0) return pthread_mutex_trylock(&m_mutex);
        const int64_t slice = left < kWaitSliceNs ? left : kWaitSliceNs;
        const timespec until = ToTimespec(NowNs(CLOCK_REALTIME) + slice);
        const int rc = pthread_mutex_timedlock(&m_mutex, &until);
        if (rc != ETIMEDOUT) return rc;
    }
}

void CZEB_Mutex::NoteAcquired(bool abandoned) {
    const std::thread::id self = std::this_thread::get_id();
    // Only the holder writes the depth, so a plain load and store serve: no read-modify-write (a locked
    // instruction on x86) on the path every element of a render takes.
    if (!abandoned && m_owner.load(std::memory_order_relaxed) == self) {
        m_depth.store(m_depth.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        return;
    }
    m_owner.store(self, std::memory_order_relaxed);
    m_depth.store(1, std::memory_order_relaxed);
}

bool CZEB_Mutex::Unlock() {
    if (!m_valid || m_owner.load(std::memory_order_relaxed) != std::this_thread::get_id()) return false;
    const uint32_t depth = m_depth.load(std::memory_order_relaxed);
    m_depth.store(depth - 1, std::memory_order_relaxed);
    if (depth == 1) m_owner.store(std::thread::id{}, std::memory_order_relaxed);
    return pthread_mutex_unlock(&m_mutex) == 0;
}
