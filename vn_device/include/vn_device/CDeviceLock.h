// CDeviceLock: holds a drawing device's lock (CDrawDevice::Lock / Unlock) for one scope, so that no way
// out of the scope, an exception included, leaves the device locked.
#pragma once

#include "vn_device/CDrawDevice.h"

// Takes the lock at construction and, when that succeeded, releases it at destruction. A lock that
// could not be taken is not released: Owns() says which. The device's lock is recursive, so a scope
// may nest inside another on the same thread. The device must outlive the guard; the guard belongs to
// the thread that made it. Costs two virtual calls and nothing else: it may stand around every element.
class CDeviceLock {
  public:
    explicit CDeviceLock(CDrawDevice& device) : m_device(device), m_owns(device.Lock()) {}
    ~CDeviceLock() {
        if (m_owns) m_device.Unlock();
    }
    CDeviceLock(const CDeviceLock&) = delete;
    CDeviceLock& operator=(const CDeviceLock&) = delete;

    // True when the lock was taken (and is held until the guard goes).
    bool Owns() const { return m_owns; }
    explicit operator bool() const { return m_owns; }

  private:
    CDrawDevice& m_device;
    const bool m_owns;
};
