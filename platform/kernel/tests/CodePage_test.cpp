// OEM (850) <-> ANSI (1252) conversion over every byte, the best fit of characters one page lacks,
// and the Unicode boundary used by the user interface.
#include "kernel/CodePage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kernel {
namespace {

struct BytePair {
    unsigned char from;
    unsigned char to;
};

TEST(CodePage, AsciiIsUnchangedBothWays) {
    for (int b = 0; b < 128; ++b) {
        EXPECT_EQ(OemToAnsiChar(static_cast<unsigned char>(b)), b) << b;
        EXPECT_EQ(AnsiToOemChar(static_cast<unsigned char>(b)), b) << b;
    }
}

TEST(CodePage, OemToAnsiKnownCharacters) {
    const BytePair cases[] = {
        {0x80, 0xC7},  // C cedilla
        {0x81, 0xFC},  // u diaeresis
        {0x82, 0xE9},  // e acute
        {0x9C, 0xA3},  // pound sign
        {0x9E, 0xD7},  // multiplication sign
        {0x9F, 0x83},  // f hook: in both pages
        {0xE1, 0xDF},  // sharp s
        {0xFA, 0xB7},  // middle dot
        {0xFF, 0xA0},  // no-break space
        {0xD5, 'i'},   // dotless i: not in 1252
        {0xF2, '_'},   // double low line
        {0xB3, '|'},   // box: vertical
        {0xBA, '|'},   // box: double vertical
        {0xC4, '-'},   // box: horizontal
        {0xCD, '='},   // box: double horizontal
        {0xC9, '+'},   // box: double down and right
        {0xC5, '+'},   // box: cross
        {0xB0, '?'},   // light shade
        {0xDB, '?'},   // full block
        {0xFE, '?'},   // black square
    };
    for (const BytePair& c : cases) {
        EXPECT_EQ(OemToAnsiChar(c.from), c.to) << std::hex << int{c.from};
    }
}

TEST(CodePage, AnsiToOemKnownCharacters) {
    const BytePair cases[] = {
        {0xE9, 0x82},  // e acute
        {0xC7, 0x80},  // C cedilla
        {0xA0, 0xFF},  // no-break space
        {0x83, 0x9F},  // f hook
        {0x80, '?'},   // euro sign
        {0x81, '?'},   // unassigned
        {0x82, ','},   // single low quotation mark
        {0x84, '"'},   // double low quotation mark
        {0x85, '.'},   // ellipsis
        {0x8A, 'S'},   // S caron
        {0x8C, 'O'},   // OE
        {0x91, '\''},  // left single quotation mark
        {0x93, '"'},   // left double quotation mark
        {0x96, '-'},   // en dash
        {0x97, '-'},   // em dash
        {0x98, '~'},   // small tilde
        {0x9A, 's'},   // s caron
        {0x9F, 'Y'},   // Y diaeresis
    };
    for (const BytePair& c : cases) {
        EXPECT_EQ(AnsiToOemChar(c.from), c.to) << std::hex << int{c.from};
    }
}

// 225 characters exist in both pages (256 minus the 31 each page has alone). Exactly those round-trip,
// without two bytes sharing a partner; every other byte converts to an ASCII stand-in.
TEST(CodePage, SharedCharactersRoundTripAndTheRestFallBelow128) {
    int ansiRoundTrips = 0;
    int oemRoundTrips = 0;
    std::set<unsigned char> oemPartners;
    std::set<unsigned char> ansiPartners;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const unsigned char oem = AnsiToOemChar(byte);
        if (OemToAnsiChar(oem) == byte) {
            ++ansiRoundTrips;
            EXPECT_TRUE(oemPartners.insert(oem).second) << b;
        } else {
            EXPECT_LT(oem, 128) << b;
        }
        const unsigned char ansi = OemToAnsiChar(byte);
        if (AnsiToOemChar(ansi) == byte) {
            ++oemRoundTrips;
            EXPECT_TRUE(ansiPartners.insert(ansi).second) << b;
        } else {
            EXPECT_LT(ansi, 128) << b;
        }
    }
    EXPECT_EQ(ansiRoundTrips, 225);
    EXPECT_EQ(oemRoundTrips, 225);
}

// The font loader skips a glyph from 129 up whose OEM code falls below 128: exactly 81..9F but 83.
TEST(CodePage, AnsiBytesWithoutOemFormAreTheC1RangeButFHook) {
    for (int b = 0x80; b < 256; ++b) {
        const bool lacking = b <= 0x9F && b != 0x83;
        EXPECT_EQ(AnsiToOemChar(static_cast<unsigned char>(b)) < 128, lacking) << std::hex << b;
    }
}

