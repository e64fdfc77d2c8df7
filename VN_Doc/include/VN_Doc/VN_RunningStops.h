// VN_RunningStops: the stop events of the operations of one kind running now on a document (its text
// searches, its scans without a render cursor), so that a stop request reaches those and no later one.
#pragma once

#include <mutex>
#include <vector>

#include "TolvanCore/CZEB_Event.h"

// Threads: any thread registers, unregisters and stops; the events belong to the operations that run.
class VN_RunningStops {
  public:
    VN_RunningStops() = default;
    VN_RunningStops(const VN_RunningStops&) = delete;
    VN_RunningStops& operator=(const VN_RunningStops&) = delete;

    // Sets every event registered now.
    void StopAll();

  private:
    friend class VN_StopRegistration;
    std::mutex m_lock;  // guards m_events
    std::vector<CZEB_Event*> m_events;
};

// Registers one operation's stop event for the registration's life. Registered() is false when there was no
// memory for it: the operation then does not run.
class VN_StopRegistration {
  public:
    VN_StopRegistration(VN_RunningStops& stops, CZEB_Event& stop);
    ~VN_StopRegistration();
    VN_StopRegistration(const VN_StopRegistration&) = delete;
    VN_StopRegistration& operator=(const VN_StopRegistration&) = delete;

    bool Registered() const { return m_registered; }

  private:
    VN_RunningStops& m_stops;
    CZEB_Event& m_stop;
    bool m_registered = false;
};
