// The digitising tool's states and commands (Start, Suspend, Reset, Undo, Resume), the mode switch and
// the finish of a shape: the tables that say, per mode, what is removed, shown again and committed.
#include <algorithm>

#include "mapview/CTracker.h"

namespace {

bool IsMeasureMode(TrackerMode mode) {
    return mode == TrackerMode::MeasureDistance || mode == TrackerMode::MeasureArea;
}

// The prompt a mode starts its shapes with; 0 where it shows none.
int FirstPrompt(TrackerMode mode) {
    switch (mode) {
        case TrackerMode::Polyline:
        case TrackerMode::MeasureDistance:
        case TrackerMode::MeasureArea:
            return 1;
        case TrackerMode::Arc:
            return 2;
        case TrackerMode::Symbol:
            return 5;
        case TrackerMode::Circle:
            return 6;
        case TrackerMode::Rectangle:
            return 8;
        case TrackerMode::Freehand:
            return 10;
        case TrackerMode::Text:
            return 12;
        case TrackerMode::AngledRectangle:
            return 16;
        case TrackerMode::RotatedRectangle:
            return 13;
        case TrackerMode::ZoomWindow:
        case TrackerMode::SelectArea:
        case TrackerMode::None:
            return 0;
    }
    // The switch names the modes without a default label; this return covers a value outside the
    // enumeration.
    return 0;
}

}  // namespace

// Only Suspend has a result of its own: 0 if the tool was not active. The other commands return 1
// even when they change nothing, as Undo does on an idle tool.
int CTracker::Command(TrackerCommand command) {
    switch (command) {
        case TrackerCommand::Start:
            Start();
            return 1;
        case TrackerCommand::Suspend:
            return Suspend();
        case TrackerCommand::Reset:
            Reset();
            return 1;
        case TrackerCommand::Undo:
            Undo();
            return 1;
        case TrackerCommand::Resume:
            Resume();
            return 1;
    }
    return 1;
}

// Changes the state alone. Points already held are kept, so a caller that wants an empty tool must
// call Reset first.
void CTracker::Start() {
    m_state = TrackerState::Active;
}

// Takes the unfinished shape off the display but keeps its data, so that Resume can go on with it.
// A second call returns 0 and erases nothing twice.
int CTracker::Suspend() {
    if (m_state != TrackerState::Active) return 0;
    // The erase calls read a copy, so a change to m_scratch during them cannot alter the points
    // being erased.
    const std::array<TrackPoint, 6> scratch = m_scratch;
    switch (m_mode) {
        case TrackerMode::Polyline:
        case TrackerMode::MeasureDistance:
        case TrackerMode::MeasureArea:
            DrawShape(false);
            break;
        case TrackerMode::Arc:
            // An arc that follows the pointer is removed and waits for the next move to show again.
            if (m_points.size() > 2 && CurrentCode() == TrackPoint::kArcStart) {
                ReportArc(false, m_points, m_current);
                if (m_current < m_points.size()) m_points[m_current].code = TrackPoint::kArcPending;
            }
            DrawShape(false);
            break;
        // A freehand line with fewer than two points is dropped. Reset leaves the tool idle, but
        // the assignment at the end still makes it suspended, so Resume can activate it again.
        case TrackerMode::Freehand:
            if (m_points.size() < 2)
                Reset();
            else
                DrawShape(false);
            break;
        case TrackerMode::Symbol:
            if (m_phase != 0) {
                m_phase = 0;
                EraseSymbol(&scratch[0]);
            }
            break;
        case TrackerMode::Circle:
            // Going from phase 2 back to 1 records that the circle is no longer displayed; Resume
            // looks for phase 1 to draw it again. The rectangle uses the same pair of phases.
            if (m_phase == 2) {
                m_phase = 1;
                EraseCircle(scratch.data());
            }
            break;
        case TrackerMode::Rectangle:
        case TrackerMode::AngledRectangle:
        case TrackerMode::ZoomWindow:
        case TrackerMode::SelectArea:
            if (m_phase == 2) {
                m_phase = 1;
                ErasePolyline(5, scratch.data(), 1);
            }
            break;
        // The phase is kept here, since it tells how much was drawn: five points in phase 8, a
        // line of two points in phases 2 and 4.
        case TrackerMode::RotatedRectangle:
            if (m_phase == 8)
                ErasePolyline(5, scratch.data(), 1);
            else if (m_phase == 2 || m_phase == 4)
                ErasePolyline(2, scratch.data(), 1);
            break;
        case TrackerMode::Text:
            HideTextAndCaret();
            break;
        case TrackerMode::None:
            break;
    }
    m_state = TrackerState::Suspended;
    return 1;
}

