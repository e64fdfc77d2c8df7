// Tests of the path helpers, the full path and the case-insensitive file lookup.
#include "TolvanCore/CZEB_FilePaths.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "TolvanCore/CZEB_FaultFileSystem.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::TempFolder;
using tolvan_testing::WriteFileBytes;

// The four arguments are drive, folder, name and extension, and punctuation is added only where it
// is missing. "c" gains a colon but "D:" does not, and "grf" gains a dot but ".grf" does not. The
// separator put after the folder follows the folder's own style: a backslash after "\\data", a
// forward slash after "/data", none after "/data/". An empty piece brings no punctuation with it.
TEST(CZEB_MakePath, AddsTheMissingColonSeparatorAndDot) {
    EXPECT_EQ(CZEB_MakePath("c", "\\data", "plan", "grf"), "c:\\data\\plan.grf");
    EXPECT_EQ(CZEB_MakePath("D:", "/data", "plan", ".grf"), "D:/data/plan.grf");
    EXPECT_EQ(CZEB_MakePath("", "/data/", "plan", ""), "/data/plan");
    EXPECT_EQ(CZEB_MakePath("", "", "plan", "grf"), "plan.grf");
}

enum class Helper {
    StripDirectory,
    StripFileName,
    StripExtension,
    ReplaceDirectory,
    SetExtension,
    Abbreviate
};

struct HelperCase {
    Helper helper;
    const char* path;
    const char* argument;  // the other path or the extension
    const char* expected;
};

// Runs the string-returning form of the helper a row names. The switch has no default label, so a
// compiler that checks enum switches can point out a Helper value added without a case.
std::string Apply(const HelperCase& c) {
    switch (c.helper) {
        case Helper::StripDirectory:
            return CZEB_StripDirectory(c.path);
        case Helper::StripFileName:
            return CZEB_StripFileName(c.path);
        case Helper::StripExtension:
            return CZEB_StripExtension(c.path);
        case Helper::ReplaceDirectory:
            return CZEB_ReplaceDirectory(c.path, c.argument);
        case Helper::SetExtension:
            return CZEB_SetExtension(c.path, c.argument);
        case Helper::Abbreviate:
            return CZEB_AbbreviatePath(c.path);
    }
    // Reached only for a value outside the enumerators. The empty string then fails every row that
    // expects text.
    return {};
}

// Runs the in-place form: the buffer must already hold c.path, and the result overwrites it. The
// returned flag tells whether the helper accepted the buffer.
bool ApplyToBuffer(const HelperCase& c, char* buffer, size_t capacity) {
    switch (c.helper) {
        case Helper::StripDirectory:
            return StripDirectory(buffer, capacity);
        case Helper::StripFileName:
            return StripFileName(buffer, capacity);
        case Helper::StripExtension:
            return StripExtension(buffer, capacity);
        case Helper::ReplaceDirectory:
            return ReplaceDirectory(buffer, c.argument, capacity);
        case Helper::SetExtension:
            return SetExtension(buffer, c.argument, capacity);
        case Helper::Abbreviate:
            // Source and destination are the same buffer, so these rows also check that the
            // shortened path may overwrite the path it is read from.
            return AbbreviatePath(buffer, buffer, capacity);
    }
    return false;
}

