// VN_DeviceScope: holds a drawing device's lock for the length of one hit test or highlight redraw,
// with the device's whole view as clip box meanwhile.
#pragma once

#include <vector>

#include "vn_device/CBox.h"
#include "vn_device/CDeviceLock.h"
#include "vn_device/CDrawDevice.h"

// While the scope holds the lock no render thread can draw into the device (it waits for the lock between
// its runs), so a hit test neither takes a render's elements for hits nor swallows them, and a redraw
// sees the whole view whatever area a stopped render left as clip box. The clip box found at the start
// is put back, and an unfinished hit test ended, before the lock is released. The device's lock is
// recursive: the replay inside the scope takes it again for its runs. The lock itself is held by a
// CDeviceLock, released after the clip box is back.
class VN_DeviceScope {
  public:
    explicit VN_DeviceScope(CDrawDevice& device) : m_device(device), m_lock(device) {
        if (!m_lock) return;
        m_device.GetClipRect(&m_clip);
        m_device.ResetClipRect();
    }
    ~VN_DeviceScope() {
        if (!m_lock) return;
        if (m_hitTesting) {
            try {
                std::vector<HitRecord> dropped;
                m_device.EndHitTest(dropped);
            } catch (...) {
                // Only the hit list could not be copied out; the device has left hit-test mode.
            }
        }
        m_device.SetClipRect(m_clip);
    }
    VN_DeviceScope(const VN_DeviceScope&) = delete;
    VN_DeviceScope& operator=(const VN_DeviceScope&) = delete;

    bool Locked() const { return m_lock.Owns(); }
    void BeginHitTest(const HitProbe& probe) {
        m_device.BeginHitTest(probe);
        m_hitTesting = true;
    }
    void EndHitTest(std::vector<HitRecord>& hits) {
        m_device.EndHitTest(hits);
        m_hitTesting = false;
    }

  private:
    CDrawDevice& m_device;
    const CDeviceLock m_lock;
    bool m_hitTesting = false;
    CBox m_clip;
};
