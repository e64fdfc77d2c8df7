// VN_RunningStops: the stop events of the operations running now, and their registrations.
#include "VN_Doc/VN_RunningStops.h"

#include <algorithm>
#include <new>

void VN_RunningStops::StopAll() {
    const std::lock_guard<std::mutex> hold(m_lock);
    for (CZEB_Event* stop : m_events)
        stop->Set();
}

VN_StopRegistration::VN_StopRegistration(VN_RunningStops& stops, CZEB_Event& stop)
    : m_stops(stops), m_stop(stop) {
    try {
        const std::lock_guard<std::mutex> hold(m_stops.m_lock);
        m_stops.m_events.push_back(&m_stop);
        m_registered = true;
    } catch (const std::bad_alloc&) {
        // Not registered: the caller reports the lack of memory.
    }
}

VN_StopRegistration::~VN_StopRegistration() {
    if (!m_registered) return;
    const std::lock_guard<std::mutex> hold(m_stops.m_lock);
    std::erase(m_stops.m_events, &m_stop);
}
