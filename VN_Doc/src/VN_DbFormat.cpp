// The records database schema: field definitions, record types, and the loader of the table and field
// files. The loader checks every size, offset and text against the bytes it has before reading them.
#include "VN_Doc/VN_DbFormat.h"

#include <cstring>
#include <new>
#include <vector>

#include "TolvanCore/CZEB_FilePaths.h"
#include "TolvanCore/CZEB_File_w32.h"
#include "kernel/LittleEndian.h"

namespace L = VN_DbLayout;
using kernel::LoadU16;
using kernel::LoadU32;
using kernel::StoreU16;

namespace {

// Turns a table file and a field file into a map of tables, each with its numbered fields and link
// fields. Load opens and reads the pair, then hands the bytes to LoadFromBytes, which checks them
// and builds the tables in a local map that becomes the schema only when everything has parsed.
// Record offsets are not taken from the file but computed by adding up the room of the fields
// before. Table, field and link field lookups that find nothing return shared empty objects, so
// their callers get a valid reference either way.
bool HasNul(const std::uint8_t* slot, std::size_t size) {
    return std::memchr(slot, 0, size) != nullptr;
}

// Reads a whole file: Success, ReadFailed, OutOfMemory.
vn_ret ReadWholeFile(CZEB_File_w32& file, std::vector<std::uint8_t>& out) {
    const std::uint32_t size = file.GetSize();
    if (size == CZEB_File_w32::kInvalidSize) return vn_ret::ReadFailed;
    try {
        out.assign(size, 0);
    } catch (const std::bad_alloc&) {
        // Load has no handler of its own around the reads, so an allocation failure is turned into
        // a code here.
        return vn_ret::OutOfMemory;
    }
    if (!file.SeekToBegin()) return vn_ret::ReadFailed;
    // An empty file counts as read; HeaderFits then refuses it for lacking a header.
    if (size != 0 && file.Read(size, out.data()) != size) return vn_ret::ReadFailed;
    return vn_ret::Success;
}

// A file is the 32-byte header and whole entries; its header word at 6 is 0x4040 or 0.
bool HeaderFits(std::span<const std::uint8_t> file, std::size_t entrySize) {
    // The size is compared first because the unsigned subtraction would wrap for a shorter file,
    // and the word read below needs the header to be there. A file of exactly 32 bytes passes,
    // with no entries.
    if (file.size() < L::kFileHeaderSize || (file.size() - L::kFileHeaderSize) % entrySize != 0) return false;
    const std::uint16_t magic = LoadU16(file.data() + L::kHeaderMagic);
    return magic == L::kMagic || magic == 0;
}

}  // namespace

// ---- VN_FieldDef ------------------------------------------------------------------------------------------

VN_FieldDef::VN_FieldDef(const Bytes& entry) : m_bytes(entry) {
    // The getters hand out these slots as C strings, so a slot without a terminator gives up its
    // last byte for one. The loader refuses such entries beforehand; this covers definitions built
    // from other bytes.
    if (!HasNul(&m_bytes[L::kFieldName], L::kFieldNameSize))
        m_bytes[L::kFieldName + L::kFieldNameSize - 1] = 0;
    if (!HasNul(&m_bytes[L::kFieldTemplate], L::kFieldTemplateSize))
        m_bytes[L::kFieldTemplate + L::kFieldTemplateSize - 1] = 0;
}

std::uint16_t VN_FieldDef::GetTableId() const {
    return LoadU16(&m_bytes[L::kFieldTableId]);
}
void VN_FieldDef::SetTableId(std::uint16_t id) {
    StoreU16(&m_bytes[L::kFieldTableId], id);
}
std::uint16_t VN_FieldDef::GetRecordOffset() const {
    return LoadU16(&m_bytes[L::kFieldRecordOffset]);
}
void VN_FieldDef::SetRecordOffset(std::uint16_t offset) {
    StoreU16(&m_bytes[L::kFieldRecordOffset], offset);
}

// The pointer leads into this definition's own bytes and is good only as long as the definition
// lives.
const char* VN_FieldDef::GetName() const {
    return reinterpret_cast<const char*>(&m_bytes[L::kFieldName]);
}
const char* VN_FieldDef::GetDisplayTemplate() const {
    return reinterpret_cast<const char*>(&m_bytes[L::kFieldTemplate]);
}

// Bytes the field takes in a stored record. Types 1 and 7 take their declared length, the others a
// fixed size, and an unlisted type takes none, so the field after it gets the same offset. Fields
// of type 3, type 8 and type 1 with length 20 start at 0, 8 and 10, and the next one at 30.
std::uint32_t VN_FieldDef::RecordRoom() const {
    switch (GetType()) {
        case 1:
        case 7:
            return GetLength();
        case 2:
        case 4:
        case 5:
        case 6:
        case 9:
            return 4;
        case 3:
            return 8;
        case 8:
            return 2;
        default:
            return 0;
    }
}

