// Cohen-Sutherland clipping of one segment to a box, shared by the clip box and the hit-probe box.
#pragma once

#include "vn_device/CBox.h"
#include "vn_device/CPoint.h"

// Moves a and b onto the edges of the normalised box where they lie outside it. 2 both inside (edges
// included), 1 clipped, 0 outside. Exact for every 32-bit input; always ends.
int ClipSegmentToBox(const CBox& box, CPoint& a, CPoint& b);
