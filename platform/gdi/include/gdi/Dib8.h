// Dib8: the off-screen 8-bit image of a map window, stored bottom-up like a Win32 device-independent
// bitmap (rows padded to 4 bytes), with its 256-entry colour table. Pixels hold colour-table indices,
// so rewriting the table recolours the whole picture at once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gdi/PixelGeometry.h"

namespace gdi {

// One colour-table entry in the bitmap's byte order: blue, green, red, reserved.
struct Rgbq {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;
    friend constexpr bool operator==(const Rgbq&, const Rgbq&) = default;
};

using ColorTable = std::array<Rgbq, 256>;

// An owned image; copies are deep. Not thread-safe: its owner serialises access (the GDI device's lock).
class Dib8 {
  public:
    // Largest side and largest pixel store accepted by Create.
    static constexpr int32_t kMaxSide = 32767;
    static constexpr int64_t kMaxBytes = int64_t{1} << 28;

    // An image of no pixels (width and height 0) and a black colour table.
    Dib8() = default;

    // Makes a new image of width x height pixels, all index 0; the colour table is kept. False, with
    // the image unchanged, when a side is not in 1..kMaxSide or the store would exceed kMaxBytes.
    bool Create(int32_t width, int32_t height);

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    // Bytes from one stored row to the next (a multiple of 4).
    int32_t Stride() const { return m_stride; }
    bool IsEmpty() const { return m_width == 0; }
    Rect Bounds() const { return {0, 0, m_width, m_height}; }

    // The row of device line y (0 = top), which is stored row Height() - 1 - y. y must be in range.
    uint8_t* Row(int32_t y) { return m_pixels.data() + RowOffset(y); }
    const uint8_t* Row(int32_t y) const { return m_pixels.data() + RowOffset(y); }
    // The stored rows, bottom row first: Height() rows of Stride() bytes. Valid until Create.
    uint8_t* Bits() { return m_pixels.data(); }
    const uint8_t* Bits() const { return m_pixels.data(); }

    // Index at (x, y); 0 outside the image.
    uint8_t Pixel(int32_t x, int32_t y) const;
    // Ignored outside the image.
    void SetPixel(int32_t x, int32_t y, uint8_t index);

    ColorTable& Colors() { return m_colors; }
    const ColorTable& Colors() const { return m_colors; }

  private:
    size_t RowOffset(int32_t y) const {
        return static_cast<size_t>(m_height - 1 - y) * static_cast<size_t>(m_stride);
    }

    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_stride = 0;
    std::vector<uint8_t> m_pixels;
    ColorTable m_colors{};
};

// Block copy (BitBlt SRCCOPY): the width x height pixels of `src` at (srcX, srcY) go to (dstX, dstY) of
// `dst`. Pixels whose source lies outside `src`, or whose destination lies outside `dst` or the clip
// rectangle (destination coordinates), are left alone. `dst` and `src` may be the same image; the
// areas may overlap.
void BitBlt(Dib8& dst, int32_t dstX, int32_t dstY, int32_t width, int32_t height, const Dib8& src,
            int32_t srcX, int32_t srcY, const Rect* clip = nullptr);

// Where a scroll left pixels without a source: the rectangle band uncovered horizontally and the
// band uncovered vertically (either may be empty), and the bounding rectangle of both, as ScrollDC
// reports it.
struct ScrollExposure {
    Rect columns;
    Rect rows;
    Rect bounds;
};

// Moves the pixels inside `area` (clipped to the image) by (dx, dy); only pixels of the area move and
// only pixels of the area change. The uncovered part keeps its old pixels and is reported.
ScrollExposure Scroll(Dib8& image, int32_t dx, int32_t dy, const Rect& area);

}  // namespace gdi
