// The GDI device's polylines: clipping and batching per colour, dashes and wide lines, and drawing a
// batch onto the image, the window (rubber bands) or the printer.
#include <algorithm>
#include <cassert>
#include <cstdint>

#include "DevGdiPieces.h"
#include "gdi/WidePen.h"
#include "vn_draw/CDevGDI.h"

namespace {

using devgdi::ClipTest;
using devgdi::PixelTransform;
#if defined(__SSE2__)
using devgdi::LoadPair;
using devgdi::PairClipTest;
#endif

bool HasBit(TargetMode mode, TargetMode bit) {
    return (static_cast<uint32_t>(mode) & static_cast<uint32_t>(bit)) != 0;
}

// True when `run` (n points) stands somewhere in `points` as consecutive points.
bool HoldsRun(const std::vector<CPoint>& points, const CPoint* run, size_t n) {
    return n > 0 && std::search(points.begin(), points.end(), run, run + n) != points.end();
}

}  // namespace

// Runs on the render thread (or the interface thread for rubber bands) under the device lock, for
// every polyline of a render. The commonest case, a solid 1-pixel polyline of 2 or 3 points inside the
// clip box, is stored here with the device's state derived once per change of it and no branch on the
// points (a render's polylines mix the two counts and land on one pixel or not at random); this path
// calls nothing but in its tail, so it needs no frame of its own.
void CDevGDI::DrawPolyline(int count, const CPoint* points) {
#if defined(__SSE2__)
    if (!TakesShortPath(count)) return DrawPolylinePieces(count, points);
    const uint8_t c = GetDrawColor();
    if (c >= m_batchCount) return;
    CGdiBatch& batch = m_batches[c];
    // The first, second and last point: for two points the last is the second again.
    const __m128i p01 = LoadPair(points);
    const __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(points + count - 1));
    const PairClipTest clip(m_polylineState);
    const __m128i away = _mm_or_si128(clip.Outside(p01), clip.Outside(_mm_unpacklo_epi64(last, last)));
    if (_mm_movemask_epi8(away) != 0 || batch.points.Spare() < 3 || batch.counts.Spare() < 1)
        return DrawPolylinePieces(count, points);

    const PixelTransform device(m_polylineState);
    const __m128i d0 = device.Lanes(p01), d1 = device.Lanes(_mm_unpackhi_epi64(p01, p01));
    const __m128i dl = device.Lanes(last);
    const int64_t e0 = _mm_cvtsi128_si64(d0), e1 = _mm_cvtsi128_si64(d1), el = _mm_cvtsi128_si64(dl);
    // Written as DrawPolylinePieces writes it: the first and last point always, the middle one where it
    // moves off the first (else the last point takes its place).
    CPoint* const at = batch.points.Tail();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_unpacklo_epi64(d0, d1));
    const size_t middle = static_cast<size_t>(count == 3) & static_cast<size_t>(e0 != e1);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(at + 1 + middle), dl);
    const size_t stored = 2 + middle;
    // Kept unless it lies on one pixel; a piece left out counts its two points toward the limit.
    const size_t kept = static_cast<size_t>(e0 != e1) | static_cast<size_t>(e1 != el);
    batch.points.Commit(stored * kept);
    *batch.counts.Tail() = static_cast<int32_t>(stored);
    batch.counts.Commit(kept);
    batch.leftOut += static_cast<uint32_t>(2 - 2 * kept);
    if (batch.Filled() >= m_batchLimit) DrawFullBatch(batch, c);
#else
    DrawPolylinePieces(count, points);
#endif
}

void CDevGDI::ResolvePolylineState() {
    CGdiPolylineState& s = m_polylineState;
    CBox deviceRect;
    GetDeviceRect(&deviceRect);
    const CDoublePoint scale = GetScale(), offset = GetOffset();
    s.scale[0] = scale.x;
    s.scale[1] = scale.y;
    s.offset[0] = offset.x;
    s.offset[1] = offset.y;
    s.base[0] = 0.0;
    s.base[1] = static_cast<double>(deviceRect.y2);
    CBox clip;
    GetClipRect(&clip);
    for (size_t i = 0; i < 4; i += 2) {
        s.clipLow[i] = clip.x1;
        s.clipLow[i + 1] = clip.y1;
        s.clipHigh[i] = clip.x2;
        s.clipHigh[i + 1] = clip.y2;
    }
    // Mode None draws nothing at all.
    s.intoImage = m_targetMode == TargetMode::Image || m_targetMode == TargetMode::None;
    s.clipsIntoImage = s.intoImage && !GetClippingOff();
    s.dashKnown = 0;
    s.dashFound = 0;
    s.version = GetStateVersion();
}

void CDevGDI::DrawFullBatch(CGdiBatch& batch, size_t color) {
    DrawBatch(color);
    batch.Clear();
    if (m_window) m_window->Invalidate();
}

