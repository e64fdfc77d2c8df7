// Name lists: one name per line, cut at 255 characters, trimmed, "????" for an empty line.
#include "vn_support/CNameList.h"

#include <gtest/gtest.h>

#include "kernel_testing/TempFolder.h"
#include "vn_support_testing/SupportBuilders.h"

namespace {

using tolvan_testing::TempFolder;

// Loads the text from memory with its explicit length, so NUL bytes reach the list, and copies the
// names out before the list goes. EXPECT is used because ASSERT cannot return from a function with
// a result.
std::vector<std::string> Names(const std::string& text) {
    CNameList list;
    EXPECT_EQ(list.LoadFromText(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())),
              vn_ret::Success);
    std::vector<std::string> out;
    for (size_t i = 0; i < list.GetCount(); ++i)
        out.emplace_back(list.GetName(i));
    return out;
}

struct NameCase {
    const char* what;
    std::string text;
    std::vector<std::string> names;
};

class NameLines : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameLines, GiveTheirNames) {
    EXPECT_EQ(Names(GetParam().text), GetParam().names) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameLines,
    ::testing::Values(
        NameCase{"plain lines", "SOLID\nDASH\nDOT", {"SOLID", "DASH", "DOT"}},
        NameCase{"CR LF and blanks are trimmed", "  DASH \t\r\n\vDOT\f\r\n", {"DASH", "DOT"}},
        NameCase{"a blank line is ????", "A\n   \n\nB\n", {"A", "????", "????", "B"}},
        NameCase{"a 300-character line gives two names",
                 std::string(300, 'x') + "\nY",
                 {std::string(255, 'x'), std::string(45, 'x'), "Y"}},
        NameCase{"a 255-character line gives one", std::string(255, 'z') + "\n", {std::string(255, 'z')}},
        NameCase{"Ctrl-Z ends the text", "A\nB\n\x1A\nC\n", {"A", "B"}},
        NameCase{"ANSI bytes are kept", "Caf\xE9\n", {"Caf\xE9"}},
        NameCase{"a NUL ends the name", std::string("AB \0 CD\n\0x\n", 10), {"AB", "????"}},
        NameCase{"an empty file has no names", "", {}}));

TEST(NameList, FileLoad) {
    TempFolder dir("vn_support");
    CNameList list;
    EXPECT_EQ(list.Load(nullptr), vn_ret::Refused);
    // Two names are loaded first, so that the empty list after the failed Load shows that the
    // failure dropped them.
    EXPECT_EQ(list.LoadFromText(std::span(reinterpret_cast<const uint8_t*>("A\nB"), 3)), vn_ret::Success);
    EXPECT_EQ(list.Load(dir.Path("missing.stx").c_str()), vn_ret::OpenFailed);
    EXPECT_TRUE(list.IsEmpty());
    // Written in upper case and loaded in lower case: the lookup ignores case.
    dir.Write("STYLES.STX", "SOLID\nDASH\n");
    ASSERT_EQ(list.Load(dir.Path("styles.stx").c_str()), vn_ret::Success);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_STREQ(list.GetName(1), "DASH");
    EXPECT_EQ(list.GetName(2), nullptr);
}

}  // namespace
