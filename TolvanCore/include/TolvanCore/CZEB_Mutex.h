// The recursive mutex with a time-out that guards the graphics file's vertex buffer, the record file,
// the quadtree's node cache and the drawing device. A mutex left locked by a thread that ended (an
// abandoned mutex) is taken over by the next waiter, as a Win32 mutex is.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include "TolvanCore/CZEB_Lock.h"

// How one wait for the mutex ended.
enum class CZEB_LockResult {
    Acquired,   // the mutex was free or held by the caller already (one more level)
    Abandoned,  // its owner ended while holding it; the caller now holds it and it is usable again
    TimedOut,   // another thread held it for the whole time-out
    Failed,     // the system refused the wait
};

// Recursive: the owning thread may lock again and must unlock as often. Any thread may wait on it;
// only the owner may unlock. Not copyable; destroyed through its own class or a derived one, never
// while locked. Owners of data guarded by it that a dead thread left half-changed must cope with that
// themselves: the mutex only reports that its owner was gone.
class CZEB_Mutex : public CZEB_Lock {
  public:
    CZEB_Mutex();
    ~CZEB_Mutex() override;
    CZEB_Mutex(const CZEB_Mutex&) = delete;
    CZEB_Mutex& operator=(const CZEB_Mutex&) = delete;

    // Waits up to `timeoutMs` (CZEB_INFINITE: for ever; 0: a single try). True when acquired or
    // abandoned (both leave the caller holding it), false on time-out or failure.
    bool Lock(uint32_t timeoutMs = CZEB_INFINITE) override;
    // Releases one level; false when the caller does not hold the mutex.
    bool Unlock() override;

    // `Lock` with the reason: lets a caller tell a taken-over mutex from a free one.
    CZEB_LockResult Acquire(uint32_t timeoutMs = CZEB_INFINITE);

    // True while another thread waits for the mutex. The mutex is not fair: a holder that releases it
    // and takes it again at once usually wins, so one that holds it for runs of work asks this after
    // each release and lets the waiter in first. Any thread; a snapshot.
    bool HasWaiters() const { return m_waiters.load(std::memory_order_relaxed) != 0; }
    // True when the calling thread holds the mutex (at any depth).
    bool IsHeldByCaller() const {
        return m_owner.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }

  private:
    // Waits for a held mutex; the pthread result.
    int TimedLock(uint32_t timeoutMs);
    void NoteAcquired(bool abandoned);

    pthread_mutex_t m_mutex;
    bool m_valid = false;  // false when the system could not create the mutex; every wait then fails
    // The holder and its recursion depth, so that an unlock by a thread that does not hold the mutex is
    // refused here instead of reaching the system. Written only by the holder.
    std::atomic<std::thread::id> m_owner{};
    std::atomic<uint32_t> m_depth{0};
    std::atomic<uint32_t> m_waiters{0};  // threads blocked in a wait for the mutex
};
