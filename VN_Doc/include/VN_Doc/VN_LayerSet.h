// VN_LayerSet and VN_LayerTheme: sets of the 65536 signed 16-bit layer numbers (levels or fcodes).
// The render filter tests these bits once per element, so the tests are inline and branch-free.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <set>

// A set of layer numbers as 65536 bits plus the count of set bits. Bit index = number + 32768, so
// -32768 is bit 0 and 32767 bit 65535. Equality compares the bits only. A value type; reads from
// several threads are safe while nobody writes.
class VN_LayerSet {
  public:
    static constexpr uint32_t kNumbers = 65536;
    static constexpr uint32_t kWords = kNumbers / 64;

    static constexpr uint32_t BitIndex(int16_t number) noexcept {
        return static_cast<uint32_t>(static_cast<int32_t>(number) + 32768);
    }
    static constexpr int16_t NumberOf(uint32_t bitIndex) noexcept {
        return static_cast<int16_t>(static_cast<int32_t>(bitIndex & 0xFFFF) - 32768);
    }

    bool Test(int16_t number) const noexcept { return TestIndex(BitIndex(number)); }
    bool TestIndex(uint32_t index) const noexcept {
        return (m_bits[(index >> 6) & (kWords - 1)] >> (index & 63)) & 1;
    }
    uint32_t GetCount() const noexcept { return m_count; }

    void ClearAll() noexcept {
        m_bits.fill(0);
        m_count = 0;
    }
    void SetAll() noexcept {
        m_bits.fill(~uint64_t{0});
        m_count = kNumbers;
    }
    // The count moves only when the bit changes.
    void Set(int16_t number, bool value) noexcept { SetIndex(BitIndex(number), value); }
    void Clear(int16_t number) noexcept { Set(number, false); }
    void Flip(int16_t number) noexcept { Set(number, !Test(number)); }
    void SetIndex(uint32_t index, bool value) noexcept {
        uint64_t& word = m_bits[(index >> 6) & (kWords - 1)];
        const uint64_t bit = uint64_t{1} << (index & 63);
        if (((word & bit) != 0) == value) return;
        word ^= bit;
        if (value) {
            ++m_count;
        } else {
            --m_count;
        }
    }

    // Word w holds bits 64w .. 64w + 63 (bit i of the word is index 64w + i); for counts over two sets.
    uint64_t GetWord(uint32_t w) const noexcept { return m_bits[w & (kWords - 1)]; }
    // All kWords words in that order, for a filter table that tests the bits in place.
    const uint64_t* Words() const noexcept { return m_bits.data(); }

    bool operator==(const VN_LayerSet& other) const noexcept { return m_bits == other.m_bits; }
    bool operator!=(const VN_LayerSet& other) const noexcept { return !(*this == other); }

  private:
    std::array<uint64_t, kWords> m_bits{};
    uint32_t m_count = 0;
};

// A named theme's content: its member numbers, ascending, and whether it is a default theme (0 or 1).
struct VN_LayerTheme {
    std::set<int16_t> members;
    int32_t isDefault = 0;

    bool operator==(const VN_LayerTheme& other) const = default;
};