// Forgets the shape without erasing it from the display, apart from the caret, so callers that
// have one on screen call Suspend first. The mode and the settings stay, and the tool ends idle
// until Start is called.
void CTracker::Reset() {
    if (m_caretShown) {
        m_caretShown = false;
        HideCaret(m_placement);
    }
    // The lists give their storage back, so nothing can go on reading a shape that is gone.
    Points().swap(m_points);
    std::vector<MeasureRecord>().swap(m_measures);
    m_current = 0;
    m_scratch = {};
    m_text = {};
    m_phase = 0;
    m_backArrow = false;
    m_caretShown = false;
    m_totalLength = 0.0;
    m_area = 0.0;
    m_state = TrackerState::Idle;
}

void CTracker::Undo() {
    if (m_state != TrackerState::Active) return;
    // In phase 0 there is no step to take back, so whatever is held is discarded and the tool
    // becomes idle.
    if (m_phase == 0) {
        Reset();
        return;
    }
    switch (m_mode) {
        case TrackerMode::Polyline:
            UndoPolyline();
            break;
        case TrackerMode::Arc:
            UndoArc();
            break;
        case TrackerMode::Freehand:
            UndoFreehand();
            break;
        case TrackerMode::MeasureDistance:
            UndoDistance();
            break;
        case TrackerMode::MeasureArea:
            UndoArea();
            break;
        // A symbol has no earlier step to return to: Suspend erases it and Reset then forgets it.
        case TrackerMode::Symbol:
            Suspend();
            Reset();
            break;
        case TrackerMode::Circle:
            UndoCircle();
            break;
        case TrackerMode::Rectangle:
        case TrackerMode::AngledRectangle:
        case TrackerMode::ZoomWindow:
        case TrackerMode::SelectArea:
            UndoRectangle();
            break;
        case TrackerMode::RotatedRectangle:
            UndoRotatedRectangle();
            break;
        case TrackerMode::Text:
            UndoText();
            break;
        case TrackerMode::None:
            break;
    }
}

void CTracker::Resume() {
    if (m_state != TrackerState::Suspended) return;
    // The tool is made active before the shape is drawn again; a call in another state than
    // suspended has already returned.
    m_state = TrackerState::Active;
    const std::array<TrackPoint, 6> scratch = m_scratch;
    switch (m_mode) {
        case TrackerMode::Polyline:
        case TrackerMode::Arc:
        case TrackerMode::Freehand:
            DrawShape(true);
            break;
        case TrackerMode::MeasureDistance:
        case TrackerMode::MeasureArea:
            UpdateMeasure(2);
            DrawShape(true);
            break;
        case TrackerMode::Symbol:
            m_phase = 1;
            DrawSymbol(&scratch[0]);
            break;
        case TrackerMode::Circle:
            if (m_phase == 1) {
                m_phase = 2;
                DrawCircle(scratch.data());
            }
            break;
        case TrackerMode::Rectangle:
            if (m_phase == 1) {
                m_phase = 2;
                DrawPolyline(5, scratch.data());
            }
            break;
        case TrackerMode::Text:
            ShowTextAndCaret();
            break;
        // These show their rubber band again at the next move.
        case TrackerMode::AngledRectangle:
        case TrackerMode::ZoomWindow:
        case TrackerMode::SelectArea:
        case TrackerMode::RotatedRectangle:
        case TrackerMode::None:
            break;
    }
}

