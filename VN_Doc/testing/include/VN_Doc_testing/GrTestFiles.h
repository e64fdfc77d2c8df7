// Test helpers of the graphics element file, its records and its replay: records built with VN_GrRecord's
// setters and encoded as the writer stores them, and whole files of them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "VN_Doc/VN_GrRecord.h"
#include "kernel_testing/FileBytes.h"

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
    // Appends an obsolete version of the record: the Altered flag set and, in its Gr# field, the Gr# of
    // its new version. Returns where it lies.
    std::uint32_t AddAltered(const VN_GrRecord& record, std::uint32_t newGr);
    // Appends raw bytes (damage, garbage between records).
    void AddRaw(std::initializer_list<std::uint8_t> bytes) { m_bytes.insert(m_bytes.end(), bytes); }
    std::vector<std::uint8_t>& Bytes() { return m_bytes; }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    std::uint32_t Size() const { return static_cast<std::uint32_t>(m_bytes.size()); }
    void WriteTo(const std::string& path) const { WriteFileBytes(path, m_bytes); }

  private:
    std::uint32_t Append(const VN_GrElement& element, std::uint32_t grField);

    std::vector<std::uint8_t> m_bytes;
};

}  // namespace tolvan_testing