// Tests the raw entry, because the constructor would already have cut an unterminated text.
bool VN_FieldDef::HasTerminatedTexts(std::span<const std::uint8_t, L::kFieldEntrySize> entry) {
    return HasNul(&entry[L::kFieldName], L::kFieldNameSize) &&
           HasNul(&entry[L::kFieldTemplate], L::kFieldTemplateSize);
}

const VN_FieldDef& VN_FieldDef::Zero() {
    static const VN_FieldDef zero;
    return zero;
}

// ---- VN_DbTable
// ---------------------------------------------------------------------------------------------

VN_DbTable::VN_DbTable(std::uint16_t id, const char* name) : m_id(id), m_name{} {
    if (name) {
        std::size_t length = 0;
        // Longer names are cut; the array starts zeroed, so the last byte stays as terminator.
        while (length < kNameSize - 1 && name[length])
            ++length;
        std::memcpy(m_name.data(), name, length);
    }
}

const VN_FieldDef& VN_DbTable::GetField(std::uint32_t n) const {
    const auto it = m_fields.find(n);
    return it == m_fields.end() ? VN_FieldDef::Zero() : it->second;
}

// The stored 16 bits are widened as a signed number, so an offset of 0x8000 comes back as -32768,
// while a missing field gives -1.
std::int32_t VN_DbTable::GetFieldOffset(std::uint32_t n) const {
    const auto it = m_fields.find(n);
    return it == m_fields.end() ? -1 : static_cast<std::int16_t>(it->second.GetRecordOffset());
}

std::int32_t VN_DbTable::GetFieldLength(std::uint32_t n) const {
    const auto it = m_fields.find(n);
    return it == m_fields.end() ? -1 : it->second.GetLength();
}

const char* VN_DbTable::GetFieldName(std::uint32_t n) const {
    const auto it = m_fields.find(n);
    return it == m_fields.end() ? nullptr : it->second.GetName();
}

const VN_FieldDef& VN_DbTable::GetLinkField(std::uint32_t code) const {
    const auto it = m_linkFields.find(code);
    return it == m_linkFields.end() ? VN_FieldDef::Zero() : it->second;
}

// A definition already held under this number is replaced. The stored copy takes this table's id,
// whatever id the caller's definition carries.
int VN_DbTable::AddField(std::uint32_t n, const VN_FieldDef& def) {
    VN_FieldDef& stored = m_fields[n] = def;
    stored.SetTableId(m_id);
    return 1;
}

int VN_DbTable::AddLinkField(std::uint32_t code, const VN_FieldDef& def) {
    VN_FieldDef& stored = m_linkFields[code] = def;
    stored.SetTableId(m_id);
    return 1;
}

// Succeeds also when the number is not there. The remaining fields keep their numbers and record
// offsets.
int VN_DbTable::RemoveField(std::uint32_t n) {
    m_fields.erase(n);
    return 1;
}

int VN_DbTable::RemoveLinkField(std::uint32_t code) {
    m_linkFields.erase(code);
    return 1;
}

const VN_DbTable& VN_DbTable::Empty() {
    static const VN_DbTable empty;
    return empty;
}

// ---- VN_DbFormat
// --------------------------------------------------------------------------------------------

VN_DbFormat::VN_DbFormat() : m_baseName{} {}

const VN_DbTable& VN_DbFormat::GetTable(std::uint16_t id) const {
    const auto it = m_tables.find(id);
    return it == m_tables.end() ? VN_DbTable::Empty() : it->second;
}

void VN_DbFormat::SetBaseName(const char* path) {
    m_baseName.fill(0);
    // At most kBaseNameSize - 1 characters are copied over the zeroed buffer, so the name stays
    // terminated. A null path just clears it.
    if (path) std::strncpy(m_baseName.data(), path, kBaseNameSize - 1);
}

vn_ret VN_DbFormat::Load(const char* path) {
    // Whatever happens below, a failed load leaves nothing loaded.
    m_tables.clear();
    m_loaded = 0;
    m_id = 0;
    if (!path) return vn_ret::Refused;
    // A path that does not fit the base name cannot name the files.
    if (std::strlen(path) >= kBaseNameSize) {
        SetBaseName(nullptr);
        return vn_ret::OpenFailed;
    }
    SetBaseName(path);
    const std::uint32_t mode =
        CZEB_File_w32::kModeRead | CZEB_File_w32::kModeShareRead | CZEB_File_w32::kModeOpenExisting;
    CZEB_File_w32 tableFile, fieldFile;
    // The extension is replaced inside m_baseName itself, so after both opens the name ends in
    // fmt. Both files must open before either is read.
    if (!SetExtension(m_baseName.data(), "idx", kBaseNameSize) || !tableFile.Open(m_baseName.data(), mode)) {
        SetBaseName(nullptr);
        return vn_ret::OpenFailed;
    }
    if (!SetExtension(m_baseName.data(), "fmt", kBaseNameSize) || !fieldFile.Open(m_baseName.data(), mode)) {
        SetBaseName(nullptr);
        return vn_ret::OpenFailed;
    }
    std::vector<std::uint8_t> tableBytes, fieldBytes;
    vn_ret rc = ReadWholeFile(tableFile, tableBytes);
    tableFile.Close();
    if (rc == vn_ret::Success) rc = ReadWholeFile(fieldFile, fieldBytes);
    fieldFile.Close();
    // Unlike the open failures above, a failed read keeps the base name.
    if (rc != vn_ret::Success) return rc;
    return LoadFromBytes(tableBytes, fieldBytes);
}

