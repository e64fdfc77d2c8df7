// The in-memory profile: sections and values in first-write order, names matched ignoring case.
#include "kernel/MemoryProfile.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "kernel/AnsiCase.h"

namespace kernel {
namespace {

// Keeps settings in memory as a list of sections, each holding a list of key and value entries,
// where a value is either text or a 32-bit number. Reads and writes find their target by linear
// search through the Find helpers, which take no lock themselves, so the public methods hold
// m_mutex first. Both write methods go through Store, and a value written as one type can be read
// as the other, converted on reading.
bool SameName(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AnsiToUpper(static_cast<unsigned char>(x)) ==
                      AnsiToUpper(static_cast<unsigned char>(y));
           });
}

// The number of a text that is wholly a decimal integer of 32 bits, optionally signed.
std::optional<int32_t> WholeNumber(std::string_view text) {
    // std::from_chars accepts a minus sign but no plus sign, so a plus is removed beforehand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text left over after the number rejects it: "12" gives 12, while "12x" and "2147483648" (out
    // of range) both give nothing.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

// The pointer leads into m_sections, so it holds only under the lock and until a section is added
// or erased.
const MemoryProfile::Section* MemoryProfile::FindSection(std::string_view name) const {
    for (const Section& section : m_sections) {
        if (SameName(section.name, name)) return &section;
    }
    return nullptr;
}

MemoryProfile::Section* MemoryProfile::FindSection(std::string_view name) {
    // std::as_const selects the const overload; without it this function would call itself.
    // Casting the const away is valid because the profile is not const here.
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

const MemoryProfile::Value* MemoryProfile::FindValue(std::string_view section, std::string_view key) const {
    const Section* found = FindSection(section);
    // A missing section and a missing key both come back as null, so callers test only once.
    if (found == nullptr) return nullptr;
    for (const Entry& entry : found->entries) {
        if (SameName(entry.key, key)) return &entry.value;
    }
    return nullptr;
}

std::optional<std::string> MemoryProfile::ReadString(std::string_view section, std::string_view key) const {
    const std::lock_guard lock(m_mutex);
    const Value* value = FindValue(section, key);
    if (value == nullptr) return std::nullopt;
    // A value stored as a number is read as its decimal text, so 42 gives "42".
    if (const auto* number = std::get_if<int32_t>(value)) return std::to_string(*number);
    return std::get<std::string>(*value);
}

std::optional<int32_t> MemoryProfile::ReadInt(std::string_view section, std::string_view key) const {
    const std::lock_guard lock(m_mutex);
    const Value* value = FindValue(section, key);
    if (value == nullptr) return std::nullopt;
    if (const auto* number = std::get_if<int32_t>(value)) return *number;
    // Stored text is parsed on each read; text that is not a whole number counts as no value.
    return WholeNumber(std::get<std::string>(*value));
}

bool MemoryProfile::Store(std::string_view section, std::string_view key, Value value) {
    const std::lock_guard lock(m_mutex);
    // The flag is tested under the same lock as the change, so SetReadOnly cannot take effect
    // halfway through a write.
    if (m_readOnly) return false;
    Section* target = FindSection(section);
    // An unknown section is created at the end, which keeps the order of first writing.
    if (target == nullptr) target = &m_sections.emplace_back(Section{std::string(section), {}});
    for (Entry& entry : target->entries) {
        if (SameName(entry.key, key)) {
            // Only the value is replaced: the entry keeps its place and the spelling its key was
            // first written with, and the value's type may change.
            entry.value = std::move(value);
            return true;
        }
    }
    target->entries.push_back(Entry{std::string(key), std::move(value)});
    return true;
}

bool MemoryProfile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    return Store(section, key, std::string(value));
}

bool MemoryProfile::WriteInt(std::string_view section, std::string_view key, int32_t value) {
    return Store(section, key, value);
}

bool MemoryProfile::DeleteValue(std::string_view section, std::string_view key) {
    const std::lock_guard lock(m_mutex);
    if (m_readOnly) return false;
    Section* target = FindSection(section);
    // Deleting something that does not exist succeeds; false means only that the profile is
    // read-only.
    if (target == nullptr) return true;
    // The section stays even when its last entry goes, so Sections still lists it.
    std::erase_if(target->entries, [&](const Entry& entry) { return SameName(entry.key, key); });
    return true;
}

bool MemoryProfile::DeleteSection(std::string_view section) {
    const std::lock_guard lock(m_mutex);
    if (m_readOnly) return false;
    std::erase_if(m_sections, [&](const Section& entry) { return SameName(entry.name, section); });
    return true;
}

std::vector<std::string> MemoryProfile::Sections() const {
    const std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    names.reserve(m_sections.size());
    for (const Section& section : m_sections)
        names.push_back(section.name);
    return names;
}

std::vector<std::string> MemoryProfile::Keys(std::string_view section) const {
    const std::lock_guard lock(m_mutex);
    std::vector<std::string> keys;
    // An unknown section gives an empty list, the same as a section without entries.
    if (const Section* found = FindSection(section)) {
        for (const Entry& entry : found->entries)
            keys.push_back(entry.key);
    }
    return keys;
}

void MemoryProfile::SetReadOnly(bool readOnly) {
    const std::lock_guard lock(m_mutex);
    m_readOnly = readOnly;
}

}  // namespace kernel
