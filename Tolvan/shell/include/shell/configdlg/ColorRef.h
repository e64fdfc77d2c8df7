// Colours as the configuration keeps them, COLORREF 0x00BBGGRR, and as Qt keeps them, QRgb 0xAARRGGBB.
#pragma once

#include <cstdint>

using COLORREF = uint32_t;

// The same colour, opaque.
constexpr uint32_t ColorRefToRgb(COLORREF color) {
    return 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}
// The same colour; the alpha is dropped.
constexpr COLORREF RgbToColorRef(uint32_t rgb) {
    return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}
