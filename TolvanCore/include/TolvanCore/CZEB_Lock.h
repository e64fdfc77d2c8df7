// The lock interface that shared buffers and the off-screen image are guarded by, and a scoped holder.
#pragma once

#include <cstdint>

#include "TolvanCore/CZEB_Timeout.h"

// A lock that may be waited for with a time-out. Implementations say whether they are recursive.
class CZEB_Lock {
  public:
    virtual ~CZEB_Lock() = default;
    // True when the lock is held by the calling thread afterwards; false on time-out or failure.
    virtual bool Lock(uint32_t timeoutMs = CZEB_INFINITE) = 0;
    // True when the calling thread held the lock and released one level of it.
    virtual bool Unlock() = 0;

  protected:
    CZEB_Lock() = default;
    CZEB_Lock(const CZEB_Lock&) = default;
    CZEB_Lock& operator=(const CZEB_Lock&) = default;
};

// Takes a lock for one scope. `Owns` tells whether the wait succeeded; only an owned lock is released.
class CZEB_ScopedLock {
  public:
    explicit CZEB_ScopedLock(CZEB_Lock& lock, uint32_t timeoutMs = CZEB_INFINITE)
        : m_lock(lock), m_owns(lock.Lock(timeoutMs)) {}
    ~CZEB_ScopedLock() {
        if (m_owns) m_lock.Unlock();
    }
    CZEB_ScopedLock(const CZEB_ScopedLock&) = delete;
    CZEB_ScopedLock& operator=(const CZEB_ScopedLock&) = delete;

    bool Owns() const { return m_owns; }

  private:
    CZEB_Lock& m_lock;
    const bool m_owns;
};
