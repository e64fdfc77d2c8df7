// VN_NgfFile: the non-graphic record file (".ngf", ".dbn"), mapped and read in place: records by part
// mask, single field values, forward and backward walks, and the text and number search over all fields.
// The system writes nothing into it but its 25-byte header.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

#include "TolvanCore/CZEB_Event.h"
#include "TolvanCore/CZEB_File_w32.h"
#include "TolvanCore/CZEB_String.h"
#include "VN_Doc/VN_FindFlags.h"
#include "VN_Doc/VN_NgrRecord.h"
#include "VN_Doc/VN_Result.h"

class CScanProgress;
class VN_DbFormat;
class VN_DbTable;
class VN_Field;

// The file, little-endian: the 25-byte header, then blocks back to back from offset 25 (the first
// record). Every block starts with a 15-byte header: u32 own offset, u32 payload length, u32 record type
// (records only), u8 kind, u16 flags. A block occupies its kind's fixed part and its payload.
namespace VN_NgfLayout {
inline constexpr std::uint32_t kHeaderSize = 25;
inline constexpr std::uint32_t kFirstRecord = 25;
inline constexpr std::uint32_t kHeaderFormatId = 15;    // u32
inline constexpr std::uint32_t kRecordCheckAbove = 40;  // longer files must hold a record at 25
inline constexpr std::array<std::uint8_t, kHeaderSize> kNewHeader = {
    0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0x40, 0, 0};

inline constexpr std::uint32_t kBlockOwnOffset = 0;
inline constexpr std::uint32_t kBlockPayload = 4;
inline constexpr std::uint32_t kBlockRecordType = 8;
inline constexpr std::uint32_t kBlockKind = 12;
inline constexpr std::uint32_t kBlockFlags = 13;
inline constexpr std::uint32_t kBlockHeaderSize = 15;

inline constexpr std::uint8_t kKindRecord = 1;
inline constexpr std::uint8_t kKindLinks = 2;
inline constexpr std::uint8_t kKindList = 4;
inline constexpr std::uint8_t kKindParents = 16;
inline constexpr std::uint8_t kKindChildren = 32;

// Record: header, the 18-byte block when flag bit 0 is set, the 16-byte block (u32 offsets of the
// parent, child and link blocks, 0 for none, and a u32 not interpreted), then the field area.
inline constexpr std::uint16_t kFlagExtraBlock = 0x0001;
inline constexpr std::uint32_t kExtraBlockSize = 18;
inline constexpr std::uint32_t kBlockLinksSize = 16;
inline constexpr std::uint32_t kRecordFixedSize = kBlockHeaderSize + kBlockLinksSize;  // 31
inline constexpr std::uint32_t kParentBlockAt = 0;
inline constexpr std::uint32_t kChildBlockAt = 4;
inline constexpr std::uint32_t kLinkBlockAt = 8;

// List block: u16 item count at 19, items from 21 (NUL-terminated texts, u32 values or i32 x, y pairs).
inline constexpr std::uint32_t kListCount = 19;
inline constexpr std::uint32_t kListItems = 21;
// Link block: items of {i16 graphic type, u32 Gr#} from 29; their count is payload / 6.
inline constexpr std::uint32_t kLinkItems = 29;
inline constexpr std::uint32_t kLinkItemSize = 6;
// Parent and child id blocks: u32 Ngr# from 19; their count is payload / 4; 0xFFFFFFFF is an empty slot.
inline constexpr std::uint32_t kIdItems = 19;
inline constexpr std::uint32_t kEmptyId = 0xFFFFFFFF;

// The fixed part of a block of this kind (a record's without its 18-byte block); 0 for an unknown kind.
constexpr std::uint32_t FixedSize(std::uint8_t kind) {
    switch (kind) {
        case kKindRecord:
            return kRecordFixedSize;
        case kKindLinks:
            return kLinkItems;
        case kKindList:
            return kListItems;
        case kKindParents:
        case kKindChildren:
            return kIdItems;
        default:
            return 0;
    }
}
}  // namespace VN_NgfLayout

