// The profile's reads with defaults, the comma-joined list helpers and the application's profile.
#include "kernel/Profile.h"

#include <mutex>

#include "kernel/MemoryProfile.h"

namespace kernel {

// Adds fallbacks to a profile's plain reads, stores lists of strings as one comma-joined value,
// and holds the profile shared by the whole application. The list helpers work through the Profile
// interface and so suit any implementation. The shared profile sits in a function-local static
// that is read and replaced under one mutex.
std::string Profile::GetProfileString(std::string_view section, std::string_view key,
                                      std::string_view fallback) const {
    std::optional<std::string> value = ReadString(section, key);
    // The fallback replaces only a missing value; a stored empty text is returned as it is.
    return value ? std::move(*value) : std::string(fallback);
}

int32_t Profile::GetProfileInt(std::string_view section, std::string_view key, int32_t fallback) const {
    return ReadInt(section, key).value_or(fallback);
}

void GetProfileList(const Profile& profile, std::string_view section, std::string_view key,
                    std::vector<std::string>* list) {
    if (list == nullptr) return;
    list->clear();
    const std::string text = profile.GetProfileString(section, key);
    // Without this test an empty text would give a list with one empty item.
    if (text.empty()) return;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            // The rest after the last comma is an item too, so "a,,b" gives "a", "" and "b", and
            // "a," gives "a" and "".
            list->push_back(text.substr(start));
            return;
        }
        list->push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

bool WriteProfileList(Profile& profile, std::string_view section, std::string_view key,
                      const std::vector<std::string>& list) {
    if (list.empty()) return profile.DeleteValue(section, key);
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text.push_back(',');
        // Items are joined without escaping, so they must not contain commas themselves: "a,b"
        // would be read back as two items.
        text.append(list[i]);
    }
    return profile.WriteString(section, key, text);
}

namespace {

std::mutex& ApplicationProfileMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<Profile>& ApplicationProfileSlot() {
    static std::shared_ptr<Profile> profile = std::make_shared<MemoryProfile>();
    return profile;
}

}  // namespace

std::shared_ptr<Profile> ApplicationProfile() {
    const std::lock_guard lock(ApplicationProfileMutex());
    // The caller gets its own reference, so the profile stays alive for it even if another one is
    // set meanwhile.
    return ApplicationProfileSlot();
}

void SetApplicationProfile(std::shared_ptr<Profile> profile) {
    // Null installs a fresh, empty profile, so the slot does not become null.
    if (profile == nullptr) profile = std::make_shared<MemoryProfile>();
    const std::lock_guard lock(ApplicationProfileMutex());
    ApplicationProfileSlot() = std::move(profile);
}

}  // namespace kernel
