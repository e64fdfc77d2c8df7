// Test builder of graphics element files: appends records at the current end, filling in each record's
// Gr# and byte count, so a fixture shows only the bytes that matter.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "VN_Doc/VN_GrFormat.h"

namespace tolvan_testing {

class GrfTestFile {
  public:
    // Appends a record: the header as given but for its Gr# (the current end) and byte count (body size);
    // blocks are written for the flags 0x20, 0x02 and 0x10 (zero when not given). Returns the Gr#.
    std::uint32_t Append(GrfElementHeader header, std::span<const std::uint8_t> body,
                         const GroupBlock& group = {}, const OvExtractBlock& ov = {});
    std::uint32_t Append(GrfElementHeader header, std::initializer_list<std::uint8_t> body) {
        return Append(header, std::span<const std::uint8_t>(body.begin(), body.size()));
    }
    // Appends a line encoded from vertices and arc lists (lists without their terminating 0).
    std::uint32_t AppendLine(std::vector<VN_GrfPoint> vertices, std::vector<std::uint8_t> listA = {},
                             std::vector<std::uint8_t> listB = {}, std::uint8_t flags = 0);
    std::uint32_t AppendMarker(std::int32_t x, std::int32_t y, std::uint8_t flags = 0);
    void AppendRaw(std::initializer_list<std::uint8_t> bytes) { m_bytes.insert(m_bytes.end(), bytes); }

    // Rewrites the 20-byte header stored at offset.
    void RewriteHeader(std::uint32_t offset, const GrfElementHeader& header);
    GrfElementHeader HeaderAt(std::uint32_t offset) const;

    std::uint32_t Size() const { return static_cast<std::uint32_t>(m_bytes.size()); }
    std::span<const std::uint8_t> Bytes() const { return m_bytes; }
    std::vector<std::uint8_t>& Mutable() { return m_bytes; }

  private:
    std::vector<std::uint8_t> m_bytes;
};

// A header of the given graphic type with every other field 0.
GrfElementHeader GrfHeaderOfType(std::uint8_t graphicType, std::uint8_t flags = 0);

}  // namespace tolvan_testing
