// Box and rectangle operations.
#include "vn_device/CBox.h"

#include <algorithm>

#include "vn_device/BoxHelpers.h"
#include "vn_device/CRect.h"
#include "vn_device/NumericRules.h"

// Measures and combines boxes and rectangles. The box measurements pass the object through
// NormalizeBox first, so a call may change the box it is made on. IntersectBoxes counts shared
// edges as a meeting, while the CRect operations go by IsRectEmpty and report false when the
// result is empty.
int64_t CBox::Width() {
    NormalizeBox(*this);
    // Widened before subtracting: -2000000000 to 2000000000 gives 4000000000, too large for 32
    // bits.
    return static_cast<int64_t>(x2) - x1;
}

int64_t CBox::Height() {
    NormalizeBox(*this);
    return static_cast<int64_t>(y2) - y1;
}

CPoint CBox::Center() {
    NormalizeBox(*this);
    return {Trunc((static_cast<double>(x1) + x2) / 2.0), Trunc((static_cast<double>(y1) + y2) / 2.0)};
}

bool IntersectBoxes(const CBox& a, const CBox& b, CBox* out) {
    CBox result;
    const bool meet = a.x2 >= b.x1 && b.x2 >= a.x1 && a.y2 >= b.y1 && b.y2 >= a.y1;
    if (meet)
        result = CBox(std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2));
    // Written only after both inputs have been read, so out may point at a or b; without a meeting
    // it receives a default box.
    if (out) *out = result;
    return meet;
}

void CRect::NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

bool CRect::IntersectRect(const CRect& a, const CRect& b) {
    const CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom));
    if (r.IsRectEmpty()) {
        SetRectEmpty();
        return false;
    }
    *this = r;
    return true;
}

bool CRect::UnionRect(const CRect& a, const CRect& b) {
    if (a.IsRectEmpty() && b.IsRectEmpty()) {
        SetRectEmpty();
        return false;
    }
    // An empty operand is left out, as its coordinates would otherwise stretch the union.
    if (a.IsRectEmpty()) {
        *this = b;
        return true;
    }
    if (b.IsRectEmpty()) {
        *this = a;
        return true;
    }
    *this = CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom));
    return true;
}
