// The GDI device test stand-ins.
#include "vn_draw_testing/DevGdiFakes.h"

#include "gdi_testing/RasterText.h"

namespace tolvan_testing {

// The surface borrows the storage of pixels, so that vector must not be resized while a device
// draws into it. Width is given again as the last value because the rows follow each other without
// padding: an 8 x 8 window has 64 pixels and row 1 starts at element 8.
FakeWindow::FakeWindow(int32_t width, int32_t height, uint32_t fill)
    : pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill),
      surface{pixels.data(), width, height, width} {}

gdi::Rgb32Surface* FakeWindow::AcquireSurface() {
    // A refusal returns before the count, so acquired tells how many surfaces were really handed
    // out.
    if (refuse) return nullptr;
    ++acquired;
    return &surface;
}

void FakeWindow::ReleaseSurface(gdi::Rgb32Surface* /*surface*/, const gdi::Rect& changed) {
    ++released;
    lastChanged = changed;
}

// Hands back the earlier selection so that a caller can restore it. Just the pointer is kept, so
// the palette must live as long as it is selected.
const CPaletteEx* FakePrinter::SelectPalette(const CPaletteEx* palette) {
    const CPaletteEx* old = selected;
    selected = palette;
    return old;
}

bool FakePrinter::PolyPolyline(const CPoint* points, const int32_t* counts, size_t polylines, uint32_t index,
                               int32_t width) {
    Call call;
    call.index = index;
    call.width = width;
    size_t total = 0;
    // The points of all polylines lie in one flat array and counts cuts it up: counts {2, 3} mean
    // five points to copy.
    for (size_t i = 0; i < polylines; ++i) {
        call.counts.push_back(counts[i]);
        total += static_cast<size_t>(counts[i]);
    }
    call.points.assign(points, points + total);
    calls.push_back(call);
    return true;
}

bool FakeClipboard::PlaceImage(const gdi::Dib8& image) {
    // A refused image leaves both the count and the last image as they were.
    if (refuse) return false;
    ++placed;
    last = image;
    return true;
}

namespace {
// A COLORREF holds blue, green and red from high to low, so index 2 (0x0000FF) is red and index 4
// (0xFF0000) is blue.
constexpr COLORREF kColors[] = {0xFFFFFF, 0x000000, 0x0000FF, 0x00FF00,
                                0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF};
}

CPaletteEx TestPalette() {
    CPaletteEx palette;
    palette.CreateFromColors(kColors);
    return palette;
}

// The index must be 0 to 7, since it goes straight into the array.
COLORREF TestColor(int index) {
    return kColors[index];
}

Fixture::Fixture(int32_t w, int32_t h)
    : width(w), height(h), window(w, h), device(std::make_unique<CDevGDI>(5000)) {
    device->SetWindow(&window);
    device->SetTargetMode(TargetMode::Image);
    const CPaletteEx palette = TestPalette();
    device->SetPalette(&palette);
    // The drawing covers far more than the view, so the background is plain paper (index 0).
    device->SetDrawingExtent(CBox(-100000, -100000, 100000, 100000));
    device->Resize(&window.surface, CRect(0, 0, w, h));
}

// Takes device pixels and turns them into world points first, so tests can name the pixels they
// expect. All points become one connected polyline.
void Fixture::Draw(uint8_t color, const std::vector<CPoint>& pixels) {
    std::vector<CPoint> world;
    for (const CPoint& p : pixels)
        world.push_back(World(p.x, p.y));
    device->SetColor(color);
    device->Polyline(static_cast<int>(world.size()), world.data());
}

std::vector<std::string> Fixture::Picture() const {
    return PictureOf(device->GetImage());
}

}  // namespace tolvan_testing
