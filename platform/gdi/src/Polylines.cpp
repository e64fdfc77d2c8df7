// The argument check of GDI PolyPolyline, shared by every pen.
#include "gdi/Polylines.h"

namespace gdi {

bool PolyPolylineCountsValid(const int32_t* counts, size_t polylines, size_t pointCount) {
    uint64_t needed = 0;
    for (size_t i = 0; i < polylines; ++i) {
        if (counts[i] < 2) return false;
        needed += static_cast<uint64_t>(counts[i]);
        if (needed > pointCount) return false;
    }
    return true;
}

}  // namespace gdi
