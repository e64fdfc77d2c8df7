// The layout of the generated string table (StringTable.cpp in the build tree), sorted by id.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kernel::string_table {

struct Entry {
    uint16_t id;
    const char* english;  // ANSI text, never null
    const char* french;   // ANSI text, or null when the string has no French form
};

extern const Entry kEntries[];
extern const std::size_t kEntryCount;

}  // namespace kernel::string_table
