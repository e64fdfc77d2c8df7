// CElementFilterTable: an element filter resolved once per scan into sets over the stored element
// header's bytes, so that a replay tests an element with loads and bit tests and no call. A scan whose
// filter is exactly such a table publishes it through CScanProgress.
#pragma once

#include <array>
#include <cstdint>

#include "kernel/LittleEndian.h"

// The header bytes read: 0 flags, 1 visibility, 5 graphic type, 6 level (i16), 8 fcode (i16), 16 the
// linked non-graphic record (u32, 0 for none); multi-byte fields little-endian. An element passes when
// its flags byte, visibility byte and graphic type are in their sets, its kind (linked or not) passes
// and its level and fcode are in theirs.
class CElementFilterTable {
  public:
    // Entry b: 1 when byte value b passes, else 0. Bytes rather than bits: a test is one load.
    using ByteSet = std::array<std::uint8_t, 256>;
    static constexpr std::uint32_t kNumberWords = 65536 / 64;
    // Bit (number + 32768) of 65536 bits, in kNumberWords words: the layout of VN_LayerSet's bits.
    using NumberWords = const std::uint64_t*;
    // The kinds' bits.
    static constexpr std::uint8_t kUnlinked = 1;  // elements without a linked record
    static constexpr std::uint8_t kLinked = 2;    // elements with one

    ByteSet flags{};
    std::uint8_t kinds = 0;
    ByteSet visibilities{};
    ByteSet types{};
    NumberWords levels = nullptr;  // both must be set before Accepts runs
    NumberWords fcodes = nullptr;

    static void Add(ByteSet& set, std::uint8_t b) noexcept { set[b] = 1; }

    // `header` holds the 20 stored bytes. The tests are joined as bits without early exits: they are
    // cheaper than the branches that would skip them.
    [[gnu::always_inline]] bool Accepts(const std::uint8_t* header) const noexcept {
        // Linked and unlinked elements alternate at random: the kind is a shift, not a branch.
        const std::uint64_t kind =
            (std::uint64_t{kinds} >> (kernel::LoadU32(header + 16) != 0 ? 1u : 0u)) & 1u;
        // The i16 numbers + 32768: the stored u16 with its top bit flipped.
        const std::uint32_t level = kernel::LoadU16(header + 6) ^ 0x8000u;
        const std::uint32_t fcode = kernel::LoadU16(header + 8) ^ 0x8000u;
        return (flags[header[0]] & kind & visibilities[header[1]] & types[header[5]] & Bit(levels, level) &
                Bit(fcodes, fcode)) != 0;
    }

  private:
    // Bit `index` of the words, as 0 or 1.
    static std::uint64_t Bit(const std::uint64_t* words, std::uint32_t index) noexcept {
        return (words[index >> 6] >> (index & 63)) & 1u;
    }
};