vn_ret VN_DbFormat::LoadFromBytes(std::span<const std::uint8_t> tableFile,
                                  std::span<const std::uint8_t> fieldFile) {
    // Cleared here as well, since this can be called without Load and must also leave nothing
    // loaded when it fails.
    m_tables.clear();
    m_loaded = 0;
    m_id = 0;
    if (!HeaderFits(tableFile, L::kTableEntrySize) || !HeaderFits(fieldFile, L::kFieldEntrySize))
        return vn_ret::FormatMismatch;
    const std::uint32_t formatId = LoadU32(tableFile.data() + L::kHeaderFormatId);
    // Both headers must carry the same format id, or field offsets from one file would be applied
    // to entries of another set.
    if (formatId != LoadU32(fieldFile.data() + L::kHeaderFormatId)) return vn_ret::FormatMismatch;

    const std::size_t tableCount = (tableFile.size() - L::kFileHeaderSize) / L::kTableEntrySize;
    const std::size_t fieldCount = (fieldFile.size() - L::kFileHeaderSize) / L::kFieldEntrySize;
    // Does no range check of its own; j must be below fieldCount.
    auto fieldEntry = [&](std::size_t j) {
        return fieldFile.subspan(L::kFileHeaderSize + j * L::kFieldEntrySize).first<L::kFieldEntrySize>();
    };
    // Filled aside, so that an error halfway through drops the partial tables and leaves the
    // members cleared.
    TableMap tables;
    try {
        for (std::size_t t = 0; t < tableCount; ++t) {
            const std::uint8_t* entry = tableFile.data() + L::kFileHeaderSize + t * L::kTableEntrySize;
            const auto firstField = static_cast<std::int32_t>(LoadU32(entry + L::kTableFirstField));
            if (firstField < 0) continue;  // an entry that defines no table
            // The entry number as the stored offset gives it (an offset inside the header counts as entry 0).
            std::size_t j =
                static_cast<std::size_t>((std::int64_t{firstField} - std::int64_t{L::kFileHeaderSize}) /
                                         std::int64_t{L::kFieldEntrySize});
            if (j >= fieldCount) return vn_ret::FormatMismatch;  // points past the field file
            // One byte more than the slot, so a name filling the whole slot is still terminated.
            char name[L::kTableNameSize + 1] = {};
            std::memcpy(name, entry + L::kTableName, L::kTableNameSize);
            // The table's id comes from the first field entry it points to, not from the table
            // entry.
            const std::uint16_t id = LoadU16(fieldEntry(j).data());
            VN_DbTable table(id, name);

            std::uint16_t recordOffset = 0;  // a 16-bit running offset, as stored records use
            std::uint32_t number = 1;
            // A table's fields are the consecutive entries with its id; the first other id or the
            // end of the file closes the run.
            for (; j < fieldCount && LoadU16(fieldEntry(j).data()) == id; ++j) {
                const auto bytes = fieldEntry(j);
                if (!VN_FieldDef::HasTerminatedTexts(bytes)) return vn_ret::FormatMismatch;
                VN_FieldDef::Bytes copy;
                std::memcpy(copy.data(), bytes.data(), copy.size());
                VN_FieldDef def(copy);
                if (def.IsLinkField()) {
                    // Link fields are keyed by their type, so a second one of the same type
                    // replaces the first.
                    table.AddLinkField(def.GetType(), def);  // no number, no room
                    continue;
                }
                def.SetRecordOffset(recordOffset);
                // Kept to 16 bits, so it wraps: 65530 plus a room of 8 gives 2.
                recordOffset = static_cast<std::uint16_t>(recordOffset + def.RecordRoom());
                // Numbers start at 1 and link fields leave no gap: an ordinary, a link and an
                // ordinary field give numbers 1 and 2.
                table.AddField(number++, def);
            }
            tables.insert_or_assign(id, std::move(table));  // a later table of the same id replaces
        }
    } catch (const std::bad_alloc&) {
        return vn_ret::OutOfMemory;
    }
    // Nothing after this point can report an error, so tables, id and loaded flag are set
    // together.
    m_tables = std::move(tables);
    m_id = formatId;
    m_loaded = 1;
    return vn_ret::Success;
}
