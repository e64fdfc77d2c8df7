// The primitive front-ends (draw, hit-test or record by the mode) and the replay of symbols, markers,
// strings and line-style patterns through them.
#include <algorithm>
#include <cmath>

#include "vn_device/CDrawDevice.h"
#include "vn_device/NumericRules.h"

namespace {

enum class Route { Draw, HitTest, Record };

// 0 draws; a set bit 1 hit-tests; any other value records.
Route RouteOf(DeviceMode mode) {
    const uint32_t m = static_cast<uint32_t>(mode);
    if (m == 0) return Route::Draw;
    return (m & 1u) ? Route::HitTest : Route::Record;
}

// IntSqrt of dx² + dy²; segments longer than 2^31 pixels (hostile data only) take the double root.
int64_t SegmentLength(int64_t dx, int64_t dy) {
    constexpr int64_t kSafe = INT32_MAX;
    if (dx >= -kSafe && dx <= kSafe && dy >= -kSafe && dy <= kSafe) return IntSqrtWide(dx * dx + dy * dy);
    return static_cast<int64_t>(std::floor(std::hypot(static_cast<double>(dx), static_cast<double>(dy))));
}

}  // namespace

void CDrawDevice::PolylineByMode(int count, const CPoint* points) {
    if (count < 0 || (count > 0 && !points)) return;
    switch (RouteOf(m_mode)) {
        case Route::Draw:
            if (count > 0) DrawPolyline(count, points);
            break;
        case Route::HitTest:
            HitTestPolyline(count, points);
            break;
        case Route::Record:
            AppendShape(std::make_unique<CShape_Polyline>(static_cast<uint32_t>(count), points));
            break;
    }
}

void CDrawDevice::Circle(const CPoint* points) {
    if (!points) return;
    switch (RouteOf(m_mode)) {
        case Route::Draw:
            DrawCircle(points);
            break;
        case Route::HitTest:
            HitTestCircle(points);
            break;
        case Route::Record:
            AppendShape(std::make_unique<CShape_Circle>(points));
            break;
    }
}

void CDrawDevice::Arc(const CPoint* points, const double* exactCentre) {
    if (!points) return;
    switch (RouteOf(m_mode)) {
        case Route::Draw:
            DrawArc(points, exactCentre);
            break;
        case Route::HitTest:
            HitTestArc(points);
            break;
        case Route::Record:
            AppendShape(std::make_unique<CShape_Arc>(points));  // the exact centre is not kept
            break;
    }
}

void CDrawDevice::ArcReverse(const CPoint* points, const double* exactCentre) {
    if (!points) return;
    switch (RouteOf(m_mode)) {
        case Route::Draw:
            DrawArcReverse(points, exactCentre);
            break;
        case Route::HitTest:
            HitTestArcReverse(points);
            break;
        case Route::Record:
            AppendShape(std::make_unique<CShape_ArcReverse>(points));
            break;
    }
}

// Culling against the clip box and the too-small tests apply when drawing and hit-testing only: what a
// record mode stores must not depend on the view. A definition is never replayed into itself.

void CDrawDevice::DrawSymbol(CPoint point) {
    const bool recording = IsRecording();
    if (!recording) {
        if (CircleMeetsClip(&point, static_cast<uint32_t>(Trunc(m_symbolScale.x))) == 0) return;
        if (m_symbolTooSmall) return;
    }
    const auto it = m_symbols.find(m_symbolNumber);
    if (it == m_symbols.end()) return;
    CSymbolDef& def = it->second;
    if (recording && IsRecordTarget(&def)) return;
    const int32_t k = def.GetSize();
    if (k <= 0) return;  // a definition without size has nothing to scale
    if (m_symbolDirty) {
        m_symbolDirty = false;
        m_symbolMatrix = SymbolRotation() * ScaleMatrix(m_symbolScale / k);
    }
    def.SetTransform(m_symbolMatrix);
    def.Draw(*this, point);
}

