// CPaletteEx: palette construction from colours and colour tables, comparison and the mono forms.
#include "vn_device/CPaletteEx.h"

#include <algorithm>

#include "kernel/LittleEndian.h"

namespace {

using kernel::LoadU16;
using kernel::LoadU32;

// Builds palettes from colour values, a bitmap's colour table or ready entries, and rewrites them
// for two-colour use. The create methods check their input before touching m_entries, so a
// rejected call returns false and leaves the old palette in place. The recolouring methods change
// red, green and blue but keep each entry's flags, which travel in the top byte of a COLORREF.
constexpr PaletteEntry kBlack{0, 0, 0, 0};
constexpr PaletteEntry kWhite{255, 255, 255, 0};

// Sets the colour of e and keeps its flags.
void Recolour(PaletteEntry& e, const PaletteEntry& colour) {
    e.red = colour.red;
    e.green = colour.green;
    e.blue = colour.blue;
}

}  // namespace

CPaletteEx& CPaletteEx::CopyFrom(const CPaletteEx& other) {
    // An empty source is ignored, so this palette then keeps its present entries.
    if (this != &other && !other.m_entries.empty()) m_entries = other.m_entries;
    return *this;
}

bool CPaletteEx::CreateFromColors(std::span<const COLORREF> colors) {
    if (colors.empty() || colors.size() > kMaxEntries) return false;
    // Filled aside and moved in at the end, so a failed allocation leaves the palette as it was.
    std::vector<PaletteEntry> entries(colors.size());
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const COLORREF c = colors[i];
        // The lowest byte is red: 0x04030201 gives red 1, green 2, blue 3 and flags 4. GetColor
        // packs them back in the same order.
        entries[i] = PaletteEntry{static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                                  static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 24)};
    }
    m_entries = std::move(entries);
    return true;
}

bool CPaletteEx::CreateFromDIB(std::span<const uint8_t> bitmapInfo) {
    // The full header must be present before any of its fields is read.
    if (bitmapInfo.size() < kBitmapHeaderSize) return false;
    uint64_t count = LoadU32(bitmapInfo.data() + kClrUsedOffset);
    // A zero count stands for the full table of the bit depth, so 4 bits mean 16 colours; depths
    // other than 1, 4 and 8 then fail. A nonzero count is accepted at any depth.
    if (count == 0) {
        switch (LoadU16(bitmapInfo.data() + kBitCountOffset)) {
            case 1:
                count = 2;
                break;
            case 4:
                count = 16;
                break;
            case 8:
                count = 256;
                break;
            default:
                return false;
        }
    }
    // The used-colours count comes from the file: it must fit a palette and the bytes given.
    if (count > kMaxEntries || kBitmapHeaderSize + 4 * count > bitmapInfo.size()) return false;
    std::vector<PaletteEntry> entries(static_cast<std::size_t>(count));
    // The table is read from directly behind a header of the fixed size, four bytes a colour.
    const uint8_t* quad = bitmapInfo.data() + kBitmapHeaderSize;
    for (auto& e : entries) {
        e = PaletteEntry{quad[2], quad[1], quad[0], 0};  // stored blue, green, red, reserved
        quad += 4;
    }
    m_entries = std::move(entries);
    return true;
}

bool CPaletteEx::CreateFromLog(std::span<const PaletteEntry> entries) {
    if (entries.empty() || entries.size() > kMaxEntries) return false;
    // The source must not be a view of this palette's own entries, which vector's assign does not
    // permit.
    m_entries.assign(entries.begin(), entries.end());
    return true;
}

void CPaletteEx::WhiteToBlack() {
    for (auto& e : m_entries) {
        // Only pure white matches; 255, 255, 254 keeps its colour.
        if (e.red == 255 && e.green == 255 && e.blue == 255) Recolour(e, kBlack);
    }
}

// The former colours play no part: the position alone decides, and an empty palette stays empty.
void CPaletteEx::MakeMonoWhiteFirst() {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        Recolour(m_entries[i], i == 0 ? kWhite : kBlack);
}

void CPaletteEx::MakeMonoBlackFirst() {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        Recolour(m_entries[i], i == 0 ? kBlack : kWhite);
}

PaletteEntry CPaletteEx::GetEntry(std::size_t index) const {
    // An index past the end yields a default entry instead of an error, and GetColor passes that
    // on.
    return index < m_entries.size() ? m_entries[index] : PaletteEntry{};
}

COLORREF CPaletteEx::GetColor(std::size_t index) const {
    const PaletteEntry e = GetEntry(index);
    // Widened before shifting, because a flags byte of 128 or more shifted by 24 would not fit a
    // signed int.
    return static_cast<COLORREF>(e.red) | (static_cast<COLORREF>(e.green) << 8) |
           (static_cast<COLORREF>(e.blue) << 16) | (static_cast<COLORREF>(e.flags) << 24);
}

bool PalettesEqual(const CPaletteEx& a, const CPaletteEx& b) {
    // An empty palette equals nothing, not even another empty one.
    if (a.IsEmpty() || b.IsEmpty()) return false;
    return std::ranges::equal(a.GetEntries(), b.GetEntries());
}
