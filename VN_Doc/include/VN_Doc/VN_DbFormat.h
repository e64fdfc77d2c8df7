// The records database schema: record types (VN_DbTable) with their numbered fields (VN_FieldDef), loaded
// by VN_DbFormat from a table file ("idx") and a field file ("fmt") of one base name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>

#include "VN_Doc/VN_Result.h"

// Layout of the two schema files (little-endian, entries back to back behind a 32-byte header).
namespace VN_DbLayout {
inline constexpr std::size_t kFileHeaderSize = 32;
inline constexpr std::size_t kHeaderFormatId = 0;  // u32, equal in both files
inline constexpr std::size_t kHeaderMagic = 6;     // u16, 0x4040 or 0
inline constexpr std::uint16_t kMagic = 0x4040;

inline constexpr std::size_t kTableEntrySize = 36;
inline constexpr std::size_t kTableFirstField = 0;  // i32 byte offset of the first field entry; < 0: none
inline constexpr std::size_t kTableName = 6;
inline constexpr std::size_t kTableNameSize = 30;  // NUL-terminated or filling the 30 bytes

inline constexpr std::size_t kFieldEntrySize = 94;
inline constexpr std::size_t kFieldTableId = 0;       // u16
inline constexpr std::size_t kFieldLength = 2;        // u8; kLinkFieldLength marks a link field
inline constexpr std::size_t kFieldRecordOffset = 4;  // u16, computed at load
inline constexpr std::size_t kFieldType = 22;         // u8: VN_FieldKind, or a link field's type code
inline constexpr std::size_t kFieldName = 32;
inline constexpr std::size_t kFieldNameSize = 31;  // NUL-terminated
inline constexpr std::size_t kFieldTemplate = 63;
inline constexpr std::size_t kFieldTemplateSize = 21;  // NUL-terminated
inline constexpr std::uint8_t kLinkFieldLength = 255;
}  // namespace VN_DbLayout

// One field entry of the field file, kept byte for byte. Two of its fields are set at load: the table
// id (from the owning table) and the record offset (computed from the fields before it). Its texts are
// always NUL-terminated inside their slots.
class VN_FieldDef {
  public:
    using Bytes = std::array<std::uint8_t, VN_DbLayout::kFieldEntrySize>;

    VN_FieldDef() : m_bytes{} {}  // all zero: type 0, length 0, offset 0, empty texts
    // An entry as stored; a name or template without its NUL is cut at its slot's last byte.
    explicit VN_FieldDef(const Bytes& entry);

    std::uint16_t GetTableId() const;
    void SetTableId(std::uint16_t id);
    std::uint16_t GetRecordOffset() const;  // within the record's field area
    void SetRecordOffset(std::uint16_t offset);
    std::uint8_t GetLength() const { return m_bytes[VN_DbLayout::kFieldLength]; }
    std::uint8_t GetType() const { return m_bytes[VN_DbLayout::kFieldType]; }
    bool IsLinkField() const { return GetLength() == VN_DbLayout::kLinkFieldLength; }
    const char* GetName() const;             // never null
    const char* GetDisplayTemplate() const;  // never null
    const Bytes& GetBytes() const { return m_bytes; }

    // Bytes of record room a field of this type takes: the length for strings and flags, 4 for longs,
    // floats and lists (a list is stored as the offset of its block), 8 for doubles, 2 for shorts, 0 else.
    std::uint32_t RecordRoom() const;

    // True when the stored entry's name and template both end inside their slots.
    static bool HasTerminatedTexts(std::span<const std::uint8_t, VN_DbLayout::kFieldEntrySize> entry);

    // The shared all-zero definition answered for numbers that nothing carries.
    static const VN_FieldDef& Zero();

  private:
    Bytes m_bytes;
};

