// CTrackerSettings: the attribute block of the digitising tool, with one mask bit per field, and the
// tool's modes, states and commands. The redline attribute bar, the frame's commands and the map view
// fill and read it; the tool (CTracker, in the map view layer) keeps one.
#pragma once

#include <cstdint>

namespace ui {
class CView;
}

// What the tool builds from its input. 13 means no mode: the value after construction, in which the
// tool ignores all input.
enum class TrackerMode : int32_t {
    Polyline = 0,
    Arc = 1,
    Symbol = 2,
    Circle = 3,
    Rectangle = 4,
    Freehand = 5,
    Text = 6,
    MeasureDistance = 7,
    AngledRectangle = 8,
    RotatedRectangle = 9,
    ZoomWindow = 10,
    SelectArea = 11,
    MeasureArea = 12,
    None = 13,
};

// Active: input is accepted. Suspended: the shape is kept, its rubber band removed, input ignored.
// Idle: nothing is held, input ignored.
enum class TrackerState : int32_t { Active = 0, Suspended = 1, Idle = 2 };

enum class TrackerCommand : int32_t { Start = 0, Suspend = 1, Reset = 2, Undo = 3, Resume = 4 };

// The block is exchanged by value. A caller fills it, sets the mask bits of the fields it wants taken
// and hands it to CTrackerTool::SetSettings; CTrackerTool::GetSettings fills every field and sets the
// mask to kTrackerAllFields. Angles are radians, sizes world units.
struct CTrackerSettings {
    // The size word the block carries (it is not checked by anyone).
    static constexpr uint16_t kSize = 112;

    // Mask bits, one per field.
    static constexpr uint32_t kTextAngle = 0x1;
    static constexpr uint32_t kTextSize0 = 0x2;
    static constexpr uint32_t kTextSize1 = 0x4;
    static constexpr uint32_t kLockAngle = 0x8;
    static constexpr uint32_t kSymbolAngle = 0x10;
    static constexpr uint32_t kAngleLock = 0x20;
    static constexpr uint32_t kFrontArrow = 0x40;
    static constexpr uint32_t kBackArrow = 0x80;
    static constexpr uint32_t kSymbolSize = 0x100;
    static constexpr uint32_t kWeight = 0x200;
    static constexpr uint32_t kStyle = 0x400;
    static constexpr uint32_t kColor = 0x800;
    static constexpr uint32_t kTargetView = 0x1000;
    static constexpr uint32_t kFont = 0x2000;
    static constexpr uint32_t kSymbol = 0x4000;
    static constexpr uint32_t kScale = 0x8000;
    static constexpr uint32_t kMetric = 0x10000;
    static constexpr uint32_t kTextWidth = 0x20000;
    static constexpr uint32_t kAllFields = 0x3ffff;

    uint16_t size = kSize;
    uint32_t mask = 0;                // which fields a SetSettings call takes
    double lockAngle = 0.0;           // between segments under Angle Lock; above pi stored as 2 pi minus it
    double symbolAngle = 0.0;         // rotation of placed symbols
    double symbolSize = 0.0;          // size of placed symbols; also the length of arrowhead barbs
    double textAngle = 0.0;           // rotation of placed text
    double textSize[2] = {};          // the two text size values handed to the drawing device
    int32_t textWidth = 0;            // width of the text last measured; written back by the receiver
    int32_t angleLock = 0;            // BOOL: each new segment keeps lockAngle to the previous one
    int32_t frontArrow = 0;           // BOOL: an arrowhead at the first point of polylines
    int32_t backArrow = 0;            // BOOL: an arrowhead at the last point of polylines
    int32_t color = 0;                // colour index of redline shapes
    int32_t weight = 0;               // line weight of redline shapes
    int32_t style = 0;                // line style of redline shapes
    int32_t font = 0;                 // font number of redline text
    int32_t symbol = 0;               // symbol number of placed symbols
    ui::CView* targetView = nullptr;  // the map view whose document's views get the events; none: no events
    int32_t metric = 0;               // BOOL: lengths in metres rather than feet
    double scale = 0.0;               // the drawing's element scale: measured lengths are divided by it
};
