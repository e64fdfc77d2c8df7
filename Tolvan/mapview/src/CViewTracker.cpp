// The digitising tool's callbacks as events to the map views of its target's document.
#include "mapview/CViewTracker.h"

#include "shell/CKorvoDoc.h"
#include "shell/ShellMessages.h"
#include "ui/CView.h"

namespace {

// Translates the digitising tool's callbacks into events and sends them to the views of the
// target's document. Each callback fills an event on the stack, directly or through SendPoints,
// SendText or SendArc, and SendEvent adds the mode and passes it to the sender. An event carries
// points by value but text and arc lists as pointers, so a receiver that needs those later must
// copy them during the call. Without a live target or a suitable document, events are dropped
// silently.
void BroadcastToDocument(ui::CView& target, CTrackerEvent& event) {
    if (auto* document = dynamic_cast<CKorvoDoc*>(target.GetDocument()))
        document->BroadcastToViews(WM_TRACKER_EVENT, reinterpret_cast<uintptr_t>(&event), 0, nullptr, true);
}

CPoint At(const TrackPoint& point) {
    return CPoint(point.x, point.y);
}

}  // namespace

CViewTracker::CViewTracker() : CViewTracker(BroadcastToDocument) {}

// A sender given here replaces the broadcast, so events can be received without a document.
CViewTracker::CViewTracker(Sender sender) : m_send(std::move(sender)) {}

void CViewTracker::SetSettings(const CTrackerSettings& block) {
    CTracker::SetSettings(block);
    if ((block.mask & CTrackerSettings::kTargetView) != 0) {
        // The widget is remembered beside the view because Target judges by the widget whether the
        // view may still be used. A block without the target bit leaves both unchanged.
        m_target = block.targetView;
        m_targetWindow = m_target != nullptr ? m_target->GetWidget() : nullptr;
    }
}

void CViewTracker::GetSettings(CTrackerSettings* block) const {
    CTracker::GetSettings(block);
    // Overwrites the pointer the base class copied, which may be stale, with the checked one; the
    // caller sees null once the window is gone.
    if (block != nullptr) block->targetView = Target();
}

// The raw view pointer is handed out only while its window pointer is not null. Use this instead
// of m_target.
ui::CView* CViewTracker::Target() const {
    return m_targetWindow.isNull() ? nullptr : m_target;
}

void CViewTracker::SendEvent(CTrackerEvent& event) {
    ui::CView* target = Target();
    if (target == nullptr) return;
    event.mode = GetMode();
    m_send(*target, event);
}

void CViewTracker::SendPoints(TrackerEventType type, int count, const TrackPoint* points, bool erase,
                              bool resetErase) {
    CTrackerEvent event;
    event.type = type;
    event.erase = erase;
    event.resetErase = resetErase;
    for (int i = 0; i < count; ++i)
        event.points.push_back(At(points[i]));
    SendEvent(event);
}

void CViewTracker::SendText(TrackerEventType type, const char* text, double angle, const TrackPoint& at,
                            bool erase) {
    CTrackerEvent event;
    event.type = type;
    event.erase = erase;
    event.resetErase = erase;
    event.text = text;
    event.angle = angle;
    event.points.push_back(At(at));
    SendEvent(event);
}

// The middle point is worked on as a copy, because CircleThrough3 may replace it with the centre.
// The event therefore carries start, centre and end, not the three points clicked.
void CViewTracker::SendArc(const TrackPoint* points, bool erase) {
    TrackPoint centre = points[1];
    const int direction = CircleThrough3(points[0], centre, points[2]);
    if (direction == 2) {  // collinear: the three points as a polyline
        if (erase) {
            // Erasing takes the same polyline route as drawing, so a collinear arc is removed by
            // the kind of event that showed it. The 1 sets resetErase, as for a real arc.
            ErasePolyline(3, points, 1);
        } else {
            DrawPolyline(3, points);
        }
        return;
    }
    CTrackerEvent event;
    event.type = erase ? TrackerEventType::EraseArc : TrackerEventType::ShowArc;
    event.erase = erase;
    event.resetErase = erase;
    event.arcDirection = direction;
    event.points = {At(points[0]), At(centre), At(points[2])};
    SendEvent(event);
}

void CViewTracker::ShowPrompt(int index) {
    const uint32_t id = TrackerPromptId(index);
    // Index numbers outside 0 to 15 have no string, and no event is sent for them.
    if (id == 0) return;
    CTrackerEvent event;
    event.type = TrackerEventType::ShowPrompt;
    event.promptId = id;
    SendEvent(event);
}

// Built here rather than by SendPoints because the receivers also need the running length and
// area.
void CViewTracker::DrawPolyline(int count, const TrackPoint* points) {
    CTrackerEvent event;
    event.type = TrackerEventType::ShowPolyline;
    for (int i = 0; i < count; ++i)
        event.points.push_back(At(points[i]));
    event.length = GetTotalLength();
    event.area = GetArea();
    SendEvent(event);
}

void CViewTracker::ErasePolyline(int count, const TrackPoint* points, int reset) {
    SendPoints(TrackerEventType::ErasePolyline, count, points, true, reset != 0);
}

void CViewTracker::DrawArc(const TrackPoint* points) {
    SendArc(points, false);
}

void CViewTracker::EraseArc(const TrackPoint* points) {
    SendArc(points, true);
}

