// The GDI device's polylines: clipping and batching per colour, dashes and wide lines, and drawing a
// batch onto the image, the window (rubber bands) or the printer.
#include <algorithm>
#include <bit>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gdi/WidePen.h"
#include "vn_draw/CDevGDI.h"

namespace {

bool HasBit(TargetMode mode, TargetMode bit) {
    return (static_cast<uint32_t>(mode) & static_cast<uint32_t>(bit)) != 0;
}

// CDrawDevice::WorldToDevice with its factors read once per polyline; the same expressions in the same
// order, so the pixels are bit-identical. With SSE2 both coordinates go through one lane each of the
// same multiplication, addition and truncation; the x lane's result v comes out as 0 - (-v), which is
// v exactly (a zero's sign is lost, which truncation ignores), so that one subtraction also gives the y
// lane's bottom - v.
struct PixelTransform {
#if defined(__SSE2__)
    PixelTransform(double sx, double sy, double ox, double oy, double bottom)
        : scale(_mm_set_pd(sy, sx)),
          offset(_mm_set_pd(oy, ox)),
          base(_mm_set_pd(bottom, 0.0)),
          flipX(_mm_set_pd(0.0, -0.0)) {}
    [[gnu::always_inline]] CPoint operator()(const CPoint& p) const {
        const __m128d world = _mm_cvtepi32_pd(_mm_cvtsi64_si128(std::bit_cast<int64_t>(p)));
        const __m128d v = _mm_add_pd(_mm_mul_pd(world, scale), offset);
        return std::bit_cast<CPoint>(
            _mm_cvtsi128_si64(_mm_cvttpd_epi32(_mm_sub_pd(base, _mm_xor_pd(v, flipX)))));
    }
    __m128d scale, offset, base, flipX;
#else
    // Truncation toward zero with INT32_MIN for NaN and values beyond 32 bits, as WorldToDevice does.
    static int32_t TruncPixel(double v) {
        return v > -2147483649.0 && v < 2147483648.0 ? static_cast<int32_t>(v) : INT32_MIN;
    }
    PixelTransform(double sx_, double sy_, double ox_, double oy_, double bottom_)
        : sx(sx_), sy(sy_), ox(ox_), oy(oy_), bottom(bottom_) {}
    CPoint operator()(const CPoint& p) const {
        return {TruncPixel(p.x * sx + ox), TruncPixel(bottom - (p.y * sy + oy))};
    }
    double sx, sy, ox, oy, bottom;
#endif
};

// The clip box test of ClipSegment: a point on an edge is inside.
struct ClipTest {
    CBox box;
    bool operator()(const CPoint& p) const {
        return p.x >= box.x1 && p.x <= box.x2 && p.y >= box.y1 && p.y <= box.y2;
    }
};

// True when `run` (n points) stands somewhere in `points` as consecutive points.
bool HoldsRun(const std::vector<CPoint>& points, const CPoint* run, size_t n) {
    return n > 0 && std::search(points.begin(), points.end(), run, run + n) != points.end();
}

}  // namespace

// Runs on the render thread (or the interface thread for rubber bands) under the device lock.
void CDevGDI::DrawPolyline(int count, const CPoint* points) {
    const uint8_t c = GetDrawColor();
    if (c >= m_batches.size() || count < 2) return;
    CGdiBuffer<CPoint>& v = m_batches[c].points;
    CGdiBuffer<int32_t>& n = m_batches[c].counts;
    const size_t p0 = v.size(), q0 = n.size();
    CBox deviceRect;
    GetDeviceRect(&deviceRect);
    const CDoublePoint scale = GetScale(), offset = GetOffset();
    const PixelTransform device(scale.x, scale.y, offset.x, offset.y, static_cast<double>(deviceRect.y2));
    ClipTest inside;
    GetClipRect(&inside.box);
    const bool clipping = !GetClippingOff();
    const size_t total = static_cast<size_t>(count);

    bool allInside = true;
    if (clipping) {
        // Every point tested, without an early exit: the loop has no branch, and a polyline at least
        // partly outside takes the clipping path below, which costs far more than this test.
        for (size_t i = 0; i < total; ++i)
            allInside &= inside(points[i]);
    }
    if (allInside) {
        // Every segment lies in the clip box: one piece, the first and last vertex always kept and the
        // ones between dropped where they fall on the pixel before them. The piece is written straight
        // into the batch (room for `total` points), each point stored and kept only when it differs
        // from the last.
        CPoint* const first = v.Room(total);
        CPoint* out = first;
        CPoint last = device(points[0]);  // the point kept last, held in registers
        *out++ = last;
        for (size_t i = 1; i + 1 < total; ++i) {
            const CPoint d = device(points[i]);
            *out = d;
            out += d == last ? 0 : 1;
            last = d;
        }
        *out++ = device(points[total - 1]);
        v.Commit(static_cast<size_t>(out - first));
        n.push_back(static_cast<int32_t>(out - first));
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
        PolyPolyline(v.data() + p0, n.data() + q0, n.size() - q0, c, GetLineWidth());
        m_imageChanged = true;
        v.Truncate(p0);
        n.Truncate(q0);
    }
    if (!n.empty() && v.size() >= m_batchLimit) {
        PolyPolyline(v.data(), n.data(), n.size(), c, 1);
        m_imageChanged = true;
        v.clear();
        n.clear();
        if (m_window) m_window->Invalidate();
    }
}

bool CDevGDI::PolyPolyline(const CPoint* points, const int32_t* counts, size_t polylines, uint32_t color,
                           int32_t width) {
    const uint32_t index = color & 0xFFFF;
    // GDI's check, in the one pass that counts the points: every count at least 2 (the points are
    // then exactly as many as the counts need).
    size_t pointCount = 0;
    bool valid = true;
    for (size_t i = 0; i < polylines; ++i) {
        valid &= counts[i] >= 2;
        pointCount += counts[i] > 0 ? static_cast<size_t>(counts[i]) : 0;
    }
    if (!valid) return false;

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
    PolyPolyline(batch.points.data(), batch.counts.data(), batch.counts.size(), static_cast<uint32_t>(color),
                 1);
    m_imageChanged = true;
}

bool CDevGDI::Flush(gdi::Rgb32Surface* context, bool discard, bool force) {
    for (size_t i = 0; i < m_batches.size(); ++i) {
        if (m_batches[i].counts.empty()) continue;
        if (!discard) DrawBatch(i);
        m_batches[i].points.clear();
        m_batches[i].counts.clear();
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
