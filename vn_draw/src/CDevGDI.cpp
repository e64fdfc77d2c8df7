// The GDI device: construction, target modes, the colour table and palettes, blinking and the lock.
#include "vn_draw/CDevGDI.h"

#include <algorithm>
#include <array>

namespace {

// The system's default palette: the twenty static colours of a 256-colour display.
constexpr std::array<COLORREF, 20> kDefaultPalette = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0, 0xC0DCC0, 0xF0CAA6,
    0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

}  // namespace

// Keeps the device's colours, target mode and lock. The image's colour table is the source of
// colours: SetColorTable fills it, the device and print palettes are copies made from it,
// BlinkStep swaps entries in it and NearestIndex searches it. Printing needs an order of calls:
// SetTargetMode(Printer) builds the print palette, SelectPrintPalette lends it to the target, and
// the next SetTargetMode takes it back. Apart from Lock and Unlock themselves, the methods here do
// not call the lock.
CDevGDI::CDevGDI(uint32_t batchLimit) : m_batchLimit(batchLimit) {
    m_image.Create(10, 10);
    CPaletteEx initial;
    initial.CreateFromColors(kDefaultPalette);
    SetColorTable(&initial);
    m_devicePalette = CreatePaletteFromTable(false);
}

CDevGDI::~CDevGDI() = default;

bool CDevGDI::Lock() {
    return m_lock.Lock(CZEB_INFINITE);
}

bool CDevGDI::Unlock() {
    return m_lock.Unlock();
}

const CBox* CDevGDI::GetExtentRect() const {
    return &m_extentBox;
}

TargetMode CDevGDI::SetTargetMode(TargetMode mode) {
    const TargetMode previous = m_targetMode;
    m_targetMode = mode;
    NoteStateChange();  // pieces on one pixel are left out only where nothing else sees them
    // The target holds a bare pointer to the print palette, so it gets its old one back before the
    // print palette is destroyed. Setting Printer again while printing also passes here, and the
    // target then needs a new SelectPrintPalette.
    if (previous == TargetMode::Printer) {
        if (m_target) m_target->SelectPalette(m_savedPalette);
        m_savedPalette = nullptr;
        m_printPalette.reset();
    }
    if (mode == TargetMode::Printer) {
        m_printPalette = std::make_unique<CPaletteEx>(CreatePaletteFromTable(true));
    }
    return previous;
}

// Outside printer mode there is no print palette and the target is given null. A null result means
// either no target or a target that had no palette before.
const CPaletteEx* CDevGDI::SelectPrintPalette(CPrintTarget* target) {
    m_target = target;
    if (!target) return nullptr;
    m_savedPalette = target->SelectPalette(m_printPalette.get());
    return m_savedPalette;
}

int32_t CDevGDI::SetBatchLimit(int32_t n) {
    // A value out of range is not clamped to the nearer end: -1 gives kMaxBatchLimit, not 0.
    m_batchLimit = static_cast<uint32_t>(n >= 0 && n <= kMaxBatchLimit ? n : kMaxBatchLimit);
    return static_cast<int32_t>(m_batchLimit);
}

// Polylines still waiting are dropped, not drawn, so flush first if they matter. The count must be
// set before the device palette is built, since CreatePaletteFromTable reads it. A null or empty
// palette leaves no batches at all.
bool CDevGDI::SetPalette(const CPaletteEx* palette) {
    m_colorCount = SetColorTable(palette);
    m_devicePalette = CreatePaletteFromTable(false);
    m_imageChanged = true;
    m_batches.clear();
    m_batches.resize(m_colorCount);
    m_batchCount = m_batches.size();
    return true;
}

