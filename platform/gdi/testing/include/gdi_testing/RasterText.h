// Test helpers of the raster: images and regions written as rows of characters, one per pixel, so a golden
// picture reads as ASCII art. Index 0 is '.', 1-9 are their digits, 255 is '#', anything else '?'.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gdi/Dib8.h"
#include "gdi/PixelRegion.h"
#include "gdi/Rgb32Surface.h"

namespace tolvan_testing {

using Picture = std::vector<std::string>;

// A width x height image filled with `fill`.
gdi::Dib8 MakeImage(int32_t width, int32_t height, uint8_t fill = 0);
// An image read from rows of the characters above (all rows of one length).
gdi::Dib8 ImageFromPicture(const Picture& rows);
Picture PictureOf(const gdi::Dib8& image);
// The region within `bounds` as '#' (in) and '.' (out).
Picture PictureOf(const gdi::PixelRegion& region, const gdi::Rect& bounds);
// Rows joined with newlines, for readable failure messages.
std::string Joined(const Picture& rows);

// A true-colour surface with its own store.
struct OwnedSurface {
    std::vector<uint32_t> pixels;
    gdi::Rgb32Surface surface;
    OwnedSurface(int32_t width, int32_t height, uint32_t fill);
};

}  // namespace tolvan_testing
