// The non-graphic record file: opening and validation, the format id, records read by part mask, field
// decoding and the two record walks. The text search lives in VN_NgfFileSearch.cpp.
#include "VN_Doc/VN_NgfFile.h"

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_Field.h"
#include "VN_NgfFileBlocks.h"
#include "kernel/AnsiCase.h"
#include "kernel/CodePage.h"
#include "kernel/Profile.h"

namespace L = VN_NgfLayout;
using VN_GrFormat::LoadF64;
using VN_GrFormat::LoadI16;
using VN_GrFormat::LoadI32;
using VN_GrFormat::LoadU16;
using VN_GrFormat::LoadU32;
using VN_NgfBlocks::Block;

namespace {

// Reads records from a view of the whole file, either mapped by Open or supplied by OpenBytes,
// with Accept checking the bytes before they are used. A record is addressed by its byte offset,
// the ngr, and its fields are located by FieldArea and decoded by means of a table definition.
// Offsets and counts come from the file itself, so they are checked against the view before data
// is copied out. The walks go forward from block to block and backward byte by byte. A file has to
// be open before records can be read or walked.
bool IsTrailingSpace(std::uint8_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void PushInvalidNgr() {
    theErrorStack.Push(VN_ErrorId::InvalidNgrNumber, "", 0, VN_Code(vn_ret::NoSuchRecord));
}

// The conversion from the OEM to the ANSI code page happens only when ansi is set; otherwise the
// bytes pass through unchanged.
std::string Text(std::span<const std::uint8_t> bytes, bool ansi) {
    std::string text(bytes.begin(), bytes.end());
    if (ansi) kernel::OemToAnsiInPlace(text);
    return text;
}

// Decodes the value of def from area[at ...] into out (already made with the definition's code, name,
// number and template). A value whose bytes lie outside the area is left unset (a flag reads as blank).
// Returns MapFailed when a list block lies outside the file.
vn_ret DecodeValue(std::span<const std::uint8_t> file, const VN_FieldDef& def,
                   std::span<const std::uint8_t> area, std::uint64_t at, bool ansi, VN_Field& out) {
    const std::uint8_t type = def.GetType();
    const std::uint32_t room = def.RecordRoom();
    // The sum is formed in 64 bits and cannot wrap. In an area of 20 bytes, a field of 8 bytes at
    // 16 would end at 24 and is left unset.
    if (at + room > area.size()) {
        if (type == static_cast<std::uint8_t>(VN_FieldKind::Flag)) return out.SetFlag(' ');
        return vn_ret::Success;
    }
    const std::span<const std::uint8_t> bytes = area.subspan(static_cast<std::size_t>(at), room);
    const std::uint8_t* p = bytes.data();
    switch (static_cast<VN_FieldKind>(type)) {
        case VN_FieldKind::String: {
            // Drops the white space that fills up the end of the field; leading and inner blanks
            // stay.
            std::size_t end = bytes.size();
            while (end > 0 && IsTrailingSpace(bytes[end - 1]))
                --end;
            return out.SetText(Text(bytes.first(end), ansi).c_str());
        }
        case VN_FieldKind::Long:
            return out.SetLong(LoadI32(p));
        case VN_FieldKind::Double:
            return out.SetDouble(LoadF64(p));
        case VN_FieldKind::Short:
            return out.SetShort(LoadI16(p));
        case VN_FieldKind::Float:
            // The four bytes are taken as the bit pattern of a float, not converted from an
            // integer value.
            return out.SetFloat(std::bit_cast<float>(LoadU32(p)));
        case VN_FieldKind::Flag: {
            // A lower-case y or n counts as well; every other character, or a field without bytes,
            // becomes a blank.
            const unsigned char c = bytes.empty() ? 0 : kernel::AnsiToUpper(bytes[0]);
            return out.SetFlag(c == 'Y' || c == 'N' ? static_cast<char>(c) : ' ');
        }
        // The list kinds hold only an offset in the record; their items lie in a block elsewhere
        // in the file and are read below.
        case VN_FieldKind::StringList:
        case VN_FieldKind::LongList:
        case VN_FieldKind::PointList:
            break;
        default:
            return vn_ret::Success;
    }
    const std::uint32_t listOffset = LoadU32(p);
    std::uint32_t count = 0;
    std::span<const std::uint8_t> items;
    // An offset of 0 stands for no list and yields an empty one, whereas an offset that leads to
    // no readable list is an error.
    const bool present = listOffset != 0;
    if (present && !VN_NgfBlocks::List(file, listOffset, count, items)) return vn_ret::MapFailed;
    if (type == static_cast<std::uint8_t>(VN_FieldKind::StringList)) {
        std::vector<CZEB_String> texts;
        VN_NgfBlocks::TextItems walk(items, present ? count : 0);
        for (std::span<const std::uint8_t> text; walk.Next(text);)
            texts.emplace_back(Text(text, ansi).c_str());
        return out.SetStringList(texts);
    }
    if (type == static_cast<std::uint8_t>(VN_FieldKind::LongList)) {
        // The stored count is limited by the bytes present: a count of 10 with 12 bytes of items
        // gives 3 values.
        std::vector<std::int32_t> values(std::min<std::size_t>(count, items.size() / 4));
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = LoadI32(items.data() + 4 * i);
        return out.SetLongList(values);
    }
    // A point is two 32-bit integers, thus 8 bytes. 20 bytes of items hold 2 whole points, which
    // become 4 doubles.
    const std::size_t pairs = std::min<std::size_t>(count, items.size() / 8);
    std::vector<double> points(2 * pairs);
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = LoadI32(items.data() + 4 * i);
    return out.SetPointList(points);
}

// A field of definition def numbered n, without its value yet. Types outside the nine value kinds give an
// untyped field, so that no system attribute code is mistaken for a database type.
VN_Field MakeField(const VN_FieldDef& def, std::uint32_t n) {
    const std::uint8_t type = def.GetType();
    VN_Field field(type >= 1 && type <= 9 ? type : 0u);
    field.SetName(def.GetName());
    field.SetIndex(n);
    (void)field.SetDisplayTemplate(def.GetDisplayTemplate());  // an empty one leaves no template
    return field;
}

}  // namespace

VN_NgfFile::VN_NgfFile(CZEB_FileSystem* fs) : m_file(fs) {}

VN_NgfFile::~VN_NgfFile() {
    Close();
}

// ---- Opening ------------------------------------------------------------------------------------------

vn_ret VN_NgfFile::Open(const char* path, std::uint32_t mode) {
    // Drops an earlier file first, so after a failed open the object is closed and does not still
    // show the old file.
    Close();
    if (!m_file.Open(path, mode)) return vn_ret::OpenFailed;
    // An empty file opened for writing receives a header before it is mapped, because an empty
    // file cannot be mapped and Accept requires a full header.
    if (m_file.GetSize() == 0 && (mode & CZEB_File_w32::kModeWrite) != 0) {
        if (m_file.Write(L::kHeaderSize, L::kNewHeader.data()) != L::kHeaderSize) {
            m_file.Close();
            return vn_ret::WriteFailed;
        }
    }
    if (m_file.Map(CZEB_File_w32::kMapReadOnly) == nullptr) {
        m_file.Close();
        return vn_ret::MapFailed;
    }
    // Shared ownership of the mapping is handed to Accept, which keeps the bytes alive as long as
    // they are in use.
    std::shared_ptr<const CZEB_Mapping> mapping = m_file.GetMapping();
    const std::span<const std::uint8_t> bytes(mapping->Data(), mapping->Size());
    if (const vn_ret rc = Accept(mapping, bytes); rc != vn_ret::Success) {
        // Only a file that fails the check is reported on the error stack here; the failures above
        // just return their code.
        theErrorStack.Push(VN_ErrorId::InvalidNgfFile, path != nullptr ? path : "", 0, VN_Code(rc));
        m_file.Close();
        return rc;
    }
    SetAnsiTexts(kernel::ApplicationProfile()->GetProfileInt("Tolvan", "ANSIFonts", 0) == 1);
    return vn_ret::Success;
}

// Reads from memory instead of a file. keep must own the bytes, or the caller has to hold them
// until Close. As m_file stays closed, WriteDbFormatId answers NotOpen for such data.
vn_ret VN_NgfFile::OpenBytes(std::span<const std::uint8_t> file, std::shared_ptr<const void> keep) {
    Close();
    return Accept(std::move(keep), file);
}

vn_ret VN_NgfFile::Accept(std::shared_ptr<const void> keep, std::span<const std::uint8_t> file) {
    // Ngr# are 32-bit offsets: what lies beyond 4 GiB - 1 cannot be addressed.
    file = file.first(std::min<std::size_t>(file.size(), UINT32_MAX));
    if (file.size() < L::kHeaderSize) return vn_ret::InvalidNgfFile;
    // A block begins with its own offset, so in a file large enough to hold one the first block
    // must name its own position. Smaller files pass without this test.
    if (file.size() > L::kRecordCheckAbove && LoadU32(file.data() + L::kFirstRecord) != L::kFirstRecord)
        return vn_ret::InvalidNgfFile;
    // Members are set only after the checks. Both callers close first, so a refusal leaves the
    // object closed.
    m_keep = std::move(keep);
    m_bytes = file;
    // The id is kept in an atomic beside the view, so it can be replaced by WriteDbFormatId while
    // another thread reads it.
    m_formatId.store(LoadU32(file.data() + L::kHeaderFormatId), std::memory_order_release);
    m_loaded = true;
    return vn_ret::Success;
}

// The view is emptied before the owner of its memory is released, so m_bytes does not point at
// freed bytes.
bool VN_NgfFile::Close() {
    m_loaded = false;
    m_bytes = {};
    m_keep.reset();
    return m_file.Close();
}

bool VN_NgfFile::Save(const char* newPath) {
    return m_file.Commit(newPath);
}

// Rewrites the whole header: its bytes are copied from the view and only the id is replaced. The
// write goes through the file because the mapping is read-only.
vn_ret VN_NgfFile::WriteDbFormatId(std::uint32_t id) {
    if (!m_loaded || !m_file.IsOpen()) return vn_ret::NotOpen;
    std::array<std::uint8_t, L::kHeaderSize> header{};
    std::copy_n(m_bytes.begin(), L::kHeaderSize, header.begin());
    VN_GrFormat::StoreU32(header.data() + L::kHeaderFormatId, id);
    if (!m_file.SeekToBegin()) return vn_ret::SeekFailed;
    if (m_file.Write(L::kHeaderSize, header.data()) != L::kHeaderSize) return vn_ret::WriteFailed;
    // Updated after the write has succeeded, so a failure leaves the former id in place.
    m_formatId.store(id, std::memory_order_release);
    return vn_ret::Success;
}

// ---- Records ------------------------------------------------------------------------------------------

bool VN_NgfFile::IsRecordAt(std::uint64_t offset) const {
    Block block;
    // The lower bound keeps bytes of the file header from being taken for a record.
    return offset >= L::kFirstRecord && VN_NgfBlocks::IsRecordAt(m_bytes, offset, block);
}

// Finds where a record's field bytes begin and how many there are, cutting the length at the end
// of the view. If the area starts at 90 in a view of 100 bytes and the payload is 40, the length
// is 10.
bool VN_NgfFile::FieldArea(std::uint32_t ngr, std::uint32_t& start, std::uint32_t& length) const {
    Block block;
    if (!VN_NgfBlocks::ReadBlock(m_bytes, ngr, block)) return false;
    std::uint64_t area = static_cast<std::uint64_t>(ngr) + L::kRecordFixedSize;
    // An optional extra block sits before the fields and moves them back by its size.
    if ((block.flags & L::kFlagExtraBlock) != 0) area += L::kExtraBlockSize;
    if (area > m_bytes.size()) return false;
    // The casts lose nothing, because Accept limits the view to what 32 bits can address.
    start = static_cast<std::uint32_t>(area);
    length = static_cast<std::uint32_t>(std::min<std::uint64_t>(block.payload, m_bytes.size() - area));
    return true;
}

// Reads the parts chosen by mask into a local record and moves it to out at the end, so out is
// unchanged on any failure. The part bits in the result tell a part that was read and found empty
// from one that was not asked for.
vn_ret VN_NgfFile::ReadRecord(std::uint32_t ngr, VN_NgrRecord& out, const VN_DbFormat* format,
                              std::uint32_t mask) const {
    if (!m_loaded) return vn_ret::NotOpen;
    Block block;
    if (ngr < L::kFirstRecord || !VN_NgfBlocks::IsRecordAt(m_bytes, ngr, block)) {
        PushInvalidNgr();
        return vn_ret::NoSuchRecord;
    }
    const std::uint8_t* const base = m_bytes.data();
    VN_NgrRecord record;
    // Held in 64 bits so that adding sizes to an ngr near 4 GiB does not wrap.
    std::uint64_t at = static_cast<std::uint64_t>(ngr) + L::kBlockHeaderSize;
    if ((mask & kPartHeader) != 0) {
        std::copy_n(base + ngr, L::kBlockHeaderSize, record.m_header.begin());
        record.m_parts |= kPartHeader;
    }
    if ((block.flags & L::kFlagExtraBlock) != 0) {
        if (at + L::kExtraBlockSize > m_bytes.size()) return vn_ret::MapFailed;
        if ((mask & kPartExtra) != 0) {
            std::copy_n(base + at, L::kExtraBlockSize, record.m_extra.begin());
            record.m_parts |= kPartExtra;
        }
        // The position moves past the extra block even when that part was not requested, since the
        // links come after it.
        at += L::kExtraBlockSize;
    }
    // Checked whatever the mask says, because the link, parent and child parts below all read
    // their offsets from here.
    if (at + L::kBlockLinksSize > m_bytes.size()) return vn_ret::MapFailed;
    const std::uint8_t* const links = base + at;
    if ((mask & kPartBlockLinks) != 0) {
        std::copy_n(links, L::kBlockLinksSize, record.m_blockLinks.begin());
        record.m_parts |= kPartBlockLinks;
    }

    if ((mask & kPartFields) != 0 && format != nullptr) {
        record.m_parts |= kPartFields;
        const auto type = static_cast<std::uint16_t>(block.recordType);
        // Table codes have 16 bits. Without the range test a type of 65537 would be cut to 1 and
        // decoded with another table.
        if (block.recordType <= 0xFFFF && format->HasTable(type)) {
            const VN_DbTable& table = format->GetTable(type);
            record.m_name = table.GetName();
            std::uint32_t start = 0;
            std::uint32_t length = 0;
            FieldArea(ngr, start, length);
            const std::span<const std::uint8_t> area = m_bytes.subspan(start, length);
            // Fields lie one after another, so each starts where the room of the one before it
            // ends, even if that one was left unset.
            std::uint64_t position = 0;
            const bool ansi = GetAnsiTexts();
            for (std::uint32_t n = 1; n <= table.GetFieldCount(); ++n) {
                const VN_FieldDef& def = table.GetField(n);
                VN_Field field = MakeField(def, n);
                if (const vn_ret rc = DecodeValue(m_bytes, def, area, position, ansi, field);
                    rc != vn_ret::Success)
                    return rc;
                record.m_fields.push_back(std::move(field));
                position += def.RecordRoom();
            }
        }
    }

    if (const std::uint32_t offset = LoadU32(links + L::kLinkBlockAt);
        (mask & kPartLinks) != 0 && offset != 0) {
        std::span<const std::uint8_t> items;
        // An offset of 0 means the record has no link block; any other offset has to lead to a
        // readable one.
        if (!VN_NgfBlocks::Payload(m_bytes, offset, L::kLinkItems, items)) return vn_ret::MapFailed;
        std::copy_n(base + offset, L::kLinkItems, record.m_linkHeader.begin());
        // An incomplete item at the end of the block is ignored.
        for (std::size_t i = 0; i + L::kLinkItemSize <= items.size(); i += L::kLinkItemSize) {
            const VN_NgrLink link{LoadI16(items.data() + i), LoadU32(items.data() + i + 2)};
            // Entries whose graphic type is 0 or negative are left out of the result.
            if (link.graphicType > 0) record.m_links.push_back(link);
        }
    }
    if ((mask & kPartLinks) != 0) record.m_parts |= kPartLinks;

    // Parent and child blocks share one layout, so a single loop serves both with different
    // offsets and targets.
    const struct {
        std::uint32_t part;
        std::uint32_t at;
        std::array<std::uint8_t, VN_NgrRecord::kIdBlockHeaderSize>* header;
        std::vector<std::uint32_t>* pairs;
    } connections[] = {{kPartParents, L::kParentBlockAt, &record.m_parentHeader, &record.m_parents},
                       {kPartChildren, L::kChildBlockAt, &record.m_childHeader, &record.m_children}};
    for (const auto& c : connections) {
        if ((mask & c.part) == 0) continue;
        record.m_parts |= c.part;
        const std::uint32_t offset = LoadU32(links + c.at);
        if (offset == 0) continue;
        std::span<const std::uint8_t> items;
        if (!VN_NgfBlocks::Payload(m_bytes, offset, L::kIdItems, items)) return vn_ret::MapFailed;
        std::copy_n(base + offset, L::kIdItems, c.header->begin());
        for (std::size_t i = 0; i + 4 <= items.size(); i += 4) {
            const std::uint32_t id = LoadU32(items.data() + i);
            Block other;
            // Skips empty entries and ids that do not lead to a record, so one stale reference
            // does not fail the whole read.
            if (id == L::kEmptyId || id < L::kFirstRecord || !VN_NgfBlocks::IsRecordAt(m_bytes, id, other))
                continue;
            // The list is flat, with each id followed by the type of its record: two children give
            // four entries.
            c.pairs->push_back(id);
            c.pairs->push_back(other.recordType);
        }
    }

    out = std::move(record);
    return vn_ret::Success;
}

// Decodes a single field directly at its offset from the definition, without going through the
// fields before it. Returns the room the field takes, or 0 if the table has no field n; the
// outcome of the decoding goes to failed when that is given.
std::uint32_t VN_NgfFile::DecodeField(const VN_DbTable& table, std::uint32_t n, std::uint32_t areaOffset,
                                      std::uint32_t areaLength, VN_Field& out, vn_ret* failed) const {
    const VN_FieldDef& def = table.GetField(n);
    out = MakeField(def, n);
    std::span<const std::uint8_t> area;
    // An offset beyond the view leaves the area empty, and the value is then treated as lying
    // outside it.
    if (areaOffset <= m_bytes.size())
        area = m_bytes.subspan(areaOffset, std::min<std::size_t>(areaLength, m_bytes.size() - areaOffset));
    const vn_ret rc = DecodeValue(m_bytes, def, area, def.GetRecordOffset(), GetAnsiTexts(), out);
    if (failed != nullptr) *failed = rc;
    return table.HasField(n) ? def.RecordRoom() : 0;
}

vn_ret VN_NgfFile::GetFieldValue(std::uint32_t ngr, std::uint32_t n, const VN_DbFormat* format,
                                 VN_Field& out) const {
    if (!m_loaded) return vn_ret::NotOpen;
    // This check also ensures that the record type can be read from the view below.
    if (!IsRecordAt(ngr)) {
        PushInvalidNgr();
        return vn_ret::NoSuchRecord;
    }
    const std::uint32_t type = LoadU32(m_bytes.data() + ngr + L::kBlockRecordType);
    // A missing format or an unknown table gives Failed without an entry on the error stack,
    // unlike an invalid ngr.
    if (format == nullptr || type > 0xFFFF || !format->HasTable(static_cast<std::uint16_t>(type)))
        return vn_ret::Failed;
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    if (!FieldArea(ngr, start, length)) return vn_ret::MapFailed;
    vn_ret rc = vn_ret::Success;
    DecodeField(format->GetTable(static_cast<std::uint16_t>(type)), n, start, length, out, &rc);
    return rc;
}

// ---- Walks --------------------------------------------------------------------------------------------

vn_ret VN_NgfFile::NextRecord(std::uint32_t& ngr, std::uint32_t* type) const {
    if (!m_loaded) return vn_ret::NotOpen;
    if (ngr > m_bytes.size()) return vn_ret::NoSuchRecord;
    Block block;
    std::uint64_t at;
    if (ngr < L::kFirstRecord) {
        // Before the first record: the first record itself, or what follows the block there.
        at = L::kFirstRecord;
        // If the first block is not a record, its extent is used below to step on to the next
        // block.
        if (!VN_NgfBlocks::IsBlockAt(m_bytes, at, block)) return vn_ret::NoSuchRecord;
        if (block.kind == L::kKindRecord) {
            ngr = L::kFirstRecord;
            if (type != nullptr) *type = block.recordType;
            return vn_ret::Success;
        }
    } else {
        at = ngr;
        // An ngr inside a record is moved back to the nearest record start, so the walk follows
        // block borders from there.
        while (at >= L::kFirstRecord && !IsRecordAt(at))
            --at;
        if (at < L::kFirstRecord) return vn_ret::NoSuchRecord;
        VN_NgfBlocks::ReadBlock(m_bytes, at, block);
    }
    // Steps over blocks of other kinds. From a record at 1000 with extent 120 and a list block at
    // 1120 with extent 80, the next record is found at 1200. ngr changes only on success.
    for (;;) {
        const std::uint64_t extent = VN_NgfBlocks::Extent(block);
        // A block of extent 0 would keep the loop at the same place forever.
        if (extent == 0) return vn_ret::Failed;
        at += extent;
        if (at >= m_bytes.size()) return vn_ret::NoFurtherRecord;
        // A block that does not carry its own offset means the chain is broken, so the walk stops
        // with an error.
        if (!VN_NgfBlocks::ReadBlock(m_bytes, at, block) || block.offset != at) return vn_ret::Failed;
        if (block.kind == L::kKindRecord) break;
    }
    ngr = static_cast<std::uint32_t>(at);
    if (type != nullptr) *type = block.recordType;
    return vn_ret::Success;
}

vn_ret VN_NgfFile::PreviousRecord(std::uint32_t& ngr, std::uint32_t* type) const {
    if (!m_loaded) return vn_ret::NotOpen;
    // A position past the end is moved to the end, so a very large ngr starts the walk at the last
    // record.
    if (ngr > m_bytes.size()) ngr = static_cast<std::uint32_t>(m_bytes.size());
    if (ngr <= L::kFirstRecord) return vn_ret::NoFurtherRecord;
    // A record takes at least 31 bytes, so the previous one begins at least that far back.
    std::uint64_t at = ngr >= L::kFirstRecord + L::kRecordFixedSize ? ngr - L::kRecordFixedSize : ngr - 1;
    Block block;
    // Blocks hold no way back to the one before, so each byte position is tested until a record is
    // recognised.
    for (; at >= L::kFirstRecord; --at) {
        if (VN_NgfBlocks::IsRecordAt(m_bytes, at, block)) {
            ngr = static_cast<std::uint32_t>(at);
            if (type != nullptr) *type = block.recordType;
            return vn_ret::Success;
        }
    }
    // With ngr at 0, a following NextRecord starts again from the first block.
    ngr = 0;
    return vn_ret::NoFurtherRecord;
}

// Only raises the flag and returns at once, without waiting for a search to end.
vn_ret VN_NgfFile::CancelSearch() {
    m_cancelSearch.Set();
    return vn_ret::Success;
}
