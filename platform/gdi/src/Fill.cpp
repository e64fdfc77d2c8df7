// PatBlt on the 8-bit image: solid brushes fill whole rows at once, patterns expand one row of 8.
#include "gdi/Fill.h"

#include <cstring>

namespace gdi {

namespace {

// The brush's indices for row y, starting at column x0, repeated: index at column x is row[x - x0].
void ExpandRow(const Brush& brush, int32_t x0, int32_t y, uint8_t (&row)[8]) {
    for (int32_t i = 0; i < 8; ++i)
        row[i] = brush.At(x0 + i, y);
}

}  // namespace

bool PatBlt(Dib8& image, const Rect& rect, PatRop rop, const Brush& brush, const Rect* clip) {
    switch (rop) {
        case PatRop::PatCopy:
        case PatRop::PatInvert:
        case PatRop::DstInvert:
        case PatRop::Blackness:
        case PatRop::Whiteness:
            break;
        default:
            return false;
    }
    const Rect r = Intersect(rect, ClipTo(image.Bounds(), clip));
    if (r.IsEmpty()) return true;
    const size_t width = static_cast<size_t>(r.Width());
    for (int32_t y = r.top; y < r.bottom; ++y) {
        uint8_t* const p = image.Row(y) + r.left;
        switch (rop) {
            case PatRop::Blackness:
                std::memset(p, 0x00, width);
                break;
            case PatRop::Whiteness:
                std::memset(p, 0xFF, width);
                break;
            case PatRop::DstInvert:
                for (size_t i = 0; i < width; ++i)
                    p[i] = static_cast<uint8_t>(~p[i]);
                break;
            case PatRop::PatCopy:
                if (brush.IsSolid()) {
                    std::memset(p, brush.At(0, 0), width);
                } else {
                    uint8_t row[8];
                    ExpandRow(brush, r.left, y, row);
                    for (size_t i = 0; i < width; ++i)
                        p[i] = row[i & 7];
                }
                break;
            case PatRop::PatInvert: {
                uint8_t row[8];
                ExpandRow(brush, r.left, y, row);
                for (size_t i = 0; i < width; ++i)
                    p[i] ^= row[i & 7];
                break;
            }
        }
    }
    return true;
}

}  // namespace gdi
