// Test builders of non-graphic record files: blocks appended at the current end with their own offsets
// filled in, and field areas laid out value by value, so a fixture shows only the bytes that matter.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_NgfFile.h"
#include "kernel_testing/ByteBuilder.h"

namespace tolvan_testing {

// The bytes of one record's field area, in field order.
class NgfFields {
  public:
    NgfFields& Text(std::uint32_t length, const std::string& text);  // padded with blanks, cut to length
    NgfFields& Long(std::int32_t value);
    NgfFields& Double(double value);
    NgfFields& Short(std::int16_t value);
    NgfFields& Float(float value);
    NgfFields& Flag(char value, std::uint32_t length = 1);
    NgfFields& List(std::uint32_t blockOffset);  // the u32 offset of a list block (0 for none)
    NgfFields& Raw(std::initializer_list<std::uint8_t> bytes);
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes.Bytes(); }

  private:
    ByteBuilder m_bytes;
};

class NgfTestFile {
  public:
    explicit NgfTestFile(std::uint32_t formatId = 0);

    struct Record {
        std::uint32_t type = 0;
        std::vector<std::uint8_t> fields;
        std::uint16_t flags = 0;  // bit 0 adds the 18-byte block
        std::uint32_t parents = 0;
        std::uint32_t children = 0;
        std::uint32_t links = 0;
    };
    // Appends the blocks; each returns its offset. The record's 18-byte block holds 0xA0, 0xA1, ...
    std::uint32_t AddRecord(const Record& record);
    std::uint32_t AddStringList(const std::vector<std::string>& texts);
    std::uint32_t AddLongList(const std::vector<std::int32_t>& values);
    std::uint32_t AddPointList(const std::vector<std::int32_t>& xy);
    std::uint32_t AddList(std::uint16_t count, std::span<const std::uint8_t> items);
    std::uint32_t AddLinks(const std::vector<VN_NgrLink>& links);
    std::uint32_t AddIds(std::uint8_t kind, const std::vector<std::uint32_t>& ids);

    // Rewrites the record's 16-byte block (for blocks added after the record).
    void SetRecordBlocks(std::uint32_t record, std::uint32_t parents, std::uint32_t children,
                         std::uint32_t links);
    // Stores at an offset, growing the file with zeros first when it is shorter.
    void PutU32(std::uint32_t offset, std::uint32_t value) { m_bytes.PutU32(offset, value); }
    void PutU16(std::uint32_t offset, std::uint16_t value) { m_bytes.PutU16(offset, value); }
    void Truncate(std::uint32_t size) { m_bytes.Resize(size); }

    std::span<const std::uint8_t> Bytes() const { return m_bytes.Bytes(); }
    std::uint32_t Size() const { return static_cast<std::uint32_t>(m_bytes.Size()); }

  private:
    std::uint32_t AppendBlock(std::uint8_t kind, std::uint32_t type, std::uint16_t flags,
                              std::span<const std::uint8_t> fixedRest, std::span<const std::uint8_t> payload);

    ByteBuilder m_bytes;
};

// The schema of the pole fixture: table 12 "Pole" with one field of each of the nine kinds (Name
// string 10, Height, Weight, Tags, Ids, then a link field 140 "Duct", Shape, Treated flag 1, Year, Load
// with the template "9 kN") and table 20 "Transformer" (Name string 8). Format id 77.
VN_DbFormat NgfPoleFormat();

// A pole record at 25 with the 18-byte block (flags 0x0301: shown number 3), its three lists, links of
// types 128, 0 (empty), -1 (empty), 133, 140 and 150, a parent block {transformer, empty, 12345, not a
// record} and a child block {customer}; the list, link and id blocks lie between the pole and the
// transformer (type 20), which the customer (type 30, not in the schema) follows.
struct NgfPoleFile {
    NgfTestFile file{77};
    std::uint32_t pole = 0;
    std::uint32_t transformer = 0;
    std::uint32_t customer = 0;
    static constexpr std::uint32_t kPoleArea = 25 + 15 + 18 + 16;  // the pole's field area
    static constexpr std::uint32_t kFirstList = kPoleArea + 41;    // its string list block

    NgfPoleFile();
};

}  // namespace tolvan_testing