void CDevGDI::DrawPolylinePieces(int count, const CPoint* points) {
    const uint8_t color = GetDrawColor();
    if (color >= m_batchCount || count < 2) return;
    if (m_polylineState.version != GetStateVersion()) ResolvePolylineState();
    CGdiBatch& batch = m_batches[color];
    CGdiBuffer<CPoint>& v = batch.points;
    CGdiBuffer<int32_t>& n = batch.counts;
    const size_t p0 = v.size(), q0 = n.size();
    const PixelTransform device(m_polylineState);
    ClipTest inside;
    GetClipRect(&inside.box);
    const bool clipping = !GetClippingOff();
    const size_t total = static_cast<size_t>(count);

    const bool allInside = !clipping || devgdi::AllInside(m_polylineState, points, total);
    if (allInside && GetLineStyle() > 1 && GetLineWidth() <= 1 &&
        DrawShortDashes(batch, color, total, points))
        return;
    if (allInside) {
        // Every segment lies in the clip box: one piece, written straight into the batch.
        CPoint* const first = v.Room(total);
        const size_t stored = devgdi::StoreInsidePiece(device, points, total, first);
        if (stored == 2 && first[0] == first[1] && m_polylineState.intoImage && GetLineStyle() <= 1 &&
            GetLineWidth() <= 1) {
            batch.leftOut += 2;
            if (batch.Filled() >= m_batchLimit) DrawFullBatch(batch, color);
            return;
        }
        v.Commit(stored);
        n.push_back(static_cast<int32_t>(stored));
    } else {
        int32_t run = 0;
        CPoint prev = points[0];
        CPoint lastB = prev;
        bool prevInside = inside(prev);
        for (size_t i = 1; i < total; ++i) {
            CPoint a = prev, b = points[i];
            const bool bInside = inside(b);
            // Both ends inside: ClipSegment would return 2 and move nothing.
            const int r = prevInside && bInside ? 2 : ClipSegment(a, b);
            if (r == 1 && b == points[i]) {
                // Enters the clip box: the entry point starts a piece.
                v.push_back(device(a));
                run += 1;
            } else if (r == 1) {
                // Leaves or crosses the box: the piece ends on its edge.
                v.push_back(device(a));
                v.push_back(device(b));
                run += 2;
                n.push_back(run);
                run = 0;
            } else if (r == 2) {
                const CPoint d = device(a);
                if (run == 0) {
                    v.push_back(d);
                    run = 1;
                } else if (!(d == v.back())) {
                    v.push_back(d);
                    run += 1;
                }
            }
            lastB = b;
            prev = points[i];
            prevInside = bInside;
        }
        if (run != 0) {
            v.push_back(device(lastB));
            n.push_back(run + 1);
        }
    }
    if (v.size() == p0) return;

    if (GetLineStyle() > 1) {
        // The new pieces are re-drawn as dashes into the scratch lists, which then take their place.
        m_dashedPoints.clear();
        m_dashedCounts.clear();
        if (AppendDashes(v.data() + p0, v.size() - p0, n.data() + q0, n.size() - q0, m_dashedPoints,
                         m_dashedCounts)) {
            v.Truncate(p0);
            n.Truncate(q0);
            v.Append(m_dashedPoints.data(), m_dashedPoints.size());
            n.Append(m_dashedCounts.data(), m_dashedCounts.size());
            if (v.size() <= p0) return;
        }
    }
    if (GetLineWidth() > 1) {
        PolyPolyline(v.data() + p0, n.data() + q0, n.size() - q0, static_cast<uint32_t>(color),
                     GetLineWidth());
        m_imageChanged = true;
        v.Truncate(p0);
        n.Truncate(q0);
    }
    if (batch.HoldsPieces() && batch.Filled() >= m_batchLimit) DrawFullBatch(batch, color);
}

bool CDevGDI::PolyPolyline(const CPoint* points, const int32_t* counts, size_t polylines, uint32_t color,
                           int32_t width) {
    // GDI's check, in the one pass that counts the points: every count at least 2 (the points are
    // then exactly as many as the counts need).
    size_t pointCount = 0;
    bool valid = true;
    for (size_t i = 0; i < polylines; ++i) {
        valid &= counts[i] >= 2;
        pointCount += counts[i] > 0 ? static_cast<size_t>(counts[i]) : 0;
    }
    if (!valid) return false;
    return DrawCheckedPolylines(points, counts, polylines, pointCount, color, width);
}

bool CDevGDI::DrawCheckedPolylines(const CPoint* points, const int32_t* counts, size_t polylines,
                                   size_t pointCount, uint32_t color, int32_t width) {
    const uint32_t index = color & 0xFFFF;
    if (HasBit(m_targetMode, TargetMode::RubberBand))
        return RubberBand(points, counts, polylines, pointCount, index, width);
    if (HasBit(m_targetMode, TargetMode::Image)) {
        if (index > 255) return false;
        gdi::DrawCheckedPolyPolyline(m_image, points, counts, polylines, static_cast<uint8_t>(index), width);
        return true;
    }
    if (m_targetMode == TargetMode::Printer) {
        if (!m_target) return false;
        return m_target->PolyPolyline(points, counts, polylines, index, width);
    }
    return true;
}

