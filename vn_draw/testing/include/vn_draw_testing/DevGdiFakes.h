// Stand-ins for what the GDI device draws onto (a window with its own surface, a print target, a
// clipboard) and a small device builder, for the GDI device tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gdi/Dib8.h"
#include "gdi/Rgb32Surface.h"
#include "vn_device/CPaletteEx.h"
#include "vn_device/CPoint.h"
#include "vn_draw/CDevGDI.h"
#include "vn_draw/DevGdiTargets.h"

namespace tolvan_testing {

class FakeWindow : public CDevWindow {
  public:
    FakeWindow(int32_t width, int32_t height, uint32_t fill = 0xFF123456u);
    gdi::Rgb32Surface* AcquireSurface() override;
    void ReleaseSurface(gdi::Rgb32Surface* surface, const gdi::Rect& changed) override;
    void Invalidate() override { ++invalidations; }

    std::vector<uint32_t> pixels;
    gdi::Rgb32Surface surface;
    bool refuse = false;  // AcquireSurface returns null
    int acquired = 0;
    int released = 0;
    int invalidations = 0;
    gdi::Rect lastChanged;
};

class FakePrinter : public CPrintTarget {
  public:
    struct Call {
        std::vector<CPoint> points;
        std::vector<int32_t> counts;
        uint32_t index = 0;
        int32_t width = 0;
    };
    const CPaletteEx* SelectPalette(const CPaletteEx* palette) override;
    bool PolyPolyline(const CPoint* points, const int32_t* counts, size_t polylines, uint32_t index,
                      int32_t width) override;

    const CPaletteEx* selected = nullptr;
    std::vector<Call> calls;
};

class FakeClipboard : public CDevClipboard {
  public:
    bool PlaceImage(const gdi::Dib8& image) override;
    bool refuse = false;
    int placed = 0;
    gdi::Dib8 last;
};

// The test palette: 0 white, 1 black, 2 red, 3 green, 4 blue, 5 yellow, 6 cyan, 7 magenta, as
// COLORREFs; with the two greys the device then has 10 colours.
CPaletteEx TestPalette();
COLORREF TestColor(int index);

// A device with the test palette and a drawing extent far beyond the view (so the background is paper),
// shown on a width x height window (scale 1, offset 0: world (x, y) is pixel (x, height - y)), target
// mode Image, batch limit 5000.
struct Fixture {
    Fixture(int32_t width, int32_t height);
    // The world point that lands on pixel (x, y).
    CPoint World(int32_t x, int32_t y) const { return CPoint(x, height - y); }
    void Draw(uint8_t color, const std::vector<CPoint>& pixels);  // a polyline through these pixels
    // The image as rows of colour indices (see gdi_testing/RasterText.h).
    std::vector<std::string> Picture() const;

    const int32_t width;
    const int32_t height;
    FakeWindow window;
    std::unique_ptr<CDevGDI> device;
};

}  // namespace tolvan_testing
