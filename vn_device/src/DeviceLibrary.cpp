// The device's libraries of fonts, line styles, symbols, markers and colours, and the record modes that
// fill definitions with shapes.
#include <algorithm>
#include <cstring>

#include "vn_device/CDrawDevice.h"

// Bounded by the field size, so a name filling the whole field needs no terminator. The comparison
// is bytewise, which puts ASCII capitals before small letters.
bool CompareLibraryItemNames(const LibraryItem& a, const LibraryItem& b) {
    return std::strncmp(a.name, b.name, kDefinitionNameSize) < 0;
}

// Gives the font one placeholder glyph per byte value, so DrawString can index by character before
// SetGlyph has filled anything. An existing font of the same number is replaced together with its
// glyphs.
bool CDrawDevice::AddFont(uint32_t font, std::string_view name) {
    CFontDef def;
    CopyDefinitionName(def.name, name);
    def.glyphs.assign(256, CSymbolDef(0, "Undefined", CPoint(0, 0), CPoint(1, 0),
                                      CDoubleRect(0.0, 0.0, 52.0661157, 52.0661157)));
    m_fonts[static_cast<int32_t>(font)] = std::move(def);
    return true;
}

// The slot comes from the glyph's own number, not from a parameter. AddFont must have run first,
// and a font made by it accepts codes 0 to 255; anything else returns false and changes nothing.
bool CDrawDevice::SetGlyph(uint32_t font, const CSymbolDef& glyph) {
    const auto it = m_fonts.find(static_cast<int32_t>(font));
    if (it == m_fonts.end()) return false;
    const int32_t code = glyph.Number();
    if (code < 0 || static_cast<size_t>(code) >= it->second.glyphs.size()) return false;
    it->second.glyphs[static_cast<size_t>(code)] = glyph;
    return true;
}

bool CDrawDevice::AddSymbol(const CSymbolDef& symbol) {
    m_symbols.insert_or_assign(symbol.Number(), symbol);
    m_symbolDirty = true;  // the cached symbol matrix may have been built from the old size
    return true;
}

bool CDrawDevice::AddMarker(const CSymbolDef& marker) {
    m_markers.insert_or_assign(marker.Number(), marker);
    return true;
}

bool CDrawDevice::AddLineStyle(const CSymbolDef& style) {
    // GetDashRule derives its result from the definition's size, so a rule read before this call
    // may no longer match the style.
    ++m_stateVersion;
    m_lineStyles.insert_or_assign(style.Number(), style);
    return true;
}

bool CDrawDevice::AddColor(int32_t index, std::string_view name, uint32_t colorRef) {
    // Only the low 8 bits select the entry: index 256 overwrites colour 0 and -1 overwrites colour
    // 255. GetLibraryItem does not wrap its key this way.
    const uint8_t key = static_cast<uint8_t>(index & 0xFF);
    LibraryItem item;
    item.id = key;
    item.value = colorRef;
    CopyDefinitionName(item.name, name);
    m_colors[key] = item;
    return true;
}

// ---- Recording ----------------------------------------------------------------------------------------

void CDrawDevice::BeginRecord(DeviceMode mode, int32_t number, uint32_t font, uint32_t code) {
    // The mode routes the primitives and m_record names where recorded shapes go. Both change
    // together, so shapes cannot land in the target of an earlier recording.
    m_mode = mode;
    m_record = RecordTarget{mode, number, font, code};
}

// Does not create the glyph: the font has to exist already, or AppendShape finds no target and
// drops the shapes. The font chosen here also stays the current one for DrawString after EndGlyph.
bool CDrawDevice::BeginGlyph(uint32_t font, uint32_t code) {
    m_font = font;
    m_glyphCode = code;
    BeginRecord(DeviceMode::RecordGlyph, 0, font, code);
    return true;
}

bool CDrawDevice::BeginLineStyle(uint32_t style) {
    m_lineStyle = style;
    BeginRecord(DeviceMode::RecordLineStyle, static_cast<int32_t>(style), 0, 0);
    return true;
}