// Reads go straight to the mapping at computed offsets; nothing is copied out as a whole. Every block
// header, count, list, link and text is bounded by its block and the file (64-bit arithmetic): a damaged
// or truncated file gives MapFailed (16), never a fault. Field values that a schema places past the
// record's field area (or past the end of the file) read as fields without a value.
//
// Thread rules: any number of threads may read, walk and search one open file at once (each call works
// on buffers of its own). CancelSearch, GetDbFormatId and SetAnsiTexts may come from any thread at any
// time. Open, OpenBytes, Close, Save and WriteDbFormatId belong to the owner and must not race with any
// other call but those three.
class VN_NgfFile {
  public:
    // ReadRecord's part mask; the record's part mask receives the bits of the parts filled.
    static constexpr std::uint32_t kPartHeader = VN_NgrRecord::kPartHeader;
    static constexpr std::uint32_t kPartBlockLinks = VN_NgrRecord::kPartBlockLinks;
    static constexpr std::uint32_t kPartExtra = VN_NgrRecord::kPartExtra;
    static constexpr std::uint32_t kPartParents = VN_NgrRecord::kPartParents;
    static constexpr std::uint32_t kPartChildren = VN_NgrRecord::kPartChildren;
    static constexpr std::uint32_t kPartLinks = VN_NgrRecord::kPartLinks;
    static constexpr std::uint32_t kPartFields = VN_NgrRecord::kPartFields;
    static constexpr std::uint32_t kPartAll = 0xFF;

    // Search positions: a forward search from any position below 25 examines the first record (25)
    // first; a search from a record's Ngr# continues after (or, backward, before) it. A backward search
    // from kSearchFromEnd examines the last record first.
    static constexpr std::uint32_t kSearchFromStart = 0;
    static constexpr std::uint32_t kSearchFromEnd = 0xFFFFFFFF;

    // fs: the file system of the underlying file (null: the current one at each call); must outlive this.
    explicit VN_NgfFile(CZEB_FileSystem* fs = nullptr);
    ~VN_NgfFile();  // closes the file
    VN_NgfFile(const VN_NgfFile&) = delete;
    VN_NgfFile& operator=(const VN_NgfFile&) = delete;

    // Opens the file by the mode word of CZEB_File_w32; an empty file opened with write access first
    // receives the 25-byte header. The file is valid when it holds at least 25 bytes and, when longer
    // than 40, a block at 25 that begins with its own offset. Reads the profile value "ANSIFonts"
    // (section "Tolvan") of the application's profile. Success; OpenFailed (13); WriteFailed (18);
    // MapFailed (16); InvalidNgfFile (6), with error 32 and the path pushed, after which the file is
    // closed.
    vn_ret Open(const char* path, std::uint32_t mode);
    // The validation of Open over bytes in memory (tests and fuzzing); keep holds them alive (null: the
    // caller keeps them until Close). Nothing is pushed; no profile is read.
    vn_ret OpenBytes(std::span<const std::uint8_t> file, std::shared_ptr<const void> keep = nullptr);
    // Clears the loaded flag, releases the mapping and closes the file; the file's result.
    bool Close();
    // Saves a temporary working copy over the file or to newPath (CZEB_File_w32::Commit).
    bool Save(const char* newPath = nullptr);
    CZEB_String GetFileName() const { return m_file.GetFileName(); }
    bool IsLoaded() const { return m_loaded; }
    std::uint32_t GetSize() const { return static_cast<std::uint32_t>(m_bytes.size()); }

    // The database format id: read at open, and the one last written by WriteDbFormatId.
    std::uint32_t GetDbFormatId() const { return m_formatId.load(std::memory_order_acquire); }
    // Stores the id at offset 15 of the file's header and keeps it. Success; NotOpen (12) when not open
    // on a file; SeekFailed (17); WriteFailed (18).
    vn_ret WriteDbFormatId(std::uint32_t id);

    // On: string values (and string-list items) are converted from the OEM to the ANSI code page when
    // decoded. Set at open from "ANSIFonts"; the search always compares the stored OEM bytes.
    void SetAnsiTexts(bool on) { m_ansiTexts.store(on, std::memory_order_relaxed); }
    bool GetAnsiTexts() const { return m_ansiTexts.load(std::memory_order_relaxed); }