void CDrawDevice::DrawMarker(const CPoint* point) {
    if (!point) return;
    const bool recording = IsRecording();
    if (!recording && PointInClip(point) == 0) return;
    const auto it = m_markers.find(static_cast<int32_t>(m_markerNumber));
    if (it == m_markers.end()) return;
    CSymbolDef& def = it->second;
    if (recording && IsRecordTarget(&def)) return;
    const int32_t k = def.GetSize();
    if (k <= 0) return;
    // The definition's size always spans 10 device pixels.
    m_workMatrix = ScaleMatrix(CDoublePoint(10.0 / m_scale.x, 10.0 / m_scale.y) / k);
    def.SetTransform(m_workMatrix);
    def.Draw(*this, *point);
}

void CDrawDevice::DrawString(std::string_view text, CPoint point) {
    if (m_mode == DeviceMode::Draw) {
        if (m_textTooSmall) return;
        const double reach = static_cast<double>(text.size()) * m_textSize.x + m_textSize.y;
        if (CircleMeetsClip(&point, static_cast<uint32_t>(Trunc(reach))) == 0) return;
    }
    const auto it = m_fonts.find(static_cast<int32_t>(m_font));
    if (it == m_fonts.end() || text.empty()) return;
    std::vector<CSymbolDef>& glyphs = it->second.glyphs;
    if (glyphs.empty()) return;
    const size_t max = glyphs.size() - 1;
    if (static_cast<unsigned char>(text[0]) > max) return;
    const int32_t k = glyphs[static_cast<unsigned char>(text[0])].GetSize();
    if (k <= 0) return;
    m_textMatrix = TextRotation() * ScaleMatrix(m_textSize / k);
    const bool recording = IsRecording();
    for (const char ch : text) {
        const size_t code = static_cast<unsigned char>(ch);
        if (code > max) continue;
        CSymbolDef& glyph = glyphs[code];
        glyph.SetTransform(m_textMatrix);
        if (!(recording && IsRecordTarget(&glyph))) glyph.Draw(*this, point);
        glyph.Advance(point);
    }
}

int32_t CDrawDevice::MeasureString(std::string_view text) {
    const auto it = m_fonts.find(static_cast<int32_t>(m_font));
    if (it == m_fonts.end() || text.empty()) return 0;
    std::vector<CSymbolDef>& glyphs = it->second.glyphs;
    const size_t first = static_cast<unsigned char>(text[0]);
    if (first >= glyphs.size()) return 0;
    const int32_t k = glyphs[first].GetSize();
    if (k <= 0) return 0;
    m_textMatrix = TextRotation() * ScaleMatrix(m_textSize / k);
    int64_t x = 0, y = 0;
    for (const char ch : text) {
        const size_t code = static_cast<unsigned char>(ch);
        if (code >= glyphs.size()) continue;
        CSymbolDef& glyph = glyphs[code];
        glyph.SetTransform(m_textMatrix);
        x += glyph.TransformedAdvance().x;
        y += glyph.TransformedAdvance().y;
    }
    // The advance as a length: a double holds any such sum of 32-bit advances exactly below 2^53, and the
    // root is rounded anyway.
    const double dx = static_cast<double>(x);
    const double dy = static_cast<double>(y);
    return Trunc(std::sqrt(dx * dx + dy * dy));
}

void CDrawDevice::ReplayDashes(std::vector<CPoint>& points, size_t firstPoint, std::vector<int32_t>& counts,
                               size_t firstCount) {
    if (m_lineStyles.find(static_cast<int32_t>(m_lineStyle)) == m_lineStyles.end()) return;
    if (firstPoint > points.size() || firstCount > counts.size()) return;
    // Take the pieces out into the reused scratch buffers, then append their dashed form.
    m_dashPoints.assign(points.begin() + static_cast<std::ptrdiff_t>(firstPoint), points.end());
    m_dashCounts.assign(counts.begin() + static_cast<std::ptrdiff_t>(firstCount), counts.end());
    points.resize(firstPoint);
    counts.resize(firstCount);
    AppendDashes(m_dashPoints.data(), m_dashPoints.size(), m_dashCounts.data(), m_dashCounts.size(), points,
                 counts);
}