// Both table tests run every row, so a new row covers the string form and the buffer form at once.
// A dot counts as the start of an extension only in the last component, which is why "/da.ta/plan"
// gains ".grf" instead of being cut at the folder's dot. Abbreviate keeps the text through the
// second separator and puts "..." in place of the folders between it and the last one.
// "/home/a.grf" has nothing between the two and stays whole.
const HelperCase kHelperCases[] = {
    {Helper::SetExtension, "D:\\maps\\a.grf", "atb", "D:\\maps\\a.atb"},
    {Helper::SetExtension, "D:\\maps\\a.grf", ".atb", "D:\\maps\\a.atb"},
    {Helper::SetExtension, "/data/plan.grf", "idx", "/data/plan.idx"},
    {Helper::SetExtension, "/data/plan", "grf", "/data/plan.grf"},
    {Helper::SetExtension, "/da.ta/plan", "grf", "/da.ta/plan.grf"},
    {Helper::SetExtension, "/data/a.b.c", "x", "/data/a.b.x"},
    {Helper::SetExtension, "/data/plan.grf", "", "/data/plan"},
    {Helper::StripExtension, "/data/plan.grf", "", "/data/plan"},
    {Helper::StripExtension, "D:\\maps\\a.grf", "", "D:\\maps\\a"},
    {Helper::StripExtension, "/da.ta/plan", "", "/da.ta/plan"},
    {Helper::StripDirectory, "/data/plan.grf", "", "plan.grf"},
    {Helper::StripDirectory, "D:\\maps\\a.grf", "", "a.grf"},
    {Helper::StripDirectory, "mixed\\dir/x.y", "", "x.y"},
    {Helper::StripFileName, "/data/plan.grf", "", "/data/"},
    {Helper::StripFileName, "D:\\maps\\a.grf", "", "D:\\maps\\"},
    {Helper::StripFileName, "D:a.grf", "", "D:"},
    {Helper::StripFileName, "plan.grf", "", ""},
    {Helper::ReplaceDirectory, "/old/plan.grf", "/new/sub/other.x", "/new/sub/plan.grf"},
    {Helper::ReplaceDirectory, "D:\\maps\\a.grf", "E:\\x\\y.z", "E:\\x\\a.grf"},
    {Helper::ReplaceDirectory, "/old/plan.grf", "other.x", "plan.grf"},
    {Helper::Abbreviate, "D:\\maps\\north\\2001\\a.grf", "", "D:\\maps\\...\\a.grf"},
    {Helper::Abbreviate, "D:\\maps\\a.grf", "", "D:\\maps\\a.grf"},
    {Helper::Abbreviate, "D:\\maps\\north\\a.grf", "", "D:\\maps\\...\\a.grf"},
    {Helper::Abbreviate, "a\\b\\c\\x.grf", "", "a\\b\\...\\x.grf"},
    {Helper::Abbreviate, "a\\b\\x.grf", "", "a\\b\\x.grf"},
    // Forward slashes count as separators too.
    {Helper::Abbreviate, "/home/user/maps/a.grf", "", "/home/.../a.grf"},
    {Helper::Abbreviate, "/home/user/a.grf", "", "/home/.../a.grf"},
    {Helper::Abbreviate, "/home/a.grf", "", "/home/a.grf"},
    {Helper::Abbreviate, "D:\\maps/north\\a.grf", "", "D:\\maps/.../a.grf"},
    {Helper::Abbreviate, "a.grf", "", "a.grf"},
    {Helper::Abbreviate, "", "", ""},
};

TEST(CZEB_PathHelpers, RewriteAsTabled) {
    for (const HelperCase& c : kHelperCases) {
        SCOPED_TRACE(std::string(c.path) + " / " + c.argument);
        EXPECT_EQ(Apply(c), c.expected);
    }
}

TEST(CZEB_PathHelpers, BufferFormsGiveTheSameResults) {
    for (const HelperCase& c : kHelperCases) {
        SCOPED_TRACE(std::string(c.path) + " / " + c.argument);
        char buffer[ZEB_MAX_PATH] = {};
        // strcpy checks no bound, so each path in the table must be shorter than ZEB_MAX_PATH.
        std::strcpy(buffer, c.path);
        ASSERT_TRUE(ApplyToBuffer(c, buffer, sizeof buffer));
        EXPECT_STREQ(buffer, c.expected);
    }
}

TEST(CZEB_PathHelpers, BufferThatCannotHoldTheResultIsLeftAlone) {
    // The stem "/d/plan" has 7 characters. With the dot and "longer12" it comes to 16, leaving no
    // room for the NUL in 16 bytes, while "longer1" gives 15 and the NUL takes the last byte.
    char buffer[16] = "/d/plan.grf";
    EXPECT_FALSE(SetExtension(buffer, "longer12", sizeof buffer));  // 16 characters and the NUL
    EXPECT_STREQ(buffer, "/d/plan.grf");
    EXPECT_TRUE(SetExtension(buffer, "longer1", sizeof buffer));  // fills the buffer exactly
    EXPECT_STREQ(buffer, "/d/plan.longer1");
    // The folder has 22 characters and "plan.longer1" 12 more, far over the capacity. The buffer
    // must keep the result of the successful call before it.
    EXPECT_FALSE(ReplaceDirectory(buffer, "/a/much/longer/folder/", sizeof buffer));
    EXPECT_STREQ(buffer, "/d/plan.longer1");
}

