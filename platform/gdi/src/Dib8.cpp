// The 8-bit image: its store, pixel access, block copies and scrolling.
#include "gdi/Dib8.h"

#include <algorithm>

#include "BlockMove.h"

namespace gdi {

// Stores the picture in one zeroed block with rows padded to 4 bytes, so a width of 5 takes 8
// bytes a row. Creation changes no member until the limits are checked and the new block exists,
// so a failure keeps the old picture. Block copies and scrolls clip first, then pass row accessors
// to the shared move, which does no bounds checks itself.
bool Dib8::Create(int32_t width, int32_t height) {
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) return false;
    const int64_t stride = (int64_t{width} + 3) & ~int64_t{3};
    if (stride * height > kMaxBytes) return false;
    std::vector<uint8_t> pixels(static_cast<size_t>(stride * height), 0);
    m_pixels.swap(pixels);
    m_width = width;
    m_height = height;
    m_stride = static_cast<int32_t>(stride);
    return true;
}

uint8_t Dib8::Pixel(int32_t x, int32_t y) const {
    return Bounds().Contains(x, y) ? Row(y)[x] : 0;
}

void Dib8::SetPixel(int32_t x, int32_t y, uint8_t index) {
    if (Bounds().Contains(x, y)) Row(y)[x] = index;
}

namespace detail {

bool ClipBlock(const Rect& dstClip, const Rect& srcBounds, int32_t& dx, int32_t& dy, int32_t& w, int32_t& h,
               int32_t& sx, int32_t& sy) {
    if (w <= 0 || h <= 0) return false;
    // Work in 64 bits: positions plus sizes may leave the 32-bit range.
    int64_t x0 = dx, y0 = dy, x1 = int64_t{dx} + w, y1 = int64_t{dy} + h;
    const int64_t offX = int64_t{sx} - dx, offY = int64_t{sy} - dy;  // source = destination + offset
    // Source limits are moved into destination coordinates, so one maximum covers both. With dx
    // -2, sx 3 and both left edges 0, offX is 5, x0 becomes max(-2, 0, -5) = 0 and sx ends as 5.
    x0 = std::max({x0, int64_t{dstClip.left}, int64_t{srcBounds.left} - offX});
    y0 = std::max({y0, int64_t{dstClip.top}, int64_t{srcBounds.top} - offY});
    x1 = std::min({x1, int64_t{dstClip.right}, int64_t{srcBounds.right} - offX});
    y1 = std::min({y1, int64_t{dstClip.bottom}, int64_t{srcBounds.bottom} - offY});
    // Leaves the caller's arguments untouched, since narrowing starts below.
    if (x1 <= x0 || y1 <= y0) return false;
    dx = static_cast<int32_t>(x0);
    dy = static_cast<int32_t>(y0);
    w = static_cast<int32_t>(x1 - x0);
    h = static_cast<int32_t>(y1 - y0);
    // Fits 32 bits, because x0 was limited so that this column lies inside srcBounds.
    sx = static_cast<int32_t>(x0 + offX);
    sy = static_cast<int32_t>(y0 + offY);
    return true;
}

}  // namespace detail

void BitBlt(Dib8& dst, int32_t dstX, int32_t dstY, int32_t width, int32_t height, const Dib8& src,
            int32_t srcX, int32_t srcY, const Rect* clip) {
    if (!detail::ClipBlock(ClipTo(dst.Bounds(), clip), src.Bounds(), dstX, dstY, width, height, srcX, srcY)) {
        return;
    }
    detail::MoveBlock<uint8_t>([&dst](int32_t y) { return dst.Row(y); }, dstX, dstY,
                               [&src](int32_t y) { return src.Row(y); }, srcX, srcY, width, height);
}

// The exposure describes the clipped area, not the one asked for. Uncovered pixels keep their old
// values until the caller repaints them.
ScrollExposure Scroll(Dib8& image, int32_t dx, int32_t dy, const Rect& area) {
    return detail::ScrollArea<uint8_t>([&image](int32_t y) { return image.Row(y); },
                                       Intersect(area, image.Bounds()), dx, dy);
}

}  // namespace gdi
