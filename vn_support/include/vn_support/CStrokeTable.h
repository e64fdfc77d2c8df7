// CStrokeTable: a binary table of small vector drawings ("stl" line styles, "qsy" quick symbols, "fnt"
// stroke fonts), read whole and validated, whose entries replay as polylines through a drawing device.
//
// Layout (little-endian): bytes 0-15 a header the readers do not interpret; u16 count at 16; then signed
// 16-bit entry offsets relative to byte 16. Entry i runs from 16 + off[i] up to 16 + off[i + 1]: byte a0
// (pattern length, glyph advance, or a quick symbol's origin x as a signed byte), byte a1 (a quick
// symbol's origin y), then stroke pairs (dx, dy) of signed bytes. dy = 2 * step + pen-up bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "VN_Doc/VN_Result.h"
#include "vn_device/CPoint.h"

class CDrawDevice;

// Whether the count at byte 16 includes the offset that closes the last entry. Font files count their
// offsets (count - 1 glyphs); line-style and quick-symbol files count their entries and carry one more
// offset behind them.
enum class CStrokeCount {
    Entries,  // "stl", "qsy": count entries, count + 1 offsets
    Offsets,  // "fnt": count offsets, count - 1 entries
};

// Not thread-safe; Replay runs under the device lock held by the caller.
class CStrokeTable {
  public:
    static constexpr size_t kHeaderSize = 16;
    static constexpr size_t kOffsetTable = 18;  // the first entry offset
    // No offset reaches past 16 + 32767 and no table past 18 + 2 * 65536: bytes beyond are never read.
    static constexpr size_t kMaxUsefulSize = kOffsetTable + 2 * 65536;

    explicit CStrokeTable(CStrokeCount countKind) : m_countKind(countKind) {}

    // Refused (1) for a null path; OpenFailed (13) when the file does not open (CZEB_File_w32, read
    // access shared for reading: it pushes its own record); OutOfMemory (23); ReadFailed (15) when it
    // cannot be read or its table is malformed. Any failure leaves no entries.
    vn_ret Load(const char* path);
    // Validates and takes a copy of the table's bytes: Success, or ReadFailed (15) and no entries for a
    // table shorter than 18 bytes, an offset table that runs past the end, an offset that is negative or
    // past the end, or offsets that decrease.
    vn_ret LoadFromBytes(std::span<const uint8_t> bytes);
    void Clear();

    // The stored count (0 when nothing is loaded).
    uint16_t GetCount() const { return m_count; }
    // The entries that carry a closing offset: addressable by the operations below.
    uint32_t GetEntryCount() const { return m_entries; }

    // NotOpen (12) when nothing is loaded (count 0), Refused (1) for an entry not below the entry count.
    // a0 unsigned; an attribute byte that would lie past the end of the file reads as 0.
    vn_ret GetEntryByte(uint32_t entry, uint32_t* out) const;
    // (a0, a1) as signed bytes.
    vn_ret GetEntryBytes(uint32_t entry, CPoint* out) const;
    // Draws the entry's strokes through CDrawDevice::Polyline; in a record mode they become shapes of
    // the definition being recorded.
    vn_ret Replay(uint32_t entry, CDrawDevice& device);
    // The entry's stroke bytes (after a0 and a1); empty for an entry shorter than 2 bytes.
    std::span<const uint8_t> GetStrokes(uint32_t entry) const;

  private:
    vn_ret CheckEntry(uint32_t entry) const;
    size_t EntryStart(uint32_t entry) const;
    size_t EntryEnd(uint32_t entry) const { return EntryStart(entry + 1); }

    const CStrokeCount m_countKind;
    std::vector<uint8_t> m_data;  // the table's bytes (at most kMaxUsefulSize)
    uint16_t m_count = 0;
    uint32_t m_entries = 0;
    std::vector<CPoint> m_points;  // the stroke being replayed; keeps its capacity
};
