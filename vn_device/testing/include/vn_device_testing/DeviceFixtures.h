// Small builders of device fixtures: a view showing a world box, a definition recorded from polylines,
// and the polylines a definition holds, so a test names only the geometry that matters.
#pragma once

#include <cstdint>
#include <vector>

#include "vn_device/CBox.h"
#include "vn_device/CDrawDevice.h"
#include "vn_device/CPoint.h"
#include "vn_device/CSymbolDef.h"

namespace tolvan_testing {

// Shows `world` (normalised) on a `width` x `height` pixel view at aspect 1, zoomed to fit, with the clip
// box reset to the new view (a zoom leaves it as it was). Throws std::runtime_error when the zoom is
// refused, which fails the calling test.
void ShowWorld(CDrawDevice& device, std::int32_t width, std::int32_t height, const CBox& world);
// The same on a 400 x 400 pixel view.
inline void ShowWorld(CDrawDevice& device, const CBox& world) {
    ShowWorld(device, 400, 400, world);
}

// A definition of `number` with range (−half, −half, half, half) (size 2·half) and the given polylines
// recorded in marker units through a device's marker record mode, then copied out.
CSymbolDef MakeDefinition(std::int32_t number, double half,
                          const std::vector<std::vector<CPoint>>& polylines);

// The recorded polylines of a definition, in order (circles and arcs, kept as their defining points,
// are left out).
std::vector<std::vector<CPoint>> ShapePoints(const CSymbolDef& definition);

}  // namespace tolvan_testing
