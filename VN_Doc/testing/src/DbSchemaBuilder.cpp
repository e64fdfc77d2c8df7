// Test builder of records database schemas (see DbSchemaBuilder.h).
#include "VN_Doc_testing/DbSchemaBuilder.h"

#include "kernel_testing/ByteBuilder.h"
#include "kernel_testing/FileBytes.h"

namespace tolvan_testing {

namespace {

// The 32-byte header both files begin with: the format id at 0 and the magic word at 6.
ByteBuilder FileHeader(std::uint32_t formatId, std::uint16_t magic) {
    ByteBuilder header(32);
    header.PutU32(0, formatId).PutU16(6, magic);
    return header;
}

}  // namespace

DbSchemaBuilder::DbSchemaBuilder(std::uint32_t formatId, std::uint16_t magic)
    : m_tables(FileHeader(formatId, magic)), m_fields(FileHeader(formatId, magic)) {}

DbSchemaBuilder& DbSchemaBuilder::TableAt(const char* name, std::int32_t offset) {
    // Taken before Fill moves the end, so every write lands in the new 36-byte entry: offset at 0,
    // name at 6 to 35.
    const std::size_t at = m_tables.Size();
    m_tables.Fill(36).PutI32(at, offset).PutText(at + 6, name, 30);
    return *this;
}

DbSchemaBuilder& DbSchemaBuilder::Table(const char* name, std::uint16_t id) {
    m_currentId = id;
    // The field file's current end is where the next Field call will write: 32 for a first table,
    // 220 after two fields (32 + 2 * 94).
    return TableAt(name, static_cast<std::int32_t>(m_fields.Size()));
}

DbSchemaBuilder& DbSchemaBuilder::NoTable(const char* name) {
    // m_currentId is left alone, so fields added after this still carry the id of the last Table
    // call.
    return TableAt(name, -1);
}

// Takes the id as an argument without storing it in m_currentId, so a later Field call returns to
// the current table's id.
DbSchemaBuilder& DbSchemaBuilder::FieldOfTable(std::uint16_t id, std::uint8_t type, std::uint8_t length,
                                               const char* name) {
    const std::size_t at = m_fields.Size();
    m_fields.Fill(94).PutU16(at, id).PutU8(at + 2, length).PutU8(at + 22, type).PutText(at + 32, name, 30);
    m_fields.PutU8(at + 4, 0xAB).PutU8(at + 5, 0xCD);  // a stored record offset, which the loader replaces
    return *this;
}

DbSchemaBuilder& DbSchemaBuilder::Field(std::uint8_t type, std::uint8_t length, const char* name,
                                        const char* displayTemplate) {
    FieldOfTable(m_currentId, type, length, name);
    // FieldOfTable has just grown the file by 94 bytes, so Size() - 94 is the start of that entry.
    // The template takes bytes 63 to 82, past the name at 32 to 61.
    m_fields.PutText(m_fields.Size() - 94 + 63, displayTemplate, 20);
    return *this;
}

DbSchemaBuilder& DbSchemaBuilder::LinkField(std::uint8_t typeCode, const char* name) {
    return FieldOfTable(m_currentId, typeCode, 255, name);
}

void DbSchemaBuilder::WriteFiles(const std::string& base) const {
    WriteFileBytes(base + ".idx", m_tables.Bytes());
    WriteFileBytes(base + ".fmt", m_fields.Bytes());
}

}  // namespace tolvan_testing
