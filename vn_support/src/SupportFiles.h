// Helpers shared by the support-file readers: reading a file whole through the file-system seam. A
// definition holds the device's lock with a CDeviceLock (vn_device/CDeviceLock.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VN_Doc/VN_Result.h"

namespace vn_support {

// Reads up to maxBytes of the file that path names (exactly, else ignoring case; '\' read as '/'):
// OpenFailed when there is no such regular file (a FIFO or device is refused without waiting on it), it
// does not open or a read fails; OutOfMemory when the buffer cannot be had.
vn_ret ReadFilePrefix(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& out);

}  // namespace vn_support