namespace {

CDrawDevice::DashRule DashRuleOf(const CSymbolDef& def, double resolution) {
    CDrawDevice::DashRule rule;
    // Pattern length in device pixels; a definition of size 0 or below leaves every segment solid.
    rule.unit = def.GetSize() * resolution;
    rule.patterned = rule.unit > 0.0 && std::isfinite(rule.unit);
    // A segment whose squared length is below whole² (whole: the pattern's whole pixels, held where its
    // square fits) is shorter than one pattern: its length needs no root.
    rule.whole = rule.patterned ? static_cast<int64_t>(std::min(rule.unit, 2147483647.0)) : 0;
    return rule;
}

// Drops the pieces from piece `firstCount` (points from `firstPoint`) that have fewer than two points: a
// pattern's stroke of one point draws nothing, and left among the pieces it would make the whole batch
// they join refused, as a polyline count below 2 fails the batch's draw.
void DropPiecesWithoutSegment(std::vector<CPoint>& points, size_t firstPoint, std::vector<int32_t>& counts,
                              size_t firstCount) {
    size_t read = firstPoint;
    size_t write = firstPoint;
    size_t kept = firstCount;
    for (size_t piece = firstCount; piece < counts.size(); ++piece) {
        const auto count = static_cast<size_t>(counts[piece]);
        if (count >= 2) {
            if (write != read)
                std::copy(points.begin() + static_cast<std::ptrdiff_t>(read),
                          points.begin() + static_cast<std::ptrdiff_t>(read + count),
                          points.begin() + static_cast<std::ptrdiff_t>(write));
            write += count;
            counts[kept++] = counts[piece];
        }
        read += count;
    }
    points.resize(write);
    counts.resize(kept);
}

}  // namespace

bool CDrawDevice::GetDashRule(uint32_t style, DashRule* out) const {
    const auto it = m_lineStyles.find(static_cast<int32_t>(style));
    if (it == m_lineStyles.end()) return false;
    *out = DashRuleOf(it->second, m_resolution);
    return true;
}

bool CDrawDevice::AppendDashes(const CPoint* pieces, size_t pointCount, const int32_t* pieceCounts,
                               size_t pieceCount, std::vector<CPoint>& points, std::vector<int32_t>& counts) {
    const auto style = m_lineStyles.find(static_cast<int32_t>(m_lineStyle));
    if (style == m_lineStyles.end()) return false;
    CSymbolDef& def = style->second;
    const DashRule rule = DashRuleOf(def, m_resolution);
    const double unit = rule.unit;
    const size_t budgetEnd = points.size() + kMaxDashPoints;

    size_t next = 0;
    for (size_t piece = 0; piece < pieceCount; ++piece) {
        const int32_t count = pieceCounts[piece];
        if (count < 0 || static_cast<size_t>(count) > pointCount - next) break;
        for (int32_t j = 1; j < count; ++j) {
            CPoint a = pieces[next + j - 1];
            const CPoint b = pieces[next + j];
            const int64_t dx = static_cast<int64_t>(b.x) - a.x;
            const int64_t dy = static_cast<int64_t>(b.y) - a.y;
            if (dx == 0 && dy == 0) continue;
            if (!rule.LeavesSolid(dx, dy)) {
                const int64_t len = SegmentLength(dx, dy);
                // Whole patterns along the segment, held at the point budget (a tiny unit gives huge
                // counts).
                const auto k =
                    static_cast<int64_t>(std::min(static_cast<double>(len) / unit, double{kMaxDashPoints}));
                if (k > 0) {
                    m_workMatrix = RotationMatrix(static_cast<double>(dy) / static_cast<double>(len),
                                                  static_cast<double>(dx) / static_cast<double>(len)) *
                                   m_resolutionMatrix;
                    def.SetTransform(m_workMatrix);
                    CDoublePoint pen(a.x, a.y);
                    for (int64_t copy = 0; copy < k && points.size() < budgetEnd; ++copy) {
                        const size_t firstPoint = points.size();
                        const size_t firstCount = counts.size();
                        def.Collect(points, counts, a);
                        DropPiecesWithoutSegment(points, firstPoint, counts, firstCount);
                        def.Advance(pen);
                        a = CPoint(RoundToInt(pen.x), RoundToInt(pen.y));
                    }
                }
            }
            // The solid rest after the last whole pattern, or the whole segment.
            points.push_back(a);
            points.push_back(b);
            counts.push_back(2);
        }
        next += static_cast<size_t>(count);
    }
    return true;
}
