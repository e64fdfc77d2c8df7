// The window surface operations: colour-table copies, fills, shading and scrolling.
#include "gdi/Rgb32Surface.h"

#include <algorithm>

#include "BlockMove.h"

namespace gdi {

// Writes 32-bit pixels to a window surface, either looked up from 8-bit images through a prepared
// table or as plain colours. Each operation first cuts its rectangle or spans to the surface, so
// the inner loops index rows without further checks. The copies use one coordinate system for
// image and surface: a pixel lands at the position it was read from.
Rgb32Table MakeRgb32Table(const ColorTable& colors) {
    Rgb32Table table{};
    for (size_t i = 0; i < table.size(); ++i) {
        const Rgbq& c = colors[i];
        // Red 0x12, green 0x34 and blue 0x56 give 0xFF123456; the top byte is always 0xFF.
        table[i] = 0xFF000000u | (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
    }
    return table;
}

void CopyToSurface(Rgb32Surface& dst, const Dib8& src, const Rect& rect, const Rgb32Table& table,
                   const Rect* clip) {
    const Rect r = Intersect(Intersect(rect, src.Bounds()), ClipTo(dst.Bounds(), clip));
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const uint8_t* in = src.Row(y) + r.left;
        uint32_t* out = dst.Row(y) + r.left;
        for (int32_t x = r.left; x < r.right; ++x)
            *out++ = table[*in++];
    }
}

void CopyToSurface(Rgb32Surface& dst, const Dib8& src, const PixelRegion& within, const Rgb32Table& table) {
    const Rect bounds = Intersect(src.Bounds(), dst.Bounds());
    for (const PixelRegion::Span& s : within.Spans()) {
        if (s.y < bounds.top || s.y >= bounds.bottom) continue;
        // A span wholly outside the bounds leaves left >= right, and the pixel loop then does not
        // run.
        const int32_t left = std::max(s.left, bounds.left), right = std::min(s.right, bounds.right);
        const uint8_t* in = src.Row(s.y);
        uint32_t* out = dst.Row(s.y);
        for (int32_t x = left; x < right; ++x)
            out[x] = table[in[x]];
    }
}

void FillRect(Rgb32Surface& dst, const Rect& rect, uint32_t color) {
    const Rect r = Intersect(rect, dst.Bounds());
    for (int32_t y = r.top; y < r.bottom; ++y)
        std::fill(dst.Row(y) + r.left, dst.Row(y) + r.right, color);
}

void FillRegion(Rgb32Surface& dst, const PixelRegion& region, uint32_t color) {
    const Rect b = dst.Bounds();
    for (const PixelRegion::Span& s : region.Spans()) {
        if (s.y < b.top || s.y >= b.bottom) continue;
        const int32_t left = std::max(s.left, b.left), right = std::min(s.right, b.right);
        // The test is needed because std::fill requires an ordered range; a span beside the
        // surface would give a reversed one.
        if (left < right) std::fill(dst.Row(s.y) + left, dst.Row(s.y) + right, color);
    }
}

void ShadeCheckerboard(Rgb32Surface& dst, const Rect& rect, uint32_t odd, uint32_t evenOr) {
    const Rect r = Intersect(rect, dst.Bounds());
    for (int32_t y = r.top; y < r.bottom; ++y) {
        uint32_t* row = dst.Row(y);
        for (int32_t x = r.left; x < r.right; ++x) {
            // Parity comes from surface coordinates, not from the rectangle's corner, so
            // neighbouring rectangles shaded separately continue one pattern. Pixel (3, 2) has sum
            // 5 and is replaced by `odd`; (2, 2) keeps its bits and gains those of `evenOr`.
            row[x] = ((x + y) & 1) ? odd : (row[x] | evenOr);
        }
    }
}

ScrollExposure Scroll(Rgb32Surface& surface, int32_t dx, int32_t dy, const Rect& area) {
    return detail::ScrollArea<uint32_t>([&surface](int32_t y) { return surface.Row(y); },
                                        Intersect(area, surface.Bounds()), dx, dy);
}

}  // namespace gdi
