// The seven built-in markers, defined from fixed geometry in marker units (y up, 20000 across).
#include "vn_device/CMarkerTable.h"

#include "vn_device/CDrawDevice.h"

namespace {

// Turns a constant table of short polylines into marker definitions on a device. For each table
// row a definition is added, opened by its number, filled by sending the strokes through the
// device's own Polyline, and closed. The definition has to be added before BeginMarker refers to
// it by number.
struct MarkerStroke {
    int count;
    CPoint points[5];
};

struct MarkerShape {
    uint32_t number;
    const char* name;
    // Tells how many of the four stroke slots are in use; the loop in Define stops there.
    int strokeCount;
    MarkerStroke strokes[4];
};

constexpr MarkerStroke kHorizontal{2, {{-10000, 0}, {10000, 0}}};
constexpr MarkerStroke kVertical{2, {{0, 10000}, {0, -10000}}};

// A dot is a line whose two ends coincide at the centre. Closed outlines repeat their first point,
// so a square takes five points.
const MarkerShape kMarkers[] = {
    {0, "DOT", 1, {{2, {{0, 0}, {0, 0}}}}},
    {1, "DOT", 1, {{2, {{0, 0}, {0, 0}}}}},
    {2, "CROSS", 2, {kHorizontal, kVertical}},
    {3,
     "STAR",
     4,
     {kHorizontal, kVertical, {2, {{-8000, -8000}, {8000, 8000}}}, {2, {{-8000, 8000}, {8000, -8000}}}}},
    {4,
     "SQUARE",
     1,
     {{5, {{-10000, -10000}, {-10000, 10000}, {10000, 10000}, {10000, -10000}, {-10000, -10000}}}}},
    {5, "XMARK", 2, {{2, {{-10000, -10000}, {10000, 10000}}}, {2, {{-10000, 10000}, {10000, -10000}}}}},
    {6, "DIAMOND", 1, {{5, {{0, -10000}, {-10000, 0}, {0, 10000}, {10000, 0}, {0, -10000}}}}},
};

}  // namespace

uint32_t CMarkerTable::Define(CDrawDevice& device) {
    for (const MarkerShape& marker : kMarkers) {
        // The range spans 20000 units each way, which becomes the definition's size; a zero origin
        // leaves added shapes unshifted.
        device.AddMarker(CSymbolDef(static_cast<int32_t>(marker.number), marker.name, CPoint(0, 0),
                                    CPoint(0, 0), CDoubleRect(-10000.0, -10000.0, 10000.0, 10000.0)));
        device.BeginMarker(marker.number);
        for (int i = 0; i < marker.strokeCount; ++i)
            device.Polyline(marker.strokes[i].count, marker.strokes[i].points);
        device.EndMarker();
    }
    return 0;
}
