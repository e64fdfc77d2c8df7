// ANSI <-> OEM conversion tables, derived at compile time from the Unicode mappings of the two pages
// (CodePageData.h) and the best-fit fold below.
#include "kernel/CodePage.h"

#include <array>
#include <cstring>
#include <utility>

#include "CodePageData.h"
#include "Utf8.h"

namespace kernel {
namespace {

using Page = std::array<char32_t, 256>;
using ByteMap = std::array<unsigned char, 256>;

struct Fold {
    char32_t code;
    char ascii;
};

// What a character becomes in a page that lacks it: a similar ASCII character. Anything not listed
// (the euro sign, shades and blocks, C1 controls, ...) becomes '?'. Box drawing is handled by rule in
// BestFit: horizontal lines '-' ('=' double), vertical lines '|', corners, tees and crosses '+'.
constexpr Fold kFolds[] = {
    // Windows-1252 characters that the OEM pages lack.
    {0x201A, ','},   // single low quotation mark
    {0x201E, '"'},   // double low quotation mark
    {0x2026, '.'},   // horizontal ellipsis
    {0x2020, '+'},   // dagger
    {0x2021, '+'},   // double dagger
    {0x02C6, '^'},   // modifier circumflex
    {0x2030, '%'},   // per mille sign
    {0x0160, 'S'},   // S caron
    {0x2039, '<'},   // single left angle quotation mark
    {0x0152, 'O'},   // ligature OE
    {0x017D, 'Z'},   // Z caron
    {0x2018, '\''},  // left single quotation mark
    {0x2019, '\''},  // right single quotation mark
    {0x201C, '"'},   // left double quotation mark
    {0x201D, '"'},   // right double quotation mark
    {0x2022, '*'},   // bullet
    {0x2013, '-'},   // en dash
    {0x2014, '-'},   // em dash
    {0x02DC, '~'},   // small tilde
    {0x2122, 'T'},   // trade mark sign
    {0x0161, 's'},   // s caron
    {0x203A, '>'},   // single right angle quotation mark
    {0x0153, 'o'},   // ligature oe
    {0x017E, 'z'},   // z caron
    {0x0178, 'Y'},   // Y diaeresis
    // OEM characters (850, 437, 863) that Windows-1252 lacks, besides box drawing.
    {0x0131, 'i'},  // dotless i
    {0x2017, '_'},  // double low line
    {0x20A7, 'P'},  // peseta sign
    {0x2310, '-'},  // reversed not sign
    {0x03B1, 'a'},  // alpha
    {0x0393, 'G'},  // Gamma
    {0x03C0, 'p'},  // pi
    {0x03A3, 'S'},  // Sigma
    {0x03C3, 's'},  // sigma
    {0x03C4, 't'},  // tau
    {0x03A6, 'F'},  // Phi
    {0x0398, 'T'},  // Theta
    {0x03A9, 'O'},  // Omega
    {0x03B4, 'd'},  // delta
    {0x221E, '8'},  // infinity
    {0x03C6, 'f'},  // phi
    {0x03B5, 'e'},  // epsilon
    {0x2229, 'n'},  // intersection
    {0x2261, '='},  // identical to
    {0x2265, '>'},  // greater-than or equal to
    {0x2264, '<'},  // less-than or equal to
    {0x2320, '('},  // top half integral
    {0x2321, ')'},  // bottom half integral
    {0x2248, '~'},  // almost equal to
    {0x2219, '.'},  // bullet operator
    {0x221A, 'v'},  // square root
    {0x207F, 'n'},  // superscript n
};

constexpr unsigned char BestFit(char32_t code) {
    if (code < 0x80) return static_cast<unsigned char>(code);
    if (code >= 0x2500 && code <= 0x257F) {
        if (code == 0x2500 || code == 0x2501) return '-';
        if (code == 0x2550) return '=';
        if (code == 0x2502 || code == 0x2503 || code == 0x2551) return '|';
        return '+';
    }
    for (const Fold& fold : kFolds) {
        if (fold.code == code) return static_cast<unsigned char>(fold.ascii);
    }
    return '?';
}

constexpr int FindByte(const Page& page, char32_t code) {
    for (int b = 0; b < 256; ++b) {
        if (page[static_cast<std::size_t>(b)] == code) return b;
    }
    return -1;
}

// For every byte of `from`: the byte of `to` with the same character, else its best fit.
constexpr ByteMap BuildMap(const Page& from, const Page& to) {
    ByteMap map{};
    for (std::size_t b = 0; b < 256; ++b) {
        const int exact = FindByte(to, from[b]);
        map[b] = exact >= 0 ? static_cast<unsigned char>(exact) : BestFit(from[b]);
    }
    return map;
}

constexpr ByteMap kOemToAnsi = BuildMap(codepage_data::kOemPage, codepage_data::kWindows1252);
constexpr ByteMap kAnsiToOem = BuildMap(codepage_data::kWindows1252, codepage_data::kOemPage);

void Convert(const ByteMap& map, const char* source, char* destination, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        destination[i] = static_cast<char>(map[static_cast<unsigned char>(source[i])]);
    }
}

std::string Converted(const ByteMap& map, std::string_view text) {
    std::string out(text);
    Convert(map, out.data(), out.data(), out.size());
    return out;
}

}  // namespace

