// The user's settings profile: named sections holding named string and integer values, the stand-in
// for the Win32 registry profile. The application backs it with QSettings; tests and
// headless tools use MemoryProfile (kernel/MemoryProfile.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kernel {

// Contract of every implementation:
// - Section and key names are ANSI texts compared IGNORING CASE (as registry names are), with the ANSI
//   upper-case table; a stored name keeps the spelling of its first write. Values keep their bytes.
// - A value is a string or an integer. Reading a string value as an integer gives its number when the
//   whole text is a decimal integer (optional sign) that fits in 32 bits, else nothing; reading an
//   integer value as a string gives its decimal text.
// - Writes return false when the profile cannot be written (a read-only store); the profile is then
//   unchanged. Deleting something absent succeeds and changes nothing.
// - Enumeration lists names in the order in which they were first written.
// - Implementations are safe to call from several threads; most callers use the user-interface thread.
class Profile {
  public:
    virtual ~Profile() = default;

    virtual std::optional<std::string> ReadString(std::string_view section, std::string_view key) const = 0;
    virtual std::optional<int32_t> ReadInt(std::string_view section, std::string_view key) const = 0;

    virtual bool WriteString(std::string_view section, std::string_view key, std::string_view value) = 0;
    virtual bool WriteInt(std::string_view section, std::string_view key, int32_t value) = 0;

    // Removes one value (the profile-string write with no value) or a whole section with all its values
    // (the profile-string write with no key).
    virtual bool DeleteValue(std::string_view section, std::string_view key) = 0;
    virtual bool DeleteSection(std::string_view section) = 0;

    virtual std::vector<std::string> Sections() const = 0;
    // The keys of one section; empty for an absent section.
    virtual std::vector<std::string> Keys(std::string_view section) const = 0;

    // Makes the values written so far durable; false when the store reports that it failed (a full
    // disk, a file that became read-only). A store without a file has nothing to do.
    virtual bool Flush() { return true; }

    // The framework's reads with a default: the value, or `fallback` when it is absent (or, for
    // GetProfileInt, not a number).
    std::string GetProfileString(std::string_view section, std::string_view key,
                                 std::string_view fallback = {}) const;
    int32_t GetProfileInt(std::string_view section, std::string_view key, int32_t fallback) const;
};

// Reads a list kept as one comma-joined value. With a null `list` it does nothing. Otherwise it empties
// the list, reads the value (absent counts as empty) and, unless the text is empty, splits it at every
// ',' keeping empty pieces: "A,,B" gives A, "", B; "A," gives A, "". Never fails.
void GetProfileList(const Profile& profile, std::string_view section, std::string_view key,
                    std::vector<std::string>* list);

// Writes a list as one value: the entries joined by ',' with nothing around them (no quoting, no
// trailing comma). An empty list deletes the value. The write's result is returned; callers
// may ignore it. An entry holding ',' reads back as several entries.
bool WriteProfileList(Profile& profile, std::string_view section, std::string_view key,
                      const std::vector<std::string>& list);

// The application's profile, shared by every layer (the data layer reads "ANSIFonts" from it). Until
// SetApplicationProfile installs one, a process-wide empty MemoryProfile serves. Thread-safe; the
// application installs its profile at start-up before other threads run.
std::shared_ptr<Profile> ApplicationProfile();
void SetApplicationProfile(std::shared_ptr<Profile> profile);

}  // namespace kernel
