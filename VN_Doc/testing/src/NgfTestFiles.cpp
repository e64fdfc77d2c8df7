// Test builders of non-graphic record files (see NgfTestFiles.h).
#include "VN_Doc_testing/NgfTestFiles.h"

#include <gtest/gtest.h>

#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc_testing/DbSchemaBuilder.h"

#include <bit>
#include <cstring>

namespace tolvan_testing {

namespace L = VN_NgfLayout;

namespace {

void Append32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

NgfFields& NgfFields::Text(std::uint32_t length, const std::string& text) {
    for (std::uint32_t i = 0; i < length; ++i)
        m_bytes.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : std::uint8_t{' '});
    return *this;
}
NgfFields& NgfFields::Long(std::int32_t value) {
    Append32(m_bytes, static_cast<std::uint32_t>(value));
    return *this;
}
NgfFields& NgfFields::Double(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    Append32(m_bytes, static_cast<std::uint32_t>(bits));
    Append32(m_bytes, static_cast<std::uint32_t>(bits >> 32));
    return *this;
}
NgfFields& NgfFields::Short(std::int16_t value) {
    m_bytes.push_back(static_cast<std::uint8_t>(value));
    m_bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(value) >> 8));
    return *this;
}
NgfFields& NgfFields::Float(float value) {
    Append32(m_bytes, std::bit_cast<std::uint32_t>(value));
    return *this;
}
NgfFields& NgfFields::Flag(char value, std::uint32_t length) {
    for (std::uint32_t i = 0; i < length; ++i)
        m_bytes.push_back(i == 0 ? static_cast<std::uint8_t>(value) : std::uint8_t{' '});
    return *this;
}
NgfFields& NgfFields::List(std::uint32_t blockOffset) {
    Append32(m_bytes, blockOffset);
    return *this;
}
NgfFields& NgfFields::Raw(std::initializer_list<std::uint8_t> bytes) {
    m_bytes.insert(m_bytes.end(), bytes);
    return *this;
}

NgfTestFile::NgfTestFile(std::uint32_t formatId) : m_bytes(L::kNewHeader.begin(), L::kNewHeader.end()) {
    PutU32(L::kHeaderFormatId, formatId);
}

void NgfTestFile::PutU32(std::uint32_t offset, std::uint32_t value) {
    if (offset + 4 > m_bytes.size()) m_bytes.resize(offset + 4);
    for (int i = 0; i < 4; ++i)
        m_bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void NgfTestFile::PutU16(std::uint32_t offset, std::uint16_t value) {
    if (offset + 2 > m_bytes.size()) m_bytes.resize(offset + 2);
    m_bytes[offset] = static_cast<std::uint8_t>(value);
    m_bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint32_t NgfTestFile::AppendBlock(std::uint8_t kind, std::uint32_t type, std::uint16_t flags,
                                       std::span<const std::uint8_t> fixedRest,
                                       std::span<const std::uint8_t> payload) {
    const std::uint32_t offset = Size();
    Append32(m_bytes, offset);
    Append32(m_bytes, static_cast<std::uint32_t>(payload.size()));
    Append32(m_bytes, type);
    m_bytes.push_back(kind);
    m_bytes.push_back(static_cast<std::uint8_t>(flags));
    m_bytes.push_back(static_cast<std::uint8_t>(flags >> 8));
    m_bytes.insert(m_bytes.end(), fixedRest.begin(), fixedRest.end());
    m_bytes.insert(m_bytes.end(), payload.begin(), payload.end());
    return offset;
}

std::uint32_t NgfTestFile::AddRecord(const Record& record) {
    std::vector<std::uint8_t> rest;
    if ((record.flags & L::kFlagExtraBlock) != 0)
        for (std::uint8_t i = 0; i < L::kExtraBlockSize; ++i)
            rest.push_back(static_cast<std::uint8_t>(0xA0 + i));
    Append32(rest, record.parents);
    Append32(rest, record.children);
    Append32(rest, record.links);
    Append32(rest, 0xDDDDDDDD);
    return AppendBlock(L::kKindRecord, record.type, record.flags, rest, record.fields);
}

std::uint32_t NgfTestFile::AddList(std::uint16_t count, std::span<const std::uint8_t> items) {
    const std::uint8_t rest[6] = {
        0, 0, 0, 0, static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8)};
    return AppendBlock(L::kKindList, 0, 0, rest, items);
}

std::uint32_t NgfTestFile::AddStringList(const std::vector<std::string>& texts) {
    std::vector<std::uint8_t> items;
    for (const std::string& text : texts) {
        items.insert(items.end(), text.begin(), text.end());
        items.push_back(0);
    }
    return AddList(static_cast<std::uint16_t>(texts.size()), items);
}

std::uint32_t NgfTestFile::AddLongList(const std::vector<std::int32_t>& values) {
    std::vector<std::uint8_t> items;
    for (const std::int32_t v : values)
        Append32(items, static_cast<std::uint32_t>(v));
    return AddList(static_cast<std::uint16_t>(values.size()), items);
}

std::uint32_t NgfTestFile::AddPointList(const std::vector<std::int32_t>& xy) {
    std::vector<std::uint8_t> items;
    for (const std::int32_t v : xy)
        Append32(items, static_cast<std::uint32_t>(v));
    return AddList(static_cast<std::uint16_t>(xy.size() / 2), items);
}

std::uint32_t NgfTestFile::AddLinks(const std::vector<VN_NgrLink>& links) {
    std::vector<std::uint8_t> items;
    for (const VN_NgrLink& link : links) {
        items.push_back(static_cast<std::uint8_t>(link.graphicType));
        items.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(link.graphicType) >> 8));
        Append32(items, link.grNumber);
    }
    const std::vector<std::uint8_t> rest(L::kLinkItems - L::kBlockHeaderSize, 0);
    return AppendBlock(L::kKindLinks, 0, 0, rest, items);
}

