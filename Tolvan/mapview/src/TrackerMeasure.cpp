// Measurement with the digitising tool: distances along a polyline with an end tick at each end, and
// the area of a polygon kept closed, with one label per segment and the running totals. While the
// drawing's scale is not above 0 there is nothing to divide by: no labels, and the totals stay 0.
//
// MeasureDistance keeps the polyline layout with both arrow groups; MeasureArea keeps the first vertex,
// the fixed vertices, the moving point and a closing copy of the first vertex.
#include <algorithm>
#include <cmath>
#include <string>

#include "kernel/NumberText.h"
#include "mapview/CTracker.h"
#include "vn_device/NumericRules.h"

// --- MeasureDistance: the polyline input reports its moves this way ---

void CTracker::ReportDistanceMove() {
    // The previous band goes whole while the line is one segment (the ticks move), else its end.
    const size_t count = std::min<size_t>(m_points.size() <= 8 ? 8 : 5, m_previous.size());
    const size_t first = m_points.size() <= 8 ? 0 : m_previous.size() - count;
    ErasePoints(m_previous, first, count, 1);
    if (LabelsShown() && !m_measures.empty()) {
        const MeasureRecord label = m_measures.back();
        EraseLabel(label);
    }
    UpdateMeasure(0);
    DrawShape(true);
}

// --- MeasureArea ---

void CTracker::OnAreaPress(int32_t x, int32_t y) {
    if (m_points.empty()) {
        // First vertex, moving point and closing point, all at the press.
        m_points.assign(3, TrackPoint{x, y, TrackPoint::kVertex});
        m_measures.resize(2);
        return;
    }
    const size_t n = m_points.size();
    if (n < 3) return;
    const TrackPoint& lastFixed = m_points[n - 3];
    if (lastFixed.x == x && lastFixed.y == y) return;
    // The moving point is fixed; the former closing point moves on, a new one closes the polygon.
    m_phase = 1;
    m_points.push_back(m_points.front());
    m_measures.emplace_back();
}

void CTracker::OnAreaMove(int32_t x, int32_t y) {
    if (m_points.size() < 3) return;
    m_previous = m_points;
    m_phase = 2;
    const size_t n = m_points.size();
    m_points[n - 2].x = x;
    m_points[n - 2].y = y;
    if (m_settings.angleLock && n > 3) ApplyAngleLock(m_points[n - 4], m_points[n - 3], m_points[n - 2]);
    // The two edges at the moving point and their labels are replaced.
    const size_t count = std::min<size_t>(3, m_previous.size());
    ErasePoints(m_previous, m_previous.size() - count, count, 1);
    if (LabelsShown()) {
        const size_t last = std::min<size_t>(2, m_measures.size());
        const std::vector<MeasureRecord> labels(m_measures.end() - static_cast<std::ptrdiff_t>(last),
                                                m_measures.end());
        for (const MeasureRecord& label : labels)
            EraseLabel(label);
    }
    UpdateMeasure(1);
    DrawShape(true);
}

bool CTracker::CrossesPolygon(int32_t x, int32_t y) const {
    const size_t n = m_points.size();
    if (n < 5) return false;
    TrackPoint c{x, y, TrackPoint::kVertex};
    const TrackPoint& lastFixed = m_points[n - 3];
    const TrackPoint& closing = m_points[n - 1];
    if (m_settings.angleLock) ApplyAngleLock(m_points[n - 4], lastFixed, c);
    // The two new edges against every fixed edge up to the one that ends at the last fixed vertex.
    for (size_t i = 0; i + 3 < n; ++i) {
        if (SegmentsIntersect(closing, c, m_points[i], m_points[i + 1]) ||
            SegmentsIntersect(c, lastFixed, m_points[i], m_points[i + 1]))
            return true;
    }
    return false;
}

// --- Measure records and totals ---

void CTracker::UpdateMeasure(int which) {
    if (m_measures.empty()) return;
    // Read from a copy: measuring a label's text calls back.
    const Points points = m_points;
    const size_t n = points.size();
    const size_t records = m_measures.size();
    if (which == 0) {
        m_totalLength -= m_measures.back().length;
        const size_t moving = MovingIndex();
        if (moving >= 1 && moving < n) UpdateRecord(records - 1, points[moving - 1], points[moving]);
    } else if (which == 1) {
        for (size_t r = records - std::min<size_t>(2, records); r < records; ++r)
            m_totalLength -= m_measures[r].length;
        if (n >= 3 && records >= 2) {
            UpdateRecord(records - 2, points[n - 3], points[n - 2]);
            UpdateRecord(records - 1, points[n - 2], points[n - 1]);
        }
    } else {
        m_totalLength = 0.0;
        // A measured distance starts at the first vertex, after its front tick.
        const size_t first = m_mode == TrackerMode::MeasureDistance && HasFrontArrow() ? 3 : 0;
        for (size_t r = 0; r < records && first + r + 1 < n; ++r)
            UpdateRecord(r, points[first + r], points[first + r + 1]);
    }
    if (!LabelsShown()) m_totalLength = 0.0;
    if (m_mode == TrackerMode::MeasureArea) UpdateArea();
}

