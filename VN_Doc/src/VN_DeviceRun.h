// VN_DeviceRun: the drawing device's lock held by a replay pass across a short run of elements instead
// of being taken and released around each one.
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

#include "vn_device/CDrawDevice.h"

// A pass takes the lock when it first draws and releases it after kMaxRecords records or about
// kMaxRunTime, whichever comes first, so that a hit test, a paint or a blink on the user-interface
// thread waits at most one run (a few hundred elements, under a millisecond), while the pass pays for
// the lock's atomics once a run instead of once an element. The pass looks at the run's length once every
// kCheckEvery records (a checkpoint), not at every record. The lock is released between runs, when the
// pass ends by any way (the destructor, an exception included) and before the pass returns. Belongs to
// the thread of its pass; the device must outlive it.
class VN_DeviceRun {
  public:
    static constexpr std::uint32_t kMaxRecords = 256;
    static constexpr std::chrono::microseconds kMaxRunTime{1000};
    // Records of a pass (drawn or not) between checkpoints; a look at the clock costs as much as several
    // elements.
    static constexpr std::uint32_t kCheckEvery = 64;
    static_assert(kMaxRecords % kCheckEvery == 0);

    explicit VN_DeviceRun(CDrawDevice& device) : m_device(device) {}
    ~VN_DeviceRun() { End(); }
    VN_DeviceRun(const VN_DeviceRun&) = delete;
    VN_DeviceRun& operator=(const VN_DeviceRun&) = delete;

    // Holds the device lock, taking it when no run is open; false when the device refused it.
    bool Hold() {
        if (m_held) return true;
        m_held = m_device.Lock();
        if (m_held) {
            m_records = 0;
            m_styleAndWidth = kNoStyle;
            m_start = Clock::now();
        }
        return m_held;
    }
    // The element's line style and width, under the lock: handed to the device only when they differ
    // from the last element's of this run. Within a run nothing but this pass uses the device and no
    // primitive changes them, so the device still holds the last ones; a new run sets them again, as the
    // lock's other holders may have changed them in between.
    [[gnu::always_inline]] void SetStyleAndWidth(std::uint8_t style, std::uint8_t weight) {
        const std::uint32_t key = style | (std::uint32_t{weight} << 8);
        if (key == m_styleAndWidth) return;
        m_styleAndWidth = key;
        m_device.SetLineStyle(style);
        m_device.SetLineWidth(weight);
    }
    // Another kCheckEvery records of the pass are done: the run ends when kCheckEvery more could take
    // it past kMaxRecords, or when it has lasted kMaxRunTime. Each checkpoint counts kCheckEvery records,
    // also the one after which the run began part way, so a run never holds more than kMaxRecords.
    void Checkpoint() {
        if (!m_held) return;
        m_records += kCheckEvery;
        if (m_records + kCheckEvery > kMaxRecords || Clock::now() - m_start >= kMaxRunTime) End();
    }
    // Releases the lock when a run is open. A thread waiting for it gets it before this one can take it
    // again: the lock is not fair, and without the pause this thread would usually win it back at once.
    // The pause lasts until the waiter is in, however long a loaded machine takes to run it: a counted
    // waiter either takes the lock or gives up its wait, and a lock this thread still holds at an outer
    // level is never wanted (IsLockWanted), so the pause ends.
    void End() {
        if (!m_held) return;
        m_held = false;
        m_device.Unlock();
        if (!m_device.IsLockWanted()) return;
        const Clock::time_point yieldUntil = Clock::now() + kMaxRunTime;
        while (m_device.IsLockWanted()) {
            // A waiter that is slow to come in (a descheduled thread) is waited for asleep.
            if (Clock::now() < yieldUntil)
                std::this_thread::yield();
            else
                std::this_thread::sleep_for(kSleepStep);
        }
    }

  private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::uint32_t kNoStyle = ~std::uint32_t{0};
    static constexpr std::chrono::microseconds kSleepStep{50};

    CDrawDevice& m_device;
    bool m_held = false;
    std::uint32_t m_records = 0;               // counted at checkpoints since the run began
    std::uint32_t m_styleAndWidth = kNoStyle;  // style | weight << 8 the device holds from this run
    Clock::time_point m_start{};
};
