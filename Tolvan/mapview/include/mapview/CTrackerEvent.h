// CTrackerEvent: what the digitising tool reports to the map views of its document (WM_TRACKER_EVENT,
// always sent): a rubber band to show or remove, a prompt, a text to measure, a finished shape. And the
// two texts the tool's events carry besides the shapes: the prompt's string and a measure label.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "shell/CTrackerSettings.h"
#include "vn_device/CPoint.h"

// What an event asks of the views. The table of the fields each type sets is in CTrackerEvent.
enum class TrackerEventType : int32_t {
    ShowPolyline = 0,     // points, length, area
    ErasePolyline = 1,    // erase, resetErase, points
    ShowArc = 2,          // points: start, centre, end; arcDirection
    EraseArc = 3,         // erase, resetErase, the same points, arcDirection
    Circle = 4,           // erase (and resetErase on removal); points: centre, a rim point, a third
    ShowSymbol = 6,       // one point
    EraseSymbol = 7,      // erase, resetErase, one point
    ShowText = 8,         // text, angle, one point (the text origin or the label anchor)
    EraseText = 9,        // erase, resetErase, text, angle, one point
    ShowCaret = 10,       // two points: caret base, caret top
    HideCaret = 11,       // erase, resetErase, the two caret points
    ZoomWindowDone = 12,  // the five corners, closed
    SelectAreaDone = 13,  // the five corners, closed
    ShowPrompt = 14,      // promptId
    CommitLine = 15,      // points, clockwise arcs, counter-clockwise arcs
    CommitSymbol = 17,    // one point
    CommitText = 18,      // text, one point; angle for a placed text only
    MeasureText = 19,     // text, angle, one point; the receiver writes the width into the tool
};

// An event lives on the stack of the callback that sends it, for the send only; receivers copy what
// they keep. Its pointers point into the sending tool.
struct CTrackerEvent {
    TrackerEventType type = TrackerEventType::ShowPolyline;
    TrackerMode mode = TrackerMode::None;  // the tool's mode when it sent the event
    bool erase = false;                    // the shape is to be removed rather than drawn
    // Removal only: true, forget the region of the shape drawn last before removing this one; false,
    // spare the pixels of the shape drawn just before (the new band comes before the old one's removal).
    bool resetErase = false;
    int32_t arcDirection = 0;                // 0 clockwise, 1 counter-clockwise (world coordinates, y up)
    uint32_t promptId = 0;                   // a string id
    std::vector<CPoint> points;              // world units
    double angle = 0.0;                      // radians
    double length = 0.0;                     // the tool's total length
    double area = 0.0;                       // the tool's area
    const char* text = nullptr;              // zero-terminated, owned by the tool
    const uint8_t* clockwiseArcs = nullptr;  // zero-terminated indexes of arc end points
    const uint8_t* counterClockwiseArcs = nullptr;  // likewise
};

// The string of prompt `index`: 0 is 57345 ("For Help, press F1"), 1 to 15 are 33603 + index; any
// other index has none (0).
uint32_t TrackerPromptId(int index);

// A measure label: the length with two decimals ("%.2lf", never the desktop's decimal mark), then "'"
// for feet or "m" for metres; cut to the buffer, which it always ends with a terminator. Returns the
// text's length.
size_t FormatMeasureLabel(double length, bool metric, std::array<char, 32>& buffer);
