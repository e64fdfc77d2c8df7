// The recording digitising tool of the tests.
#include "mapview_testing/RecordingTracker.h"

#include <cstring>

#include "kernel/NumberText.h"

namespace mapview_testing {

namespace {

// Turns the callbacks of a digitising tool into lines of text, so that tests can compare what it
// drew, erased and committed with expected strings. The callbacks build their line with the text
// helpers and pass it to Log, which stores it and hands it to onCall; either Take empties the log.
// Two callbacks do more: MeasureText answers the tool with a width, and CommitLine also keeps the
// shape in lines.
std::string ArcList(const uint8_t* list) {
    std::string text = "{";
    // A zero byte ends the list and a null list counts as empty: 3, 7, 0 gives {3,7} and null
    // gives {}.
    for (const uint8_t* p = list; p && *p; ++p) {
        if (p != list) text += ",";
        text += std::to_string(*p);
    }
    return text + "}";
}

std::string Quoted(const char* text) {
    return std::string("\"") + (text ? text : "") + "\"";
}

std::string Label(const MeasureRecord& record) {
    return kernel::FormatFixed(record.length, 2) + " (" + std::to_string(record.x) + "," +
           std::to_string(record.y) + ") " + kernel::FormatFixed(record.angle, 3);
}

}  // namespace

// Two points (1,2) and (3,4) give "(1,2) (3,4)"; with a count of 0 the pointer is not read and the
// text is empty.
std::string Describe(const TrackPoint* points, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i) text += " ";
        text += "(" + std::to_string(points[i].x) + "," + std::to_string(points[i].y) + ")";
    }
    return text;
}

void RecordingTracker::Begin(TrackerMode mode) {
    SetFlags(1);
    SetMode(mode);
    Command(TrackerCommand::Start);
    // Cleared last, so that whatever the start itself logs stays out of the first Take. Shapes
    // already in lines are kept.
    m_log.clear();
}

// values is a copy, so writing the mask into it leaves the caller's settings alone.
void RecordingTracker::Set(uint32_t mask, CTrackerSettings values) {
    values.mask = mask;
    SetSettings(values);
}

std::vector<std::string> RecordingTracker::Take() {
    std::vector<std::string> log;
    log.swap(m_log);
    return log;
}

// Lines without the prefix are dropped too, because the whole log is cleared: a second Take with
// another prefix finds nothing from this batch.
std::vector<std::string> RecordingTracker::Take(const std::string& prefix) {
    std::vector<std::string> matching;
    for (std::string& line : m_log)
        if (line.compare(0, prefix.size(), prefix) == 0) matching.push_back(std::move(line));
    m_log.clear();
    return matching;
}

// The line is stored before onCall runs, so a callback that calls Take already finds it. onCall
// gets the local copy, which stays valid even when the callback empties or extends m_log.
void RecordingTracker::Log(std::string line) {
    m_log.push_back(line);
    if (onCall) onCall(line);
}

void RecordingTracker::ShowPrompt(int index) {
    Log("Prompt " + std::to_string(index));
}

void RecordingTracker::DrawPolyline(int count, const TrackPoint* points) {
    Log("DrawPolyline " + Describe(points, count));
}

void RecordingTracker::ErasePolyline(int count, const TrackPoint* points, int reset) {
    Log("ErasePolyline/" + std::to_string(reset) + " " + Describe(points, count));
}

// Arc calls bring no count: points must hold three entries here, and two in the circle calls.
void RecordingTracker::DrawArc(const TrackPoint* points) {
    Log("DrawArc " + Describe(points, 3));
}

void RecordingTracker::EraseArc(const TrackPoint* points) {
    Log("EraseArc " + Describe(points, 3));
}

void RecordingTracker::DrawSymbol(const TrackPoint* point) {
    Log("DrawSymbol " + Describe(point, 1));
}

void RecordingTracker::EraseSymbol(const TrackPoint* point) {
    Log("EraseSymbol " + Describe(point, 1));
}

void RecordingTracker::DrawCircle(const TrackPoint* points) {
    Log("DrawCircle " + Describe(points, 2));
}

void RecordingTracker::EraseCircle(const TrackPoint* points) {
    Log("EraseCircle " + Describe(points, 2));
}

void RecordingTracker::CommitCircle(const TrackPoint* points) {
    Log("CommitCircle " + Describe(points, 2));
}

void RecordingTracker::DrawText(const TextPlacement& placement) {
    Log("DrawText " + Quoted(placement.text) + " " + Describe(placement.origin, 1));
}

void RecordingTracker::EraseText(const TextPlacement& placement) {
    Log("EraseText " + Quoted(placement.text) + " " + Describe(placement.origin, 1));
}

void RecordingTracker::CommitText(const TextPlacement& placement) {
    Log("CommitText " + Quoted(placement.text) + " " + Describe(placement.origin, 1));
}

void RecordingTracker::MeasureText(const TextPlacement& placement) {
    CTrackerSettings settings;
    GetSettings(&settings);
    Log("MeasureText " + Quoted(placement.text) + " " + kernel::FormatFixed(settings.textAngle, 3));
    // What the map view does: the width goes back into the tool before the call returns.
    CTrackerSettings width;
    width.mask = CTrackerSettings::kTextWidth;
    // The width counts bytes: with charWidth 10, "abc" measures 30, and a null text measures 0.
    width.textWidth = charWidth * static_cast<int32_t>(std::strlen(placement.text ? placement.text : ""));
    SetSettings(width);
}

void RecordingTracker::ShowCaret(const TextPlacement& placement) {
    Log("ShowCaret " + Describe(placement.caretBase, 1) + " " + Describe(placement.caretTop, 1));
}

void RecordingTracker::HideCaret(const TextPlacement& placement) {
    Log("HideCaret " + Describe(placement.caretBase, 1) + " " + Describe(placement.caretTop, 1));
}

void RecordingTracker::DrawLabel(const MeasureRecord& record, int commit) {
    Log("DrawLabel/" + std::to_string(commit) + " " + Label(record));
}

void RecordingTracker::EraseLabel(const MeasureRecord& record) {
    Log("EraseLabel " + Label(record));
}

void RecordingTracker::CommitSymbol(const TrackPoint* point) {
    Log("CommitSymbol " + Describe(point, 1));
}

// Both arc lists must be non-null and end with a zero byte. Their bytes are copied, since line
// outlives the call.
void RecordingTracker::CommitLine(int count, const TrackPoint* points, const uint8_t* clockwiseArcs,
                                  const uint8_t* counterClockwiseArcs) {
    Line line;
    line.points.assign(points, points + count);
    for (const uint8_t* p = clockwiseArcs; *p; ++p)
        line.clockwise.push_back(*p);
    for (const uint8_t* p = counterClockwiseArcs; *p; ++p)
        line.counterClockwise.push_back(*p);
    // Stored before Log, so that onCall already finds the shape at the end of lines.
    lines.push_back(line);
    Log("CommitLine " + Describe(points, count) + " cw" + ArcList(clockwiseArcs) + " ccw" +
        ArcList(counterClockwiseArcs));
}

void RecordingTracker::ZoomWindowDone(int count, const TrackPoint* points) {
    Log("ZoomWindowDone " + Describe(points, count));
}

void RecordingTracker::SelectAreaDone(int count, const TrackPoint* points) {
    Log("SelectAreaDone " + Describe(points, count));
}

}  // namespace mapview_testing