void CTracker::UpdateRecord(size_t record, TrackPoint s, TrackPoint e) {
    // A label never reads upside down.
    const double a = GetAngle(s, e);
    double angle = a;
    if (a > kAngleHalfPi && a <= kAnglePi)
        angle = a + kAnglePi;
    else if (a > kAnglePi && a < kAngleThreeHalfPi)
        angle = a - kAnglePi;
    const int64_t mx = e.x - (static_cast<int64_t>(e.x) - s.x) / 2;
    const int64_t my = e.y - (static_cast<int64_t>(e.y) - s.y) / 2;
    MeasureRecord label{static_cast<int32_t>(mx), static_cast<int32_t>(my), angle, 0.0};
    if (LabelsShown()) {
        const double dx = static_cast<double>(e.x) - s.x;
        const double dy = static_cast<double>(e.y) - s.y;
        label.length = std::sqrt(dx * dx + dy * dy) / m_settings.scale;
        m_totalLength += label.length;
        // The label is centred on the segment (half its measured width back from the midpoint) and
        // lifted off it by a third of the text size.
        const std::string text = kernel::FormatFixed(label.length, 2);
        const TrackPoint origin{label.x, label.y, TrackPoint::kOther};
        const TextPlacement placement{&origin, &origin, &origin, text.c_str()};
        const double textAngle = m_settings.textAngle;
        m_settings.textAngle = angle;
        MeasureText(placement);
        m_settings.textAngle = textAngle;
        const double half = static_cast<uint32_t>(m_settings.textWidth) / 2;
        label.x = Trunc(static_cast<double>(mx) - half * std::cos(angle));
        label.y = Trunc(static_cast<double>(my) - half * std::sin(angle));
        const double lift = m_settings.textSize[0] / 3.0;
        label.x = Trunc(label.x + lift * std::cos(angle + kAngleHalfPi));
        label.y = Trunc(label.y + lift * std::sin(angle + kAngleHalfPi));
    }
    if (record < m_measures.size()) m_measures[record] = label;
}

void CTracker::UpdateArea() {
    if (m_points.empty()) return;
    if (!LabelsShown()) {
        m_area = 0.0;
        return;
    }
    // The shoelace rule over the closed polygon, in drawing units.
    const double scale = m_settings.scale;
    double sum = 0.0;
    for (size_t i = 0; i + 1 < m_points.size(); ++i) {
        const TrackPoint& p = m_points[i];
        const TrackPoint& q = m_points[i + 1];
        sum += (p.x / scale) * (q.y / scale) - (p.y / scale) * (q.x / scale);
    }
    m_area = std::fabs(sum) / 2.0;
}

// --- Finishing and undo ---

void CTracker::FinishMeasure() {
    if (m_points.size() <= 1) return;
    m_totalLength = 0.0;
    m_area = 0.0;
    DrawShape(false);
}

void CTracker::CommitMeasure() {
    DrawShape(false);
    const Points line = m_points;
    CommitPoints(line, 0, line.size());
    // Each label becomes a text at its own angle.
    const std::vector<MeasureRecord> labels = LabelsShown() ? m_measures : std::vector<MeasureRecord>();
    const double textAngle = m_settings.textAngle;
    for (const MeasureRecord& label : labels) {
        m_settings.textAngle = label.angle;
        DrawLabel(label, 1);
    }
    m_settings.textAngle = textAngle;
    Prompt(1);
}

void CTracker::UndoDistance() {
    if (m_points.size() < 2) {
        Reset();
        return;
    }
    DrawShape(false);
    const size_t moving = MovingIndex();
    if (moving == 0 || moving >= m_points.size()) return;
    const TrackPoint kept = m_points[moving];
    m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(moving));
    if (!m_measures.empty()) m_measures.pop_back();
    // Only the first vertex left (with its ticks, or before they were attached): start again.
    const size_t arrows = (HasFrontArrow() ? 3 : 0) + (m_backArrow ? 3 : 0);
    if (m_points.size() <= arrows + 1) {
        Prompt(1);
        Reset();
        Start();
        return;
    }
    m_points[moving - 1].x = kept.x;
    m_points[moving - 1].y = kept.y;
    if (m_backArrow) UpdateArrow(1);
    UpdateMeasure(2);
    DrawShape(true);
}

void CTracker::UndoArea() {
    if (m_points.size() <= 2) {
        Reset();
        return;
    }
    DrawShape(false);
    if (m_points.size() < 3) return;
    m_points.erase(m_points.end() - 3);
    if (!m_measures.empty()) m_measures.pop_back();
    if (m_points.size() == 2) {
        Prompt(1);
        Reset();
        Start();
        return;
    }
    UpdateMeasure(2);
    DrawShape(true);
}
