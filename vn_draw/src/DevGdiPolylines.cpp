// The GDI device's polylines: clipping and batching per colour, dashes and wide lines, and drawing a
// batch onto the image, the window (rubber bands) or the printer.
#include <algorithm>

#include "gdi/WidePen.h"
#include "vn_draw/CDevGDI.h"

namespace {

bool HasBit(TargetMode mode, TargetMode bit) {
    return (static_cast<uint32_t>(mode) & static_cast<uint32_t>(bit)) != 0;
}

}  // namespace

// Runs on the render thread (or the interface thread for rubber bands) under the device lock.
void CDevGDI::DrawPolyline(int count, const CPoint* points) {
    const uint8_t c = GetDrawColor();
    if (c >= m_pointBatches.size() || count < 2) return;
    std::vector<CPoint>& v = m_pointBatches[c];
    std::vector<int32_t>& n = m_countBatches[c];
    const size_t p0 = v.size(), q0 = n.size();
    int32_t run = 0;
    CPoint prev = points[0];
    CPoint lastB = prev;
    const auto device = [this](CPoint p) {
        WorldToDevice(p);
        return p;
    };
    for (int i = 1; i < count; ++i) {
        CPoint a = prev, b = points[i];
        const int r = ClipSegment(a, b);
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
    }
    if (run != 0) {
        v.push_back(device(lastB));
        n.push_back(run + 1);
    }
    if (v.size() == p0) return;

    if (GetLineStyle() > 1) {
        ReplayDashes(v, p0, n, q0);
        if (v.size() <= p0) return;
    }
    if (GetLineWidth() > 1) {
        PolyPolyline(v.data() + p0, n.data() + q0, n.size() - q0, c, GetLineWidth());
        m_imageChanged = true;
        v.resize(p0);
        n.resize(q0);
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
    size_t pointCount = 0;
    for (size_t i = 0; i < polylines; ++i)
        pointCount += counts[i] > 0 ? static_cast<size_t>(counts[i]) : 0;
    if (!gdi::PolyPolylineCountsValid(counts, polylines, pointCount)) return false;

    if (HasBit(m_targetMode, TargetMode::RubberBand)) {
        if (!m_window) return false;
        gdi::Rgb32Surface* surface = m_window->AcquireSurface();
        if (!surface) return false;
        const gdi::PixelRegion outline = gdi::PixelRegion::FromPolyPolyline(
            points, counts, polylines, pointCount, width, surface->Bounds());
        gdi::Rect changed;
        if (m_targetMode != TargetMode::EraseRubberBand) {
            m_outlineColor = index;
            gdi::FillRegion(*surface, outline, PaletteIndexColor(index));
            m_updateRegion = outline;
            changed = outline.Bounds();
        } else {
            // Restore the window under the old outline, except where the current one lies.
            const gdi::PixelRegion restore = outline.Minus(m_updateRegion);
            if (!restore.IsEmpty()) {
                const gdi::Rect b = restore.Bounds();
                CopyImageTo(*surface, CRect(b.left - 1, b.top - 1, b.right + 1, b.bottom + 1), &restore);
                changed = b;
            }
        }
        m_window->ReleaseSurface(surface, changed);
        return true;
    }
    if (HasBit(m_targetMode, TargetMode::Image)) {
        if (index > 255) return false;
        return gdi::DrawPolyPolyline(m_image, points, counts, polylines, pointCount,
                                     static_cast<uint8_t>(index), width);
    }
    if (m_targetMode == TargetMode::Printer) {
        if (!m_target) return false;
        return m_target->PolyPolyline(points, counts, polylines, index, width);
    }
    return true;
}

void CDevGDI::DrawBatch(size_t color) {
    std::vector<CPoint>& v = m_pointBatches[color];
    std::vector<int32_t>& n = m_countBatches[color];
    PolyPolyline(v.data(), n.data(), n.size(), static_cast<uint32_t>(color), 1);
    m_imageChanged = true;
}

bool CDevGDI::Flush(gdi::Rgb32Surface* context, bool discard, bool force) {
    for (size_t i = 0; i < m_countBatches.size(); ++i) {
        if (m_countBatches[i].empty()) continue;
        if (!discard) DrawBatch(i);
        m_pointBatches[i].clear();
        m_countBatches[i].clear();
    }
    if ((!m_imageChanged && !force) || !context) return true;
    Blit(context, nullptr);
    m_imageChanged = false;
    return true;
}

bool CDevGDI::ResetUpdateRegion() {
    m_updateRegion = gdi::PixelRegion{};
    return true;
}
