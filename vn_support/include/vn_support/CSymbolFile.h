// CSymbolFile: a symbol library: an index ("idx") of 80-byte entries naming each symbol with its origin
// and range, and a graphics element file ("grf") of the same name whose elements carry their symbol's
// number in the fcode. Define records each run of elements into its symbol through the device.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "VN_Doc/VN_Result.h"
#include "vn_device/CBox.h"
#include "vn_device/CPoint.h"

class CDrawDevice;
class VN_GraphicsFile;

// One index entry, all 80 bytes as read. Offsets: 4 u32 number, 8 the 20-byte name, 28/32 i32 origin,
// 36/40/44/48 i32 range x1, y1, x2, y2; the other bytes are not interpreted.
struct SymbolIndexEntry {
    static constexpr size_t kSize = 80;
    static constexpr size_t kNameOffset = 8;
    static constexpr size_t kNameSize = 20;

    std::array<uint8_t, kSize> bytes{};

    uint32_t Number() const;
    CPoint Origin() const;
    CDoubleRect Range() const;
    // The name: its characters up to the first blank or unprintable one, at most 20.
    std::string Name() const;
    // The 20 name bytes up to the first NUL (never past them), lower-cased: the text the "(deleted)"
    // test looks at.
    std::string LowerNameField() const;
};

// Not thread-safe; one owner uses it on the user-interface thread.
class CSymbolFile {
  public:
    using Table = std::map<uint32_t, SymbolIndexEntry>;

    // Reads "<path>.idx" (the extension replaced) into the table, emptied first. Refused (1) for a null
    // path; OpenFailed (13); SupportFileSize (10), with error 36 and the path pushed, when the size is
    // not a multiple of 80; ReadFailed (15); OutOfMemory (23), with error 10 pushed. Entries whose origin
    // x is 0 or whose name field holds "(deleted)" in any case are left out; a later entry replaces an
    // earlier one of the same number.
    vn_ret Open(const char* path);
    // The same for index bytes in memory (no file, nothing pushed; 10 for a bad size).
    vn_ret LoadIndex(std::span<const uint8_t> bytes);

    // Adds one symbol per table entry (ascending number; advance (0, 0)) to the device, then walks the
    // "<path>.grf" once, header parts only, and records each run of consecutive live elements with one
    // fcode into the symbol of that number (deleted elements neither draw nor split a run; an element of
    // fcode -1 joins the run that follows it). Elements without an index entry record into nothing.
    // Holds the device lock throughout (the element replay re-takes it for its runs). Refused (1) for a
    // null device, NotOpen (12) for an empty table, OpenFailed (13) when the graphics file does not open
    // (nothing defined then), else Success; an element that cannot be read ends the walk.
    vn_ret Define(CDrawDevice* device);

    const Table& GetTable() const { return m_table; }
    const std::string& GetPath() const { return m_path; }

  private:
    void TakeEntry(const uint8_t* bytes);
    // Adds the symbols, then walks the open graphics file and records each group. Under the device lock.
    void RecordSymbols(CDrawDevice& device, VN_GraphicsFile& graphics) const;

    std::string m_path;
    Table m_table;
};
