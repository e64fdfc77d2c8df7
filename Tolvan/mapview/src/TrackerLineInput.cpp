// Line input of the digitising tool: polylines with arrowheads and Angle Lock, arcs through three points
// and freehand lines, how the whole line is reported and committed, and how undo steps back. Polyline
// and Arc build one point list, so a line is a chain of straight runs and arcs.
//
// Layout of the point list: [front group: barb, tip, barb, first vertex] vertices... moving point
// [back group: barb, tip, barb]. An arc is its start (code 3), its through point and its end.
#include <algorithm>
#include <cmath>

#include "mapview/CTracker.h"
#include "vn_device/NumericRules.h"

namespace {

constexpr double kArrowHalfAngle = 0.39269908175;  // 22.5 degrees
constexpr size_t kPolylineCap = 150;               // a press beyond it commits and starts anew
constexpr size_t kArcCap = 147;                    // arc end indexes are stored as bytes
constexpr size_t kFreehandPiece = 150;             // points per committed freehand line

TrackPoint Vertex(int32_t x, int32_t y) {
    return TrackPoint{x, y, TrackPoint::kVertex};
}

bool IsAt(const TrackPoint& p, int32_t x, int32_t y) {
    return p.x == x && p.y == y;
}

}  // namespace

// --- Polyline ---

void CTracker::OnPolylinePress(int32_t x, int32_t y) {
    if (m_phase == 0) {
        m_points.push_back(Vertex(x, y));
        m_phase = 1;
        return;
    }
    if (m_phase != 4) return;
    if (m_points.size() > kPolylineCap) {
        Commit();
        if (m_state == TrackerState::Active) OnPolylinePress(x, y);
        return;
    }
    const size_t moving = MovingIndex();
    if (moving == 0 || IsAt(m_points[moving - 1], x, y)) return;
    // The vertex is fixed where the rubber band ended (after Angle Lock), and a new moving point
    // follows the pointer from there.
    m_points[moving].code = TrackPoint::kVertex;
    m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(moving) + 1, m_points[moving]);
    if (m_mode == TrackerMode::MeasureDistance) m_measures.emplace_back();
}

void CTracker::OnPolylineMove(int32_t x, int32_t y) {
    const bool measuring = m_mode == TrackerMode::MeasureDistance;
    if (m_phase == 1) {
        m_points.push_back(Vertex(x, y));
        m_phase = 2;
        if (measuring) m_measures.emplace_back();
        return;
    }
    if (m_phase != 2 && m_phase != 4) return;
    m_previous = m_points;
    // Arrowheads that were switched off go.
    if (m_backArrow && !m_settings.backArrow && !measuring) {
        if (m_points.size() >= 5) ErasePoints(m_points, m_points.size() - 5, 5, 1);
        m_points.resize(m_points.size() - std::min<size_t>(3, m_points.size()));
        m_backArrow = false;
    }
    if (HasFrontArrow() && !m_settings.frontArrow && !measuring) {
        ErasePoints(m_points, 0, 3, 1);
        RemoveFrontArrow();
    }
    m_phase = 4;
    if (m_points.empty()) return;

    const size_t moving = MovingIndex();
    m_points[moving].x = x;
    m_points[moving].y = y;
    if (m_settings.angleLock && HasStraightSegmentBefore(moving))
        ApplyAngleLock(m_points[moving - 2], m_points[moving - 1], m_points[moving]);

    if (m_settings.frontArrow || measuring) {
        const uint8_t first = m_points.front().code;
        if (first == TrackPoint::kFrontArrow)
            UpdateArrow(0);
        else if (first != TrackPoint::kArcStart)
            AttachFrontArrow();
    }
    if (m_settings.backArrow || measuring) {
        if (!m_backArrow) {
            TrackPoint barb = m_points.back();
            barb.code = TrackPoint::kOther;
            m_points.insert(m_points.end(), 3, barb);
            m_backArrow = true;
        }
        UpdateArrow(1);
    }
    if (measuring)
        ReportDistanceMove();
    else
        ReportPolylineMove();
}