bool CDrawDevice::BeginSymbol(int32_t symbol) {
    m_symbolNumber = symbol;
    // The cached matrix was scaled by the size of the previously selected symbol, so DrawSymbol
    // has to rebuild it.
    m_symbolDirty = true;
    BeginRecord(DeviceMode::RecordSymbol, symbol, 0, 0);
    return true;
}

bool CDrawDevice::BeginMarker(uint32_t marker) {
    m_markerNumber = marker;
    BeginRecord(DeviceMode::RecordMarker, static_cast<int32_t>(marker), 0, 0);
    return true;
}

// Serves as the end of every kind of recording. It returns to Draw whatever mode was active, so a
// recording begun inside another does not resume the outer one.
bool CDrawDevice::EndGlyph() {
    BeginRecord(DeviceMode::Draw, 0, 0, 0);
    return true;
}

bool CDrawDevice::EndLineStyle() {
    return EndGlyph();
}

bool CDrawDevice::EndSymbol() {
    return EndGlyph();
}

bool CDrawDevice::EndMarker() {
    return EndGlyph();
}

// Recording modes are the even, non-zero values, the same split that RouteOf makes: 0 draws, 1 and
// 3 hit-test, 2 and 4 record.
bool CDrawDevice::IsRecording() const {
    const uint32_t mode = static_cast<uint32_t>(m_mode);
    return mode != 0 && (mode & 1u) == 0;
}

// Looks the target up anew on each call instead of keeping a pointer, so replacing a font or
// definition in the middle of a recording cannot leave a stale address. Returns null when not
// recording or when the target does not exist.
CSymbolDef* CDrawDevice::RecordDefinition() {
    // BeginHitTest changes m_mode but leaves m_record as it was, so the current mode has to be
    // tested before the stored target is used.
    if (!IsRecording()) return nullptr;
    std::map<int32_t, CSymbolDef>* library = nullptr;
    switch (m_record.mode) {
        case DeviceMode::RecordGlyph: {
            const auto font = m_fonts.find(static_cast<int32_t>(m_record.font));
            if (font == m_fonts.end() || m_record.code >= font->second.glyphs.size()) return nullptr;
            return &font->second.glyphs[m_record.code];
        }
        case DeviceMode::RecordLineStyle:
            library = &m_lineStyles;
            break;
        case DeviceMode::RecordSymbol:
            library = &m_symbols;
            break;
        case DeviceMode::RecordMarker:
            library = &m_markers;
            break;
        default:
            return nullptr;
    }
    const auto it = library->find(m_record.number);
    return it == library->end() ? nullptr : &it->second;
}

// Compares addresses, not numbers, since a symbol and a marker may share a number. The draw
// methods use it to skip a definition that would otherwise append to its own shapes while
// replaying them.
bool CDrawDevice::IsRecordTarget(const CSymbolDef* definition) {
    return IsRecording() && definition == RecordDefinition();
}

void CDrawDevice::AppendShape(std::unique_ptr<CShape> shape) {
    // Without a target the shape is not moved, and it is destroyed when the parameter goes out of
    // scope.
    if (CSymbolDef* target = RecordDefinition()) target->AddShape(std::move(shape));
}

// ---- Look-ups --------------------------------------------------------------------------------------------

namespace {

// Uses find because operator[] would insert a missing key. The returned pointer stays valid while
// the entry remains in the map, even if others are added.
const CSymbolDef* Find(const std::map<int32_t, CSymbolDef>& library, int32_t number) {
    const auto it = library.find(number);
    return it == library.end() ? nullptr : &it->second;
}

void ReportDefinition(const CSymbolDef& def, LibraryItem* out) {
    // The id is the definition's own number, so the default entry reports its own number and not
    // the key that was asked for.
    out->id = static_cast<uint32_t>(def.Number());
    out->value = 0;
    CopyDefinitionName(out->name, def.GetName());
}

}  // namespace

const CSymbolDef* CDrawDevice::FindSymbol(int32_t number) const {
    return Find(m_symbols, number);
}

