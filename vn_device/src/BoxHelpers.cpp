// Box conversions and the radian/degree factors.
#include "vn_device/BoxHelpers.h"

#include <utility>

CBox& CopyBox(CBox& dst, const CBox& src) {
    dst.x1 = src.x1;
    dst.y1 = src.y1;
    dst.x2 = src.x2;
    dst.y2 = src.y2;
    return dst;
}

void NormalizeBox(CBox& box) {
    if (box.x1 > box.x2) std::swap(box.x1, box.x2);
    if (box.y1 > box.y2) std::swap(box.y1, box.y2);
}

// A normalised box (0, 0)-(10, 5) first gives top 5 and bottom 0; NormalizeRect then swaps them to
// top 0, bottom 5.
CRect& BoxToRect(CRect& out, const CBox& box) {
    out = CRect(box.x1, box.y2, box.x2, box.y1);
    out.NormalizeRect();
    return out;
}

CBox& BoxToNormalizedBox(CBox& out, const CRect& rect) {
    CBox box(rect.left, rect.bottom, rect.right, rect.top);
    NormalizeBox(box);
    return CopyBox(out, box);
}

// Ordering happens in a local copy, so out may be the same object as box.
CBox& BoxToNormalizedBox(CBox& out, const CBox& box) {
    CBox ordered = box;
    NormalizeBox(ordered);
    return CopyBox(out, ordered);
}

// The factor is 180 / kAnglePi, the ten-digit value, so kAnglePi maps to 180 degrees within
// rounding; null gives 0.0.
double RadToDeg(const double* radians) {
    return radians ? *radians * 57.29577950560105 : 0.0;
}

double DegToRad(const double* degrees) {
    return degrees ? *degrees * 0.017453292522222223 : 0.0;
}
