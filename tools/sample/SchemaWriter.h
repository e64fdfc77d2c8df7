// The records database schema of the sample data: a table file ("idx") and a field file ("fmt") of one
// base name, encoded as VN_DbFormat reads them, and the sample network's own schema (poles, cables,
// transformers, customers).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VN_Doc/VN_Result.h"

namespace tolvan_sample {

struct SchemaField {
    std::string name;             // at most 30 characters
    std::uint8_t type = 1;        // VN_FieldKind: 1 string ... 9 float
    std::uint8_t length = 0;      // bytes of a string or Y/N field; the other kinds take their own room
    std::string displayTemplate;  // at most 20 characters
};

struct SchemaLinkField {
    std::uint8_t typeCode = 0;  // the graphic type of the links it names
    std::string name;
};

struct SchemaTable {
    std::uint16_t id = 0;
    std::string name;  // at most 29 characters
    std::vector<SchemaField> fields;
    std::vector<SchemaLinkField> links;
};

struct Schema {
    std::uint32_t formatId = 0;
    std::vector<SchemaTable> tables;
};

// The two files: a 32-byte header (format id, 0x4040) each; one 36-byte table entry per table pointing
// at its first 94-byte field entry; each table's ordinary fields in order, then its link fields.
void EncodeSchema(const Schema& schema, std::vector<std::uint8_t>& tableFile,
                  std::vector<std::uint8_t>& fieldFile);

// Writes <base>.idx and <base>.fmt (base without extension), each replaced all at once. Success, or
// WriteFailed when a file cannot be written.
vn_ret WriteSchema(const std::string& base, const Schema& schema);

// Table ids of the sample schema.
inline constexpr std::uint16_t kSamplePoleTable = 10;
inline constexpr std::uint16_t kSampleCableTable = 20;
inline constexpr std::uint16_t kSampleTransformerTable = 30;
inline constexpr std::uint16_t kSampleCustomerTable = 40;
inline constexpr std::uint32_t kSampleFormatId = 4242;

// Pole: PoleId (long), Height (double), Material (string 12), Owner (string 16), Treated (Y/N), Attachments
// (string list), Year (short), Load (float). Cable: CableId (long), Kind (string 4), Length (double),
// Conductors (short), Poles (long list), Route (point list). Transformer: Name (string 12), Rating (long),
// Voltage (double), Phases (short), Customers (long list), InService (Y/N). Customer: Account (long),
// Name (string 24), Address (string 32), Meter (string 10), Active (Y/N), Usage (float), Location (point
// list). Each table names its element links with a link field.
const Schema& SampleSchema();

}  // namespace tolvan_sample