const CSymbolDef* CDrawDevice::FindMarker(int32_t number) const {
    return Find(m_markers, number);
}

const CSymbolDef* CDrawDevice::FindLineStyle(int32_t number) const {
    return Find(m_lineStyles, number);
}

const CFontDef* CDrawDevice::FindFont(int32_t number) const {
    const auto it = m_fonts.find(number);
    return it == m_fonts.end() ? nullptr : &it->second;
}

// Returns 1 on success and -1 for an unknown library or a key above the entry count. A null out
// turns the call into a pure check of those two conditions.
int CDrawDevice::GetLibraryItem(DeviceLibrary library, LibraryItem* out, int32_t key) const {
    const uint32_t which = static_cast<uint32_t>(library);
    if (which > 4) return -1;
    const std::map<int32_t, CSymbolDef>* definitions = nullptr;
    size_t count = 0;
    switch (library) {
        case DeviceLibrary::Symbols:
            definitions = &m_symbols;
            break;
        case DeviceLibrary::Markers:
            definitions = &m_markers;
            break;
        case DeviceLibrary::LineStyles:
            definitions = &m_lineStyles;
            break;
        case DeviceLibrary::Fonts:
            count = m_fonts.size();
            break;
        case DeviceLibrary::Colors:
            count = m_colors.size();
            break;
    }
    if (definitions) count = definitions->size();
    // Both sides are widened to signed 64 bits; compared with a size_t directly, a negative key
    // would turn into a huge value. Here it passes and receives the default entry.
    if (static_cast<int64_t>(key) > static_cast<int64_t>(count)) return -1;
    if (!out) return 1;

    // A missing key reports the library's default entry; nothing is inserted, so a render reading the
    // libraries at the same time never sees a map change under it.
    if (definitions) {
        const CSymbolDef* def = Find(*definitions, key);
        if (def) {
            ReportDefinition(*def, out);
        } else {
            static const CSymbolDef kUndefined;
            ReportDefinition(kUndefined, out);
        }
    } else if (library == DeviceLibrary::Fonts) {
        out->id = static_cast<uint32_t>(key);
        out->value = 0;
        const CFontDef* font = FindFont(key);
        CopyDefinitionName(out->name, font ? std::string_view(font->name) : std::string_view());
    } else {
        // The range is tested before the key is narrowed, or -1 would read colour 255.
        const auto it = key >= 0 && key <= 255 ? m_colors.find(static_cast<uint8_t>(key)) : m_colors.end();
        *out = it != m_colors.end() ? it->second : LibraryItem{};
    }
    return 1;
}

// Clears the output even when it then returns -1. Unsorted definitions and fonts come in map
// order; an empty library still returns 1.
int CDrawDevice::ListLibrary(DeviceLibrary library, std::vector<LibraryItem>& out, bool sorted) const {
    out.clear();
    if (static_cast<uint32_t>(library) > 4) return -1;
    auto list = [&out](const std::map<int32_t, CSymbolDef>& definitions) {
        for (const auto& [number, def] : definitions) {
            LibraryItem item;
            ReportDefinition(def, &item);
            out.push_back(item);
        }
    };
    switch (library) {
        case DeviceLibrary::Symbols:
            list(m_symbols);
            break;
        case DeviceLibrary::Markers:
            list(m_markers);
            break;
        case DeviceLibrary::LineStyles:
            list(m_lineStyles);
            break;
        case DeviceLibrary::Fonts:
            for (const auto& [number, font] : m_fonts) {
                LibraryItem item;
                item.id = static_cast<uint32_t>(number);
                CopyDefinitionName(item.name, font.name);
                out.push_back(item);
            }
            break;
        case DeviceLibrary::Colors:
            for (const auto& [index, item] : m_colors)
                out.push_back(item);
            break;
    }
    // A stable sort keeps entries with the same name in the order they were listed.
    if (sorted && !out.empty()) std::stable_sort(out.begin(), out.end(), CompareLibraryItemNames);
    return 1;
}