void CViewTracker::DrawSymbol(const TrackPoint* point) {
    SendPoints(TrackerEventType::ShowSymbol, 1, point, false, false);
}

void CViewTracker::EraseSymbol(const TrackPoint* point) {
    SendPoints(TrackerEventType::EraseSymbol, 1, point, true, true);
}

void CViewTracker::DrawCircle(const TrackPoint* points) {
    SendPoints(TrackerEventType::Circle, 3, points, false, false);
}

void CViewTracker::EraseCircle(const TrackPoint* points) {
    SendPoints(TrackerEventType::Circle, 3, points, true, true);
}

// Point 0 is the centre and point 1 lies on the rim, so the line starts and ends at the same rim
// point. It is sent as an ordinary CommitLine, which lets the redline code store a circle without
// a case of its own.
void CViewTracker::CommitCircle(const TrackPoint* points) {
    // One full arc around the centre: rim, centre, rim, the arc ending at point 2 clockwise.
    static constexpr uint8_t kClockwise[] = {2, 0};
    static constexpr uint8_t kNone[] = {0};
    CTrackerEvent event;
    event.type = TrackerEventType::CommitLine;
    event.points = {At(points[1]), At(points[0]), At(points[1])};
    event.clockwiseArcs = kClockwise;
    event.counterClockwiseArcs = kNone;
    SendEvent(event);
}

// The angle is read from the current settings, not from the placement, so an erase matches the
// earlier drawing only if the text angle has not changed in between. The placement's origin must
// not be null.
void CViewTracker::SendPlacement(TrackerEventType type, const TextPlacement& placement, bool erase) {
    CTrackerSettings settings;
    GetSettings(&settings);
    SendText(type, placement.text, settings.textAngle, *placement.origin, erase);
}

void CViewTracker::DrawText(const TextPlacement& placement) {
    SendPlacement(TrackerEventType::ShowText, placement, false);
}

void CViewTracker::EraseText(const TextPlacement& placement) {
    SendPlacement(TrackerEventType::EraseText, placement, true);
}

void CViewTracker::CommitText(const TextPlacement& placement) {
    SendPlacement(TrackerEventType::CommitText, placement, false);
}

void CViewTracker::MeasureText(const TextPlacement& placement) {
    SendPlacement(TrackerEventType::MeasureText, placement, false);
}

// The caret is sent as two points, base first and then top; HideCaret keeps the same order and
// adds the erase flags.
void CViewTracker::ShowCaret(const TextPlacement& placement) {
    const TrackPoint caret[2] = {*placement.caretBase, *placement.caretTop};
    SendPoints(TrackerEventType::ShowCaret, 2, caret, false, false);
}

void CViewTracker::HideCaret(const TextPlacement& placement) {
    const TrackPoint caret[2] = {*placement.caretBase, *placement.caretTop};
    SendPoints(TrackerEventType::HideCaret, 2, caret, true, true);
}

void CViewTracker::DrawLabel(const MeasureRecord& record, int commit) {
    CTrackerSettings settings;
    GetSettings(&settings);
    // The text is written into m_label, which the next label overwrites, so the event's text
    // pointer is good only for the duration of the send.
    FormatMeasureLabel(record.length, settings.metric != 0, m_label);
    const TrackPoint anchor{record.x, record.y, TrackPoint::kOther};
    // A committed label takes its angle from the tool's text angle, which the tool sets around the call.
    if (commit != 0) {
        // The angle is sent as 0 since BuildRedlineRecord reads the angle from the settings. A
        // preview has no such source and carries the record's own angle.
        SendText(TrackerEventType::CommitText, m_label.data(), 0.0, anchor, false);
    } else {
        SendText(TrackerEventType::ShowText, m_label.data(), record.angle, anchor, false);
    }
}

// The label is formatted again from the record instead of being remembered, so record and metric
// setting must be as they were when it was drawn for the texts to match.
void CViewTracker::EraseLabel(const MeasureRecord& record) {
    CTrackerSettings settings;
    GetSettings(&settings);
    FormatMeasureLabel(record.length, settings.metric != 0, m_label);
    SendText(TrackerEventType::EraseText, m_label.data(), record.angle,
             {record.x, record.y, TrackPoint::kOther}, true);
}

void CViewTracker::CommitSymbol(const TrackPoint* point) {
    SendPoints(TrackerEventType::CommitSymbol, 1, point, false, false);
}

// Both arc lists are passed on as pointers and must end with 0, because ArcList reads up to that
// value; a null list counts as no arcs.
void CViewTracker::CommitLine(int count, const TrackPoint* points, const uint8_t* clockwiseArcs,
                              const uint8_t* counterClockwiseArcs) {
    CTrackerEvent event;
    event.type = TrackerEventType::CommitLine;
    for (int i = 0; i < count; ++i)
        event.points.push_back(At(points[i]));
    event.clockwiseArcs = clockwiseArcs;
    event.counterClockwiseArcs = counterClockwiseArcs;
    SendEvent(event);
}

void CViewTracker::ZoomWindowDone(int count, const TrackPoint* points) {
    SendPoints(TrackerEventType::ZoomWindowDone, count, points, false, false);
}

void CViewTracker::SelectAreaDone(int count, const TrackPoint* points) {
    SendPoints(TrackerEventType::SelectAreaDone, count, points, false, false);
}
