// The GDI device's image and window work: resizing, the background, copies to the window with the
// mark shading and the rubber-band outline, scrolling, geometry queries, the mark and the clipboard.
#include <algorithm>
#include <limits>

#include "gdi/Fill.h"
#include "gdi/LinePen.h"
#include "vn_draw/CDevGDI.h"

namespace {

bool HasAnyBit(TargetMode mode, uint32_t bits) {
    return (static_cast<uint32_t>(mode) & bits) != 0;
}

// a + b held at the 32-bit limits: device rectangles of far-away world corners sit at the limits.
int32_t Add(int32_t a, int32_t b) {
    // The sum is formed in 64 bits, so it cannot overflow before the clamp: INT32_MAX + 5 gives
    // INT32_MAX and INT32_MIN - 1 gives INT32_MIN.
    const int64_t s = int64_t{a} + b;
    return static_cast<int32_t>(
        std::clamp<int64_t>(s, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

gdi::Rect ToPixels(const CRect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

CRect ToCRect(const gdi::Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

}  // namespace

// The view rectangle is set in every case, but the image is replaced only when a context is given
// and a new bitmap can be created. The new bitmap is built aside in `fresh`, so a failure leaves
// the old image and its colours in place.
void CDevGDI::Resize(const gdi::Rgb32Surface* context, const CRect& client) {
    SetViewRect(CBox(client.left, client.top, client.right, client.bottom));
    if (!context) return;
    const int64_t w = client.Width(), h = client.Height();
    gdi::Dib8 fresh;
    // Both sides are compared as 64-bit values before they are narrowed to 32 bits for Create.
    if (w > gdi::Dib8::kMaxSide || h > gdi::Dib8::kMaxSide ||
        !fresh.Create(static_cast<int32_t>(w), static_cast<int32_t>(h))) {
        return;
    }
    // The move below replaces the colours together with the pixels, so the current ones are
    // carried over first.
    fresh.Colors() = m_image.Colors();
    m_image = std::move(fresh);
    SetColorTable(&m_devicePalette);
    const CRect all(0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h));
    PaintBackground(nullptr, &all);
}

// Works on palette indices in m_image and never on a window; the pixels become visible when
// CopyImageTo copies them.
void CDevGDI::FillImage(const CRect& rect, uint8_t index) {
    gdi::PatBlt(m_image, ToPixels(rect), gdi::PatRop::PatCopy, gdi::Brush::Solid(index));
}

void CDevGDI::ImageLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t index) {
    gdi::LinePen(m_image, index).Line({x0, y0}, {x1, y1});
}

// Paints into m_image only, which is why callers can pass a null context. A null `rect` stands for
// the whole device rectangle.
bool CDevGDI::PaintBackground(const gdi::Rgb32Surface* /*context*/, const CRect* rect) {
    CBox device;
    GetDeviceRect(&device);
    const CRect r = rect ? *rect : CRect(device.x1, device.y1, device.x2, device.y2);
    if (r.IsRectEmpty()) return true;

    CPoint c1(r.left, r.top), c2(r.right, r.bottom);
    DeviceToWorld(c1);
    DeviceToWorld(c2);
    CRect world(c1.x, c1.y, c2.x, c2.y);
    world.NormalizeRect();
    // This changes the member itself. SetDrawingExtent stores y2 as top and y1 as bottom, so an
    // extent with y1 < y2 is upside down until here, and the intersection and the edge comparisons
    // below need both rectangles normalised.
    m_extentRect.NormalizeRect();
    CRect inside;
    const bool meets = inside.IntersectRect(world, m_extentRect);
    // The drawing covers the whole rectangle, so it is plain paper without desk, border or shadow.
    // With a world rectangle of 100..200 in an extent of 0..500 on both axes, the intersection is
    // 100..200 again.
    if (meets && inside == world) {
        FillImage(r, 0);
        return true;
    }
    // The desk colour goes down first over everything and the paper is painted on top of it; with
    // no drawing in view the desk is the final result.
    FillImage(r, NearestIndex(kDeskGrey));
    if (!meets) return true;

    // The part of the drawing in view: paper, a border on the extent's own edges, a shadow right and
    // below. In the normalised world rectangle `bottom` holds the greatest y (the top on screen).
    const int32_t left = inside.left == m_extentRect.left ? 5 : 0;
    const int32_t right = inside.right == m_extentRect.right ? 5 : 0;
    const int32_t top = inside.bottom == m_extentRect.bottom ? 5 : 0;
    const int32_t bottom = inside.top == m_extentRect.top ? 5 : 0;
    CPoint d1(inside.left, inside.top), d2(inside.right, inside.bottom);
    WorldToDevice(d1);
    WorldToDevice(d2);
    CRect paper(d1.x, d1.y, d2.x, d2.y);
    paper.NormalizeRect();
    // One pixel is added on each side, so 100..200 becomes 99..201. Add keeps corners that already
    // sit at the 32-bit limits from wrapping round to the other side.
    paper = CRect(Add(paper.left, -1), Add(paper.top, -1), Add(paper.right, 1), Add(paper.bottom, 1));
    FillImage(paper, 0);
    const uint8_t grey = NearestIndex(kShadowGrey);
    if (left != 0) ImageLine(paper.left, paper.top, paper.left, paper.bottom, grey);
    if (top != 0) ImageLine(paper.left, paper.top, paper.right, paper.top, grey);
    if (right != 0) {
        ImageLine(paper.right, paper.top, paper.right, paper.bottom, grey);
        // The shadow is 5 pixels wide and shifted down by 5 where the matching edge of the extent
        // is in view. For paper from (100, 50) to (200, 150) with all edges in view, this strip is
        // x 200..205, y 55..155, and the one below the paper is x 105..205, y 150..155. A top edge
        // out of view gives a shift of 0, so the strip then starts level with the paper.
        FillImage(CRect(paper.right, Add(paper.top, top), Add(paper.right, 5), Add(paper.bottom, bottom)),
                  grey);
    }
    if (bottom != 0) {
        ImageLine(paper.left, paper.bottom, paper.right, paper.bottom, grey);
        FillImage(CRect(Add(paper.left, left), paper.bottom, Add(paper.right, right), Add(paper.bottom, 5)),
                  grey);
    }
    return true;
}

// Returns true also when the target mode or a null context means that nothing is copied. A null
// `rect` copies the clip box in device pixels.
bool CDevGDI::Blit(gdi::Rgb32Surface* context, const CRect* rect) {
    if (HasAnyBit(m_targetMode, static_cast<uint32_t>(TargetMode::None) |
                                    static_cast<uint32_t>(TargetMode::RubberBand) |
                                    static_cast<uint32_t>(TargetMode::Printer))) {
        return true;
    }
    if (!context) return true;
    CRect r;
    if (rect) {
        r = *rect;
    } else {
        GetClipBox(&r, true);
    }
    CopyImageTo(*context, r, nullptr);
    return true;
}

// The order matters: image pixels first, then the mark shading, then the bands on top. Shading and
// bands are drawn on the surface only, so m_image stays free of them and a fresh copy removes
// them. A non-null `within` limits all three steps.
void CDevGDI::CopyImageTo(gdi::Rgb32Surface& surface, const CRect& rect, const gdi::PixelRegion* within) {
    const gdi::Rgb32Table table = gdi::MakeRgb32Table(m_image.Colors());
    const gdi::Rect r = ToPixels(rect);
    if (within) {
        gdi::CopyToSurface(surface, m_image, within->Intersected(r), table);
    } else {
        gdi::CopyToSurface(surface, m_image, r, table);
    }
    if (!m_markRect.IsRectEmpty() && m_markShown) {
        // The mark is kept in world units and converted at each copy, so it follows the drawing
        // when the view pans or zooms.
        CPoint m1(m_markRect.left, m_markRect.top), m2(m_markRect.right, m_markRect.bottom);
        WorldToDevice(m1);
        WorldToDevice(m2);
        CRect mark(m1.x, m1.y, m2.x, m2.y);
        mark.NormalizeRect();
        CRect shaded;
        if (shaded.IntersectRect(mark, rect)) ShadeRect(surface, shaded, within);
    }
    // Every rubber band over the image, oldest first, only where the copy may draw: A ∩ B = A − (A − B).
    for (const Band& band : m_bands) {
        const uint32_t color = PaletteIndexColor(band.color);
        // For a band row covering 10..20 and a region covering 15..30, the inner Minus leaves
        // 10..15 and the outer one 15..20, the common part.
        if (within)
            gdi::FillRegion(surface, band.outline.Minus(band.outline.Minus(*within)), color);
        else
            gdi::FillRegion(surface, band.outline, color);
    }
}

void CDevGDI::ShadeRect(gdi::Rgb32Surface& surface, CRect rect, const gdi::PixelRegion* within) {
    // Aligning the rectangle makes x + y odd at its top-left corner, so that the window's pattern and
    // the shading mask (whose origin is that corner) are each other's inverse.
    if ((rect.top & 1) == 0) rect.top = Add(rect.top, 1);
    // A corner at (11, 20) becomes (12, 21), with the odd sum 33. Both moves go inward, so the
    // shading stays inside the requested rectangle and gives up at most one row and one column.
    if ((rect.left & 1) != 0) rect.left = Add(rect.left, 1);
    const uint32_t odd = gdi::Rgb32FromColorRef(m_highlightColor);
    const uint32_t evenOr = PaletteIndexColor(0) & 0x00FFFFFFu;
    const gdi::Rect r = gdi::Intersect(ToPixels(rect), surface.Bounds());
    if (!within) {
        gdi::ShadeCheckerboard(surface, r, odd, evenOr);
        return;
    }
    // The region must outlive the loop: a range-for over a temporary's member would dangle.
    const gdi::PixelRegion shaded = within->Intersected(r);
    // Each span is one pixel row, hence the height of 1. Spans start at arbitrary positions, so
    // the pattern has to depend on surface coordinates and not on the corner of each small
    // rectangle.
    for (const gdi::PixelRegion::Span& s : shaded.Spans()) {
        gdi::ShadeCheckerboard(surface, {s.left, s.y, s.right, s.y + 1}, odd, evenOr);
    }
}

// `shift` is both input and output: the caller gets back the movement Pan really made, or zero
// when Pan refused.
void CDevGDI::Scroll(gdi::Rgb32Surface* context, int32_t code, CPoint* shift, CRect* exposed) {
    CPoint moved = shift ? *shift : CPoint{};
    if (!Pan(code, &moved)) moved = {};
    if (shift) *shift = moved;
    Flush(context, false, true);
    CBox device;
    GetDeviceRect(&device);
    const gdi::Rect area{device.x1, device.y1, device.x2, device.y2};
    // Only x changes sign: a shift of (10, 4) moves the pixels by (-10, 4). INT32_MIN has no
    // positive counterpart in 32 bits, so it becomes INT32_MAX.
    const int32_t dx =
        moved.x == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -moved.x;
    gdi::ScrollExposure uncovered;
    if (context) uncovered = gdi::Scroll(*context, dx, moved.y, area);
    // The image is scrolled by the same amounts as the window to keep the two in step. The
    // window's uncovered area takes precedence, and the image's serves only when there is no
    // context.
    const gdi::ScrollExposure inImage = gdi::Scroll(m_image, dx, moved.y, area);
    if (!context) uncovered = inImage;
    CRect out;
    if (dx != 0 || moved.y != 0) out = ToCRect(uncovered.bounds);
    // This repaints the strip in the image only; `exposed` tells the caller which part of the
    // window still needs drawing.
    PaintBackground(nullptr, &out);
    if (exposed) *exposed = out;
}

void CDevGDI::SetDrawingExtent(const CBox& box) {
    m_extentBox = box;
    m_extentRect = CRect(box.x1, box.y2, box.x2, box.y1);
}

void CDevGDI::GetDrawingExtent(CRect* out) const {
    if (out) *out = m_extentRect;
}

// Top is taken from y2. In device pixels that is the upper edge, but in world units top then holds
// the greater y, so the result is not normalised; SetMarkRect does that itself.
void CDevGDI::GetClipBox(CRect* out, bool devicePixels) const {
    if (!out) return;
    CBox clip;
    GetClipRect(&clip);
    CPoint p1(clip.x1, clip.y1), p2(clip.x2, clip.y2);
    if (devicePixels) {
        WorldToDevice(p1);
        WorldToDevice(p2);
    }
    *out = CRect(p1.x, p2.y, p2.x, p1.y);
}

void CDevGDI::GetViewRect(CRect* out, bool worldUnits) const {
    if (!out) return;
    CBox device;
    GetDeviceRect(&device);
    CPoint p1(device.x1, device.y1), p2(device.x2, device.y2);
    if (worldUnits) {
        DeviceToWorld(p1);
        DeviceToWorld(p2);
    }
    *out = CRect(p1.x, p2.y, p2.x, p1.y);
    out->NormalizeRect();
}

// A null `world` marks the current clip box, in world units like any other mark.
void CDevGDI::SetMarkRect(const CRect* world, bool shown) {
    if (world) {
        m_markRect = *world;
    } else {
        GetClipBox(&m_markRect, false);
    }
    m_markRect.NormalizeRect();
    m_markShown = shown;
}

// The empty rectangle alone switches the shading off. The flag returns to true, so a true result
// of GetMarkRect does not mean that a mark exists.
void CDevGDI::ClearMarkRect() {
    m_markRect.SetRectEmpty();
    m_markShown = true;
}

bool CDevGDI::GetMarkRect(CRect* out) const {
    if (out) *out = m_markRect;
    return m_markShown;
}

bool CDevGDI::CopyMarkToClipboard() {
    if (m_markRect.IsRectEmpty()) return false;
    CPoint m1(m_markRect.left, m_markRect.top), m2(m_markRect.right, m_markRect.bottom);
    WorldToDevice(m1);
    WorldToDevice(m2);
    // The corners may be in any order here, since CopyImageRegion normalises them.
    const CRect device(m1.x, m1.y, m2.x, m2.y);
    return CopyToClipboard(&device);
}

bool CDevGDI::CopyToClipboard(const CRect* rect) {
    if (!rect || !m_clipboard) return false;
    gdi::Dib8 part;
    if (!CopyImageRegion(*rect, &part)) return false;
    return m_clipboard->PlaceImage(part);
}

bool CDevGDI::CopyImageRegion(const CRect& rect, gdi::Dib8* out) {
    CRect r = rect;
    r.NormalizeRect();
    // Only what lies in the image is copied: a huge rectangle costs no more than the image.
    const gdi::Rect part = gdi::Intersect(ToPixels(r), m_image.Bounds());
    if (part.IsEmpty() || !out) return false;
    gdi::Dib8 copy;
    if (!copy.Create(static_cast<int32_t>(part.Width()), static_cast<int32_t>(part.Height()))) return false;
    SetColorTable(&m_devicePalette);
    // The copied pixels are palette indices, so the copy needs the image's colours to show the
    // same picture.
    copy.Colors() = m_image.Colors();
    gdi::BitBlt(copy, 0, 0, copy.Width(), copy.Height(), m_image, part.left, part.top);
    *out = std::move(copy);
    return true;
}
