// CPaletteEx: a drawing palette as a plain value (colour entries with their flags byte), built from colours
// or a bitmap's colour table, compared, and turned into the black-and-white forms used for printing.
// CPalMsgHandler is the palette-message handler of the map window, which true-colour displays never need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// A colour as 0x00BBGGRR: red in byte 0, green in byte 1, blue in byte 2. Byte 3 becomes a palette
// entry's flags when colours are turned into a palette.
using COLORREF = uint32_t;

// One palette entry: a colour and its flags byte.
struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// A palette of 1 to kMaxEntries entries, or none (the empty state, as a palette object that holds no
// palette yet). Copies are deep; the object has no thread affinity, and a const palette may be read from
// any number of threads.
class CPaletteEx {
  public:
    // Entry flags: an entry reserved for palette animation, and one that must not be matched to an
    // existing system colour.
    static constexpr uint8_t kFlagReserved = 0x01;
    static constexpr uint8_t kFlagNoCollapse = 0x04;
    // A logical palette counts its entries in 16 bits.
    static constexpr std::size_t kMaxEntries = 0xFFFF;
    // A bitmap info block: the 40-byte header, then the colour table of 4-byte entries (blue, green,
    // red, reserved).
    static constexpr std::size_t kBitmapHeaderSize = 40;
    static constexpr std::size_t kBitCountOffset = 14;  // u16
    static constexpr std::size_t kClrUsedOffset = 32;   // u32

    CPaletteEx() = default;
    // The copy constructor copies as CopyFrom does (so a copy of an empty palette is empty).
    CPaletteEx(const CPaletteEx& other) = default;
    // Plain assignment: afterwards this palette equals other, even when other is empty. CopyFrom is the
    // assignment that keeps this palette when other has none.
    CPaletteEx& operator=(const CPaletteEx& other) = default;

    // Nothing when other has no entries; otherwise this palette takes other's entries (count included).
    CPaletteEx& CopyFrom(const CPaletteEx& other);

    // One entry per colour: red := byte 0, green := byte 1, blue := byte 2, flags := byte 3. False, with
    // the palette unchanged, for no colours or more than kMaxEntries.
    bool CreateFromColors(std::span<const COLORREF> colors);

    // From a bitmap info block (header and colour table, as bytes). The entry count is the header's
    // used-colours count, or when that is 0: 2 for 1 bit per pixel, 16 for 4, 256 for 8 (any other depth
    // fails). Entries take red, green and blue of the table, flags 0. False, with the palette unchanged,
    // when the block is shorter than its header and table or the count exceeds kMaxEntries.
    bool CreateFromDIB(std::span<const uint8_t> bitmapInfo);

    // From the entries of a logical palette. False, unchanged, for none or more than kMaxEntries.
    bool CreateFromLog(std::span<const PaletteEntry> entries);

    // Every entry whose red, green and blue are all 255 becomes black; flags are kept.
    void WhiteToBlack();
    // Entry 0 white, every other entry black ("black on white" printing); flags are kept.
    void MakeMonoWhiteFirst();
    // Entry 0 black, every other entry white; flags are kept.
    void MakeMonoBlackFirst();

    bool IsEmpty() const { return m_entries.empty(); }
    std::size_t GetEntryCount() const { return m_entries.size(); }
    std::span<const PaletteEntry> GetEntries() const { return m_entries; }
    // The entry at index; a zero entry outside the palette.
    PaletteEntry GetEntry(std::size_t index) const;
    // The entry as a colour with its flags in the top byte, the form CreateFromColors takes.
    COLORREF GetColor(std::size_t index) const;

    // Structural equality: same entries (flags included), and two empty palettes are equal.
    friend bool operator==(const CPaletteEx&, const CPaletteEx&) = default;

  private:
    std::vector<PaletteEntry> m_entries;
};

// True when both palettes hold the same number of entries and every entry agrees in red, green, blue
// and flags. An empty palette has no entries to read, so it equals no palette, not even another empty
// one (use operator== for plain value equality).
bool PalettesEqual(const CPaletteEx& a, const CPaletteEx& b);
inline bool PalettesDiffer(const CPaletteEx& a, const CPaletteEx& b) {
    return !PalettesEqual(a, b);
}

// The map window's palette-message handler. A 256-colour display asks windows to realise their
// palettes; a true-colour display sends no palette messages, so there is nothing to hook or realise.
// The class exists so that the view code that installs it reads as it always has.
class CPalMsgHandler {
  public:
    // Remembers that the view installed it (the view installs it once); nothing is hooked.
    bool Install(const void* window, const void* palette) {
        m_installed = window != nullptr;
        (void)palette;
        return true;
    }
    bool IsInstalled() const { return m_installed; }
    // No system palette exists to realise into: no entries change.
    unsigned DoRealizePalette(bool foreground) const {
        (void)foreground;
        return 0;
    }

  private:
    bool m_installed = false;
};
