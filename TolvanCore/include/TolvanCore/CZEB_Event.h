// Manual-reset events: the stop and busy signals that long loops poll between items, and the plain
// event of the quadtree's query cursor. Built on an atomic flag plus a condition variable for waiters.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "TolvanCore/CZEB_Timeout.h"

// The event interface. Not owned through this base: each event is destroyed through its own class.
class CZEB_EventBase {
  public:
    virtual bool Set() = 0;
    virtual bool IsSet() const = 0;
    virtual bool Reset() = 0;

  protected:
    CZEB_EventBase() = default;
    ~CZEB_EventBase() = default;
    CZEB_EventBase(const CZEB_EventBase&) = default;
    CZEB_EventBase& operator=(const CZEB_EventBase&) = default;
};

// The shared state of one manual-reset event. Any thread may call any member at any time.
class CZEB_EventState {
  public:
    explicit CZEB_EventState(bool initiallySet) : m_set(initiallySet) {}
    CZEB_EventState(const CZEB_EventState&) = delete;
    CZEB_EventState& operator=(const CZEB_EventState&) = delete;

    void Set();
    void Reset();
    // Never blocks; acquire order, so what the setter wrote before `Set` is visible after a true result.
    bool IsSet() const { return m_set.load(std::memory_order_acquire); }
    // Blocks until the event is set or `timeoutMs` elapses (CZEB_INFINITE: no limit). True when set.
    bool Wait(uint32_t timeoutMs);

  private:
    std::atomic<bool> m_set;
    std::mutex m_mutex;  // guards waiters against a lost wake-up between their test and their sleep
    std::condition_variable m_changed;
};

// Manual-reset event, not set after construction. `Set` keeps it set until `Reset`; waiters are all
// released. Thread-safe: the user-interface thread sets it while a worker polls `IsSet`.
class CZEB_Event final : public CZEB_EventBase {
  public:
    CZEB_Event() : m_state(false) {}
    virtual ~CZEB_Event() = default;
    CZEB_Event(const CZEB_Event&) = delete;
    CZEB_Event& operator=(const CZEB_Event&) = delete;

    // Always succeed (true); they cannot fail on this platform.
    bool Set() override;
    bool Reset() override;
    // Tests without waiting. Inline: a replay that knows its event is this class reads the flag with no
    // call once per element.
    bool IsSet() const override { return m_state.IsSet(); }
    // Waits up to `timeoutMs` for the event (CZEB_INFINITE: for ever); true when it is set.
    bool Wait(uint32_t timeoutMs) { return m_state.Wait(timeoutMs); }

  private:
    CZEB_EventState m_state;
};

// Manual-reset event with a chosen initial state. The name of a Win32 named event is accepted and
// ignored: events are never shared between processes here. After `Close` the event reads as not set
// and `Set` does nothing; the owner calls `Close` once, when it is destroyed.
class CZEB_EventHandle {
  public:
    explicit CZEB_EventHandle(bool initiallySet = false, const char* name = nullptr);
    CZEB_EventHandle(const CZEB_EventHandle&) = delete;
    CZEB_EventHandle& operator=(const CZEB_EventHandle&) = delete;

    // Thread-safe, `Close` included.
    bool Set();
    bool Reset();
    bool IsSet() const;
    bool Wait(uint32_t timeoutMs);
    void Close() { m_open.store(false, std::memory_order_release); }

  private:
    CZEB_EventState m_state;
    std::atomic<bool> m_open{true};
};