// Ends the shape of the old mode, adjusts the sizes and then changes the mode. Choosing the
// current mode again changes nothing and keeps the shape in progress.
int CTracker::SetMode(TrackerMode mode) {
    if (mode == m_mode) return 1;
    if (m_caretShown) {
        m_caretShown = false;
        HideCaret(m_placement);
    }
    if (mode == TrackerMode::Polyline)
        LeaveForPolyline();
    else if (mode == TrackerMode::Arc)
        LeaveForArc();
    else
        LeaveMode(mode);

    // The measure modes size their ticks and labels themselves; leaving them gives the redline sizes back.
    const bool wasMeasuring = IsMeasureMode(m_mode);
    if (IsMeasureMode(mode) && !wasMeasuring) {
        // The settings are saved only on entry from a mode that does not measure. Going from
        // distance to area takes neither branch; saving again there would replace the redline
        // sizes with those used for measuring.
        m_measureSaved = m_settings;
    } else if (!IsMeasureMode(mode) && wasMeasuring) {
        CTrackerSettings sizes = m_measureSaved;
        // The mask limits the restoration to the three sizes, so the saved copy is not offered as
        // a replacement for other settings.
        sizes.mask =
            CTrackerSettings::kSymbolSize | CTrackerSettings::kTextSize0 | CTrackerSettings::kTextSize1;
        SetSettings(sizes);
    }
    // The mode changes last, because the leaving methods above still need the old one to erase or
    // commit its shape.
    m_mode = mode;
    return 1;
}

void CTracker::CommitTextBeforeLeaving() {
    // A text typed before a navigation command suspended the tool is committed too, not left behind
    // for the next mode to take as its own shape.
    if (m_state == TrackerState::Suspended) Resume();
    // Commit does nothing unless the tool is active, which is why a suspended tool has to be
    // resumed first.
    Commit();
}

// An arc chain is continued as a polyline, a text is committed, and the shape of another mode is
// discarded.
void CTracker::LeaveForPolyline() {
    if (m_mode == TrackerMode::Arc) {
        if (!m_points.empty()) {
            DrawShape(false);
            // An arc being placed is given up; its start stays as a vertex.
            const uint8_t code = CurrentCode();
            // With five points held, m_current at 2 and an arc started there, two points go and
            // point 2 remains as the last vertex. A pending arc has one point less to give up.
            const size_t drop = code == TrackPoint::kArcStart ? 2 : code == TrackPoint::kArcPending ? 1 : 0;
            if (drop != 0) {
                m_points[m_current].code = TrackPoint::kVertex;
                m_points.resize(m_points.size() - std::min(drop, m_points.size()));
            }
            m_phase = 1;
            DrawShape(true);
        }
    } else if (m_mode == TrackerMode::Text) {
        CommitTextBeforeLeaving();
    } else {
        // Suspend must come before Reset: it erases the shape using the points that Reset then
        // throws away.
        Suspend();
        Reset();
        Start();
    }
    Prompt(1);
}

// A polyline is carried over into the arc mode. It is erased, stripped of its arrowheads and
// moving point, and drawn again, so the points must not change before the first DrawShape.
void CTracker::LeaveForArc() {
    if (m_mode == TrackerMode::Polyline) {
        // Noted now because the list shrinks below; the prompt at the end depends on whether there
        // was a line to continue.
        const bool held = !m_points.empty();
        DrawShape(false);
        // Arrowheads belong to polylines: a line of one segment loses its front arrow, every line its
        // back arrow.
        const size_t n = m_points.size();
        // An arrowhead takes three points, so a single segment has 2 + 3 = 5 points with one head
        // and 2 + 3 + 3 = 8 with both. The count must be taken before the back arrow is removed.
        if (HasFrontArrow() && ((n == 5 && !m_backArrow) || (n == 8 && m_backArrow))) RemoveFrontArrow();
        if (m_backArrow) {
            m_points.resize(m_points.size() - std::min<size_t>(3, m_points.size()));
            m_backArrow = false;
        }
        // The moving point goes; the arc starts at the last fixed vertex.
        const size_t count = m_points.size();
        // The test for two points stands first because count - 3 would wrap around for them. Four
        // plain vertices become three, with m_current at 2; when the last three points form an
        // arc, the list is left alone.
        if (count > 1 && (count == 2 || m_points[count - 3].code != TrackPoint::kArcStart)) {
            m_points.pop_back();
            m_points.back().code = TrackPoint::kVertex;
            m_current = m_points.size() - 1;
        }
        DrawShape(true);
        // Start is called without Reset, so the remaining points become the beginning of the new
        // chain.
        Start();
        Prompt(held ? 3 : 2);
    } else if (m_mode == TrackerMode::Text) {
        CommitTextBeforeLeaving();
        Prompt(2);
    } else {
        Suspend();
        Reset();
        Start();
        Prompt(2);
    }
}

