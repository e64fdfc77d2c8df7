// Shared pieces of the replay and render benchmarks: a drawing device that only counts what reaches
// it, and the plain byte pass that every replay is measured against.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "vn_device/CDrawDevice.h"

// Counts vertices (a circle as 2, an arc as 3, everything else as 1) and the elements it was locked for.
class VertexCounter : public CDrawDevice {
  public:
    void DrawCircle(const CPoint*) override { vertices += 2; }
    void DrawArcReverse(const CPoint*, const double*) override { vertices += 3; }
    void DrawArc(const CPoint*, const double*) override { vertices += 3; }
    void DrawMarker(const CPoint*) override { ++vertices; }
    void DrawPolyline(int count, const CPoint*) override { vertices += static_cast<std::uint64_t>(count); }
    void DrawSymbol(CPoint) override { ++vertices; }
    void DrawString(std::string_view, CPoint) override { ++vertices; }
    bool Lock() override {
        ++elements;  // the replay locks the device once per element it draws
        return true;
    }
    std::uint64_t vertices = 0;
    std::uint64_t elements = 0;
};

// The memory-bandwidth limit of a pass over the file: every byte read once and summed.
inline std::uint64_t SumBytes(std::span<const std::uint8_t> bytes) {
    std::uint64_t sum = 0;
    for (std::uint8_t byte : bytes)
        sum += byte;
    return sum;
}
