// The command line of tolvan-render: the options it takes, the checks of their values, and the one
// conversion of its paths from UTF-8 to ANSI, which refuses a name with no Windows-1252 form.
#include "RenderOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts the program's name first, because ParseRenderCommandLine expects it there, and decodes each
// argument from UTF-8 bytes. fromUtf8 turns a malformed byte into U+FFFD instead of failing, so
// such input still reaches the parser.
RenderCommandLine Parse(const std::vector<const char*>& arguments) {
    QStringList list{"tolvan-render"};
    for (const char* argument : arguments)
        list.push_back(QString::fromUtf8(argument));
    return ParseRenderCommandLine(list);
}

// The values given here all differ from the defaults in RenderOptions, so an option that is parsed
// but not stored fails the test.
TEST(RenderOptions, EveryOptionIsRead) {
    // The window's value begins with a minus sign and must still be taken as the value of
    // --window, not as another option.
    const RenderCommandLine line =
        Parse({"maps/plan.grf", "--out", "out.png", "--size", "320x240", "--window",
               "-1000,-2000,30000,40000", "--repeat", "7", "--thread", "--all", "--support", "maps",
               "--profile", "maps/Tolvan.ini", "--config", "R\xC3\xA9seau", "--scale", "2400"});
    // An assertion that ends the test, since the next line dereferences the optional; on failure
    // it prints the refusal's text.
    ASSERT_TRUE(line.options) << line.text;
    const RenderOptions& o = *line.options;
    EXPECT_EQ(o.drawing, "maps/plan.grf");
    EXPECT_EQ(o.out, "out.png");
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 240);
    ASSERT_TRUE(o.window);
    EXPECT_EQ(*o.window, CBox(-1000, -2000, 30000, 40000));
    EXPECT_EQ(o.repeat, 7);
    EXPECT_TRUE(o.thread);
    EXPECT_TRUE(o.all);
    EXPECT_EQ(o.support, "maps");
    EXPECT_EQ(o.profile, "maps/Tolvan.ini");
    // The two UTF-8 bytes C3 A9 become the single byte E9. A hex escape runs on through any
    // following hex digit, so in such literals the next letter must not be a to f; here it is an
    // s.
    EXPECT_EQ(o.configuration, "R\xE9seau");  // ANSI
    // Comparing the optional itself with 2400 also fails when no scale was stored.
    EXPECT_EQ(o.scale, 2400);
}

// Gives only the two required arguments, and writes --out in its form with an equals sign.
TEST(RenderOptions, TheDefaultsOfADrawingAndAPicture) {
    const RenderCommandLine line = Parse({"plan", "--out=x.png"});
    ASSERT_TRUE(line.options) << line.text;
    EXPECT_EQ(line.options->width, 800);
    EXPECT_EQ(line.options->height, 600);
    EXPECT_FALSE(line.options->window);
    EXPECT_EQ(line.options->repeat, 1);
    EXPECT_FALSE(line.options->thread);
    EXPECT_FALSE(line.options->all);
    EXPECT_TRUE(line.options->support.empty());
    EXPECT_TRUE(line.options->configuration.empty());
    EXPECT_FALSE(line.options->scale);
}