void CTracker::LeaveMode(TrackerMode next) {
    if (m_mode == TrackerMode::Text) {
        CommitTextBeforeLeaving();
    } else {
        Suspend();
        Reset();
        Start();
    }
    Prompt(FirstPrompt(next));
}

// Finishes the current shape and leaves the tool active and empty in the same mode, ready for the
// next one. FinishShape ignores an incomplete shape, which the Reset after it then discards.
void CTracker::Commit() {
    if (m_state != TrackerState::Active) return;
    FinishShape();
    Reset();
    Prompt(FirstPrompt(m_mode));
    Start();
}

// A measurement is committed in phases 2 and 4 only; afterwards the tool is emptied and active
// again in either case.
void CTracker::PlaceMeasureLabels() {
    if (m_state != TrackerState::Active) return;
    if (IsMeasureMode(m_mode) && (m_phase == 2 || m_phase == 4)) CommitMeasure();
    // In any other mode the shape held is dropped without a report.
    Reset();
    Start();
}

void CTracker::FinishShape() {
    static constexpr uint8_t kNoArcs[] = {0};
    // The copy keeps the points as they were before Suspend runs, so the commit calls receive the
    // same points that were on display.
    const std::array<TrackPoint, 6> scratch = m_scratch;
    switch (m_mode) {
        case TrackerMode::Polyline:
            FinishPolyline();
            break;
        case TrackerMode::Arc:
            FinishArc();
            break;
        case TrackerMode::Freehand:
            FinishFreehand();
            break;
        case TrackerMode::MeasureDistance:
        case TrackerMode::MeasureArea:
            FinishMeasure();
            break;
        case TrackerMode::Symbol:
            if (m_phase != 1) break;
            // The phase is tested before Suspend because Suspend changes it: a symbol goes from 1
            // to 0, a circle from 2 to 1.
            Suspend();
            CommitSymbol(&scratch[0]);
            break;
        case TrackerMode::Circle:
            if (m_phase != 2) break;
            Suspend();
            CommitCircle(scratch.data());
            break;
        case TrackerMode::Rectangle:
        case TrackerMode::AngledRectangle:
        case TrackerMode::RotatedRectangle:
            // A rotated rectangle is complete in phase 8, the other two in phase 2; an earlier
            // phase commits nothing.
            if (m_phase != (m_mode == TrackerMode::RotatedRectangle ? 8 : 2)) break;
            ErasePolyline(5, scratch.data(), 1);
            CommitLine(5, scratch.data(), kNoArcs, kNoArcs);
            break;
        case TrackerMode::ZoomWindow:
        case TrackerMode::SelectArea:
            if (m_phase != 2) break;
            Suspend();
            m_mode == TrackerMode::ZoomWindow ? ZoomWindowDone(5, scratch.data())
                                              : SelectAreaDone(5, scratch.data());
            break;
        case TrackerMode::Text:
            if (m_phase != 2) break;
            // Suspend hides the text and the caret first. The placement and the text are still
            // held at this point, since Commit calls Reset only after this method.
            Suspend();
            CommitText(m_placement);
            break;
        case TrackerMode::None:
            break;
    }
}
