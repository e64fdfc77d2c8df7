// Test builder of records database schemas (see DbSchemaBuilder.h).
#include "VN_Doc_testing/DbSchemaBuilder.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace tolvan_testing {

namespace {

std::vector<std::uint8_t> FileHeader(std::uint32_t formatId, std::uint16_t magic) {
    std::vector<std::uint8_t> header(32, 0);
    for (int i = 0; i < 4; ++i)
        header[i] = static_cast<std::uint8_t>(formatId >> (8 * i));
    header[6] = static_cast<std::uint8_t>(magic);
    header[7] = static_cast<std::uint8_t>(magic >> 8);
    return header;
}

void PutText(std::uint8_t* slot, std::size_t size, const char* text) {
    std::memcpy(slot, text, std::min(size, std::strlen(text)));
}

}  // namespace

DbSchemaBuilder::DbSchemaBuilder(std::uint32_t formatId, std::uint16_t magic)
    : m_tables(FileHeader(formatId, magic)), m_fields(FileHeader(formatId, magic)) {}

DbSchemaBuilder& DbSchemaBuilder::TableAt(const char* name, std::int32_t offset) {
    std::uint8_t entry[36] = {};
    for (int i = 0; i < 4; ++i)
        entry[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(offset) >> (8 * i));
    PutText(entry + 6, 30, name);
    m_tables.insert(m_tables.end(), entry, entry + 36);
    return *this;
}

DbSchemaBuilder& DbSchemaBuilder::Table(const char* name, std::uint16_t id) {
    m_currentId = id;
    return TableAt(name, static_cast<std::int32_t>(m_fields.size()));
}

DbSchemaBuilder& DbSchemaBuilder::NoTable(const char* name) {
    return TableAt(name, -1);
}

DbSchemaBuilder& DbSchemaBuilder::FieldOfTable(std::uint16_t id, std::uint8_t type, std::uint8_t length,
                                               const char* name) {
    std::uint8_t entry[94] = {};
    entry[0] = static_cast<std::uint8_t>(id);
    entry[1] = static_cast<std::uint8_t>(id >> 8);
    entry[2] = length;
    entry[4] = 0xAB;  // a stored record offset, which the loader replaces
    entry[5] = 0xCD;
    entry[22] = type;
    PutText(entry + 32, 30, name);
    m_fields.insert(m_fields.end(), entry, entry + 94);
    return *this;
}

DbSchemaBuilder& DbSchemaBuilder::Field(std::uint8_t type, std::uint8_t length, const char* name,
                                        const char* displayTemplate) {
    FieldOfTable(m_currentId, type, length, name);
    PutText(&m_fields[m_fields.size() - 94 + 63], 20, displayTemplate);
    return *this;
}

DbSchemaBuilder& DbSchemaBuilder::LinkField(std::uint8_t typeCode, const char* name) {
    return FieldOfTable(m_currentId, typeCode, 255, name);
}

void DbSchemaBuilder::WriteFiles(const std::string& base) const {
    std::ofstream(base + ".idx", std::ios::binary)
        .write(reinterpret_cast<const char*>(m_tables.data()), static_cast<std::streamsize>(m_tables.size()));
    std::ofstream(base + ".fmt", std::ios::binary)
        .write(reinterpret_cast<const char*>(m_fields.data()), static_cast<std::streamsize>(m_fields.size()));
}

}  // namespace tolvan_testing
