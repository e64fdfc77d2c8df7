// Small helpers of the sample writers: little-endian stores into byte buffers, a whole-file write that
// replaces its target all at once, and folder making. Paths are ANSI and go through the file-operation
// seam, as every path of the system does.
#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string>

namespace tolvan_sample {

inline void PutU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void PutF64(std::uint8_t* p, double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    PutU32(p, static_cast<std::uint32_t>(bits));
    PutU32(p + 4, static_cast<std::uint32_t>(bits >> 32));
}

// Writes the bytes over path all or nothing (CZEB_SaveBytes); false, and no file left behind, when any
// step fails.
bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Makes the folder path and those above it that are missing; true when it exists afterwards.
bool MakeFolders(const std::string& path);

}  // namespace tolvan_sample