unsigned char OemToAnsiChar(unsigned char oem) {
    return kOemToAnsi[oem];
}
unsigned char AnsiToOemChar(unsigned char ansi) {
    return kAnsiToOem[ansi];
}

bool OemToCharA(const char* source, char* destination) {
    if (source == nullptr || destination == nullptr) return true;
    Convert(kOemToAnsi, source, destination, std::strlen(source) + 1);
    return true;
}

bool CharToOemA(const char* source, char* destination) {
    if (source == nullptr || destination == nullptr) return true;
    Convert(kAnsiToOem, source, destination, std::strlen(source) + 1);
    return true;
}

bool OemToCharBuffA(const char* source, char* destination, std::size_t length) {
    if (source == nullptr || destination == nullptr) return true;
    Convert(kOemToAnsi, source, destination, length);
    return true;
}

bool CharToOemBuffA(const char* source, char* destination, std::size_t length) {
    if (source == nullptr || destination == nullptr) return true;
    Convert(kAnsiToOem, source, destination, length);
    return true;
}

std::string OemToAnsi(std::string_view oem) {
    return Converted(kOemToAnsi, oem);
}
std::string AnsiToOem(std::string_view ansi) {
    return Converted(kAnsiToOem, ansi);
}
void OemToAnsiInPlace(std::string& text) {
    Convert(kOemToAnsi, text.data(), text.data(), text.size());
}
void AnsiToOemInPlace(std::string& text) {
    Convert(kAnsiToOem, text.data(), text.data(), text.size());
}

char32_t AnsiToUnicode(unsigned char ansi) {
    return codepage_data::kWindows1252[ansi];
}

int UnicodeToAnsiExact(char32_t code) {
    if (code < 0x80) return static_cast<int>(code);
    return FindByte(codepage_data::kWindows1252, code);
}

unsigned char UnicodeToAnsiBestFit(char32_t code) {
    const int exact = UnicodeToAnsiExact(code);
    return exact >= 0 ? static_cast<unsigned char>(exact) : BestFit(code);
}

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (const char c : ansi)
        utf8::Append(out, AnsiToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToAnsi(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t code = utf8::Decode(text, pos);
        out.push_back(static_cast<char>(code == utf8::kInvalid ? '?' : UnicodeToAnsiBestFit(code)));
    }
    return out;
}

bool Utf8ToAnsiExact(std::string_view text, std::string& ansi) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t code = utf8::Decode(text, pos);
        const int exact = code == utf8::kInvalid ? -1 : UnicodeToAnsiExact(code);
        if (exact < 0) return false;
        out.push_back(static_cast<char>(exact));
    }
    ansi = std::move(out);
    return true;
}

bool IsAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace kernel
