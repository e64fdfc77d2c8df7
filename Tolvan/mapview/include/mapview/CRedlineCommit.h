// The redline commit without a window: a finished shape copied out of the tool's event, the element it
// becomes with the tool's attributes, and the overlay's steps of a commit behind one seam, which the
// tests replace to make a step fail.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VN_Doc/VN_Result.h"
#include "mapview/CTrackerEvent.h"
#include "shell/CTrackerSettings.h"
#include "vn_device/CPoint.h"

struct CBox;
class VN_Document;
class VN_GrRecord;

// A finished line (15), symbol (17) or text (18). The event points into the sending tool for the send
// only, and a commit opens dialogs: it keeps its own copy.
struct CRedlineShape {
    TrackerEventType type = TrackerEventType::CommitLine;
    std::vector<CPoint> points;
    std::string text;
    std::vector<uint8_t> clockwise;         // arc end indexes, without the closing 0
    std::vector<uint8_t> counterClockwise;  // likewise

    static CRedlineShape FromEvent(const CTrackerEvent& event);
};

// The graphic type of the shape's element: line 1, text 2, symbol 3.
uint8_t RedlineGraphicType(TrackerEventType type);

// Fills `record` (made with RedlineGraphicType) from the shape: the drawing's scale, and the tool's
// colour, style, weight and font, or colour 1, style 0, weight 0 and font 1 when the tool measures
// (`mode` MeasureDistance or MeasureArea: a measured line or its label); a line's vertices and arc
// lists; a symbol's origin, angle, number and size; a text's origin, string, sizes, angle and font.
// False when a setter refuses (the record is then incomplete).
bool BuildRedlineRecord(const CRedlineShape& shape, const CTrackerSettings& settings, TrackerMode mode,
                        double scale, VN_GrRecord& record);

// The overlay's steps of a commit. User-interface thread.
class CRedlineWriter {
  public:
    virtual ~CRedlineWriter() = default;
    virtual bool Build(const CRedlineShape& shape, const CTrackerSettings& settings, TrackerMode mode,
                       double scale, VN_GrRecord& record);
    virtual vn_ret Add(VN_Document& overlay, VN_GrRecord& record);
    virtual vn_ret Extend(VN_Document& overlay, const CBox& extent);
    virtual vn_ret Save(VN_Document& overlay);
};

// The writer the map views use: the plain steps unless a test installed another.
CRedlineWriter& RedlineWriter();
// Installs `writer` (null: the plain one) and returns the previous one; it must outlive its use.
CRedlineWriter* SetRedlineWriter(CRedlineWriter* writer);
