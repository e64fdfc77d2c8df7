// CFileTime: a file time in the form the browser file and the drawing cache keep it.
#pragma once

#include <cstdint>

// 100-nanosecond intervals since 1601-01-01 UTC, in two 32-bit words, low then high.
struct CFileTime {
    uint32_t low = 0;
    uint32_t high = 0;

    uint64_t Ticks() const { return (uint64_t{high} << 32) | low; }
    static CFileTime FromTicks(uint64_t ticks) {
        return {static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32)};
    }
    friend bool operator==(const CFileTime&, const CFileTime&) = default;
};
