// What the GDI device draws onto besides its own image: the map window (its true-colour surface, for
// copies of the image and rubber bands), the printer (through a painter) and the clipboard. The view,
// the print code and the tests implement these; the device never owns them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gdi/Dib8.h"
#include "gdi/PixelGeometry.h"
#include "gdi/Rgb32Surface.h"
#include "vn_device/CPaletteEx.h"
#include "vn_device/CPoint.h"

// Where flushed polylines go. Any value may be stored; drawing tests the bit of RubberBand first, then
// the bit of Image, then Printer exactly.
enum class TargetMode : uint32_t {
    None = 1,             // dropped (a new device)
    Image = 2,            // the off-screen image
    RubberBand = 4,       // straight onto the window, kept in the device's band list
    EraseRubberBand = 5,  // the band of these points removed, the window restored from the image
    Printer = 8,          // the print target given to SelectPrintPalette
};

// The map window. Its surface is what the window shows (the view presents it on screen).
class CDevWindow {
  public:
    virtual ~CDevWindow() = default;
    // The window's surface for drawing straight onto it, or null when there is none now. Held until
    // ReleaseSurface; user-interface thread only.
    virtual gdi::Rgb32Surface* AcquireSurface() = 0;
    // Ends a drawing on the surface; `changed` bounds the pixels that were drawn (may be empty).
    virtual void ReleaseSurface(gdi::Rgb32Surface* surface, const gdi::Rect& changed) = 0;
    // Asks for a repaint of the whole client area without erasing. Called on the render thread while it
    // holds the device lock: it must only post the request, never paint or wait.
    virtual void Invalidate() = 0;
};

// The printer (or a preview page) as the device's print target.
class CPrintTarget {
  public:
    virtual ~CPrintTarget() = default;
    // Makes `palette` the one through which palette indices are resolved and returns the one it
    // replaces (null when none). The palette must stay alive while it is selected.
    virtual const CPaletteEx* SelectPalette(const CPaletteEx* palette) = 0;
    // Draws polylines (device points, GDI PolyPolyline counts) in palette index `index` of the selected
    // palette (black beyond it) with a solid pen `width` pixels wide (1 or less: one pixel), round caps
    // and joins. False when nothing could be drawn.
    virtual bool PolyPolyline(const CPoint* points, const int32_t* counts, size_t polylines, uint32_t index,
                              int32_t width) = 0;
};

// The clipboard, as the device places an image on it.
class CDevClipboard {
  public:
    virtual ~CDevClipboard() = default;
    // Replaces the clipboard's contents with the image (its pixels and colour table). False when the
    // clipboard could not be opened or set.
    virtual bool PlaceImage(const gdi::Dib8& image) = 0;
};
