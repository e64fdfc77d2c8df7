// Test builder of records database schemas: the table file ("idx") and field file ("fmt") bytes, with
// each table entry pointing at the field entries added after it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel_testing/ByteBuilder.h"

namespace tolvan_testing {

class DbSchemaBuilder {
  public:
    explicit DbSchemaBuilder(std::uint32_t formatId = 77, std::uint16_t magic = 0x4040);

    // A table entry pointing at the next field entry; the fields added next carry id.
    DbSchemaBuilder& Table(const char* name, std::uint16_t id);
    // A table entry with a negative offset (defines no table).
    DbSchemaBuilder& NoTable(const char* name = "unused");
    // A table entry with the given stored offset; later fields keep the current table id.
    DbSchemaBuilder& TableAt(const char* name, std::int32_t offset);
    DbSchemaBuilder& Field(std::uint8_t type, std::uint8_t length, const char* name,
                           const char* displayTemplate = "");
    DbSchemaBuilder& LinkField(std::uint8_t typeCode, const char* name);
    // A field entry of another table id (ends the current table's run).
    DbSchemaBuilder& FieldOfTable(std::uint16_t id, std::uint8_t type, std::uint8_t length, const char* name);

    std::vector<std::uint8_t>& TableFile() { return m_tables.Bytes(); }
    std::vector<std::uint8_t>& FieldFile() { return m_fields.Bytes(); }
    std::size_t FieldEntryOffset(std::size_t j) const { return 32 + 94 * j; }

    // Writes <base>.idx and <base>.fmt.
    void WriteFiles(const std::string& base) const;

  private:
    ByteBuilder m_tables;
    ByteBuilder m_fields;
    std::uint16_t m_currentId = 0;
};

}  // namespace tolvan_testing