void CDevGDI::DrawBatch(size_t color) {
    CGdiBatch& batch = m_batches[color];
    // Every path that stores into a batch stores pieces of at least two points, all its points
    // belonging to them, so the batch needs no count check (a count below 2 would refuse it whole).
    assert(batch.CountsValid());
    DrawCheckedPolylines(batch.points.data(), batch.counts.data(), batch.counts.size(), batch.points.size(),
                         static_cast<uint32_t>(color), 1);
    m_imageChanged = true;
}

bool CDevGDI::Flush(gdi::Rgb32Surface* context, bool discard, bool force) {
    for (size_t i = 0; i < m_batches.size(); ++i) {
        if (!m_batches[i].HoldsPieces()) continue;
        if (!discard) DrawBatch(i);
        m_batches[i].Clear();
    }
    if ((!m_imageChanged && !force) || !context) return true;
    Blit(context, nullptr);
    m_imageChanged = false;
    return true;
}

bool CDevGDI::RubberBand(const CPoint* points, const int32_t* counts, size_t polylines, size_t pointCount,
                         uint32_t color, int32_t width) {
    if (!m_window) return false;
    gdi::Rgb32Surface* surface = m_window->AcquireSurface();
    if (!surface) return false;
    gdi::Rect changed;
    if (m_targetMode != TargetMode::EraseRubberBand) {
        Band band{std::vector<CPoint>(points, points + pointCount),
                  std::vector<int32_t>(counts, counts + polylines),
                  gdi::PixelRegion::FromPolyPolyline(points, counts, polylines, pointCount, width,
                                                     surface->Bounds()),
                  color};
        gdi::FillRegion(*surface, band.outline, PaletteIndexColor(color));
        // Only what the window does not show yet needs painting: a shape reported whole again over the
        // newest band, in its colour, differs from it only near the pointer.
        changed = !m_bands.empty() && m_bands.back().color == color
                      ? band.outline.Minus(m_bands.back().outline).Bounds()
                      : band.outline.Bounds();
        // A shorter line band whose points all run on in this one is covered by it: the shape reported
        // whole again after a vertex was fixed. (The same band drawn twice stays listed twice.)
        if (polylines == 1) {
            std::erase_if(m_bands, [&](const Band& old) {
                return old.color == color && old.counts.size() == 1 && old.points.size() < pointCount &&
                       HoldsRun(band.points, old.points.data(), old.points.size());
            });
        }
        m_bands.push_back(std::move(band));
    } else {
        // The newest band drawn with exactly these points goes; its pixels come back from the image,
        // with the shading and every band still shown painted over them again.
        gdi::PixelRegion restore;
        const auto same = [&](const Band& band) {
            return band.points.size() == pointCount && band.counts.size() == polylines &&
                   std::equal(band.counts.begin(), band.counts.end(), counts) &&
                   std::equal(band.points.begin(), band.points.end(), points);
        };
        const auto found = std::find_if(m_bands.rbegin(), m_bands.rend(), same);
        if (found != m_bands.rend()) {
            restore = std::move(found->outline);
            m_bands.erase(std::next(found).base());
        } else {
            // Points no band was drawn with: the window under them is restored all the same. They are
            // the changed part of a band the tool has since reported whole again (its previous shape:
            // the band before the newest when the new shape came first, else the newest), or a shape
            // drawn piece by piece: that band, and every band wholly among these points, is superseded
            // and must not be painted again, or the bands of every move would pile up.
            restore = gdi::PixelRegion::FromPolyPolyline(points, counts, polylines, pointCount, width,
                                                         surface->Bounds());
            const size_t n = m_bands.size();
            for (const size_t k : {n - 2, n - 1}) {
                if (k >= n || !HoldsRun(m_bands[k].points, points, pointCount)) continue;
                m_bands.erase(m_bands.begin() + static_cast<std::ptrdiff_t>(k));
                break;
            }
            const std::vector<CPoint> erased(points, points + pointCount);
            std::erase_if(m_bands, [&](const Band& band) {
                return HoldsRun(erased, band.points.data(), band.points.size());
            });
        }
        if (!restore.IsEmpty()) {
            const gdi::Rect b = restore.Bounds();
            CopyImageTo(*surface, CRect(b.left - 1, b.top - 1, b.right + 1, b.bottom + 1), &restore);
            changed = b;
        }
    }
    m_window->ReleaseSurface(surface, changed);
    return true;
}

bool CDevGDI::ResetUpdateRegion() {
    m_bands.clear();
    return true;
}

const gdi::PixelRegion& CDevGDI::GetUpdateRegion() const {
    static const gdi::PixelRegion kNone;
    return m_bands.empty() ? kNone : m_bands.back().outline;
}
