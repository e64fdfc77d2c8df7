// CStrokeTable: reads and validates a stroke table, and replays its entries as polylines.
#include "vn_support/CStrokeTable.h"

#include "SupportFiles.h"
#include "TolvanCore/CZEB_File_w32.h"
#include "kernel/LittleEndian.h"
#include "vn_device/CDrawDevice.h"

using kernel::LoadI16;
using kernel::LoadU16;

// Holds a checked copy of a stroke table and replays its entries as polylines. Load reads the file
// and hands the bytes to LoadFromBytes, which checks every offset before it stores anything. The
// accessors rely on that: once CheckEntry has passed an entry number, its start and end can be
// read from the stored offsets without further checks. Replay fetches an entry's pairs through
// GetStrokes and gathers points in a shared buffer, so one table can run only one replay at a
// time.
vn_ret CStrokeTable::Load(const char* path) {
    if (path == nullptr) return vn_ret::Refused;
    CZEB_File_w32 file;
    if (!file.Open(path, CZEB_File_w32::kModeShareRead | CZEB_File_w32::kModeRead)) return vn_ret::OpenFailed;
    Clear();
    const uint32_t size = file.GetSize();
    if (size == CZEB_File_w32::kInvalidSize) return vn_ret::ReadFailed;
    std::vector<uint8_t> bytes;
    try {
        // The cap is 18 + 131072 = 131090 bytes; a longer file is cut there, not refused.
        bytes.resize(size < kMaxUsefulSize ? size : kMaxUsefulSize);
    } catch (const std::bad_alloc&) {
        return vn_ret::OutOfMemory;
    }
    if (!file.SeekToBegin()) return vn_ret::ReadFailed;
    // An empty file skips the read and is refused by LoadFromBytes as too short.
    if (!bytes.empty() && file.Read(static_cast<uint32_t>(bytes.size()), bytes.data()) != bytes.size())
        return vn_ret::ReadFailed;
    file.Close();
    try {
        return LoadFromBytes(bytes);
    } catch (const std::bad_alloc&) {
        Clear();
        return vn_ret::OutOfMemory;
    }
}

vn_ret CStrokeTable::LoadFromBytes(std::span<const uint8_t> bytes) {
    Clear();
    if (bytes.size() > kMaxUsefulSize) bytes = bytes.first(kMaxUsefulSize);
    if (bytes.size() < kOffsetTable) return vn_ret::ReadFailed;
    const uint16_t count = LoadU16(bytes.data() + kHeaderSize);
    // Every addressable entry needs the offset behind it.
    uint32_t entries = 0;
    // Offsets to check, the closing one included. A stored count of 3 means 3 entries and 4
    // offsets for Entries, but 2 entries and 3 offsets for Offsets. A count of 0 loads with
    // Success, yet later calls answer NotOpen.
    uint32_t offsets = 0;
    if (count > 0) {
        entries = m_countKind == CStrokeCount::Entries ? count : count - 1u;
        offsets = entries + 1;
    }
    if (kOffsetTable + uint64_t{2} * offsets > bytes.size()) return vn_ret::ReadFailed;
    int32_t previous = 0;
    for (uint32_t i = 0; i < offsets; ++i) {
        const int32_t offset = LoadI16(bytes.data() + kOffsetTable + 2 * i);
        // An offset may equal the end of the data, so an entry can start where no byte is left;
        // the byte accessors check for that.
        if (offset < 0 || kHeaderSize + static_cast<uint64_t>(offset) > bytes.size())
            return vn_ret::ReadFailed;
        // Equal offsets are allowed and give an empty entry. Rising order keeps each entry's end
        // at or behind its start.
        if (offset < previous) return vn_ret::ReadFailed;
        previous = offset;
    }
    // Members are set only after all checks, so a refused table stays empty.
    m_data.assign(bytes.begin(), bytes.end());
    m_count = count;
    m_entries = entries;
    return vn_ret::Success;
}

