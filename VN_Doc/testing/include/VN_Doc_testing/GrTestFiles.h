// Test helpers of the graphics element file, its records and its replay: records built with VN_GrRecord's
// setters and encoded as the writer stores them, and drawing devices that record or count what a replay
// hands them.
#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "VN_Doc/VN_GrRecord.h"
#include "kernel_testing/FileBytes.h"
#include "vn_device/CDrawDevice.h"

namespace tolvan_testing {

// Records built with the typed setters.
VN_GrRecord GrLine(std::initializer_list<VN_GrfPoint> vertices,
                   std::initializer_list<std::uint8_t> listA = {},
                   std::initializer_list<std::uint8_t> listB = {});
VN_GrRecord GrFence(std::initializer_list<VN_GrfPoint> vertices, const char* name);
VN_GrRecord GrText(std::int32_t x, std::int32_t y, const char* text, std::uint32_t width = 4,
                   std::uint32_t height = 10);
VN_GrRecord GrSymbol(std::int32_t x, std::int32_t y, std::uint16_t number, double size);
VN_GrRecord GrMarker(std::int32_t x, std::int32_t y, std::uint16_t number = 1);

// A whole file of records laid back to back, each at its Gr#, as the writer encodes them.
class GrRecordFile {
  public:
    // Appends the record and returns its Gr#.
    std::uint32_t Add(const VN_GrRecord& record);
    // Appends raw bytes (damage, garbage between records).
    void AddRaw(std::initializer_list<std::uint8_t> bytes) { m_bytes.insert(m_bytes.end(), bytes); }
    std::vector<std::uint8_t>& Bytes() { return m_bytes; }
    std::uint32_t Size() const { return static_cast<std::uint32_t>(m_bytes.size()); }
    void WriteTo(const std::string& path) const { WriteFileBytes(path, m_bytes); }

  private:
    std::vector<std::uint8_t> m_bytes;
};

// A device that writes down every primitive it is handed, one line of text each, in call order:
//   "line <gr> (x,y)(x,y)..."          Polyline
//   "arc <gr> (f)(c)(l)[ exact=(x,y)]"  Arc (clockwise); "arcrev ..." ArcReverse
//   "circle <gr> (c)(p)"                Circle
//   "text <gr> font=<f> '<bytes>' (x,y)"
//   "symbol <gr> #<n> (x,y)"            "marker <gr> #<n> (x,y)"
// and, when `withLocks` is set, "lock" and "unlock". Lock fails while `failLocks` is set.
class GrRecordingDevice : public CDrawDevice {
  public:
    explicit GrRecordingDevice(bool withLocks = false) : m_withLocks(withLocks) {}

    void DrawCircle(const CPoint* points) override;
    void DrawArcReverse(const CPoint* points, const double* exactCentre) override;
    void DrawArc(const CPoint* points, const double* exactCentre) override;
    void DrawMarker(const CPoint* point) override;
    void DrawPolyline(int count, const CPoint* points) override;
    void DrawSymbol(CPoint point) override;
    void DrawString(std::string_view text, CPoint point) override;
    bool Lock() override;
    bool Unlock() override;

    std::vector<std::string> calls;
    int depth = 0;  // locks held
    bool failLocks = false;

  private:
    std::string Prefix(const char* what) const;
    const bool m_withLocks;
};

// A device that only counts what it is handed (vertices of polylines, three per arc, two per circle,
// one per text, symbol and marker) and the elements drawn. For many threads: each has its own device.
class GrCountingDevice : public CDrawDevice {
  public:
    void DrawCircle(const CPoint*) override { vertices += 2; }
    void DrawArcReverse(const CPoint*, const double*) override { vertices += 3; }
    void DrawArc(const CPoint*, const double*) override { vertices += 3; }
    void DrawMarker(const CPoint*) override { ++vertices; }
    void DrawPolyline(int count, const CPoint*) override { vertices += static_cast<std::uint64_t>(count); }
    void DrawSymbol(CPoint) override { ++vertices; }
    void DrawString(std::string_view, CPoint) override { ++vertices; }
    bool Lock() override {
        ++locks;
        return true;
    }

    std::uint64_t vertices = 0;
    std::uint64_t locks = 0;
};

}  // namespace tolvan_testing
