// Small value types of the drawing device: its modes, library selectors and items, highlights and
// hit-test records.
#pragma once

#include <compare>
#include <cstdint>
#include <map>

#include "vn_device/CPoint.h"
#include "vn_device/CSymbolDef.h"

// What the primitives do. Exactly one value is in force at a time: 0 draws, a set bit 1 hit-tests, any
// other value records into the definition opened by the matching Begin... call.
enum class DeviceMode : uint32_t {
    Draw = 0,
    HitTest = 1,
    RecordGlyph = 2,
    RecordLineStyle = 4,
    RecordSymbol = 8,
    RecordMarker = 16,
};

// The library of GetLibraryItem and ListLibrary.
enum class DeviceLibrary : uint32_t {
    Symbols = 0,
    Markers = 1,
    LineStyles = 2,
    Fonts = 3,
    Colors = 4,
};

// One library entry as listed: the number of a symbol, marker or line style, the font number or the
// colour index; the COLORREF of a colour (otherwise 0); the name, NUL-terminated.
struct LibraryItem {
    uint32_t id = 0;
    uint32_t value = 0;
    char name[kDefinitionNameSize] = {};
};

// True when a's name sorts before b's in a byte-wise (unsigned) comparison.
bool CompareLibraryItemNames(const LibraryItem& a, const LibraryItem& b);

// Which element a highlight names: the key of the document it belongs to (0: no document) and its Gr#.
// A view shows several documents, whose Gr#s are offsets into their own files and so collide.
struct HighlightKey {
    uint32_t owner = 0;
    uint32_t element = 0;
    friend constexpr auto operator<=>(const HighlightKey&, const HighlightKey&) = default;
};

// A highlighted element: its document's key, its Gr# and the palette index it is drawn in.
struct HighlightEntry {
    uint32_t owner = 0;
    uint32_t element = 0;
    uint8_t paletteIndex = 0;
};
// Highlights ordered by document key, then by Gr#.
using HighlightMap = std::map<HighlightKey, HighlightEntry>;

// Centre (world) and radius (world units) of a hit test. A negative radius makes every shape a hit
// and only measures its distance.
struct HitProbe {
    CPoint centre;
    double radius = 0.0;
};

// One hit element: its Gr# and the distance from the probe centre to its nearest shape.
struct HitRecord {
    uint32_t element = 0;
    double distance = 0.0;
};
