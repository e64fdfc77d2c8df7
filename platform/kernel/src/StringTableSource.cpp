// Parser of the string table's .tsv sources and writer of the generated table.
#include "StringTableSource.h"

#include <algorithm>
#include <cstdio>

#include "Utf8.h"
#include "kernel/CodePage.h"

namespace kernel::string_table {
namespace {

// Turns the text of string sources into a C++ table. ParseSource splits each line into fields,
// decodes them and appends an entry with its origin; it can be called for several files with the
// same vector. SortAndCheck then orders the collected entries and refuses repeated ids, and
// GenerateTable writes them out. The first two stop at the first fault and describe it with file
// and line.
std::string Where(std::string_view fileName, std::size_t line) {
    return std::string(fileName) + ":" + std::to_string(line);
}

bool ParseId(std::string_view text, uint16_t& id) {
    // Five digits at most keep the value at or below 99999, so the sum cannot overflow; leading
    // zeros are accepted, and "00042" is 42.
    if (text.empty() || text.size() > 5) return false;
    uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    // Tested before narrowing, as 65536 would otherwise turn into 0.
    if (value > 0xFFFF) return false;
    id = static_cast<uint16_t>(value);
    return true;
}

// Resolves the escapes and converts UTF-8 to Windows-1252; false with `reason` on a fault.
bool DecodeText(std::string_view text, std::string& out, std::string& reason) {
    out.clear();
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '\\') {
            // A zero character marks that nothing follows the backslash.
            const char next = pos + 1 < text.size() ? text[pos + 1] : '\0';
            if (next == 'n') {
                out.push_back('\n');
            } else if (next == 'r') {
                out.push_back('\r');
            } else if (next == 't') {
                out.push_back('\t');
            } else if (next == '\\') {
                out.push_back('\\');
            } else {
                reason = next == '\0'
                             ? "backslash at the end of a text"
                             : std::string("unknown escape \\") + next + " (use \\n, \\r, \\t or \\\\)";
                return false;
            }
            pos += 2;
            continue;
        }
        // Decode moves pos past the character, so the start is kept to name the offending byte in
        // the message.
        const std::size_t start = pos;
        const char32_t code = utf8::Decode(text, pos);
        if (code == utf8::kInvalid) {
            char hex[8];
            // Going through unsigned char keeps bytes from 0x80 up from being sign-extended into
            // eight hex digits.
            std::snprintf(hex, sizeof hex, "%02X",
                          static_cast<unsigned>(static_cast<unsigned char>(text[start])));
            reason = std::string("malformed UTF-8 at byte 0x") + hex;
            return false;
        }
        // A negative result means that the code page has no such character; the exact conversion
        // is used so that none is silently replaced.
        const int ansi = UnicodeToAnsiExact(code);
        if (ansi < 0) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
            reason = std::string("character ") + name + " is not in Windows-1252";
            return false;
        }
        out.push_back(static_cast<char>(ansi));
    }
    return true;
}

// A C++ string literal of ANSI bytes: printable ASCII as is, everything else as a 3-digit octal escape
// (which, unlike a hex escape, cannot swallow the digits that follow).
std::string Literal(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Quote and backslash would end or alter the literal, and question marks could form
        // trigraphs, so they are escaped too. The byte 0xE9 becomes \351.
        if (b >= 0x20 && b < 0x7F && c != '"' && c != '\\' && c != '?') {
            out.push_back(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", static_cast<unsigned>(b));
            out += escape;
        }
    }
    out.push_back('"');
    return out;
}

}  // namespace

bool ParseSource(std::string_view text, std::string_view fileName, std::vector<SourceString>& strings,
                 std::string& error) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        // Skipped lines are counted as well, so messages give the line number an editor shows.
        ++lineNumber;
        // The last line may lack a line feed: npos is then cut to the text's size, and the removal
        // below is limited likewise.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;

        std::vector<std::string_view> fields;
        while (true) {
            const std::size_t tab = line.find('\t');
            // For the last field tab is npos, and substr takes all that remains. A tab at the end
            // of the line gives an empty last field, so an empty French text is accepted.
            fields.push_back(line.substr(0, tab));
            if (tab == std::string_view::npos) break;
            line.remove_prefix(tab + 1);
        }
        const std::string where = Where(fileName, lineNumber);
        if (fields.size() < 2 || fields.size() > 3) {
            error = where + ": expected id<TAB>english[<TAB>french], found " + std::to_string(fields.size()) +
                    " field(s)";
            return false;
        }
        SourceString entry;
        // The origin stays with the entry because SortAndCheck needs it after the files have been
        // merged and reordered.
        entry.origin = where;
        if (!ParseId(fields[0], entry.id)) {
            error = where + ": id '" + std::string(fields[0]) + "' is not a number from 0 to 65535";
            return false;
        }
        std::string reason;
        // The French text is decoded only if the English one succeeded, so the reason belongs to
        // the first fault.
        if (!DecodeText(fields[1], entry.english, reason) ||
            (fields.size() == 3 && !DecodeText(fields[2], entry.french, reason))) {
            error = where + ": " + reason;
            return false;
        }
        if (entry.english.empty()) {
            error = where + ": string " + std::to_string(entry.id) + " has no English text";
            return false;
        }
        // Reached only by entries that passed every check, so a fault leaves no partial entry
        // behind.
        strings.push_back(std::move(entry));
    }
    return true;
}

bool SortAndCheck(std::vector<SourceString>& strings, std::string& error) {
    // A stable sort keeps equal ids in reading order, so the message blames the later definition
    // and points to the earlier one.
    std::stable_sort(strings.begin(), strings.end(),
                     [](const SourceString& a, const SourceString& b) { return a.id < b.id; });
    for (std::size_t i = 1; i < strings.size(); ++i) {
        // After sorting, equal ids are neighbours, so comparing each entry with the one before
        // finds every duplicate.
        if (strings[i].id == strings[i - 1].id) {
            error = strings[i].origin + ": string " + std::to_string(strings[i].id) +
                    " is already defined at " + strings[i - 1].origin;
            return false;
        }
    }
    return true;
}

std::string GenerateTable(const std::vector<SourceString>& strings) {
    std::string out =
        "// Generated at build time from resources/strings/*.tsv; edit those files, not this one.\n"
        "#include \"StringTableData.h\"\n\n"
        "namespace kernel::string_table {\n\n"
        "const Entry kEntries[] = {\n";
    for (const SourceString& s : strings) {
        // An empty French text is written as nullptr, which FindResString takes as the sign to use
        // English. Id 7 with "Yes" and no French gives the row {7, "Yes", nullptr}.
        out += "    {" + std::to_string(s.id) + ", " + Literal(s.english) + ", " +
               (s.french.empty() ? std::string("nullptr") : Literal(s.french)) + "},\n";
    }
    // The placeholder is not counted: kEntryCount stays 0, so a lookup does not see it.
    if (strings.empty()) out += "    {0, \"\", nullptr},  // placeholder: an array cannot be empty\n";
    out += "};\n\nconst std::size_t kEntryCount = " + std::to_string(strings.size()) +
           ";\n\n}  // namespace kernel::string_table\n";
    return out;
}

}  // namespace kernel::string_table