void CStrokeTable::Clear() {
    m_data.clear();
    m_count = 0;
    m_entries = 0;
}

// Also valid for entry == m_entries, the closing offset, which EntryEnd needs for the last entry.
size_t CStrokeTable::EntryStart(uint32_t entry) const {
    return kHeaderSize + static_cast<size_t>(LoadI16(m_data.data() + kOffsetTable + 2 * size_t{entry}));
}

vn_ret CStrokeTable::CheckEntry(uint32_t entry) const {
    // Tests the stored count, not the entries: a font table with count 1 is loaded but has no
    // entry, so it gives Refused, not NotOpen.
    if (m_count == 0) return vn_ret::NotOpen;
    if (entry >= m_entries) return vn_ret::Refused;
    return vn_ret::Success;
}

vn_ret CStrokeTable::GetEntryByte(uint32_t entry, uint32_t* out) const {
    if (const vn_ret rc = CheckEntry(entry); rc != vn_ret::Success) return rc;
    if (out == nullptr) return vn_ret::Refused;
    const size_t at = EntryStart(entry);
    *out = at < m_data.size() ? m_data[at] : 0u;
    return vn_ret::Success;
}

vn_ret CStrokeTable::GetEntryBytes(uint32_t entry, CPoint* out) const {
    if (const vn_ret rc = CheckEntry(entry); rc != vn_ret::Success) return rc;
    if (out == nullptr) return vn_ret::Refused;
    const size_t at = EntryStart(entry);
    // Bytes from 0x80 up turn negative: 0xE0 reads as -32.
    const auto signedAt = [&](size_t p) { return p < m_data.size() ? static_cast<int8_t>(m_data[p]) : 0; };
    *out = CPoint(signedAt(at), signedAt(at + 1));
    return vn_ret::Success;
}

std::span<const uint8_t> CStrokeTable::GetStrokes(uint32_t entry) const {
    if (CheckEntry(entry) != vn_ret::Success) return {};
    const size_t start = EntryStart(entry) + 2;
    const size_t end = EntryEnd(entry);
    // Compared before subtracting, because the unsigned length would wrap for an entry shorter
    // than 2 bytes.
    if (start >= end) return {};
    return std::span<const uint8_t>(m_data).subspan(start, end - start);
}

// Positions add up from (0, 0). The pairs (10, 0), (0, 10), (5, 1) give the stroke (0, 0), (10,
// 0), (10, 5); the odd dy then lifts the pen and starts a new stroke at (15, 5).
vn_ret CStrokeTable::Replay(uint32_t entry, CDrawDevice& device) {
    if (const vn_ret rc = CheckEntry(entry); rc != vn_ret::Success) return rc;
    const std::span<const uint8_t> strokes = GetStrokes(entry);
    m_points.clear();
    int32_t x = 0;
    int32_t y = 0;
    m_points.emplace_back(x, y);
    const auto flush = [&] {
        // A lone point is dropped, so an entry that begins with a pen-up move draws nothing from
        // the origin.
        if (m_points.size() >= 2) device.Polyline(static_cast<int>(m_points.size()), m_points.data());
        m_points.clear();
    };
    // A trailing odd byte is no pair and is ignored.
    for (size_t p = 0; p + 1 < strokes.size(); p += 2) {
        const int dx = static_cast<int8_t>(strokes[p]);
        const int dy = static_cast<int8_t>(strokes[p + 1]);
        x += dx;
        if (dy % 2 != 0) {
            flush();
            // Subtracting 1 first takes out the pen bit and keeps negative steps exact: -5 gives
            // -3, while -5 / 2 would give -2.
            y += (dy - 1) / 2;  // pen up: a new stroke starts here
        } else {
            y += dy / 2;
        }
        m_points.emplace_back(x, y);
    }
    flush();
    return vn_ret::Success;
}