TEST(RenderOptions, PathsBecomeAnsiOnceAndTheirNamesWithoutAnAnsiFormAreRefused) {
    // An empty refusal marks a case that must be accepted; drawing and support are compared only
    // then.
    struct Case {
        const char* name;
        std::vector<const char*> arguments;
        std::string drawing;  // ANSI, when accepted
        std::string support;
        std::string refusal;  // part of the text, when refused
    };
    // The euro sign tells Windows-1252 from Latin-1: E2 82 AC becomes 80, a code that Latin-1 does
    // not give to it. The malformed case expects only the end of the message, because the byte FF
    // has already been replaced when the name is quoted.
    const Case cases[] = {
        {"accented drawing", {"R\xC3\xA9seau/plan.grf", "--out", "x.png"}, "R\xE9seau/plan.grf", "", ""},
        {"euro sign in the support folder",
         {"plan", "--out", "x.png", "--support", "\xE2\x82\xAC/lib"},
         "plan",
         "\x80/lib",
         ""},
        {"Cyrillic drawing",
         {"\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0/plan.grf", "--out", "x.png"},
         "",
         "",
         "the drawing \"\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0/plan.grf\" has a character with no "
         "Windows-1252 "
         "form"},
        {"CJK support folder",
         {"plan", "--out", "x.png", "--support", "\xE5\x9C\xB0\xE5\x9B\xB3"},
         "",
         "",
         "the support folder \"\xE5\x9C\xB0\xE5\x9B\xB3\" has a character with no Windows-1252 form"},
        {"malformed UTF-8",
         {"plan\xFF", "--out", "x.png"},
         "",
         "",
         "has a character with no Windows-1252 form"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RenderCommandLine line = Parse(c.arguments);
        if (c.refusal.empty()) {
            ASSERT_TRUE(line.options) << line.text;
            EXPECT_EQ(line.options->drawing, c.drawing);
            EXPECT_EQ(line.options->support, c.support);
        } else {
            EXPECT_FALSE(line.options);
            EXPECT_EQ(line.exitCode, 2);
            // The refusal quotes the name in UTF-8, so the expected text holds the same bytes as
            // the argument.
            EXPECT_NE(line.text.find(c.refusal), std::string::npos) << line.text;
        }
    }
}

// The same Cyrillic word is refused as a drawing's path; here it must come through unchanged, as
// no ANSI conversion applies to the picture.
TEST(RenderOptions, TheOutputPathStaysUnicode) {
    const RenderCommandLine line = Parse({"plan", "--out", "\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0.png"});
    ASSERT_TRUE(line.options) << line.text;
    EXPECT_EQ(line.options->out, QString::fromUtf8("\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0.png"));
}

TEST(RenderOptions, BadValuesAreRefusedWithTheirReason) {
    struct Case {
        const char* name;
        std::vector<const char*> arguments;
        const char* reason;
    };
    // Several values lie just outside their range: 2147483648 is one more than an int32_t holds,
    // and a repeat of 0 and a scale of -1 are one below the least allowed. The texts for the
    // unknown option and the missing value are QCommandLineParser's own, so they depend on Qt's
    // wording.
    const Case cases[] = {
        {"no drawing", {"--out", "x.png"}, "one drawing is needed"},
        {"two drawings", {"a", "b", "--out", "x.png"}, "one drawing is needed"},
        {"no picture", {"plan"}, "--out is needed"},
        {"unknown option", {"plan", "--out", "x.png", "--bogus"}, "Unknown option 'bogus'"},
        {"size of zero", {"plan", "--out", "x.png", "--size", "0x10"}, "--size wants WxH"},
        {"size too large", {"plan", "--out", "x.png", "--size", "32768x10"}, "--size wants WxH"},
        {"size with one side", {"plan", "--out", "x.png", "--size", "320"}, "--size wants WxH"},
        {"size with a blank", {"plan", "--out", "x.png", "--size", "320x 240"}, "--size wants WxH"},
        {"window of three", {"plan", "--out", "x.png", "--window", "1,2,3"}, "--window wants X1,Y1,X2,Y2"},
        {"window beyond 32 bits",
         {"plan", "--out", "x.png", "--window", "0,0,2147483648,1"},
         "--window wants"},
        {"repeat of zero", {"plan", "--out", "x.png", "--repeat", "0"}, "--repeat wants 1..100000"},
        {"repeat not a number", {"plan", "--out", "x.png", "--repeat", "many"}, "--repeat wants 1..100000"},
        {"option without its value", {"plan", "--out"}, "Missing value after '--out'"},
        {"configuration without profile", {"plan", "--out", "x.png", "--config", "A"}, "go together"},
        {"profile without configuration", {"plan", "--out", "x.png", "--profile", "a.ini"}, "go together"},
        {"negative scale", {"plan", "--out", "x.png", "--scale", "-1"}, "--scale wants 0..2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RenderCommandLine line = Parse(c.arguments);
        EXPECT_FALSE(line.options);
        EXPECT_EQ(line.exitCode, 2);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(line.text.rfind("tolvan-render: ", 0), 0u) << line.text;
        EXPECT_NE(line.text.find(c.reason), std::string::npos) << line.text;
        // The usage follows the reason.
        EXPECT_NE(line.text.find("Usage: tolvan-render [options] DRAWING"), std::string::npos) << line.text;
    }
}

// Help needs neither a drawing nor --out. Exit code 0 is what makes main choose standard output,
// and the text starts with the usage itself, without the program's prefix that refusals carry.
TEST(RenderOptions, HelpIsTheUsageOnStandardOutput) {
    const RenderCommandLine line = Parse({"--help"});
    EXPECT_FALSE(line.options);
    EXPECT_EQ(line.exitCode, 0);
    EXPECT_EQ(line.text.rfind("Usage: tolvan-render [options] DRAWING", 0), 0u) << line.text;
    EXPECT_NE(line.text.find("--support <DIR>"), std::string::npos) << line.text;
}

}  // namespace
