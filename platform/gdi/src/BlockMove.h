// Block moves shared by the 8-bit image and the true-colour window surface: rectangle copies through
// row accessors, safe for overlapping areas of one image, and the scroll that is built on them.
#pragma once

#include <cstdint>
#include <cstring>

#include "gdi/Dib8.h"
#include "gdi/PixelGeometry.h"

namespace gdi::detail {

// Copies the `width` x `height` block whose source top-left is (sx, sy) to (dx, dy). Both blocks must
// lie inside their images. Rows go in the order that keeps an overlapping source intact; memmove
// handles overlap within a row. dstRow(y) and srcRow(y) return the row pointer of device line y.
template <class Pixel, class DstRows, class SrcRows>
void MoveBlock(DstRows dstRow, int32_t dx, int32_t dy, SrcRows srcRow, int32_t sx, int32_t sy, int32_t width,
               int32_t height) {
    const size_t bytes = static_cast<size_t>(width) * sizeof(Pixel);
    if (dy > sy) {
        for (int32_t i = height - 1; i >= 0; --i) {
            std::memmove(dstRow(dy + i) + dx, srcRow(sy + i) + sx, bytes);
        }
    } else {
        for (int32_t i = 0; i < height; ++i) {
            std::memmove(dstRow(dy + i) + dx, srcRow(sy + i) + sx, bytes);
        }
    }
}

// The shared scroll: `area` is already clipped to the image; rowOf(y) gives writable row pointers.
template <class Pixel, class Rows>
ScrollExposure ScrollArea(Rows rowOf, const Rect& area, int32_t dx, int32_t dy) {
    ScrollExposure out;
    if (area.IsEmpty()) return out;
    const int64_t w = area.Width();
    const int64_t h = area.Height();
    const int64_t adx = dx < 0 ? -int64_t{dx} : int64_t{dx};
    const int64_t ady = dy < 0 ? -int64_t{dy} : int64_t{dy};
    if (adx >= w || ady >= h) {
        // Nothing stays visible: the whole area is uncovered.
        out.columns = area;
        out.bounds = area;
        return out;
    }
    // The part of the area whose pixels have a source inside the area.
    const Rect kept{static_cast<int32_t>(area.left + (dx > 0 ? dx : 0)),
                    static_cast<int32_t>(area.top + (dy > 0 ? dy : 0)),
                    static_cast<int32_t>(area.right + (dx < 0 ? dx : 0)),
                    static_cast<int32_t>(area.bottom + (dy < 0 ? dy : 0))};
    MoveBlock<Pixel>(rowOf, kept.left, kept.top, rowOf, kept.left - dx, kept.top - dy,
                     static_cast<int32_t>(kept.Width()), static_cast<int32_t>(kept.Height()));
    if (dx > 0) out.columns = {area.left, area.top, kept.left, area.bottom};
    if (dx < 0) out.columns = {kept.right, area.top, area.right, area.bottom};
    if (dy > 0) out.rows = {area.left, area.top, area.right, kept.top};
    if (dy < 0) out.rows = {area.left, kept.bottom, area.right, area.bottom};
    out.bounds = Union(out.columns, out.rows);
    return out;
}

// Clips a block copy: destination (dx, dy) of size (w, h) from source (sx, sy), to the destination
// clip and the source bounds. False when nothing is left; otherwise the arguments are narrowed.
bool ClipBlock(const Rect& dstClip, const Rect& srcBounds, int32_t& dx, int32_t& dy, int32_t& w, int32_t& h,
               int32_t& sx, int32_t& sy);

}  // namespace gdi::detail