bool CTracker::HasStraightSegmentBefore(size_t moving) const {
    if (m_points.size() < 3 || moving < 2) return false;
    const size_t lastFixed = moving - 1;
    const size_t firstVertex = HasFrontArrow() ? 3 : 0;
    if (lastFixed == firstVertex) return false;
    return !(lastFixed >= 2 && m_points[lastFixed - 2].code == TrackPoint::kArcStart);
}

void CTracker::ReportPolylineMove() {
    if (m_flags & 1)
        DrawShape(true);
    else if (m_points.size() >= 2)
        DrawPoints(m_points, m_points.size() - 2, 2);
    // The part of the previous band that changed: all of it while the line is one arrowed segment.
    const size_t n = m_points.size();
    size_t count = 2;
    if (HasFrontArrow() && ((n == 5 && !m_backArrow) || (n == 8 && m_backArrow)))
        count = m_previous.size();
    else if (m_backArrow)
        count = 5;
    count = std::min(count, m_previous.size());
    ErasePoints(m_previous, m_previous.size() - count, count, 0);
}

// --- Arrowheads ---

void CTracker::AttachFrontArrow() {
    if (m_points.size() < 2) return;
    TrackPoint barb = m_points.front();
    barb.code = TrackPoint::kOther;
    m_points.insert(m_points.begin(), 3, barb);
    m_current += 3;
    UpdateArrow(0);
    m_points.front().code = TrackPoint::kFrontArrow;
}

void CTracker::RemoveFrontArrow() {
    m_points.erase(m_points.begin(),
                   m_points.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(3, m_points.size())));
    m_current = m_current >= 3 ? m_current - 3 : 0;
}

void CTracker::UpdateArrow(int end) {
    const size_t n = m_points.size();
    if (n < 5) return;
    const double length = m_settings.symbolSize * 1.0;
    // Measuring puts a tick across each end instead of a head.
    const double half = m_mode == TrackerMode::MeasureDistance ? kAngleHalfPi : kArrowHalfAngle;
    // tip: the arrowed end; from: the point the head opens toward; barbs at `left` and `right`.
    size_t tip, from, left, right;
    if (end == 0) {
        m_points[1] = m_points[3];
        tip = 3, from = 4, left = 0, right = 2;
    } else {
        m_points[n - 2] = m_points[n - 4];
        tip = n - 4, from = n - 5, left = n - 1, right = n - 3;
    }
    const TrackPoint t = m_points[tip];
    const TrackPoint f = m_points[from];
    if (t.SamePlace(f)) return;
    const double a = std::atan2(static_cast<double>(f.y) - t.y, static_cast<double>(f.x) - t.x);
    m_points[left].x = Trunc(t.x + length * std::cos(a - half));
    m_points[left].y = Trunc(t.y + length * std::sin(a - half));
    m_points[right].x = Trunc(t.x + length * std::cos(a + half));
    m_points[right].y = Trunc(t.y + length * std::sin(a + half));
}

// --- Arc ---

void CTracker::OnArcPress(int32_t x, int32_t y) {
    if (m_points.empty()) {
        m_points.push_back(Vertex(x, y));
        m_current = 0;
        m_phase = 1;
        Prompt(3);
        return;
    }
    const uint8_t code = CurrentCode();
    if (code == TrackPoint::kVertex) {
        if (IsAt(m_points.back(), x, y)) return;
        // The press sets the through point; a provisional end follows the pointer.
        m_points.push_back(Vertex(x, y));
        m_points.push_back(TrackPoint{x, y, TrackPoint::kOther});
        m_points[m_current].code = TrackPoint::kArcPending;
        m_phase = 1;
        Prompt(4);
    } else if (code == TrackPoint::kArcPending || code == TrackPoint::kArcStart) {
        if (m_points.size() > kArcCap) {
            Commit();
            if (m_state == TrackerState::Active) OnArcPress(x, y);
            return;
        }
        // The arc ends where the last move put its end; the next arc starts there.
        m_points.back().code = TrackPoint::kVertex;
        m_current = m_points.size() - 1;
        m_phase = 1;
        Prompt(3);
    }
}

