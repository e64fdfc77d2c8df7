// CFontTable: the stroke fonts of a configuration: a font list ("idx", one font file name per line)
// whose files ("<name>.fnt" beside the list) are recorded as fonts of glyphs into a drawing device.
#pragma once

#include <cstdint>
#include <string>

#include "VN_Doc/VN_Result.h"
#include "vn_support/CNameList.h"

class CDrawDevice;

// Created, given its list, asked to Define into a device and dropped. Runs on the user-interface thread.
class CFontTable {
  public:
    // Every glyph's range is (0, 0, kGlyphRange, kGlyphRange): its size is 52.
    static constexpr double kGlyphRange = 52.0661157;
    static constexpr uint32_t kFirstCode = 32;  // entry j is character code 32 + j
    static constexpr uint32_t kLastCode = 255;  // later entries are not glyphs

    // The extension of path is replaced by "idx" and the list loaded: its result (OpenFailed when
    // missing). Refused (1) for a null path.
    vn_ret SetFile(const char* path);
    // The program-wide "ANSIFonts" setting: glyphs are numbered by the OEM code of their ANSI character.
    void SetAnsi(bool ansi) { m_ansi = ansi; }
    bool GetAnsi() const { return m_ansi; }
    // Line k names font k: "<line>.fnt" in the list's folder (found ignoring case). A file that does not
    // load is skipped and its number stays unused. The font is named after the file ("roman" gives
    // "Roman"); entry j becomes the glyph of code 32 + j, up to code 255, with advance (a0, 0). Takes
    // the device lock. Refused (1) for a null device, NotOpen (12) for an empty list, else Success.
    vn_ret Define(CDrawDevice* device);

    const CNameList& GetNames() const { return m_names; }
    // The file font k is read from, and its name as AddFont receives it.
    std::string FontFilePath(size_t line) const;
    static std::string FontName(const std::string& fontFile);

  private:
    CNameList m_names;
    std::string m_path;
    bool m_ansi = false;
};
