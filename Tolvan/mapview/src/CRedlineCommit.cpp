// The redline commit without a window: the shape's copy, its element and the overlay's steps.
#include "mapview/CRedlineCommit.h"

#include <cstring>
#include <utility>

#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_GrFormat.h"
#include "VN_Doc/VN_GrRecord.h"

namespace {

// Turns a commit event of the digitising tool into a graphic record and stores it in an overlay
// document. FromEvent first takes its own copy of the event's data, BuildRedlineRecord then fills
// a record from that copy and the tool's settings, and the writer's Add, Extend and Save pass the
// result to the document. The writer is reached through RedlineWriter, which gives the installed
// one or else a plain default.
std::vector<uint8_t> ArcList(const uint8_t* list) {
    std::vector<uint8_t> out;
    // A line holds at most 151 points, so a list never runs longer; the bound guards a list without end.
    for (size_t i = 0; list != nullptr && list[i] != 0 && i < 256; ++i)
        out.push_back(list[i]);
    return out;
}

bool Measuring(TrackerMode mode) {
    return mode == TrackerMode::MeasureDistance || mode == TrackerMode::MeasureArea;
}

CRedlineWriter*& Installed() {
    static CRedlineWriter* writer = nullptr;
    return writer;
}

}  // namespace

// The event only points at its text and arc lists, which belong to the sender, so they are copied
// here; the shape stays usable after the event and its buffers are gone.
CRedlineShape CRedlineShape::FromEvent(const CTrackerEvent& event) {
    CRedlineShape shape;
    shape.type = event.type;
    shape.points = event.points;
    if (event.text != nullptr) shape.text = event.text;
    shape.clockwise = ArcList(event.clockwiseArcs);
    shape.counterClockwise = ArcList(event.counterClockwiseArcs);
    return shape;
}

uint8_t RedlineGraphicType(TrackerEventType type) {
    switch (type) {
        case TrackerEventType::CommitSymbol:
            return VN_GrFormat::kTypeSymbol;
        case TrackerEventType::CommitText:
            return VN_GrFormat::kTypeText;
        default:
            return VN_GrFormat::kTypeLine;
    }
}

bool BuildRedlineRecord(const CRedlineShape& shape, const CTrackerSettings& settings, TrackerMode mode,
                        double scale, VN_GrRecord& record) {
    // Scale, colour, style and weight are set before the shape is checked, so a record is already
    // changed when false comes back and should then be dropped.
    record.SetScale(scale);
    const bool measured = Measuring(mode);
    // Measuring modes ignore the user's choice: colour 1, style 0 and weight 0, and font 1 for
    // labels.
    record.SetColor(static_cast<uint8_t>(measured ? 1 : settings.color));
    record.SetStyle(static_cast<uint8_t>(measured ? 0 : settings.style));
    record.SetWeight(static_cast<uint8_t>(measured ? 0 : settings.weight));
    if (shape.points.empty()) return false;
    switch (shape.type) {
        case TrackerEventType::CommitLine: {
            std::vector<uint8_t> clockwise = shape.clockwise;
            std::vector<uint8_t> counterClockwise = shape.counterClockwise;
            // ArcList dropped the closing zero, so it is put back for SetVertices: an event list
            // of 2, 0 is held as 2 and passed on as 2, 0.
            clockwise.push_back(0);
            counterClockwise.push_back(0);
            return record.SetVertices(shape.points, clockwise, counterClockwise);
        }
        case TrackerEventType::CommitSymbol:
            return record.SetOrigin(shape.points.front()) && record.SetAngle(settings.symbolAngle) &&
                   record.SetSymbolNumber(static_cast<uint16_t>(settings.symbol)) &&
                   record.SetSymbolSize(settings.symbolSize);
        case TrackerEventType::CommitText:
            // The chain stops at the first setter that fails. Note the order of the sizes: element
            // 1 goes first, then element 0.
            return record.SetOrigin(shape.points.front()) && record.SetText(shape.text.c_str()) &&
                   record.SetTextSize(settings.textSize[1], settings.textSize[0]) &&
                   record.SetAngle(settings.textAngle) &&
                   record.SetTextFont(static_cast<uint8_t>(measured ? 1 : settings.font));
        default:
            return false;
    }
}

bool CRedlineWriter::Build(const CRedlineShape& shape, const CTrackerSettings& settings, TrackerMode mode,
                           double scale, VN_GrRecord& record) {
    return BuildRedlineRecord(shape, settings, mode, scale, record);
}

vn_ret CRedlineWriter::Add(VN_Document& overlay, VN_GrRecord& record) {
    return overlay.AddGr(record);
}

vn_ret CRedlineWriter::Extend(VN_Document& overlay, const CBox& extent) {
    return overlay.ExtendExtents(extent);
}

vn_ret CRedlineWriter::Save(VN_Document& overlay) {
    return overlay.Save(nullptr);
}

CRedlineWriter& RedlineWriter() {
    static CRedlineWriter plain;
    CRedlineWriter* installed = Installed();
    return installed != nullptr ? *installed : plain;
}

// Null brings the plain writer back. The caller keeps ownership, so a writer must outlive its
// installation; the returned pointer, null if none was installed, lets the caller restore the
// earlier one.
CRedlineWriter* SetRedlineWriter(CRedlineWriter* writer) {
    return std::exchange(Installed(), writer);
}
