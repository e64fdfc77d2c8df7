// Rectangle fills of the 8-bit image (GDI PatBlt) with solid and 8 x 8 monochrome pattern brushes.
#pragma once

#include <array>
#include <cstdint>

#include "gdi/Dib8.h"
#include "gdi/PixelGeometry.h"

namespace gdi {

// An 8 x 8 monochrome pattern: rows[0] is the top row, bit 7 of a row its left column.
struct Pattern8 {
    std::array<uint8_t, 8> rows{};
    // Rows alternating 0x55 and 0xAA: bit (x, y) is (x + y) & 1.
    static constexpr Pattern8 Checkerboard() { return {{0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA}}; }
    friend constexpr bool operator==(const Pattern8&, const Pattern8&) = default;
};

// A brush of colour-table indices: one solid index, or a pattern whose 0 bits take `zeroIndex` and 1
// bits `oneIndex` (in GDI terms the text and the background colour). Patterns are aligned to the image's
// (0, 0): pixel (x, y) uses bit (x mod 8, y mod 8).
class Brush {
  public:
    static constexpr Brush Solid(uint8_t index) { return Brush(index); }
    static constexpr Brush Pattern(const Pattern8& pattern, uint8_t zeroIndex, uint8_t oneIndex) {
        return Brush(pattern, zeroIndex, oneIndex);
    }

    bool IsSolid() const { return m_solid; }
    // The index the brush gives pixel (x, y).
    uint8_t At(int32_t x, int32_t y) const {
        if (m_solid) return m_zero;
        return ((m_pattern.rows[static_cast<uint32_t>(y) & 7] >> (7 - (static_cast<uint32_t>(x) & 7))) & 1)
                   ? m_one
                   : m_zero;
    }

  private:
    constexpr explicit Brush(uint8_t index) : m_solid(true), m_zero(index), m_one(index) {}
    constexpr Brush(const Pattern8& pattern, uint8_t zero, uint8_t one)
        : m_solid(false), m_zero(zero), m_one(one), m_pattern(pattern) {}

    bool m_solid;
    uint8_t m_zero;
    uint8_t m_one;
    Pattern8 m_pattern{};
};

// The raster operations of PatBlt in use, with their Win32 codes. On an 8-bit image they work on the
// index bits: black is all bits clear (index 0), white all bits set (index 255).
enum class PatRop : uint32_t {
    PatCopy = 0x00F00021,    // destination := brush
    PatInvert = 0x005A0049,  // destination := destination XOR brush
    DstInvert = 0x00550009,  // destination := NOT destination
    Blackness = 0x00000042,  // destination := 0
    Whiteness = 0x00FF0062,  // destination := 255
};

// Applies the operation to `rect` clipped to the image and the optional clip rectangle. False, changing
// nothing, for an operation not listed above.
bool PatBlt(Dib8& image, const Rect& rect, PatRop rop, const Brush& brush, const Rect* clip = nullptr);

}  // namespace gdi
