// The GDI device's dashed polylines whose segments are all shorter than their pattern, the common case
// of a view from afar: each segment a piece of its own, without the pattern's replay.
#include "DevGdiPieces.h"
#include "vn_draw/CDevGDI.h"

const CDrawDevice::DashRule* CDevGDI::FindDashRule(uint32_t style) {
    CGdiPolylineState& s = m_polylineState;
    if (style >= CGdiPolylineState::kKnownStyles)
        return GetDashRule(style, &m_otherDashRule) ? &m_otherDashRule : nullptr;
    const uint32_t bit = uint32_t{1} << style;
    if ((s.dashKnown & bit) == 0) {
        s.dashKnown |= bit;
        if (GetDashRule(style, &s.dash[style])) s.dashFound |= bit;
    }
    return (s.dashFound & bit) != 0 ? &s.dash[style] : nullptr;
}

bool CDevGDI::DrawShortDashes(CGdiBatch& batch, size_t color, size_t total, const CPoint* points) {
    if (total > kShortDashedPoints) return false;
    const DashRule* rule = FindDashRule(GetLineStyle());
    if (!rule) return false;  // no such style: the line stays solid, the long way
    CPoint piece[kShortDashedPoints];
    const size_t stored =
        devgdi::StoreInsidePiece(devgdi::PixelTransform(m_polylineState), points, total, piece);
    for (size_t i = 1; i < stored; ++i) {
        const int64_t dx = int64_t{piece[i].x} - piece[i - 1].x;
        const int64_t dy = int64_t{piece[i].y} - piece[i - 1].y;
        if ((dx != 0 || dy != 0) && !rule->LeavesSolid(dx, dy)) return false;
    }
    CPoint* const out = batch.points.Room(2 * (stored - 1));
    int32_t* const counts = batch.counts.Room(stored - 1);
    size_t pieces = 0;
    for (size_t i = 1; i < stored; ++i) {
        if (piece[i] == piece[i - 1]) continue;  // a segment of length 0 has no dashes either
        out[2 * pieces] = piece[i - 1];
        out[2 * pieces + 1] = piece[i];
        counts[pieces++] = 2;
    }
    batch.points.Commit(2 * pieces);
    batch.counts.Commit(pieces);
    // A line that left nothing is not checked against the limit, as a line whose dashes left nothing.
    if (pieces != 0 && batch.Filled() >= m_batchLimit) DrawFullBatch(batch, color);
    return true;
}
