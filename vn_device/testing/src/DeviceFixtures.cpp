// Builders of device fixtures (see vn_device_testing/DeviceFixtures.h).
#include "vn_device_testing/DeviceFixtures.h"

#include <stdexcept>

#include "vn_device/CShape.h"

namespace tolvan_testing {

void ShowWorld(CDrawDevice& device, std::int32_t width, std::int32_t height, const CBox& world) {
    // The view rectangle comes before the zoom, which fits the world box to the view the device
    // has at that moment.
    device.SetViewRect(CBox(0, 0, width, height));
    // A refusal leaves the device with its new view rectangle and its clip box not reset.
    if (!device.ZoomToRect(world)) throw std::runtime_error("the test view cannot show its world box");
    device.ResetClipRect();
}

CSymbolDef MakeDefinition(std::int32_t number, double half,
                          const std::vector<std::vector<CPoint>>& polylines) {
    CDrawDevice recorder;
    recorder.AddMarker(
        CSymbolDef(number, "TEST", CPoint(0, 0), CPoint(0, 0), CDoubleRect(-half, -half, half, half)));
    // The empty definition is added under the number first, so that this call and the lookup below
    // both refer to it.
    recorder.BeginMarker(static_cast<std::uint32_t>(number));
    for (const auto& line : polylines)
        recorder.Polyline(static_cast<int>(line.size()), line.data());
    recorder.EndMarker();
    // Returned by value, since the recorder is local and goes away on return.
    return *recorder.FindMarker(number);
}

std::vector<std::vector<CPoint>> ShapePoints(const CSymbolDef& definition) {
    std::vector<std::vector<CPoint>> out;
    for (const auto& shape : definition.Shapes()) {
        // The cast gives null for a shape of another class, which is then skipped.
        const auto* line = dynamic_cast<const CShape_Polyline*>(shape.get());
        if (line == nullptr) continue;
        out.emplace_back(line->Recorded(), line->Recorded() + line->Count());
    }
    return out;
}

}  // namespace tolvan_testing
