// CFileTime: a file time in the form the browser file and the drawing cache keep it, and its making
// from the system clock and from a file's last-write time.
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
    // A POSIX time (seconds and nanoseconds since 1970-01-01 UTC); 0 before 1601.
    static CFileTime FromUnix(int64_t seconds, uint32_t nanoseconds);
    // The system clock now (UTC).
    static CFileTime Now();
    friend bool operator==(const CFileTime&, const CFileTime&) = default;
};
