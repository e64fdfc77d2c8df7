// Builders of the support-file tests: stroke tables, symbol indexes and symbol graphics files made in
// code, a private temporary folder, and a device that records what it is asked to draw.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "VN_Doc/VN_GrRecord.h"
#include "vn_device/CDrawDevice.h"

namespace support_test {

// A folder under the temporary folder, removed with its content at destruction.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    std::string WriteText(const std::string& name, const std::string& text) const;

  private:
    std::filesystem::path m_dir;
};

// One stroke-table entry: attribute bytes a0, a1 and stroke pairs (dx, dy).
struct StrokeEntry {
    uint8_t a0 = 0;
    uint8_t a1 = 0;
    std::vector<std::pair<int8_t, int8_t>> pairs;
};

// The bytes of a stroke table. withClosingInCount: the count at 16 counts the closing offset too (font
// files); otherwise it counts the entries.
std::vector<uint8_t> StrokeTableBytes(const std::vector<StrokeEntry>& entries, bool withClosingInCount);

// One 80-byte symbol index entry.
struct IndexEntry {
    uint32_t number = 0;
    std::string name;  // up to 20 bytes, NUL-padded
    int32_t originX = 1;
    int32_t originY = 0;
    int32_t x1 = 0, y1 = 0, x2 = 100, y2 = 100;
};
std::vector<uint8_t> SymbolIndexBytes(const std::vector<IndexEntry>& entries);

// Graphics element records appended back to back (Gr# = offset), as a symbol library's ".grf" holds.
class GrfBuilder {
  public:
    // A two-vertex line (a, b) with the fcode; returns its Gr#.
    uint32_t Line(int16_t fcode, CPoint a, CPoint b, bool deleted = false);
    // A symbol element placing symbol `number` at the point.
    uint32_t Symbol(int16_t fcode, uint16_t number, CPoint at);
    uint32_t Add(const VN_GrRecord& record);
    // An obsolete record: the line's bytes with the Altered flag and newGr in its Gr# field.
    uint32_t AlteredLine(int16_t fcode, CPoint a, CPoint b, uint32_t newGr);
    // The byte length of a two-vertex line as Line writes it.
    static uint32_t LineLength();
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

  private:
    std::vector<uint8_t> m_bytes;
};

// A device whose draw mode keeps every polyline and counts its lock.
class RecordingDevice : public CDrawDevice {
  public:
    void DrawPolyline(int count, const CPoint* points) override;
    bool Lock() override;
    bool Unlock() override;

    std::vector<std::vector<CPoint>> polylines;
    int lockDepth = 0;
    int maxLockDepth = 0;
    int lockCalls = 0;
};

// The recorded polylines of a definition (circles and arcs as their defining points).
std::vector<std::vector<CPoint>> ShapePoints(const CSymbolDef& definition);

}  // namespace support_test
