// The string table: lookup by id in both languages, the French fallback, missing ids, the language
// taken from the environment, and the reader of the .tsv sources the table is generated from.
#include "kernel/StringTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "StringTableSource.h"

namespace kernel {
namespace {

// Covers both ends of the translated texts: finding them by number while the program runs, and
// turning tab-separated sources into the table's code. The current language is one setting for the
// whole process, so this fixture returns it to English after each of its tests. Language choice
// from the environment is tried with variables replaced for a single scope. On the source side the
// steps build on each other: parsing appends to one shared list, sorting checks that list for
// repeated ids, and generation writes it out as C++ initializers.
class StringTableTest : public ::testing::Test {
  protected:
    // This runs even when a failed ASSERT has ended the test body early.
    void TearDown() override { SetResourceLanguage(ResourceLanguage::English); }
};

TEST_F(StringTableTest, LooksUpBothLanguages) {
    SetResourceLanguage(ResourceLanguage::English);
    EXPECT_EQ(LoadResString(128), "Tolvan");
    EXPECT_EQ(LoadResString(33644), "Find complete.");
    SetResourceLanguage(ResourceLanguage::French);
    EXPECT_EQ(GetResourceLanguage(), ResourceLanguage::French);
    EXPECT_EQ(LoadResString(33644), "La recherche est finie.");
    EXPECT_EQ(LoadResString(33490), "<Default Configuration>");  // no French text: the English one
}

TEST_F(StringTableTest, MissingIdsGiveEmptyText) {
    for (const ResourceLanguage language : {ResourceLanguage::English, ResourceLanguage::French}) {
        SetResourceLanguage(language);
        EXPECT_EQ(LoadResString(61447), "");
        EXPECT_EQ(LoadResString(0), "");
        EXPECT_EQ(LoadResString(65535), "");
        EXPECT_EQ(LoadResString(0x10000 + 128), "");  // ids are 16-bit: no wrap onto 128
    }
    // The language is passed in here, so the answer does not depend on the current setting, which
    // the loop has left at French.
    EXPECT_EQ(FindResString(129, ResourceLanguage::English), "");
}

// Replaces one environment variable for the length of a scope; a null value removes it. The
// environment belongs to the whole process, so no other thread should be reading or changing it
// meanwhile.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name) {
        // The old text must be copied before the change, because setenv or unsetenv may invalidate
        // the pointer that getenv returned.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    // A copy would restore the variable a second time, possibly after another object had changed
    // it.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    // Only the pointer is kept, so the name has to outlive the object; the string literals used
    // below do.
    const char* const m_name;
    // Empty means that the variable was not set, so the destructor unsets it; a variable set to ""
    // is put back as "".
    std::optional<std::string> m_old;
};

TEST_F(StringTableTest, LanguageFromEnvironment) {
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        ResourceLanguage language;
    };
    const auto fr = ResourceLanguage::French;
    const auto en = ResourceLanguage::English;
    // The first variable that is not empty decides alone, in the order LC_ALL, LC_MESSAGES, LANG.
    // Its text then gives French if it begins with "fr", which "french" does and "f" does not, and
    // English otherwise.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, en},
        {nullptr, nullptr, "fr_FR.UTF-8", fr},
        {nullptr, nullptr, "fr_CA", fr},
        {nullptr, nullptr, "de_DE.UTF-8", en},
        {nullptr, nullptr, "C", en},
        {nullptr, "en_GB.UTF-8", "fr_FR.UTF-8", en},  // LC_MESSAGES before LANG
        {nullptr, "fr_BE", "en_US", fr},
        {"en_US", "fr_FR", "fr_FR", en},  // LC_ALL before both
        {"fr_FR", "en_US", "en_US", fr},
        {"", "", "fr_FR", fr},  // empty values do not count
        {nullptr, nullptr, "french", fr},
        {nullptr, nullptr, "f", en},
    };
    for (const Case& c : cases) {
        // All three variables are set or removed for each case, so the settings of the machine
        // running the test cannot affect the result.
        const ScopedEnvironment all("LC_ALL", c.all);
        const ScopedEnvironment messages("LC_MESSAGES", c.messages);
        const ScopedEnvironment lang("LANG", c.lang);
        EXPECT_EQ(LanguageFromEnvironment(), c.language)
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

using string_table::SourceString;

TEST(StringTableSource, ReadsLinesCommentsEscapesAndFrench) {
    // The doubled backslashes put a real backslash and a letter into the source text, for the
    // parser to resolve; "\t" and "\n" are the actual separators. The byte order mark must be
    // skipped, or the first line would not be seen as a comment.
    const std::string text =
        "\xEF\xBB\xBF# comment\n"
        "\n"
        "10\tOne\tUn\r\n"
        "20\tLine\\nbreak\\tand \\\\ slash\\r\\n\n"
        "30\tCaf\xC3\xA9 \xE2\x82\xAC\t\n"
        "65535\tLast";
    std::vector<SourceString> strings;
    std::string error;
    ASSERT_TRUE(string_table::ParseSource(text, "core.tsv", strings, error)) << error;
    ASSERT_EQ(strings.size(), 4u);
    EXPECT_EQ(strings[0].id, 10);
    EXPECT_EQ(strings[0].english, "One");
    // The line ends in CR LF, and the CR must not become part of the last field.
    EXPECT_EQ(strings[0].french, "Un");
    EXPECT_EQ(strings[0].origin, "core.tsv:3");
    EXPECT_EQ(strings[1].english, "Line\nbreak\tand \\ slash\r\n");
    EXPECT_EQ(strings[1].french, "");
    // The two bytes C3 A9 become the single byte E9, and the three bytes of the euro sign become
    // 80.
    EXPECT_EQ(strings[2].english, "Caf\xE9 \x80");  // converted to Windows-1252
    EXPECT_EQ(strings[3].id, 65535);
}

TEST(StringTableSource, RejectsFaultyLines) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The messages carry the file and line, so their wording is part of what is checked. The two
    // UTF-8 cases differ: E2 80 lacks its third byte, while C0 80 is an overlong form that UTF-8
    // forbids.
    const Case cases[] = {
        {"1 One\n", "core.tsv:1: expected id<TAB>english[<TAB>french], found 1 field(s)"},
        {"# ok\n1\tA\tB\tC\n", "core.tsv:2: expected id<TAB>english[<TAB>french], found 4 field(s)"},
        {"x1\tA\n", "core.tsv:1: id 'x1' is not a number from 0 to 65535"},
        {"65536\tA\n", "core.tsv:1: id '65536' is not a number from 0 to 65535"},
        {"-1\tA\n", "core.tsv:1: id '-1' is not a number from 0 to 65535"},
        {"\tA\n", "core.tsv:1: id '' is not a number from 0 to 65535"},
        {"1\t\tFrench\n", "core.tsv:1: string 1 has no English text"},
        {"1\tA\\qB\n", "core.tsv:1: unknown escape \\q (use \\n, \\r, \\t or \\\\)"},
        {"1\tAB\\\n", "core.tsv:1: backslash at the end of a text"},
        {"1\tA\t\xC5\x81\xC3\xB3"
         "d\xC5\xBA\n",
         "core.tsv:1: character U+0141 is not in Windows-1252"},
        {"1\t\xE2\x80\n", "core.tsv:1: malformed UTF-8 at byte 0xE2"},
        {"1\t\xC0\x80\n", "core.tsv:1: malformed UTF-8 at byte 0xC0"},
    };
    for (const Case& c : cases) {
        std::vector<SourceString> strings;
        std::string error;
        EXPECT_FALSE(string_table::ParseSource(c.text, "core.tsv", strings, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(StringTableSource, DuplicateIdsAcrossFilesAreRefused) {
    std::vector<SourceString> strings;
    std::string error;
    ASSERT_TRUE(string_table::ParseSource("5\tA\n3\tB\n", "core.tsv", strings, error));
    // Parsing adds to the strings already collected, which is how several files end up in one
    // table.
    ASSERT_TRUE(string_table::ParseSource("4\tC\n", "shell.tsv", strings, error));
    ASSERT_TRUE(string_table::SortAndCheck(strings, error));
    EXPECT_EQ(strings[0].id, 3);
    EXPECT_EQ(strings[2].id, 5);
    // Parsing accepts the repeated id; only SortAndCheck compares strings from different files, so
    // it has to run after the last source is read.
    ASSERT_TRUE(string_table::ParseSource("# again\n3\tD\n", "query.tsv", strings, error));
    EXPECT_FALSE(string_table::SortAndCheck(strings, error));
    // The later definition is reported first and the earlier one as its origin, although the list
    // was sorted in between; each string's origin travels with it.
    EXPECT_EQ(error, "query.tsv:2: string 3 is already defined at core.tsv:2");
}

TEST(StringTableSource, GeneratedTableEscapesEveryByteSafely) {
    // The literal is split after \xE9 because a hexadecimal escape would otherwise take the
    // following "1" as another digit.
    std::vector<SourceString> strings = {{7,
                                          "Say \"hi\"?\\ \xE9"
                                          "1\n",
                                          "", "a:1"},
                                         {9, "A", "B", "a:2"}};
    const std::string table = string_table::GenerateTable(strings);
    // Octal escapes end after three digits, so \351 followed by "1" stays two characters. The
    // question mark is escaped too, which prevents trigraphs, and an empty French text is written
    // as nullptr.
    EXPECT_NE(table.find("{7, \"Say \\042hi\\042\\077\\134 \\3511\\012\", nullptr},"), std::string::npos)
        << table;
    EXPECT_NE(table.find("{9, \"A\", \"B\"},"), std::string::npos);
    EXPECT_NE(table.find("const std::size_t kEntryCount = 2;"), std::string::npos);
    // An empty list must still yield a table, with an entry count of 0.
    const std::string empty = string_table::GenerateTable({});
    EXPECT_NE(empty.find("const std::size_t kEntryCount = 0;"), std::string::npos);
}

}  // namespace
}  // namespace kernel
