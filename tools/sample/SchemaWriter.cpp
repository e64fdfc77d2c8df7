// Encodes and writes the records database schema of the sample data.
#include "SchemaWriter.h"

#include <algorithm>
#include <cstring>

#include "SampleFiles.h"
#include "VN_Doc/VN_DbFormat.h"
#include "kernel/LittleEndian.h"

namespace tolvan_sample {
namespace {

namespace D = VN_DbLayout;

// Encodes a schema as two byte images, one of tables and one of fields, and writes them as a pair
// of files. Each image starts with the same header and then grows by fixed-size, zero-filled
// entries. The tables point into the field image by byte offset, so both have to be built together
// and in one pass. The sample schema at the end is plain data that can be passed through the same
// path.
std::vector<std::uint8_t> FileHeader(std::uint32_t formatId) {
    std::vector<std::uint8_t> header(D::kFileHeaderSize, 0);
    kernel::StoreU32(header.data() + D::kHeaderFormatId, formatId);
    kernel::StoreU16(header.data() + D::kHeaderMagic, D::kMagic);
    return header;
}

// Copies at most size - 1 bytes and cuts longer text without notice. The terminator is not written
// here: the slot must already be zeroed, and size must be at least 1, since 0 - 1 would wrap to a
// huge count.
void PutText(std::uint8_t* slot, std::size_t size, const std::string& text) {
    std::memcpy(slot, text.data(), std::min(size - 1, text.size()));  // always NUL-terminated
}

// Entries go to the end of the image, so the order of calls is the order in the file. Each entry
// repeats its table's id, and bytes that no store touches stay zero.
void AppendField(std::vector<std::uint8_t>& out, std::uint16_t table, std::uint8_t type, std::uint8_t length,
                 const std::string& name, const std::string& displayTemplate) {
    std::uint8_t entry[D::kFieldEntrySize] = {};
    kernel::StoreU16(entry + D::kFieldTableId, table);
    entry[D::kFieldLength] = length;
    entry[D::kFieldType] = type;
    PutText(entry + D::kFieldName, D::kFieldNameSize, name);
    PutText(entry + D::kFieldTemplate, D::kFieldTemplateSize, displayTemplate);
    out.insert(out.end(), entry, entry + D::kFieldEntrySize);
}

}  // namespace

void EncodeSchema(const Schema& schema, std::vector<std::uint8_t>& tableFile,
                  std::vector<std::uint8_t>& fieldFile) {
    // Assigning the header discards whatever the caller's vectors held before.
    tableFile = FileHeader(schema.formatId);
    fieldFile = FileHeader(schema.formatId);
    for (const SchemaTable& table : schema.tables) {
        std::uint8_t entry[D::kTableEntrySize] = {};
        // The image's current size is the offset of the entry appended next, so it has to be read
        // before this table's fields are added. In the sample schema Pole starts at 32, right
        // after the header; its 8 fields and 1 link take 9 * 94 = 846 bytes, so Cable starts at
        // 878.
        kernel::StoreU32(entry + D::kTableFirstField, static_cast<std::uint32_t>(fieldFile.size()));
        PutText(entry + D::kTableName, D::kTableNameSize, table.name);
        tableFile.insert(tableFile.end(), entry, entry + D::kTableEntrySize);
        for (const SchemaField& field : table.fields)
            AppendField(fieldFile, table.id, field.type, field.length, field.name, field.displayTemplate);
        // A link field shares the ordinary entry layout, with its type code in the type byte and
        // an empty display template. In the sample schema these codes are 128 to 131, apart from
        // the ordinary kinds 1 to 9.
        for (const SchemaLinkField& link : table.links)
            AppendField(fieldFile, table.id, link.typeCode, D::kLinkFieldLength, link.name, "");
    }
}

// Both images are complete in memory before the first write. If the table file fails, the field
// file is not attempted; if the field file fails, the table file has already been replaced.
vn_ret WriteSchema(const std::string& base, const Schema& schema) {
    std::vector<std::uint8_t> tables;
    std::vector<std::uint8_t> fields;
    EncodeSchema(schema, tables, fields);
    if (!WriteWholeFile(base + ".idx", tables) || !WriteWholeFile(base + ".fmt", fields))
        return vn_ret::WriteFailed;
    return vn_ret::Success;
}

// The schema is built on the first call and lives until the program ends, so callers may keep the
// reference. Initialisation of a local static is thread-safe in C++.
const Schema& SampleSchema() {
    static const Schema schema = [] {
        // These numbers are stored in the field file as they stand, so they have to agree with the
        // kinds its reader knows.
        constexpr std::uint8_t kString = 1, kLong = 2, kDouble = 3, kStrings = 4, kLongs = 5, kPoints = 6,
                               kFlag = 7, kShort = 8, kFloat = 9;
        Schema s;
        s.formatId = kSampleFormatId;
        // The initialisers are positional: id, name, fields as name, type, length and template,
        // then links as type code and name. The order of the tables and fields here sets their
        // order in the files and so the offsets.
        s.tables.push_back({kSamplePoleTable,
                            "Pole",
                            {{"PoleId", kLong, 4, ""},
                             {"Height", kDouble, 8, "9 m"},
                             {"Material", kString, 12, ""},
                             {"Owner", kString, 16, ""},
                             {"Treated", kFlag, 1, ""},
                             {"Attachments", kStrings, 4, ""},
                             {"Year", kShort, 2, ""},
                             {"Load", kFloat, 4, "9 kN"}},
                            {{130, "Pole Symbol"}}});
        s.tables.push_back({kSampleCableTable,
                            "Cable",
                            {{"CableId", kLong, 4, ""},
                             {"Kind", kString, 4, ""},
                             {"Length", kDouble, 8, "9 m"},
                             {"Conductors", kShort, 2, ""},
                             {"Poles", kLongs, 4, ""},
                             {"Route", kPoints, 4, ""}},
                            {{128, "Cable Line"}}});
        // Two link fields follow the six ordinary ones here, so this table takes 8 field entries.
        s.tables.push_back({kSampleTransformerTable,
                            "Transformer",
                            {{"Name", kString, 12, ""},
                             {"Rating", kLong, 4, "9 'kVA'"},
                             {"Voltage", kDouble, 8, "9 kV"},
                             {"Phases", kShort, 2, ""},
                             {"Customers", kLongs, 4, ""},
                             {"InService", kFlag, 1, ""}},
                            {{130, "Transformer Symbol"}, {129, "Transformer Label"}}});
        s.tables.push_back({kSampleCustomerTable,
                            "Customer",
                            {{"Account", kLong, 4, ""},
                             {"Name", kString, 24, ""},
                             {"Address", kString, 32, ""},
                             {"Meter", kString, 10, ""},
                             {"Active", kFlag, 1, ""},
                             {"Usage", kFloat, 4, "9 kWh"},
                             {"Location", kPoints, 4, ""}},
                            {{131, "Customer Marker"}}});
        return s;
    }();
    return schema;
}

}  // namespace tolvan_sample