void CTracker::OnArcMove(int32_t x, int32_t y) {
    const uint8_t code = CurrentCode();
    if (code != TrackPoint::kArcPending && code != TrackPoint::kArcStart) return;
    if (code == TrackPoint::kArcStart)
        ReportArc(false, m_points, m_current);
    else
        m_points[m_current].code = TrackPoint::kArcStart;
    m_previous = m_points;
    if (m_current + 2 >= m_points.size()) return;
    m_points[m_current + 2].x = x;
    m_points[m_current + 2].y = y;
    if (m_flags & 1)
        DrawShape(true);
    else
        ReportArc(true, m_points, m_current);
}

// --- Freehand ---

void CTracker::OnFreehandPress(int32_t x, int32_t y) {
    m_points.push_back(Vertex(x, y));
    if (m_phase == 0) {
        m_phase = 1;
        Prompt(11);
    } else {
        Commit();
    }
}

void CTracker::OnFreehandMove(int32_t x, int32_t y) {
    if (m_phase != 1) return;
    // Every move adds a point; the band grows and is never taken back while drawing.
    m_points.push_back(Vertex(x, y));
    DrawPoints(m_points, m_points.size() - 2, 2);
}

// --- The whole line ---

void CTracker::DrawShape(bool draw) {
    const bool measuring = m_mode == TrackerMode::MeasureDistance || m_mode == TrackerMode::MeasureArea;
    if (!measuring && m_mode != TrackerMode::Polyline && m_mode != TrackerMode::Arc &&
        m_mode != TrackerMode::Freehand)
        return;
    if (m_points.size() > 4 && HasFrontArrow()) UpdateArrow(0);
    // Walked on a copy: the callbacks may call back into the tool.
    const Points shape = m_points;
    const std::vector<MeasureRecord> labels =
        measuring && LabelsShown() ? m_measures : std::vector<MeasureRecord>();
    const size_t n = shape.size();
    size_t run = 0;  // where the current straight run starts
    size_t i = 0;
    while (i < n) {
        const uint8_t code = shape[i].code;
        if ((code == TrackPoint::kArcStart || code == TrackPoint::kArcPending) && i + 2 < n) {
            if (i > run) draw ? DrawPoints(shape, run, i - run + 1) : ErasePoints(shape, run, i - run + 1, 0);
            // An arc not yet moved is not shown; either way the next run starts at the arc's end.
            if (code == TrackPoint::kArcStart) ReportArc(draw, shape, i);
            i += 2;
            run = i;
        } else if (code == TrackPoint::kFrontArrow && n > 4) {
            i += 4;
        } else {
            ++i;
        }
    }
    if (n - run > 1) draw ? DrawPoints(shape, run, n - run) : ErasePoints(shape, run, n - run, 1);
    for (const MeasureRecord& label : labels)
        draw ? DrawLabel(label, 0) : EraseLabel(label);
}

void CTracker::CommitPoints(const Points& line, size_t first, size_t count) {
    if (first >= line.size()) return;
    count = std::min(count, line.size() - first);
    Points points(line.begin() + static_cast<std::ptrdiff_t>(first),
                  line.begin() + static_cast<std::ptrdiff_t>(first + count));
    // Each arc goes as start, centre and end, its end's index listed by the arc's direction.
    std::vector<uint8_t> clockwise, counterClockwise;
    for (size_t i = 0; i + 2 < points.size(); ++i) {
        if (points[i].code != TrackPoint::kArcStart) continue;
        const int turn = CircleThrough3(points[i], points[i + 1], points[i + 2]);
        if (turn == 0) clockwise.push_back(static_cast<uint8_t>(i + 2));
        if (turn == 1) counterClockwise.push_back(static_cast<uint8_t>(i + 2));
    }
    clockwise.push_back(0);
    counterClockwise.push_back(0);
    CommitLine(static_cast<int>(points.size()), points.data(), clockwise.data(), counterClockwise.data());
}

// --- Finishing ---

void CTracker::FinishPolyline() {
    if (m_phase != 4) return;
    DrawShape(false);
    const size_t moving = MovingIndex();
    if (moving >= 1 && moving < m_points.size() && m_points[moving].SamePlace(m_points[moving - 1]))
        m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(moving));
    if (m_settings.frontArrow && !m_points.empty() && m_points.front().code != TrackPoint::kFrontArrow &&
        m_points.front().code != TrackPoint::kArcStart)
        AttachFrontArrow();
    if (m_points.size() > 1) CommitPoints(m_points, 0, m_points.size());
}

