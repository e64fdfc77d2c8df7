// CRecentFileList: the recently opened path names, newest first, kept in the profile and offered as
// the commands 57616 to 57619 of the File menu.
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/Profile.h"

namespace ui {

class CCmdUI;

class CRecentFileList {
  public:
    static constexpr size_t kDefaultSize = 4;
    // Menu texts of longer path names are shortened to about this many characters.
    static constexpr size_t kDisplayLength = 30;

    // The profile holds entry n (from 1) under `section`, key `entryFormat` with %d replaced by n.
    CRecentFileList(uint32_t firstCommand, std::string section, std::string entryFormat,
                    size_t size = kDefaultSize);

    // Puts `pathName` at the top; an equal entry moves there, and the oldest falls off the end.
    void Add(std::string_view pathName);
    void Remove(size_t index);
    size_t GetCount() const { return m_entries.size(); }
    size_t GetMaxSize() const { return m_maxSize; }
    const std::string& operator[](size_t index) const { return m_entries[index]; }

    // Entries 1 to size; an absent or empty key ends nothing (a gap is skipped). Writing removes the
    // keys past the last entry.
    void ReadList(const kernel::Profile& profile);
    bool WriteList(kernel::Profile& profile) const;

    // The menu text of entry `index`: "&1 " and the path name, shortened when long (never the stored
    // text), with '&' doubled.
    QString GetDisplayName(size_t index) const;
    // The path name as the menu shows it: unchanged up to `maxLength` characters; otherwise the first
    // folder, "...", and the file name with what follows it (the configuration after a comma).
    static std::string ShortenPathName(std::string_view pathName, size_t maxLength = kDisplayLength);

    // The update handler of the commands: entry n shows on command first + n; commands without an
    // entry are hidden, except the first, which keeps the menu's own text and is disabled.
    void UpdateMenu(CCmdUI& cmdUI) const;
    uint32_t GetFirstCommand() const { return m_firstCommand; }

  private:
    std::string KeyOf(size_t index) const;

    const uint32_t m_firstCommand;
    const std::string m_section;
    const std::string m_entryFormat;
    const size_t m_maxSize;
    std::vector<std::string> m_entries;  // ANSI, newest first
};

}  // namespace ui