TEST(CodePage, TextFormsConvertInPlaceAndStopAtTheirLength) {
    char text[] = "caf\x82 \xC4";
    ASSERT_TRUE(OemToCharA(text, text));
    EXPECT_STREQ(text, "caf\xE9 -");
    ASSERT_TRUE(CharToOemA(text, text));
    EXPECT_STREQ(text, "caf\x82 -");

    char source[] = {'\x82', '\0', '\x82'};
    char converted[3] = {};
    ASSERT_TRUE(OemToCharBuffA(source, converted, 3));  // the counted form passes the NUL
    EXPECT_EQ(std::string(converted, 3), std::string("\xE9\0\xE9", 3));
    ASSERT_TRUE(CharToOemBuffA(converted, converted, 1));
    EXPECT_EQ(std::string(converted, 3), std::string("\x82\0\xE9", 3));

    char untouched[] = "\x82";
    char destination[] = "xx";
    ASSERT_TRUE(OemToCharA(untouched, destination));  // NUL-terminated form stops at the NUL
    EXPECT_EQ(std::string(destination, 2), std::string("\xE9\0", 2));

    EXPECT_TRUE(OemToCharA(nullptr, destination));
    EXPECT_EQ(OemToAnsi(std::string("\x82\0\x9C", 3)), std::string("\xE9\0\xA3", 3));
    std::string value = "\xE9\x80";
    AnsiToOemInPlace(value);
    EXPECT_EQ(value, "\x82?");
    OemToAnsiInPlace(value);
    EXPECT_EQ(value, "\xE9?");
    EXPECT_EQ(AnsiToOem("\xC9t\xE9"), "\x90t\x82");
}

TEST(CodePage, UnicodeBoundary) {
    EXPECT_EQ(AnsiToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(AnsiToUnicode(0x81), U'\u0081');
    EXPECT_EQ(AnsiToUnicode(0xFF), U'\u00FF');
    EXPECT_EQ(UnicodeToAnsiExact(U'\u20AC'), 0x80);
    EXPECT_EQ(UnicodeToAnsiExact(U'\u0141'), -1);  // L stroke is not in 1252
    EXPECT_EQ(UnicodeToAnsiBestFit(U'\u0141'), '?');
    EXPECT_EQ(UnicodeToAnsiBestFit(U'\u03B1'), 'a');

    const std::string ansi = "Caf\xE9 \x80 \x9C";
    const std::string utf8 = AnsiToUtf8(ansi);
    EXPECT_EQ(utf8, "Caf\xC3\xA9 \xE2\x82\xAC \xC5\x93");
    EXPECT_EQ(Utf8ToAnsi(utf8), ansi);
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(one)), one) << b;
    }
}

TEST(CodePage, MalformedUtf8BecomesQuestionMarks) {
    struct Case {
        const char* utf8;
        const char* ansi;
    };
    const Case cases[] = {
        {"\xC0\x80", "??"},            // overlong NUL
        {"\xE2\x82", "??"},            // cut short
        {"a\xFFz", "a?z"},             // invalid lead byte
        {"\xED\xA0\x80", "???"},       // surrogate
        {"\xF4\x90\x80\x80", "????"},  // above U+10FFFF
        {"\xF0\x9F\x98\x80", "?"},     // valid but outside 1252
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.utf8;
}

// Names convert exactly or not at all: every byte round-trips, and a text with a code point the page
// lacks, or with a malformed sequence, has no ANSI form.
TEST(CodePage, ExactUtf8ToAnsiRefusesWhatThePageLacks) {
    std::string ansi;
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        ASSERT_TRUE(Utf8ToAnsiExact(AnsiToUtf8(one), ansi)) << b;
        EXPECT_EQ(ansi, one) << b;
    }
    ASSERT_TRUE(Utf8ToAnsiExact("R\xC3\xA9seau/plan \xE2\x82\xAC.grf", ansi));
    EXPECT_EQ(ansi, "R\xE9seau/plan \x80.grf");
    const char* const refused[] = {
        "\xD0\xA1\xD0\xB5\xD1\x82\xD1\x8C",  // Cyrillic
        ("a\xC5\x81"
         "b"),               // L stroke (split so that the escape ends before the b)
        "caf\xE9",           // Latin-1 bytes, not UTF-8
        "\xC0\x80",          // overlong NUL
        "\xF0\x9F\x98\x80",  // outside the page
    };
    for (const char* text : refused) {
        ansi = "kept";
        EXPECT_FALSE(Utf8ToAnsiExact(text, ansi)) << text;
        EXPECT_EQ(ansi, "kept");
    }
    EXPECT_TRUE(IsAscii("plan/PLAN.grf"));
    EXPECT_FALSE(IsAscii("R\xE9seau"));
}

}  // namespace
}  // namespace kernel
