// Helpers shared by the support-file readers: reading a file whole through the file-system seam, and
// holding a drawing device's lock for the length of a definition.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VN_Doc/VN_Result.h"

class CDrawDevice;

namespace vn_support {

// Reads up to maxBytes of the file that path names (exactly, else ignoring case; '\' read as '/'):
// OpenFailed when there is no such regular file or it does not open, ReadFailed when a read fails.
vn_ret ReadFilePrefix(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& out);

// Lock() at construction, Unlock() at destruction. The device's lock is recursive, so a caller that
// already holds it may define under it.
class DeviceLockGuard {
  public:
    explicit DeviceLockGuard(CDrawDevice& device);
    ~DeviceLockGuard();
    DeviceLockGuard(const DeviceLockGuard&) = delete;
    DeviceLockGuard& operator=(const DeviceLockGuard&) = delete;

  private:
    CDrawDevice& m_device;
};

}  // namespace vn_support