std::uint32_t NgfTestFile::AddIds(std::uint8_t kind, const std::vector<std::uint32_t>& ids) {
    std::vector<std::uint8_t> items;
    for (const std::uint32_t id : ids)
        Append32(items, id);
    const std::vector<std::uint8_t> rest(L::kIdItems - L::kBlockHeaderSize, 0);
    return AppendBlock(kind, 0, 0, rest, items);
}

void NgfTestFile::SetRecordBlocks(std::uint32_t record, std::uint32_t parents, std::uint32_t children,
                                  std::uint32_t links) {
    const std::uint16_t flags =
        static_cast<std::uint16_t>(m_bytes[record + 13] | (m_bytes[record + 14] << 8));
    const std::uint32_t at =
        record + L::kBlockHeaderSize + ((flags & L::kFlagExtraBlock) != 0 ? L::kExtraBlockSize : 0);
    PutU32(at + L::kParentBlockAt, parents);
    PutU32(at + L::kChildBlockAt, children);
    PutU32(at + L::kLinkBlockAt, links);
}

VN_DbFormat NgfPoleFormat() {
    DbSchemaBuilder schema(77);
    schema.Table("Pole", 12)
        .Field(1, 10, "Name")
        .Field(2, 4, "Height")
        .Field(3, 8, "Weight")
        .Field(4, 4, "Tags")
        .Field(5, 4, "Ids")
        .LinkField(140, "Duct")
        .Field(6, 4, "Shape")
        .Field(7, 1, "Treated")
        .Field(8, 2, "Year")
        .Field(9, 4, "Load", "9 kN");
    schema.Table("Transformer", 20).Field(1, 8, "Name");
    VN_DbFormat format;
    if (format.LoadFromBytes(schema.TableFile(), schema.FieldFile()) != vn_ret::Success) ADD_FAILURE();
    return format;
}

NgfPoleFile::NgfPoleFile() {
    NgfFields fields;
    fields.Text(10, "Pole 1").Long(-7).Double(2.5).List(0).List(0).List(0).Flag('y').Short(-3).Float(1.5f);
    pole = file.AddRecord({12, fields.Bytes(), 0x0301});
    file.PutU32(kPoleArea + 22, file.AddStringList({"red", "Blue sky", ""}));
    file.PutU32(kPoleArea + 26, file.AddLongList({5, -6}));
    file.PutU32(kPoleArea + 30, file.AddPointList({10, 20, -30, 40}));
    const std::uint32_t links =
        file.AddLinks({{128, 1000}, {0, 4242}, {-1, 5}, {133, 2000}, {140, 3000}, {150, 4000}});
    const std::uint32_t parents = file.AddIds(L::kKindParents, {0, 0xFFFFFFFF, 12345, 0});
    const std::uint32_t children = file.AddIds(L::kKindChildren, {0});
    transformer = file.AddRecord({20, NgfFields().Text(8, "T-1").Bytes()});
    customer = file.AddRecord({30, NgfFields().Long(5).Bytes()});
    file.PutU32(parents + 19, transformer);
    file.PutU32(parents + 19 + 12, customer + 1);  // not a record
    file.PutU32(children + 19, customer);
    file.SetRecordBlocks(pole, parents, children, links);
}

}  // namespace tolvan_testing
