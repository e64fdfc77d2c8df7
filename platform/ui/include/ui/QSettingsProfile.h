// QSettingsProfile: the application's settings profile (kernel::Profile) kept by QSettings in an INI
// file: by default $XDG_CONFIG_HOME/ZEB/Tolvan.ini (~/.config when unset), organisation "ZEB",
// application "Tolvan", as the registry key "ZEB" held them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kernel/Profile.h"

namespace ui {

// How names and values are stored:
// - The Profile API speaks ANSI (Windows-1252) bytes; the INI file holds UTF-8. Texts convert at this
//   boundary (kernel::AnsiToUtf8 / Utf8ToAnsi).
// - Section and key names: QSettings would read '/' and '\' as group separators, and configuration and
//   drawing names hold them ("cfg" lives in a section named by the drawing's path). Before a name goes to
//   QSettings, '%' becomes "%25", '/' "%2F" and '\' "%5C" (EncodeName); reading undoes exactly these
//   three (DecodeName, either case of hex digit). QSettings then percent-encodes the name once more for
//   the file, so the section of /maps/plan.grf reads [%252Fmaps%252Fplan.grf] in the INI.
// - Names are compared ignoring case with the ANSI table: a write to an existing name in another case
//   goes to the stored spelling.
// - A hand-written value with bare commas, which QSettings reads as a list, reads back joined by ",".
// - Integers are stored as numbers; reading a text as an integer takes a whole decimal 32-bit number.
// - Sections() and Keys() list names in the order QSettings keeps them (sorted), not in the order of
//   their first write.
// - Writes go to QSettings' memory at once and reach the file at Sync() (also run by the destructor).
//   A write to a profile that cannot be written (QSettings::isWritable false: a read-only file or
//   folder, a path under a regular file; or a file without any write permission bit, which is read-only
//   for root too, as every other save of the system treats it) returns false and changes nothing.
// - A "<file>.lock" left by a writer that was killed while it took the lock is removed before the next
//   write, which would otherwise wait 30 seconds for QLockFile to call it stale.
//
// Thread-safe: one mutex serialises every call.
class QSettingsProfile final : public kernel::Profile {
  public:
    // The user's profile in the XDG configuration folder.
    QSettingsProfile();
    // An INI file at iniPath (tests, sample profiles).
    explicit QSettingsProfile(const std::string& iniPath);
    ~QSettingsProfile() override;
    QSettingsProfile(const QSettingsProfile&) = delete;
    QSettingsProfile& operator=(const QSettingsProfile&) = delete;

    std::optional<std::string> ReadString(std::string_view section, std::string_view key) const override;
    std::optional<int32_t> ReadInt(std::string_view section, std::string_view key) const override;
    bool WriteString(std::string_view section, std::string_view key, std::string_view value) override;
    bool WriteInt(std::string_view section, std::string_view key, int32_t value) override;
    bool DeleteValue(std::string_view section, std::string_view key) override;
    bool DeleteSection(std::string_view section) override;
    std::vector<std::string> Sections() const override;
    std::vector<std::string> Keys(std::string_view section) const override;

    // Writes pending changes to the file and reads changes other programs made; false when QSettings
    // reports an access or format error.
    bool Sync();
    bool Flush() override { return Sync(); }
    // The INI file's path (UTF-8).
    std::string FileName() const;

    // The name forms described above; ANSI in and out.
    static std::string EncodeName(std::string_view name);
    static std::string DecodeName(std::string_view stored);

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace ui
