// Print regions and their normalised extents.
#include "shell/PrintRegion.h"

#include <algorithm>
#include <utility>

// Prepares regions for printing: two opposite corners given in any order become an extent whose
// first x and y never exceed its second, and the shorter region constructor delegates with an
// empty name and a clip polygon of -1.
PrintExtent PrintExtent::Spanning(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return PrintExtent{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

PrintRegion::PrintRegion(const PrintExtent& extent_, std::string title_)
    : PrintRegion(extent_, std::move(title_), std::string(), -1) {}

PrintRegion::PrintRegion(const PrintExtent& extent_, std::string title_, std::string name_,
                         int32_t clipPolygon_)
    : extent(extent_), title(std::move(title_)), name(std::move(name_)), clipPolygon(clipPolygon_) {}
