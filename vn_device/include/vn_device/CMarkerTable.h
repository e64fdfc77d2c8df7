// The seven built-in markers (DOT twice, CROSS, STAR, SQUARE, XMARK, DIAMOND), numbers 0-6.
#pragma once

#include <cstdint>

class CDrawDevice;

// Holds no data. Define adds each marker (origin (0, 0), range ±10000, so 20000 units span the
// 10 device pixels of every marker) and records its polylines; it replaces markers 0-6 of the device.
// The caller holds the device lock.
class CMarkerTable {
  public:
    // Always 0.
    uint32_t Define(CDrawDevice& device);
};
