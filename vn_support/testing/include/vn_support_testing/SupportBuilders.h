// Builders of the support-file tests: stroke tables, symbol indexes and the records of a symbol library's
// graphics file, made in code so a fixture shows only the bytes that matter.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "VN_Doc/VN_GrRecord.h"
#include "vn_device/CPoint.h"

namespace tolvan_testing {

// One stroke-table entry: attribute bytes a0, a1 and stroke pairs (dx, dy).
struct StrokeEntry {
    std::uint8_t a0 = 0;
    std::uint8_t a1 = 0;
    std::vector<std::pair<std::int8_t, std::int8_t>> pairs;
};

// The bytes of a stroke table. withClosingInCount: the count at 16 counts the closing offset too (font
// files); otherwise it counts the entries.
std::vector<std::uint8_t> StrokeTableBytes(const std::vector<StrokeEntry>& entries, bool withClosingInCount);

// A stroke table's frame alone: `size` zero bytes with the count at 16 and the offsets from 18 (each as
// far as the size holds it), for tables that lie about their entries.
std::vector<std::uint8_t> StrokeTableFrame(std::uint16_t count, const std::vector<std::int16_t>& offsets,
                                           std::size_t size);

// One 80-byte symbol index entry.
struct IndexEntry {
    std::uint32_t number = 0;
    std::string name;  // up to 20 bytes, NUL-padded
    std::int32_t originX = 1;
    std::int32_t originY = 0;
    std::int32_t x1 = 0, y1 = 0, x2 = 100, y2 = 100;
};
std::vector<std::uint8_t> SymbolIndexBytes(const std::vector<IndexEntry>& entries);

// Records of a symbol library's ".grf", whose fcode names the symbol they belong to; lay them back to back
// with GrRecordFile. A two-vertex line (a, b) in colour 1:
VN_GrRecord SymbolLine(std::int16_t fcode, CPoint a, CPoint b, bool deleted = false);
// A symbol element placing symbol `number` at the point, size 100, colour 1.
VN_GrRecord SymbolPlacement(std::int16_t fcode, std::uint16_t number, CPoint at);

}  // namespace tolvan_testing
