// Conversions and normalisation of boxes, and the radian/degree conversions of element angles. The
// degree factors come from pi written as 3.141592654, as the stored angles were made with it.
#pragma once

#include "vn_device/CBox.h"
#include "vn_device/CRect.h"

// dst := src, the four values in order, unchanged; returns dst.
CBox& CopyBox(CBox& dst, const CBox& src);
// Swaps x1/x2 when x1 > x2, then y1/y2 when y1 > y2; an ordered box stays unchanged.
void NormalizeBox(CBox& box);
// out := (left x1, top y2, right x2, bottom y1), normalised: a y-up world box becomes a window
// rectangle whose top is its larger y. Returns out.
CRect& BoxToRect(CRect& out, const CBox& box);
// out := the box (left, bottom, right, top) of the rectangle, ordered: {min x, min y, max x, max y}.
CBox& BoxToNormalizedBox(CBox& out, const CRect& rect);
// The same for a box given as a box: out := its values ordered.
CBox& BoxToNormalizedBox(CBox& out, const CBox& box);

// The angle times 57.29577950560105 (180 / 3.141592654); a null pointer gives 0.0.
double RadToDeg(const double* radians);
// The angle times 0.017453292522222223 (3.141592654 / 180); a null pointer gives 0.0.
double DegToRad(const double* degrees);
