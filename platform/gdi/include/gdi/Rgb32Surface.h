// The true-colour window surface: what the map window shows, as top-down rows of 0xFFRRGGBB pixels
// (the QImage::Format_RGB32 layout). The GDI device copies its 8-bit image onto it through the colour
// table, shades the marked area on it and draws rubber bands straight onto it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "gdi/Dib8.h"
#include "gdi/PixelGeometry.h"
#include "gdi/PixelRegion.h"

namespace gdi {

// A view of pixels owned by someone else (the window's backing image); it must not outlive them.
struct Rgb32Surface {
    uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;  // pixels from one row to the next

    Rect Bounds() const { return {0, 0, width, height}; }
    uint32_t* Row(int32_t y) const { return pixels + static_cast<ptrdiff_t>(y) * stride; }
    // 0 outside the surface.
    uint32_t Pixel(int32_t x, int32_t y) const { return Bounds().Contains(x, y) ? Row(y)[x] : 0; }
};

// Index -> 0xFFRRGGBB.
using Rgb32Table = std::array<uint32_t, 256>;
Rgb32Table MakeRgb32Table(const ColorTable& colors);
// 0xFFRRGGBB of a Win32 COLORREF (0x00BBGGRR).
constexpr uint32_t Rgb32FromColorRef(uint32_t colorRef) {
    return 0xFF000000u | ((colorRef & 0xFFu) << 16) | (colorRef & 0xFF00u) | ((colorRef >> 16) & 0xFFu);
}

// Copies `rect` of the image (clipped to it) to the same place on the surface, converting through the
// table; clipped to the surface and, when given, to `clip` (surface coordinates).
void CopyToSurface(Rgb32Surface& dst, const Dib8& src, const Rect& rect, const Rgb32Table& table,
                   const Rect* clip = nullptr);
// The same, restricted to the pixels of `within`.
void CopyToSurface(Rgb32Surface& dst, const Dib8& src, const PixelRegion& within, const Rgb32Table& table);

void FillRect(Rgb32Surface& dst, const Rect& rect, uint32_t color);
void FillRegion(Rgb32Surface& dst, const PixelRegion& region, uint32_t color);

// The shading of a marked area: inside `rect` (clipped), each pixel whose x + y is odd becomes `odd`,
// every other pixel is ORed with `evenOr`.
void ShadeCheckerboard(Rgb32Surface& dst, const Rect& rect, uint32_t odd, uint32_t evenOr);

// As the 8-bit Scroll.
ScrollExposure Scroll(Rgb32Surface& surface, int32_t dx, int32_t dy, const Rect& area);

}  // namespace gdi
