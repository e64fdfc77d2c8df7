// Windows-1252 case tables and the case-insensitive order of _stricmp that index files depend on.
#include "kernel/AnsiCase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace kernel {
namespace {

TEST(AnsiCase, LetterPairs) {
    struct Pair {
        unsigned char upper;
        unsigned char lower;
    };
    const Pair pairs[] = {{'A', 'a'},   {'Z', 'z'},   {0xC0, 0xE0}, {0xC9, 0xE9}, {0xD6, 0xF6}, {0xD8, 0xF8},
                          {0xDE, 0xFE}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};
    for (const Pair& p : pairs) {
        EXPECT_EQ(AnsiToUpper(p.lower), p.upper) << std::hex << int{p.lower};
        EXPECT_EQ(AnsiToLower(p.upper), p.lower) << std::hex << int{p.upper};
    }
}

TEST(AnsiCase, CharactersWithoutPartnerKeepTheirCase) {
    // multiplication and division signs, sharp s, micro sign, f hook, ordinals, '@', '[', '_', '`', '{'
    for (const unsigned char c : std::initializer_list<unsigned char>{0xD7, 0xF7, 0xDF, 0xB5, 0x83, 0xAA,
                                                                      0xBA, 0x40, 0x5B, 0x5F, 0x60, 0x7B}) {
        EXPECT_EQ(AnsiToUpper(c), c) << std::hex << int{c};
        EXPECT_EQ(AnsiToLower(c), c) << std::hex << int{c};
    }
}

TEST(AnsiCase, TablesAreInversesWithSixtyPairs) {
    int pairs = 0;
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        if (AnsiToUpper(c) != c) {
            ++pairs;
            EXPECT_EQ(AnsiToLower(AnsiToUpper(c)), c) << b;
            EXPECT_EQ(AnsiToLower(c), c) << b;  // a lower-case letter has no lower form
        }
    }
    EXPECT_EQ(pairs, 60);  // a-z, 30 accented letters, and four pairs in 8A..9F
}

TEST(AnsiCase, MakeUpperAndLower) {
    std::string text = "Caf\xE9 \xDF\x9A_x";
    AnsiMakeUpper(text);
    EXPECT_EQ(text, "CAF\xC9 \xDF\x8A_X");
    char buffer[] = "\xC9T\xC9";
    AnsiMakeLower(buffer);
    EXPECT_STREQ(buffer, "\xE9t\xE9");
    AnsiMakeUpper(static_cast<char*>(nullptr));  // does nothing
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

TEST(AnsiCase, StricmpOrder) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"abc", "ABC", 0},    {"", "", 0},
        {"ab", "abc", -1},                       // a proper prefix orders first
        {"abc", "ab", 1},     {"a_", "aB", -1},  // '_' (5F) orders before every letter (61..7A)
        {"_", "A", -1},       {"Z", "_", 1},
        {"[", "a", -1},       {"`", "A", -1},                 // 60 against 61
        {"{", "Z", 1},        {"\xC9t\xE9", "\xE9T\xC9", 0},  // accented letters fold
        {"\x8A", "\x9A", 0},                                  // S caron
        {"\x9F", "\xFF", 0},                                  // Y diaeresis
        {"\xDF", "SS", 1},     // sharp s stays one byte, above every ASCII letter
        {"z", "\xE0", -1},     // unsigned bytes: 7A < E0
        {"\xD7", "\xF7", -1},  // x and division signs do not fold
        {"A1", "a2", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(_stricmp(c.a, c.b)), c.sign) << c.a << " | " << c.b;
        EXPECT_EQ(Sign(_stricmp(c.b, c.a)), -c.sign) << c.b << " | " << c.a;
    }
    EXPECT_EQ(_stricmp("b", "A"), 1);  // the difference of the lower-cased bytes
}

TEST(AnsiCase, StricmpSortsKeysAsTheIndexFilesDo) {
    std::vector<std::string> keys = {"beta", "_x", "Alpha", "alpha_", "ALPHAB", "\xC9mile", "Zulu", "1"};
    std::sort(keys.begin(), keys.end(),
              [](const std::string& a, const std::string& b) { return _stricmp(a.c_str(), b.c_str()) < 0; });
    const std::vector<std::string> expected = {"1",      "_x",   "Alpha", "alpha_",
                                               "ALPHAB", "beta", "Zulu",  "\xC9mile"};
    EXPECT_EQ(keys, expected);
}

TEST(AnsiCase, StrnicmpAndNulls) {
    EXPECT_EQ(_strnicmp("abcX", "ABCy", 3), 0);
    EXPECT_LT(_strnicmp("abcX", "ABCy", 4), 0);
    EXPECT_EQ(_strnicmp("a", "b", 0), 0);
    EXPECT_EQ(_strnicmp("ab", "AB", 10), 0);  // stops at the NUL
    EXPECT_EQ(_stricmp(nullptr, nullptr), 0);
    EXPECT_LT(_stricmp(nullptr, ""), 0);
    EXPECT_GT(_stricmp("", nullptr), 0);
}

}  // namespace
}  // namespace kernel
