// The plain byte pass that every replay and render benchmark is measured against.
#pragma once

#include <cstdint>
#include <span>

// The memory-bandwidth limit of a pass over the file: every byte read once and summed.
inline std::uint64_t SumBytes(std::span<const std::uint8_t> bytes) {
    std::uint64_t sum = 0;
    for (std::uint8_t byte : bytes)
        sum += byte;
    return sum;
}