void CTracker::FinishArc() {
    const size_t n = m_points.size();
    if (n <= 1 || (n == 2 && CurrentCode() != TrackPoint::kVertex)) return;
    DrawShape(false);
    if (m_points.size() > 1) CommitPoints(m_points, 0, m_points.size());
}

void CTracker::FinishFreehand() {
    DrawShape(false);
    const Points line = m_points;
    const size_t n = line.size();
    if (n < 2) return;
    // A long line goes in pieces, each starting at the previous piece's last point.
    for (size_t first = 0; first + 1 < n; first += kFreehandPiece - 1) {
        CommitPoints(line, first, kFreehandPiece);
        if (n <= kFreehandPiece) break;
    }
}

// --- Undo ---

void CTracker::UndoPolyline() {
    if (m_points.size() < 2) {
        Reset();
        return;
    }
    const size_t held = m_points.size();
    DrawShape(false);
    const size_t moving = MovingIndex();
    if (moving == 0 || moving >= m_points.size()) return;
    const TrackPoint kept = m_points[moving];
    m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(moving));
    const size_t lastFixed = moving - 1;

    if (lastFixed >= 2 && m_points[lastFixed - 2].code == TrackPoint::kArcStart) {
        // Back into the arc that ends here: its end follows the pointer again.
        if (m_backArrow) {
            m_points.resize(m_points.size() - std::min<size_t>(3, m_points.size()));
            m_backArrow = false;
        }
        m_points[lastFixed] = TrackPoint{kept.x, kept.y, TrackPoint::kOther};
        m_current = lastFixed - 2;
        DrawShape(true);
        m_mode = TrackerMode::Arc;
        Prompt(4);
        return;
    }
    const size_t n = m_points.size();
    const bool front = HasFrontArrow();
    const bool arrowsOnly = (front && !m_backArrow && n == 4) || (front && m_backArrow && n == 7) ||
                            (!front && m_backArrow && n == 4);
    if (arrowsOnly || held <= 2) {
        Reset();
        Start();
        return;
    }
    // The last fixed vertex becomes the moving point, at the pointer's place.
    m_points[lastFixed].x = kept.x;
    m_points[lastFixed].y = kept.y;
    if (m_backArrow) UpdateArrow(1);
    DrawShape(true);
}

void CTracker::UndoArc() {
    const uint8_t code = CurrentCode();
    if (code == TrackPoint::kArcStart || code == TrackPoint::kArcPending) {
        // The arc being placed goes; its start is a vertex again.
        if (code == TrackPoint::kArcStart) DrawShape(false);
        if (m_current < m_points.size()) {
            m_points[m_current].code = TrackPoint::kVertex;
            m_points.resize(std::min(m_points.size(), m_current + 1));
        }
        if (code == TrackPoint::kArcStart) DrawShape(true);
        Prompt(3);
        return;
    }
    if (code != TrackPoint::kVertex) return;
    const size_t n = m_points.size();
    if (n <= 1) {
        Prompt(2);
        Reset();
        Start();
        return;
    }
    if (n >= 3 && m_points[n - 3].code == TrackPoint::kArcStart) {
        // The last arc is complete: its end follows the pointer again.
        DrawShape(false);
        if (m_points.size() != n) return;
        m_points[n - 1] = TrackPoint{m_pointer.x, m_pointer.y, TrackPoint::kOther};
        m_current = n - 3;
        DrawShape(true);
        return;
    }
    // A straight end: back to Polyline with a rubber band from the last vertex to the pointer. The band
    // is shown, so the next move moves it rather than adding a second moving point.
    m_points.push_back(TrackPoint{m_pointer.x, m_pointer.y, TrackPoint::kOther});
    m_mode = TrackerMode::Polyline;
    m_phase = 4;
    Prompt(1);
    DrawShape(true);
}

void CTracker::UndoFreehand() {
    ErasePoints(m_points, 0, m_points.size(), 1);
    Reset();
    Start();
    Prompt(10);
}
