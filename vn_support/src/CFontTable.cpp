// CFontTable: the font list and its stroke fonts recorded as fonts of glyphs.
#include "vn_support/CFontTable.h"

#include "SupportFiles.h"
#include "TolvanCore/CZEB_FilePaths.h"
#include "TolvanCore/CZEB_Path.h"
#include "kernel/AnsiCase.h"
#include "kernel/CodePage.h"
#include "vn_device/CDeviceLock.h"
#include "vn_device/CDrawDevice.h"
#include "vn_support/CStrokeTable.h"

// Turns a list of stroke font files into device fonts, one glyph per table entry. SetFile must
// come first: it keeps the path and reads the list, and Define answers NotOpen while that list is
// empty. Define then holds the device lock while it loads each listed file in turn into one reused
// stroke table and records its entries as glyphs.
vn_ret CFontTable::SetFile(const char* path) {
    if (path == nullptr) return vn_ret::Refused;
    try {
        m_path = path;
        return m_names.Load(CZEB_SetExtension(m_path, "idx").c_str());
    } catch (const std::bad_alloc&) {
        return vn_ret::OutOfMemory;
    }
}

// The list's own path supplies the directory, whatever directory the line names.
std::string CFontTable::FontFilePath(size_t line) const {
    const char* name = m_names.GetName(line);
    if (name == nullptr) return {};
    return CZEB_SetExtension(CZEB_ReplaceDirectory(name, m_path), "fnt");
}

// Lower-cases the whole base name, then raises its first letter: "ROMAN.FNT" gives "Roman".
std::string CFontTable::FontName(const std::string& fontFile) {
    std::string name = CZEB_Path::Split(fontFile.c_str()).fname.GetString();
    kernel::AnsiMakeLower(name);
    if (!name.empty()) name[0] = static_cast<char>(kernel::AnsiToUpper(static_cast<unsigned char>(name[0])));
    return name;
}

vn_ret CFontTable::Define(CDrawDevice* device) {
    if (device == nullptr) return vn_ret::Refused;
    if (m_names.IsEmpty()) return vn_ret::NotOpen;
    const CDeviceLock lock(*device);
    CStrokeTable strokes(CStrokeCount::Offsets);
    for (size_t k = 0; k < m_names.GetCount(); ++k) {
        const std::string file = FontFilePath(k);
        if (strokes.Load(file.c_str()) != vn_ret::Success) continue;
        const auto font = static_cast<uint32_t>(k);
        device->AddFont(font, FontName(file));
        for (uint32_t j = 0; j < strokes.GetEntryCount() && kFirstCode + j <= kLastCode; ++j) {
            const auto c = static_cast<unsigned char>(kFirstCode + j);
            unsigned char code = c;
            if (m_ansi) {
                code = kernel::AnsiToOemChar(c);
                // An ANSI letter without an OEM form would take the place of a plain ASCII glyph.
                if (c >= 129 && code < 128) continue;
            }
            // The advance is the entry's first byte taken as unsigned, so it runs from 0 to 255.
            uint32_t advance = 0;
            (void)strokes.GetEntryByte(j, &advance);  // j lies within the table
            const char name[2] = {static_cast<char>(code), '\0'};
            device->SetGlyph(font,
                             CSymbolDef(code, name, CPoint(0, 0), CPoint(static_cast<int32_t>(advance), 0),
                                        CDoubleRect(0, 0, kGlyphRange, kGlyphRange)));
            // Polylines replayed between BeginGlyph and EndGlyph become the shapes of this glyph.
            device->BeginGlyph(font, code);
            (void)strokes.Replay(j, *device);  // j lies within the table
            device->EndGlyph();
        }
    }
    return vn_ret::Success;
}
