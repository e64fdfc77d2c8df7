// Test helpers of the graphics element file (see GrTestFiles.h).
#include "VN_Doc_testing/GrTestFiles.h"

#include <stdexcept>

#include "VN_Doc/VN_GraphicsFile.h"

namespace tolvan_testing {

// Makes line, fence, text, symbol and marker records for tests and lays them end to end in a byte
// buffer. The free functions fill a VN_GrRecord through its setters; GrRecordFile encodes its
// element and appends the bytes. Both ways of adding return the offset at which the record starts,
// which later serves to find it.
VN_GrRecord GrLine(std::initializer_list<VN_GrfPoint> vertices, std::initializer_list<std::uint8_t> listA,
                   std::initializer_list<std::uint8_t> listB) {
    VN_GrRecord record(VN_GrFormat::kTypeLine);
    record.SetVertices(std::span<const VN_GrfPoint>(vertices.begin(), vertices.size()),
                       std::span<const std::uint8_t>(listA.begin(), listA.size()),
                       std::span<const std::uint8_t>(listB.begin(), listB.size()));
    return record;
}

VN_GrRecord GrFence(std::initializer_list<VN_GrfPoint> vertices, const char* name) {
    // A fence is a line record that also carries a text, so its graphic type stays kTypeLine.
    VN_GrRecord record = GrLine(vertices);
    record.SetText(name);
    return record;
}

VN_GrRecord GrText(std::int32_t x, std::int32_t y, const char* text, std::uint32_t width,
                   std::uint32_t height) {
    VN_GrRecord record(VN_GrFormat::kTypeText);
    record.SetOrigin({x, y});
    record.SetTextSize(width, height);
    record.SetText(text);
    return record;
}

VN_GrRecord GrSymbol(std::int32_t x, std::int32_t y, std::uint16_t number, double size) {
    VN_GrRecord record(VN_GrFormat::kTypeSymbol);
    record.SetOrigin({x, y});
    record.SetSymbolNumber(number);
    record.SetSymbolSize(size);
    return record;
}

VN_GrRecord GrMarker(std::int32_t x, std::int32_t y, std::uint16_t number) {
    VN_GrRecord record(VN_GrFormat::kTypeMarker);
    record.SetOrigin({x, y});
    record.SetMarkerNumber(number);
    return record;
}

std::uint32_t GrRecordFile::Add(const VN_GrRecord& record) {
    // Size() is read before anything is appended, so the stored Gr field equals the record's own
    // offset.
    return Append(record.GetElement(), Size());
}

std::uint32_t GrRecordFile::AddAltered(const VN_GrRecord& record, std::uint32_t newGr) {
    VN_GrElement element = record.GetElement();
    // The flag is set on a copy; the caller's record stays as it was.
    element.header.flags |= VN_GrFormat::kFlagAltered;
    // newGr only goes into the Gr field; the returned value is still the offset of this record.
    return Append(element, newGr);
}

std::uint32_t GrRecordFile::Append(const VN_GrElement& element, std::uint32_t grField) {
    const std::uint32_t at = Size();
    std::vector<std::uint8_t> bytes;
    // Encoding into a local vector means a refused record throws before m_bytes changes.
    if (VN_GraphicsFile::EncodeRecord(element, grField, false, bytes) != vn_ret::Success)
        throw std::invalid_argument("record cannot be encoded");
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return at;
}

}  // namespace tolvan_testing