    // Reads the record at ngr with the parts of the mask into out, which is replaced only on success.
    // Fields need a format; a format without the record's type gives no fields. Parents and children
    // that hold no record are left out. Success; NotOpen (12); NoSuchRecord (3), with error 40 pushed
    // (empty data text), when no record begins at ngr; MapFailed (16) when a block it needs lies
    // outside the file.
    vn_ret ReadRecord(std::uint32_t ngr, VN_NgrRecord& out, const VN_DbFormat* format,
                      std::uint32_t partMask) const;
    // Field n of the record at ngr, decoded at its schema offset. Success; NotOpen; NoSuchRecord (error 40
    // pushed); Failed (22) for a null format or one without the record's type; MapFailed.
    vn_ret GetFieldValue(std::uint32_t ngr, std::uint32_t n, const VN_DbFormat* format, VN_Field& out) const;
    // Field n of table decoded from the field area [areaOffset, areaOffset + areaLength) (held to the
    // file); returns the room the field takes in a record (0 for a field the table lacks). A field
    // without readable bytes is left without a value; failed, when not null, receives MapFailed for a
    // list block outside the file and Success otherwise.
    std::uint32_t DecodeField(const VN_DbTable& table, std::uint32_t n, std::uint32_t areaOffset,
                              std::uint32_t areaLength, VN_Field& out, vn_ret* failed = nullptr) const;

    // Moves ngr to the next record (from inside a record: first back to its start; from below 25: to
    // the first record), skipping list, link and id blocks; type receives its record type. Success;
    // NotOpen; NoSuchRecord (3) when ngr is beyond the file or no record lies at or before it;
    // NoFurtherRecord (20) past the last block; Failed (22) at a block of an unknown kind or one that
    // does not begin with its own offset.
    vn_ret NextRecord(std::uint32_t& ngr, std::uint32_t* type = nullptr) const;
    // Moves ngr to the previous record (from beyond the end: the last one). Success; NotOpen;
    // NoFurtherRecord (20) from 25 or below, or when no record precedes (ngr becomes 0 then).
    vn_ret PreviousRecord(std::uint32_t& ngr, std::uint32_t* type = nullptr) const;

    // Searches the fields of the records (each one the progress object's record filter accepts and the
    // format knows) forward or backward from position for the text: strings and string-list items as
    // text (whole word, match case by the flags), numeric fields only when the whole text is a decimal
    // number (digits with at most one point), Y/N flags by the single character itself. Reports the
    // fraction done to the progress object. FoundInRecords (27) with position := the record; Failed (22)
    // when nothing (further) is found, also for an empty text or neither direction; Stopped (21);
    // NotOpen (12) for a file that is not open or empty; Refused (1) for a null format or text.
    // `cancel`: the event of this search, polled before each record; null uses the file's own
    // cancel-search event, which the search resets at its start. A text that is no number and no flag
    // letter and occurs nowhere in the file's bytes ends the search at once: no record is visited, the
    // filter is not asked, the fraction done is 1; Failed, or Stopped when `cancel` is set. Runs on any
    // thread.
    vn_ret Search(CScanProgress& progress, const VN_DbFormat* format, std::uint32_t& position,
                  const char* text, VN_SearchFlags flags, const CZEB_EventBase* cancel = nullptr);
    // Sets the file's cancel-search event; any thread. Success.
    vn_ret CancelSearch();

    // 1 when fieldText matches searchText (already upper-cased, without MatchCase, and in the OEM
    // code page), else 0. The field is upper-cased in the ANSI code page first without match case.
    // Whole word: an occurrence counts only between the text's ends or white space.
    static int MatchText(const char* searchText, const char* fieldText, VN_SearchFlags flags);

  private:
    class TextSearch;

    vn_ret Accept(std::shared_ptr<const void> keep, std::span<const std::uint8_t> file);
    bool IsRecordAt(std::uint64_t offset) const;
    // The record's field area: its start (R + 31, or + 49 with the 18-byte block) and its length held
    // to the file; false when the record's fixed parts do not lie in the file.
    bool FieldArea(std::uint32_t ngr, std::uint32_t& start, std::uint32_t& length) const;

    CZEB_File_w32 m_file;
    std::shared_ptr<const void> m_keep;     // holds the mapping of m_bytes
    std::span<const std::uint8_t> m_bytes;  // the whole file, at most 4 GiB - 1 bytes
    bool m_loaded = false;
    std::atomic<std::uint32_t> m_formatId{0};
    std::atomic<bool> m_ansiTexts{false};
    CZEB_Event m_cancelSearch;
};