// One record type: its id, name (at most 29 characters), ordinary fields numbered from 1 and link fields
// keyed by their type code. Owns copies of its definitions.
class VN_DbTable {
  public:
    static constexpr std::size_t kNameSize = 30;  // 29 characters and a NUL

    VN_DbTable() : VN_DbTable(0, "") {}
    VN_DbTable(std::uint16_t id, const char* name);  // the name is cut to 29 characters; null is ""

    std::uint16_t GetId() const { return m_id; }
    const char* GetName() const { return m_name.data(); }
    std::uint32_t GetFieldCount() const { return static_cast<std::uint32_t>(m_fields.size()); }
    bool HasField(std::uint32_t n) const { return m_fields.count(n) != 0; }
    const VN_FieldDef& GetField(std::uint32_t n) const;         // or VN_FieldDef::Zero()
    std::int32_t GetFieldOffset(std::uint32_t n) const;         // the record offset read as i16, or -1
    std::int32_t GetFieldLength(std::uint32_t n) const;         // the length, or -1
    const char* GetFieldName(std::uint32_t n) const;            // or null
    const VN_FieldDef& GetLinkField(std::uint32_t code) const;  // or VN_FieldDef::Zero()

    // Store a copy whose table id is this table's, replacing an entry of the same key; both return 1.
    int AddField(std::uint32_t n, const VN_FieldDef& def);
    int AddLinkField(std::uint32_t code, const VN_FieldDef& def);
    // Remove the entry if present; both return 1.
    int RemoveField(std::uint32_t n);
    int RemoveLinkField(std::uint32_t code);

    const std::map<std::uint32_t, VN_FieldDef>& Fields() const { return m_fields; }
    const std::map<std::uint32_t, VN_FieldDef>& LinkFields() const { return m_linkFields; }

    // The shared empty table (id 0, empty name, no fields) answered for ids that nothing carries.
    static const VN_DbTable& Empty();

  private:
    std::uint16_t m_id;
    std::array<char, kNameSize> m_name;
    std::map<std::uint32_t, VN_FieldDef> m_linkFields;
    std::map<std::uint32_t, VN_FieldDef> m_fields;
};

// One loaded schema. Loaded on the user-interface thread, then only read; copies are deep.
class VN_DbFormat {
  public:
    static constexpr std::size_t kBaseNameSize = 260;
    using TableMap = std::map<std::uint16_t, VN_DbTable>;

    VN_DbFormat();

    // Loads "<path>.idx" and "<path>.fmt" (the path's extension replaced). Results: Success; Refused for a
    // null path; OpenFailed when a file does not open (the base name is emptied); OutOfMemory; ReadFailed
    // when a file cannot be read; FormatMismatch when the files do not belong together, are shorter than
    // their headers, are not whole numbers of entries, a table points past the field file or a field name
    // or template lacks its NUL. Any failure leaves no tables and the schema not loaded.
    vn_ret Load(const char* path);
    // The same check and build on two files already in memory; does not touch the base name.
    vn_ret LoadFromBytes(std::span<const std::uint8_t> tableFile, std::span<const std::uint8_t> fieldFile);

    const char* GetBaseName() const { return m_baseName.data(); }  // ends in "fmt" after a good load
    std::uint32_t GetId() const { return m_id; }
    bool IsLoaded() const { return m_loaded != 0; }
    std::size_t GetTableCount() const { return m_tables.size(); }
    bool HasTable(std::uint16_t id) const { return m_tables.count(id) != 0; }
    const VN_DbTable& GetTable(std::uint16_t id) const;  // or VN_DbTable::Empty()

    // Tables in ascending id, the order of every record-type list.
    TableMap::const_iterator begin() const { return m_tables.begin(); }
    TableMap::const_iterator end() const { return m_tables.end(); }

  private:
    void SetBaseName(const char* path);

    std::array<char, kBaseNameSize> m_baseName;
    std::uint32_t m_id = 0;
    TableMap m_tables;
    std::uint32_t m_loaded = 0;
};