uint32_t CDevGDI::SetColorTable(const CPaletteEx* palette) {
    if (!palette || palette->IsEmpty()) return 0;
    const size_t n = std::min(palette->GetEntryCount(), kMaxPaletteEntries);
    gdi::ColorTable& table = m_image.Colors();
    for (size_t i = 0; i < n; ++i) {
        const PaletteEntry e = palette->GetEntry(i);
        table[i] = {e.blue, e.green, e.red, 0};
    }
    // Two greys follow the palette's own colours and are counted with them: 3 colours fill entries
    // 0 to 2, the greys take 3 and 4, and 5 is returned. kMaxPaletteEntries must therefore leave
    // room for two more.
    table[n] = {128, 128, 128, 0};
    table[n + 1] = {192, 192, 192, 0};
    return static_cast<uint32_t>(n + 2);
}

CPaletteEx CDevGDI::CreatePaletteFromTable(bool forPrint) const {
    const size_t n = std::min<size_t>(m_colorCount, 256);
    std::vector<PaletteEntry> entries(n);
    for (size_t i = 0; i < n; ++i) {
        const gdi::Rgbq& c = m_image.Colors()[i];
        entries[i] = {c.red, c.green, c.blue, 0};
        // Only exact white turns black for print; the entry keeps its index, so colour numbers
        // mean the same in both palettes.
        if (forPrint && c.red == 255 && c.green == 255 && c.blue == 255) entries[i] = {0, 0, 0, 0};
    }
    CPaletteEx palette;
    palette.CreateFromLog(entries);
    return palette;
}

// Swaps each highlight colour with its right-hand neighbour, so a second step with the same
// indices restores the table. The device palette is a separate copy and does not blink.
bool CDevGDI::BlinkStep() {
    if (GetHighlightCount() == 0) return false;
    gdi::ColorTable& table = m_image.Colors();
    for (const int32_t i : m_blinkIndices) {
        // Both entries of the pair must be in use: with 5 colours the last index accepted is 3.
        // The 64-bit sum keeps the largest int32_t from overflowing.
        if (i < 0 ||
            static_cast<int64_t>(i) + 1 >= static_cast<int64_t>(std::min<uint32_t>(m_colorCount, 256))) {
            continue;
        }
        std::swap(table[static_cast<size_t>(i)], table[static_cast<size_t>(i) + 1]);
    }
    return true;
}

std::vector<CPoint> CDevGDI::GetPointBatch(size_t color) const {
    return color < m_batches.size() ? m_batches[color].points.ToVector() : std::vector<CPoint>{};
}

std::vector<int32_t> CDevGDI::GetCountBatch(size_t color) const {
    return color < m_batches.size() ? m_batches[color].counts.ToVector() : std::vector<int32_t>{};
}

// A batch whose pieces were all left out still counts as waiting.
bool CDevGDI::HasWaitingBatches() const {
    return std::any_of(m_batches.begin(), m_batches.end(),
                       [](const CGdiBatch& b) { return b.HoldsPieces(); });
}

// Gives opaque 0xAARRGGBB, so pure red is 0xFFFF0000; an index beyond the palette gives opaque
// black.
uint32_t CDevGDI::PaletteIndexColor(uint32_t index) const {
    if (index >= m_devicePalette.GetEntryCount()) return 0xFF000000u;
    const PaletteEntry e = m_devicePalette.GetEntry(index);
    return 0xFF000000u | (uint32_t{e.red} << 16) | (uint32_t{e.green} << 8) | e.blue;
}

uint8_t CDevGDI::NearestIndex(COLORREF color) const {
    const int r = static_cast<int>(color & 0xFF), g = static_cast<int>((color >> 8) & 0xFF),
              b = static_cast<int>((color >> 16) & 0xFF);
    // At least one entry is searched, so an empty table answers 0, and at most 256, so the index
    // fits the uint8_t result.
    const size_t n = std::clamp<size_t>(m_colorCount, 1, 256);
    size_t best = 0;
    int bestDistance = 1 << 30;
    for (size_t i = 0; i < n; ++i) {
        const gdi::Rgbq& c = m_image.Colors()[i];
        const int d = (c.red - r) * (c.red - r) + (c.green - g) * (c.green - g) + (c.blue - b) * (c.blue - b);
        // The strict comparison keeps the lowest index among equally near colours.
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
            if (d == 0) break;
        }
    }
    return static_cast<uint8_t>(best);
}
