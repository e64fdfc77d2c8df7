// The values the digitising tool (CTracker) holds and hands to its callbacks: the points of a shape, the
// label of a measured segment, the placement of a text, and the positions by which its lists are read.
#pragma once

#include <cstdint>

// One point of a shape, in world units (y up), with the role it plays in the shape.
struct TrackPoint {
    // Codes 0 and 1 are alike except where the line input asks for a vertex.
    static constexpr uint8_t kOther = 0;       // a provisional arc end, an arrow barb, a point put back
    static constexpr uint8_t kVertex = 1;      // a vertex
    static constexpr uint8_t kArcPending = 2;  // an arc start whose end has not moved yet (not shown)
    static constexpr uint8_t kArcStart = 3;    // an arc through this point and the two after it
    static constexpr uint8_t kFrontArrow = 8;  // the first point of a front-arrow group

    int32_t x = 0;
    int32_t y = 0;
    uint8_t code = kOther;

    bool SamePlace(const TrackPoint& other) const { return x == other.x && y == other.y; }
};

// The label of one measured segment: its anchor, its angle (never upside down) and the segment's
// length in drawing units.
struct MeasureRecord {
    int32_t x = 0;
    int32_t y = 0;
    double angle = 0.0;
    double length = 0.0;
};

// What the text and caret callbacks receive. The tool's own placement points at its text origin, caret
// base and caret top and at its text buffer for the tool's whole life.
struct TextPlacement {
    const TrackPoint* origin = nullptr;
    const TrackPoint* caretBase = nullptr;
    const TrackPoint* caretTop = nullptr;
    const char* text = nullptr;  // zero-terminated
};

// How CTracker::GetPoint and CTracker::GetMeasure address their lists; any other value is the first.
enum class PointPosition : int32_t {
    First = 0,
    Second = 1,
    Third = 2,
    Fourth = 3,
    Fifth = 4,
    Last = 5,
    SecondFromLast = 6,
    ThirdFromLast = 7,
    FourthFromLast = 8,
    FifthFromLast = 9,
    SixthFromLast = 10,
    End = 11,  // one past the last: holds nothing
};
