// The print regions of a map print: world extents (the whole drawing, the visible or the marked area, a
// polygon's extent), each printed at one scale over a grid of pages. The page arithmetic
// (shell/CPageArithmetic.h) fills in their page sizes and grids.
#pragma once

#include <cstdint>
#include <string>

#include "vn_device/CBox.h"
#include "vn_device/CRect.h"

// A region's world extent: four signed 32-bit coordinates, normalised so that top is the SMALLER y
// (world y grows upwards, so "top" is the lower edge on the map). Neither a CBox nor a CRect: those
// keep other orders, and this one is only made through the normalising factories.
struct PrintExtent {
    int32_t left = 0;
    int32_t top = 0;  // the smaller y
    int32_t right = 0;
    int32_t bottom = 0;  // the larger y

    // The extent spanned by two corners, in any order.
    static PrintExtent Spanning(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    static PrintExtent FromBox(const CBox& box) { return Spanning(box.x1, box.y1, box.x2, box.y2); }
    static PrintExtent FromRect(const CRect& rect) {
        return Spanning(rect.left, rect.top, rect.right, rect.bottom);
    }

    // Exact in 64 bits: an extent may span the whole 32-bit range.
    int64_t Width() const { return int64_t{right} - left; }
    int64_t Height() const { return int64_t{bottom} - top; }
    // No area: zero width or zero height.
    bool IsEmpty() const { return Width() == 0 || Height() == 0; }
    // The same area as a world box (x1, y1 the lower left corner).
    CBox ToBox() const { return CBox(left, top, right, bottom); }

    friend constexpr bool operator==(const PrintExtent&, const PrintExtent&) = default;
};

// One region of a map print. Texts are ANSI.
struct PrintRegion {
    // A region without a name or a clip polygon.
    PrintRegion(const PrintExtent& extent, std::string title);
    PrintRegion(const PrintExtent& extent, std::string title, std::string name, int32_t clipPolygon);

    int32_t GetPagesAcross() const { return pagesAcross; }
    int32_t GetPagesDown() const { return pagesDown; }
    // pages across x pages down.
    int64_t GetPageCount() const { return int64_t{pagesAcross} * pagesDown; }

    PrintExtent extent;
    int32_t pageWidth = 0;  // world units one sheet covers; set by the scale computation
    int32_t pageHeight = 0;
    int32_t pagesAcross = 0;  // the page grid; 0 and 0 until the scale computation sets them
    int32_t pagesDown = 0;
    std::string title;         // the print title (titleblock code %f)
    std::string name;          // the polygon's display name, else empty (%p)
    std::string paperText;     // the paper side of the scale (%n)
    std::string groundText;    // the ground side of the scale (%d)
    int32_t clipPolygon = -1;  // Gr# of the polygon the pages are clipped to, or -1
};