TEST(CZEB_PathHelpers, UnterminatedOrNullBufferIsRefused) {
    char buffer[8];
    // No NUL lies within the capacity, so the helper has to stop looking at the eighth byte and
    // refuse. The comparison below passes an explicit length for the same reason.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_FALSE(StripExtension(buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer, sizeof buffer), "xxxxxxxx");
    EXPECT_FALSE(StripExtension(nullptr));
    // The calls below pass no capacity, so the array has the full ZEB_MAX_PATH size.
    char path[ZEB_MAX_PATH] = "a.grf";
    EXPECT_FALSE(SetExtension(path, nullptr));
    EXPECT_FALSE(AbbreviatePath(path, nullptr));
    EXPECT_STREQ(path, "a.grf");
}

// A relative path is put under the current folder, "." and doubled separators vanish, and ".."
// removes the component before it but cannot climb above the root. A trailing slash is kept. An
// empty path stays empty and does not turn into the current folder.
TEST(CZEB_FullPath, NormalisesLexically) {
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(CZEB_FullPath("a/./b/../c"), cwd + "/a/c");
    EXPECT_EQ(CZEB_FullPath("/x//y/"), "/x/y/");
    EXPECT_EQ(CZEB_FullPath("/x/../../y"), "/y");
    EXPECT_EQ(CZEB_FullPath("/.."), "/");
    EXPECT_EQ(CZEB_FullPath(""), "");
}

TEST(CZEB_SameNameIgnoringCase, FoldsAnsiLettersWhateverTheLocale) {
    EXPECT_TRUE(CZEB_SameNameIgnoringCase("R\xC9SEAU.GRF", "r\xE9seau.grf"));  // É and é in Windows-1252
    // Only case is folded: an accented letter never matches its plain form.
    EXPECT_FALSE(CZEB_SameNameIgnoringCase("R\xC9SEAU.GRF", "reseau.grf"));

    EXPECT_TRUE(CZEB_SameNameIgnoringCase("PLAN.GRF", "plan.grf"));
    EXPECT_TRUE(CZEB_SameNameIgnoringCase("Plan_1.Atb", "pLAN_1.aTB"));
    EXPECT_FALSE(CZEB_SameNameIgnoringCase("plan.grf", "plan.grf "));
    // The underscore is compared literally and does not stand for any character.
    EXPECT_FALSE(CZEB_SameNameIgnoringCase("plan_grf", "plan.grf"));
}

// Each test gets a new folder tree, built before its body runs. The tree holds names that differ
// only in case, so the temporary folder must be on a case-sensitive file system.
class FindFileCaseInsensitiveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(folder / "Maps/North");
        WriteFileBytes(folder / "Maps/North/PLAN.GRF", "g");
        WriteFileBytes(folder / "Maps/North/plan.atb", "a");
        WriteFileBytes(folder / "Maps/North/x.idx", "lower");
        WriteFileBytes(folder / "Maps/North/X.IDX", "upper");
        // Written in the reverse of byte order ('A' is 0x41, 'a' is 0x61), so a lookup that took
        // the first file created would not pass by luck.
        WriteFileBytes(folder / "Maps/North/aB.qud", "second");
        WriteFileBytes(folder / "Maps/North/Ab.qud", "first");
        WriteFileBytes(folder / "Maps/North/R\xC3\x89SEAU.NGF", "ngf");  // "RÉSEAU.NGF", named in UTF-8
    }
    TempFolder folder{TempFolder::Tmpdir::Inside};
};

