// Recorded shapes: transform, placement and replay through the device's front-ends.
#include "vn_device/CShape.h"

#include "vn_device/CDrawDevice.h"

// Keeps recorded shapes as points and replays them at a given position. One vector holds three
// runs of m_count points: as recorded, transformed, and placed for output. Offset changes only the
// first run, so it shows in the output after the next Transform; Place fills the third run from
// the second. The circle and arc shapes also draw from Place but hand the points to their own
// device calls. A null pointer gives a shape without points.
CShape_Polyline::CShape_Polyline(uint32_t count, const CPoint* points) : m_count(points ? count : 0) {
    if (m_count == 0) return;
    // Four points take twelve slots: 0 to 3 recorded, 4 to 7 transformed, 8 to 11 placed.
    m_points.resize(3 * static_cast<size_t>(m_count));
    for (uint32_t i = 0; i < m_count; ++i) {
        m_points[i] = points[i];
        // The transformed run starts as a plain copy, so the shape can be drawn before any
        // Transform.
        m_points[m_count + i] = points[i];
    }
}

void CShape_Polyline::Offset(const CPoint& d) {
    for (uint32_t i = 0; i < m_count; ++i)
        m_points[i] = m_points[i] + d;
}

// Works from the recorded points each time, so a new matrix replaces the last one and rounding
// does not build up.
void CShape_Polyline::Transform(const CMatrix3& m) {
    for (uint32_t i = 0; i < m_count; ++i)
        m_points[m_count + i] = TransformPoint(m_points[i], m);
}

// The result points into the shape's own storage and is overwritten by the next call.
const CPoint* CShape_Polyline::Place(const CPoint& at) {
    CPoint* placed = m_points.data() + 2 * static_cast<size_t>(m_count);
    const CPoint* transformed = m_points.data() + m_count;
    for (uint32_t i = 0; i < m_count; ++i)
        placed[i] = transformed[i] + at;
    return placed;
}

void CShape_Polyline::Collect(std::vector<CPoint>& points, std::vector<int32_t>& counts, const CPoint& at) {
    const CPoint* placed = Place(at);
    points.insert(points.end(), placed, placed + m_count);
    // One count is added per shape, even a zero, so the counts split the shared point list
    // correctly.
    counts.push_back(static_cast<int32_t>(m_count));
}

void CShape_Polyline::Draw(CDrawDevice& device, const CPoint& at) {
    const CPoint* placed = Place(at);
    device.Polyline(static_cast<int>(m_count), placed);
}

std::unique_ptr<CShape> CShape_Polyline::Clone() const {
    return std::make_unique<CShape_Polyline>(*this);
}

void CShape_Circle::Draw(CDrawDevice& device, const CPoint& at) {
    device.Circle(Place(at));
}

std::unique_ptr<CShape> CShape_Circle::Clone() const {
    return std::make_unique<CShape_Circle>(*this);
}

void CShape_Arc::Draw(CDrawDevice& device, const CPoint& at) {
    // No exact centre is given, so the arc rests on the placed points alone.
    device.Arc(Place(at), nullptr);
}

std::unique_ptr<CShape> CShape_Arc::Clone() const {
    return std::make_unique<CShape_Arc>(*this);
}

void CShape_ArcReverse::Draw(CDrawDevice& device, const CPoint& at) {
    device.ArcReverse(Place(at), nullptr);
}

std::unique_ptr<CShape> CShape_ArcReverse::Clone() const {
    return std::make_unique<CShape_ArcReverse>(*this);
}
