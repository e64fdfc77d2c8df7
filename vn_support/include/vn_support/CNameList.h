// CNameList: the text file of names beside a stroke table ("stx" line styles, "qsx" quick symbols, "idx"
// the font list). Line k of the file is name k.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "VN_Doc/VN_Result.h"

// Names are bytes of the ANSI code page, kept as read. Not thread-safe: one owner uses it.
class CNameList {
  public:
    // A line is cut into pieces of at most this many characters; each piece is one name.
    static constexpr size_t kMaxNameLength = 255;
    // The name of a line that is empty once trimmed.
    static constexpr const char* kEmptyName = "????";

    // Frees the current names, then reads every line of the text file (found by its exact name, else
    // ignoring case; '\' separates folders too). Lines end at LF; a CR before it and the blanks around
    // the name are trimmed (tab, LF, VT, FF, CR, blank); a Ctrl-Z ends the text as the Windows runtime's
    // text mode does; a NUL ends the name of its line. OpenFailed (13) when the file cannot be opened or
    // read, else Success. Refused (1) for a null path. Only the first 16 MiB of a file are read.
    vn_ret Load(const char* path);
    // The same from text already in memory; always Success.
    vn_ret LoadFromText(std::span<const uint8_t> text);
    void FreeNames() { m_names.clear(); }

    size_t GetCount() const { return m_names.size(); }
    bool IsEmpty() const { return m_names.empty(); }
    bool HasName(size_t index) const { return index < m_names.size(); }
    // The name at index, NUL-terminated; null past the end. Valid until the next Load or FreeNames.
    const char* GetName(size_t index) const;

  private:
    void AddLine(std::string_view line);

    std::vector<std::string> m_names;
};
