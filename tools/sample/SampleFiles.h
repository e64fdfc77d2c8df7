// Small helpers of the sample writers: a whole-file write that replaces its target all at once. The writers
// store their fields with kernel/LittleEndian.h. Paths are ANSI and go through the file-operation seam, as
// every path of the system does.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tolvan_sample {

// Writes the bytes over path all or nothing (CZEB_SaveBytes); false, and no file left behind, when any
// step fails.
bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace tolvan_sample