TEST_F(FindFileCaseInsensitiveTest, FindsCompanionsWhateverTheirCase) {
    struct Case {
        const char* asked;
        const char* found;  // relative to the folder; "" for none
    };
    // Names are asked for and returned in Windows-1252 even where the disk holds UTF-8: the byte
    // 0xE9 finds the file stored with 0xC3 0x89, and the result spells that letter 0xC9. The last
    // row uses a file as a folder, which must find nothing.
    const Case cases[] = {
        {"Maps/North/PLAN.GRF", "Maps/North/PLAN.GRF"},  // exact
        {"Maps/North/plan.grf", "Maps/North/PLAN.GRF"},
        {"Maps/North/PLAN.ATB", "Maps/North/plan.atb"},
        {"maps/NORTH/Plan.Atb", "Maps/North/plan.atb"},  // folders too
        {"Maps/North/x.idx", "Maps/North/x.idx"},        // the exact name wins over another match
        {"Maps/North/X.IDX", "Maps/North/X.IDX"},
        {"Maps/North/AB.QUD", "Maps/North/Ab.qud"},  // several matches: the first in byte order
        {"Maps\\North\\plan.grf", "Maps/North/PLAN.GRF"},
        {"Maps/North/r\xE9seau.ngf", "Maps/North/R\xC9SEAU.NGF"},
        {"Maps/North/plan.ngf", ""},
        {"Maps/South/plan.grf", ""},
        {"Maps/North/PLAN.GRF/x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        // A row that expects nothing needs a truly empty string, since joining "" to the folder
        // would give a path.
        const std::string expected = c.found[0] != '\0' ? folder / c.found : std::string();
        EXPECT_EQ(FindFileCaseInsensitive(folder / c.asked), expected);
    }
    // Kept out of the table because each row there is joined to the folder and so is never empty.
    EXPECT_EQ(FindFileCaseInsensitive(""), "");
}

TEST_F(FindFileCaseInsensitiveTest, RelativePathsResolveFromTheCurrentFolder) {
    // The current folder belongs to the whole process, so it is saved here and put back at the end
    // for the tests that follow.
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(folder / "Maps");
    // A relative question gets a relative answer. The check is an EXPECT because an ASSERT would
    // return before the folder is restored.
    EXPECT_EQ(FindFileCaseInsensitive("north/plan.GRF"), "North/PLAN.GRF");
    std::filesystem::current_path(old);
}

TEST_F(FindFileCaseInsensitiveTest, UnreadableFolderFindsNothing) {
    CZEB_FaultFileSystem fs;
    // Only the search for another case has to list the folder. The exact name is found without a
    // listing, so the second lookup succeeds under the same fault.
    fs.Fail(CZEB_FileOp::ListDirectory, EACCES);
    EXPECT_EQ(FindFileCaseInsensitive(folder / "Maps/North/plan.grf", fs), "");
    EXPECT_EQ(FindFileCaseInsensitive(folder / "Maps/North/PLAN.GRF", fs), folder / "Maps/North/PLAN.GRF");
}

TEST_F(FindFileCaseInsensitiveTest, CanonicalPathNamesOneFileOneWay) {
    // The link gives the same file a second path, which a purely lexical clean-up could not bring
    // back to the first.
    std::filesystem::create_symlink(folder / "Maps/North", folder / "Link");
    const std::string plan = CZEB_CanonicalPath(folder / "Maps/North/PLAN.GRF");
    EXPECT_EQ(CZEB_CanonicalPath(folder / "Link/./PLAN.GRF"), plan);
    // No file has this exact spelling, and the canonical form does not go looking for a match in
    // another case.
    EXPECT_NE(CZEB_CanonicalPath(folder / "Maps/North/plan.grf"), plan) << "case counts";
    // A file that does not exist keeps its lexical full form.
    EXPECT_EQ(CZEB_CanonicalPath("/no/such/./dir/../plan.grf"), "/no/such/plan.grf");
    EXPECT_EQ(CZEB_CanonicalPath(""), "");
}

TEST_F(FindFileCaseInsensitiveTest, MakeFoldersMakesEveryMissingLevel) {
    EXPECT_TRUE(CZEB_MakeFolders(folder / "a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a/b/c"));
    EXPECT_TRUE(CZEB_MakeFolders(folder / "a/b/c/")) << "an existing folder is no failure";
    EXPECT_FALSE(CZEB_MakeFolders(folder / "Maps/North/PLAN.GRF/x")) << "a file is in the way";

    CZEB_FaultFileSystem fs;
    // The fault is aimed at the upper of the two missing levels, so the failure to make "d" has to
    // reach the caller.
    fs.Fail(CZEB_FileOp::CreateDirectory, EACCES, "/d");
    EXPECT_FALSE(CZEB_MakeFolders(folder / "d/e", fs));
}

}  // namespace
