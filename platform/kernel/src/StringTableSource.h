// Reading the string table's source files (resources/strings/*.tsv) and writing the C++ table the
// build compiles. Used by the build-time generator; kept in the library so that tests reach it.
//
// A source file is UTF-8 text, one string per line: id<TAB>english[<TAB>french]. The id is decimal,
// 0..65535. Lines that are empty or start with '#' are skipped; a carriage return before the line
// feed and a leading byte-order mark are ignored. In the texts \n, \t and \\ stand for a line break, a
// tab and a backslash; any other backslash sequence is an error. The English text must not be empty;
// an empty or missing French text means the English one serves. Every character must exist in
// Windows-1252, the code page the texts are stored in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kernel::string_table {

struct SourceString {
    uint16_t id = 0;
    std::string english;  // Windows-1252
    std::string french;   // Windows-1252; empty when there is none
    std::string origin;   // "file:line", for messages
};

// Appends the strings of one file to `strings`. On a fault returns false and sets `error` to
// "file:line: reason"; `strings` then holds the entries read before the fault.
bool ParseSource(std::string_view text, std::string_view fileName, std::vector<SourceString>& strings,
                 std::string& error);

// Sorts by id; false with `error` naming both places when an id occurs twice.
bool SortAndCheck(std::vector<SourceString>& strings, std::string& error);

// The C++ source that defines kEntries and kEntryCount for sorted, checked strings.
std::string GenerateTable(const std::vector<SourceString>& strings);

}  // namespace kernel::string_table
