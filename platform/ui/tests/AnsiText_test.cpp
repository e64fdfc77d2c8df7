// The ANSI bridge: every Windows-1252 byte round-trips, and a character outside the page is reported.
#include "ui/AnsiText.h"

#include <gtest/gtest.h>

namespace {

TEST(AnsiText, EveryByteRoundTrips) {
    std::string all;
    for (int byte = 1; byte < 256; ++byte)
        all.push_back(static_cast<char>(byte));
    bool exact = false;
    EXPECT_EQ(ui::ToAnsi(ui::FromAnsi(all), &exact), all);
    EXPECT_TRUE(exact);
    EXPECT_EQ(ui::FromAnsi("\x80\xE9"), QString::fromUtf8("\xE2\x82\xAC\xC3\xA9"));  // euro sign, e acute
}

TEST(AnsiText, ACharacterWithoutAnAnsiFormIsReported) {
    struct Case {
        const char* utf8;
        const char* ansi;
        bool exact;
    } cases[] = {
        {"plain", "plain", true},
        {"R\xC3\xA9seau", "R\xE9seau", true},
        {"\xD0\x96", "?", false},  // Cyrillic Zhe
        {"a\xF0\x9F\x98\x80"
         "b",
         "a?b", false},  // an emoji: one character, two UTF-16 units
        {"", "", true},
    };
    for (const Case& c : cases) {
        bool exact = !c.exact;
        const QString text = QString::fromUtf8(c.utf8);
        EXPECT_EQ(ui::ToAnsi(text, &exact), c.ansi) << c.utf8;
        EXPECT_EQ(exact, c.exact) << c.utf8;
        EXPECT_EQ(ui::HasAnsiForm(text), c.exact) << c.utf8;
    }
    const QChar loneSurrogate(char16_t{0xD800});
    EXPECT_FALSE(ui::HasAnsiForm(QString(loneSurrogate)));
}

}  // namespace
