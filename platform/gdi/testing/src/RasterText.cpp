// ASCII pictures of images and regions for the raster tests.
#include "gdi_testing/RasterText.h"

#include <stdexcept>

namespace tolvan_testing {

using gdi::Dib8;
using gdi::PixelRegion;
using gdi::Rect;
using gdi::Rgb32Surface;

namespace {
// Turns 8-bit images and regions into rows of characters and reads images back from such rows, so
// that tests can compare whole pictures. Both directions go pixel by pixel through a pair of
// character mappings. These are not full inverses: indexes 10 to 254 all print as '?', which the
// reader rejects with an exception.
char CharOf(uint8_t v) {
    if (v == 0) return '.';
    if (v < 10) return static_cast<char>('0' + v);
    if (v == 255) return '#';
    return '?';
}
uint8_t ValueOf(char c) {
    if (c == '.') return 0;
    // '0' is not accepted, since index 0 is written as '.' only.
    if (c >= '1' && c <= '9') return static_cast<uint8_t>(c - '0');
    if (c == '#') return 255;
    throw std::invalid_argument("picture character");
}
}  // namespace

Dib8 MakeImage(int32_t width, int32_t height, uint8_t fill) {
    Dib8 image;
    if (!image.Create(width, height)) throw std::invalid_argument("image size");
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x)
            image.SetPixel(x, y, fill);
    }
    return image;
}

Dib8 ImageFromPicture(const Picture& rows) {
    // The first row alone sets the width, and at(0) throws for an empty picture.
    Dib8 image = MakeImage(static_cast<int32_t>(rows.at(0).size()), static_cast<int32_t>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            image.SetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), ValueOf(rows[y][x]));
        }
    }
    return image;
}

Picture PictureOf(const Dib8& image) {
    Picture rows;
    for (int32_t y = 0; y < image.Height(); ++y) {
        std::string row;
        for (int32_t x = 0; x < image.Width(); ++x)
            row += CharOf(image.Pixel(x, y));
        rows.push_back(row);
    }
    return rows;
}

Picture PictureOf(const PixelRegion& region, const Rect& bounds) {
    Picture rows;
    // The picture starts at the corner of `bounds`: its first character is pixel (bounds.left,
    // bounds.top), which need not be (0, 0).
    for (int32_t y = bounds.top; y < bounds.bottom; ++y) {
        std::string row;
        for (int32_t x = bounds.left; x < bounds.right; ++x)
            row += region.Contains(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

std::string Joined(const Picture& rows) {
    // The leading newline puts the first row on a line of its own below the message text, so the
    // columns line up.
    std::string s = "\n";
    for (const std::string& r : rows)
        s += r + "\n";
    return s;
}

// `pixels` is declared before `surface` and so is built first; the surface then points into that
// filled buffer and does not own it. The casts make the product a size_t, not a 32-bit one.
OwnedSurface::OwnedSurface(int32_t width, int32_t height, uint32_t fill)
    : pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill),
      surface{pixels.data(), width, height, width} {}

}  // namespace tolvan_testing
