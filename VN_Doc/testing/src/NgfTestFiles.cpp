// Test builders of non-graphic record files (see NgfTestFiles.h).
#include "VN_Doc_testing/NgfTestFiles.h"

#include <stdexcept>

#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc_testing/DbSchemaBuilder.h"
#include "kernel/LittleEndian.h"

namespace tolvan_testing {

namespace L = VN_NgfLayout;

// Builds non-graphic record files in memory. NgfFields packs field values one after another, and
// NgfTestFile appends records, lists, links and id blocks behind a file header, returning the
// offset of each. Blocks refer to one another by these offsets, so a block is appended first and
// its offset is then patched into the record or list that needs it. NgfPoleFormat and NgfPoleFile
// give a matching schema and a filled sample that must be changed together.
NgfFields& NgfFields::Text(std::uint32_t length, const std::string& text) {
    m_bytes.Text(text, length, ' ');
    return *this;
}
NgfFields& NgfFields::Long(std::int32_t value) {
    m_bytes.I32(value);
    return *this;
}
NgfFields& NgfFields::Double(double value) {
    m_bytes.F64(value);
    return *this;
}
NgfFields& NgfFields::Short(std::int16_t value) {
    m_bytes.I16(value);
    return *this;
}
NgfFields& NgfFields::Float(float value) {
    m_bytes.F32(value);
    return *this;
}
NgfFields& NgfFields::Flag(char value, std::uint32_t length) {
    // A length of 0 writes nothing, and the test also keeps length - 1 from wrapping round. With
    // 'y' and a length of 3 the field is 'y' and two blanks.
    if (length > 0) m_bytes.U8(static_cast<std::uint8_t>(value)).Fill(length - 1, ' ');
    return *this;
}
NgfFields& NgfFields::List(std::uint32_t blockOffset) {
    m_bytes.U32(blockOffset);
    return *this;
}
NgfFields& NgfFields::Raw(std::initializer_list<std::uint8_t> bytes) {
    m_bytes.Raw(bytes);
    return *this;
}

NgfTestFile::NgfTestFile(std::uint32_t formatId)
    : m_bytes(std::vector<std::uint8_t>(L::kNewHeader.begin(), L::kNewHeader.end())) {
    // The other header bytes stay those of kNewHeader.
    PutU32(L::kHeaderFormatId, formatId);
}

std::uint32_t NgfTestFile::AppendBlock(std::uint8_t kind, std::uint32_t type, std::uint16_t flags,
                                       std::span<const std::uint8_t> fixedRest,
                                       std::span<const std::uint8_t> payload) {
    const std::uint32_t offset = Size();
    // The common header is 15 bytes: own offset at 0, payload size at 4, type at 8, kind at 12 and
    // flags at 13. The size leaves out fixedRest.
    m_bytes.U32(offset).U32(static_cast<std::uint32_t>(payload.size())).U32(type).U8(kind).U16(flags);
    m_bytes.Raw(fixedRest).Raw(payload);
    return offset;
}

std::uint32_t NgfTestFile::AddRecord(const Record& record) {
    ByteBuilder rest;
    // The extra block sits between the common header and the block offsets, which is why
    // SetRecordBlocks has to look at the same flag. Its rising values make a misplaced read
    // visible.
    if ((record.flags & L::kFlagExtraBlock) != 0)
        for (std::uint8_t i = 0; i < L::kExtraBlockSize; ++i)
            rest.U8(static_cast<std::uint8_t>(0xA0 + i));
    rest.U32(record.parents).U32(record.children).U32(record.links).U32(0xDDDDDDDD);
    return AppendBlock(L::kKindRecord, record.type, record.flags, rest.Bytes(), record.fields);
}

std::uint32_t NgfTestFile::AddList(std::uint16_t count, std::span<const std::uint8_t> items) {
    // The count is stored because it cannot be told from the payload size when items differ in
    // length, as strings do.
    const ByteBuilder rest = ByteBuilder(4).U16(count);
    return AppendBlock(L::kKindList, 0, 0, rest.Bytes(), items);
}

std::uint32_t NgfTestFile::AddStringList(const std::vector<std::string>& texts) {
    ByteBuilder items;
    for (const std::string& text : texts)
        items.Text(text, text.size() + 1);  // NUL-terminated
    return AddList(static_cast<std::uint16_t>(texts.size()), items.Bytes());
}

std::uint32_t NgfTestFile::AddLongList(const std::vector<std::int32_t>& values) {
    ByteBuilder items;
    for (const std::int32_t v : values)
        items.I32(v);
    return AddList(static_cast<std::uint16_t>(values.size()), items.Bytes());
}

std::uint32_t NgfTestFile::AddPointList(const std::vector<std::int32_t>& xy) {
    ByteBuilder items;
    for (const std::int32_t v : xy)
        items.I32(v);
    // The count is of points, not of numbers: {10, 20, -30, 40} gives 2. xy must hold whole pairs.
    return AddList(static_cast<std::uint16_t>(xy.size() / 2), items.Bytes());
}

std::uint32_t NgfTestFile::AddLinks(const std::vector<VN_NgrLink>& links) {
    ByteBuilder items;
    for (const VN_NgrLink& link : links)
        items.I16(link.graphicType).U32(link.grNumber);
    // No count is stored here; the payload size alone gives it, at 6 bytes a link. Six links make
    // 36 bytes.
    const std::vector<std::uint8_t> rest(L::kLinkItems - L::kBlockHeaderSize, 0);
    return AppendBlock(L::kKindLinks, 0, 0, rest, items.Bytes());
}

std::uint32_t NgfTestFile::AddIds(std::uint8_t kind, const std::vector<std::uint32_t>& ids) {
    ByteBuilder items;
    for (const std::uint32_t id : ids)
        items.U32(id);
    // As with links, the number of ids follows from the payload size, at 4 bytes each. The kind
    // tells parents from children.
    const std::vector<std::uint8_t> rest(L::kIdItems - L::kBlockHeaderSize, 0);
    return AppendBlock(kind, 0, 0, rest, items.Bytes());
}

void NgfTestFile::SetRecordBlocks(std::uint32_t record, std::uint32_t parents, std::uint32_t children,
                                  std::uint32_t links) {
    // The flags lie at 13, behind three 32-bit values and the kind byte.
    const std::uint16_t flags = kernel::LoadU16(m_bytes.Bytes().data() + record + 13);
    const std::uint32_t at =
        record + L::kBlockHeaderSize + ((flags & L::kFlagExtraBlock) != 0 ? L::kExtraBlockSize : 0);
    // All three offsets are overwritten, so passing 0 clears one that was set before.
    PutU32(at + L::kParentBlockAt, parents);
    PutU32(at + L::kChildBlockAt, children);
    PutU32(at + L::kLinkBlockAt, links);
}

VN_DbFormat NgfPoleFormat() {
    DbSchemaBuilder schema(77);
    // The link field takes no room in the record: NgfPoleFile goes from Ids at 26 straight to
    // Shape at 30.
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
    if (format.LoadFromBytes(schema.TableFile(), schema.FieldFile()) != vn_ret::Success)
        throw std::runtime_error("the pole schema does not load");
    return format;
}

NgfPoleFile::NgfPoleFile() {
    NgfFields fields;
    // Values follow the stored order of NgfPoleFormat. The three lists start as 0 at 22, 26 and 30
    // (10 + 4 + 8 = 22) and are patched below.
    fields.Text(10, "Pole 1").Long(-7).Double(2.5).List(0).List(0).List(0).Flag('y').Short(-3).Float(1.5f);
    // The pole has to be the first block, since kPoleArea is a constant place in the file.
    pole = file.AddRecord({12, fields.Bytes(), 0x0301});
    // The list is appended before PutU32 runs, as its offset is an argument, so the buffer has
    // finished growing when the field is written.
    file.PutU32(kPoleArea + 22, file.AddStringList({"red", "Blue sky", ""}));
    file.PutU32(kPoleArea + 26, file.AddLongList({5, -6}));
    file.PutU32(kPoleArea + 30, file.AddPointList({10, 20, -30, 40}));
    const std::uint32_t links =
        file.AddLinks({{128, 1000}, {0, 4242}, {-1, 5}, {133, 2000}, {140, 3000}, {150, 4000}});
    // The zeros hold places for records that are added next; their offsets are not known yet.
    const std::uint32_t parents = file.AddIds(L::kKindParents, {0, 0xFFFFFFFF, 12345, 0});
    const std::uint32_t children = file.AddIds(L::kKindChildren, {0});
    transformer = file.AddRecord({20, NgfFields().Text(8, "T-1").Bytes()});
    customer = file.AddRecord({30, NgfFields().Long(5).Bytes()});
    file.PutU32(parents + 19, transformer);
    // 19 is where the ids start and 12 skips three of them, so this replaces the fourth.
    file.PutU32(parents + 19 + 12, customer + 1);  // not a record
    file.PutU32(children + 19, customer);
    file.SetRecordBlocks(pole, parents, children, links);
}

}  // namespace tolvan_testing
