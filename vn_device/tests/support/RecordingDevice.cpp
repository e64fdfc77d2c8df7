// The recording test device and small builders of views and definitions.
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

// Keeps what a test draws so that it can be inspected later, and builds the views and symbol
// definitions such tests start from. Polylines end here as copied points with their colour and
// element number, while markers and strings are recorded and then passed on to CDrawDevice. Lock
// and Unlock only count calls, and Clear does not reset those counts.
void RecordingDevice::DrawPolyline(int count, const CPoint* points) {
    polylines.push_back(
        Stroke{std::vector<CPoint>(points, points + count), GetDrawColor(), GetElementNumber()});
}

void RecordingDevice::DrawMarker(const CPoint* point) {
    if (point) markers.push_back(*point);
    CDrawDevice::DrawMarker(point);
}

void RecordingDevice::DrawString(std::string_view text, CPoint point) {
    strings.push_back(Text{std::string(text), point});
    CDrawDevice::DrawString(text, point);
}

bool RecordingDevice::Lock() {
    ++locks;
    return true;
}

bool RecordingDevice::Unlock() {
    ++unlocks;
    return true;
}

void RecordingDevice::Clear() {
    polylines.clear();
    markers.clear();
    strings.clear();
}

std::vector<CPoint> RecordingDevice::AllPoints() const {
    std::vector<CPoint> all;
    for (const Stroke& s : polylines)
        all.insert(all.end(), s.points.begin(), s.points.end());
    return all;
}

// The order matters: the zoom fits the world into the pixel size set first, and the clip is reset
// last to match the zoomed view.
void ShowWorld(CDrawDevice& device, int32_t width, int32_t height, const CBox& world) {
    device.SetViewRect(CBox(0, 0, width, height));
    EXPECT_TRUE(device.ZoomToRect(world));
    device.ResetClipRect();
}

CSymbolDef MakeDefinition(int32_t number, double half, const std::vector<std::vector<CPoint>>& polylines) {
    CDrawDevice recorder;
    recorder.AddMarker(
        CSymbolDef(number, "TEST", CPoint(0, 0), CPoint(0, 0), CDoubleRect(-half, -half, half, half)));
    recorder.BeginMarker(static_cast<uint32_t>(number));
    for (const auto& line : polylines)
        recorder.Polyline(static_cast<int>(line.size()), line.data());
    recorder.EndMarker();
    // Returns a copy, because the recorder that owns the definition is destroyed here.
    return *recorder.FindMarker(number);
}
