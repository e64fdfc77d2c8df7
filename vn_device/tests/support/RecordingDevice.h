// A drawing device for tests that records what reaches it: the polylines (with colour and element),
// the marker and string calls, and lock use. Everything else behaves as the plain device.
#pragma once

#include <string>
#include <vector>

#include "vn_device/CDrawDevice.h"

class RecordingDevice : public CDrawDevice {
  public:
    struct Stroke {
        std::vector<CPoint> points;
        uint8_t color = 0;
        uint32_t element = 0;
    };
    struct Text {
        std::string text;
        CPoint at;
    };

    RecordingDevice() = default;

    void DrawPolyline(int count, const CPoint* points) override;
    void DrawMarker(const CPoint* point) override;
    void DrawString(std::string_view text, CPoint point) override;
    bool Lock() override;
    bool Unlock() override;

    // Forgets what was recorded so far.
    void Clear();
    // All recorded points, in order.
    std::vector<CPoint> AllPoints() const;

    // The protected building blocks, for tests of their bounds.
    using CDrawDevice::ArcSubdivision;
    using CDrawDevice::SubdivideArc;

    std::vector<Stroke> polylines;
    std::vector<CPoint> markers;
    std::vector<Text> strings;
    int locks = 0;
    int unlocks = 0;
};

// A device showing `world` (normalised) on a `width` x `height` pixel view at aspect 1, zoomed to fit,
// with the clip box reset to the new view (a zoom leaves it as it was). Fails the calling test when
// the zoom is refused.
void ShowWorld(CDrawDevice& device, int32_t width, int32_t height, const CBox& world);

// A definition of `number` with range (−half, −half, half, half) (size 2·half) and the given polylines
// recorded in marker units through the device's marker record mode, then copied out.
CSymbolDef MakeDefinition(int32_t number, double half, const std::vector<std::vector<CPoint>>& polylines);
