// Lookup in the generated string table and the choice of its language.
#include "kernel/StringTable.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string_view>

#include "StringTableData.h"

namespace kernel {
namespace {

// -1 until the language is first needed or set.
std::atomic<int> g_language{-1};

}  // namespace

// The first of the three variables that is set and not empty decides alone: LC_ALL=C with
// LANG=fr_FR gives English, because LANG is not reached.
ResourceLanguage LanguageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        return std::string_view(value).substr(0, 2) == "fr" ? ResourceLanguage::French
                                                            : ResourceLanguage::English;
    }
    return ResourceLanguage::English;
}

ResourceLanguage GetResourceLanguage() {
    int language = g_language.load(std::memory_order_acquire);
    if (language < 0) {
        int expected = -1;
        // The environment's language is stored only if the value is still -1, so a concurrent
        // SetResourceLanguage is not overwritten.
        g_language.compare_exchange_strong(expected, static_cast<int>(LanguageFromEnvironment()),
                                           std::memory_order_acq_rel);
        // Reading again picks up whichever value won.
        language = g_language.load(std::memory_order_acquire);
    }
    return static_cast<ResourceLanguage>(language);
}

void SetResourceLanguage(ResourceLanguage language) {
    g_language.store(static_cast<int>(language), std::memory_order_release);
}

std::string_view FindResString(uint32_t id, ResourceLanguage language) {
    using string_table::kEntries;
    const auto* end = kEntries + string_table::kEntryCount;
    // The binary search relies on the table being sorted by id. An id above 65535 matches no
    // entry.
    const auto* entry = std::lower_bound(
        kEntries, end, id, [](const string_table::Entry& e, uint32_t wanted) { return e.id < wanted; });
    if (entry == end || entry->id != id) return {};
    // A missing French text falls back to English. The returned view points into the static table,
    // so it needs no copy to stay valid.
    if (language == ResourceLanguage::French && entry->french != nullptr) return entry->french;
    return entry->english;
}

std::string LoadResString(uint32_t id) {
    return std::string(FindResString(id, GetResourceLanguage()));
}

}  // namespace kernel
