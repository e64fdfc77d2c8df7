// Tests of CZEB_Path: splitting with both separators, composing, part setters, levels, access, lists.
#include "TolvanCore/CZEB_Path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::TempFolder;

// A string whose buffer is null comes out as "<null>", so a part that is null can't pass for one
// that is empty in the comparisons below.
std::string Text(const CZEB_String& s) {
    return s.GetString() != nullptr ? s.GetString() : "<null>";
}

// The last separator of either kind ends the directory, and the last dot after it starts the
// extension: "a/b\\c.d.e" gives dir "a/b\\", fname "c.d" and ext ".e". The directory keeps its
// closing separator, the drive its colon and the extension its dot. A name that begins with its
// sole dot, such as ".profile", is all extension with an empty fname.
TEST(CZEB_PathTest, SplitsLikeSplitpathWithBothSeparators) {
    struct Case {
        const char* path;
        const char* drive;
        const char* dir;
        const char* fname;
        const char* ext;
    };
    const Case cases[] = {
        {"c:\\data\\plan.grf", "c:", "\\data\\", "plan", ".grf"},
        {"D:x", "D:", "", "x", ""},
        {"/home/u/maps/plan.grf", "", "/home/u/maps/", "plan", ".grf"},
        {"a/b\\c.d.e", "", "a/b\\", "c.d", ".e"},
        {"a.b\\c", "", "a.b\\", "c", ""},  // a dot in the directory is not an extension
        {"x", "", "", "x", ""},
        {".profile", "", "", "", ".profile"},
        {"dir\\", "", "dir\\", "", ""},
        {"name.", "", "", "name", "."},
        {"", "", "", "", ""},
        {"c", "", "", "c", ""},
        {"\\\\server\\share\\f.txt", "", "\\\\server\\share\\", "f", ".txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const CZEB_PathParts parts = CZEB_Path::Split(c.path);
        EXPECT_EQ(Text(parts.drive), c.drive);
        EXPECT_EQ(Text(parts.dir), c.dir);
        EXPECT_EQ(Text(parts.fname), c.fname);
        EXPECT_EQ(Text(parts.ext), c.ext);
        // The same path also goes through an object, so the four getters are held to the same
        // results as the static Split.
        const CZEB_Path path(c.path);
        EXPECT_EQ(Text(path.GetDrive()), c.drive);
        EXPECT_EQ(Text(path.GetDir()), c.dir);
        EXPECT_EQ(Text(path.GetFname()), c.fname);
        EXPECT_EQ(Text(path.GetExt()), c.ext);
    }
    // A null path splits like an empty one: fname reads as "" and not as "<null>".
    EXPECT_EQ(Text(CZEB_Path::Split(nullptr).fname), "");
}

// Compose tidies its arguments before joining them. A drive "c" gains its colon, "D:\\" loses its
// tail and "DE" is dropped. Directories in front of the file name are cut off, so "sub/x" becomes
// "x". A directory without a closing separator gets the kind it used last: "a\\b/c" gets '/',
// "a/b\\c" gets '\\', and "a", which has none, gets '\\'.
TEST(CZEB_PathTest, ComposeNormalisesTheParts) {
    struct Case {
        const char* drive;
        const char* dir;
        const char* fname;
        const char* ext;
        const char* expected;
    };
    // A non-empty extension replaces everything from the first dot of the file name, so "x.a.b"
    // with "c" gives "x.c", while an empty one leaves "x.old" whole. Of the extension argument,
    // the text before its first dot is dropped: "pre.fix.ext" adds ".fix.ext".
    const Case cases[] = {
        {"c", "\\data", "plan", "grf", "c:\\data\\plan.grf"},
        {"", "a", "x", "", "a\\x"},
        {"D:", "", "x", "", "D:x"},
        {"", "/home/u/maps", "plan", "", "/home/u/maps/plan"},  // the directory's own separator
        {"", "a\\b/c", "x", "", "a\\b/c/x"},
        {"", "a/b\\c", "x", "", "a/b\\c\\x"},
        {"", "dir/", "x", ".grf", "dir/x.grf"},
        {"", "", "x.old", ".new", "x.new"},
        {"", "", "x.old", "", "x.old"},
        {"", "", "x.a.b", "c", "x.c"},
        {"", "", "sub\\x", "", "x"},
        {"", "", "sub/x", "", "x"},
        {"", "", "a\\b/c\\d", "", "d"},
        {"DE", "\\a", "x", "", "\\a\\x"},
        {"D:\\", "\\a", "x", "", "D:\\a\\x"},
        {"", "", "", "txt", ".txt"},
        {"", "a", "", "", "a"},  // no file name: no separator is added
        {"", "", "x", "pre.fix.ext", "x.fix.ext"},
    };
    for (const Case& c : cases) {
        // The path starts with other text to show that Compose replaces the content and appends
        // nothing to it. The four-part constructor must then arrive at the same string.
        CZEB_Path path("old");
        path.Compose(c.drive, c.dir, c.fname, c.ext);
        EXPECT_EQ(Text(path), c.expected) << c.drive << "|" << c.dir << "|" << c.fname << "|" << c.ext;
        EXPECT_EQ(Text(CZEB_Path(c.drive, c.dir, c.fname, c.ext)), c.expected);
    }
}

// A setter swaps one part and composes the path again from all four, so the rules of Compose apply
// to the new value too. Setting fname to "b.old.txt" on "a.grf" first takes ".txt" in place of
// ".grf", then the name is cut at its first dot, which gives "b.txt". A name without a dot keeps
// the old extension, and an empty drive or extension removes that part.
TEST(CZEB_PathTest, SettersComposeAgain) {
    struct Case {
        const char* path;
        const char* part;  // "drive", "dir", "fname" or "ext"
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        {"D:\\maps\\a.grf", "ext", "atb", "D:\\maps\\a.atb"},
        {"D:\\maps\\a.grf", "ext", "", "D:\\maps\\a"},
        {"D:\\maps\\a.grf", "fname", "b", "D:\\maps\\b.grf"},
        {"D:\\maps\\a.grf", "fname", "b.x", "D:\\maps\\b.x"},
        {"D:\\maps\\a.grf", "fname", "b.old.txt", "D:\\maps\\b.txt"},
        {"/home/u/a.grf", "fname", "plan", "/home/u/plan.grf"},
        {"D:\\maps\\a.grf", "drive", "E", "E:\\maps\\a.grf"},
        {"D:\\maps\\a.grf", "drive", "", "\\maps\\a.grf"},
        {"D:\\maps\\a.grf", "dir", "/srv/sets", "D:/srv/sets/a.grf"},
        {"a.grf", "dir", "x", "x\\a.grf"},
    };
    for (const Case& c : cases) {
        CZEB_Path path(c.path);
        // The copy makes the comparisons below look at the characters and not at pointers. A
        // misspelt part name would call no setter and fail its row, since the expected text
        // differs from the starting path in all rows.
        const std::string part = c.part;
        if (part == "drive") path.SetDrive(c.value);
        if (part == "dir") path.SetDir(c.value);
        if (part == "fname") path.SetFname(c.value);
        if (part == "ext") path.SetExt(c.value);
        EXPECT_EQ(Text(path), c.expected) << c.path << " " << c.part << " " << c.value;
    }
}

// Being rooted depends on a separator at the start of the directory, not on a drive: "D:a" is
// relative and becomes "D:\\a", with the separator placed after the drive. The added separator
// follows the path's own style, so "home/u/x" gets '/', while "x", which has none, gets '\\'.
// MakeRelative takes the separator away and keeps the drive.
TEST(CZEB_PathTest, Rootedness) {
    struct Case {
        const char* path;
        bool rooted;
        const char* madeRooted;
        const char* madeRelative;
    };
    const Case cases[] = {
        {"\\a\\b", true, "\\a\\b", "a\\b"},
        {"D:\\a\\x", true, "D:\\a\\x", "D:a\\x"},
        {"D:a", false, "D:\\a", "D:a"},
        {"a\\b", false, "\\a\\b", "a\\b"},
        {"x", false, "\\x", "x"},
        {"/home/u/x", true, "/home/u/x", "home/u/x"},
        {"home/u/x", false, "/home/u/x", "home/u/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const CZEB_Path path(c.path);
        EXPECT_EQ(path.IsRooted(), c.rooted);
        EXPECT_EQ(path.IsRelative(), !c.rooted);
        // Both changes start from copies of the same path, so neither sees the result of the
        // other.
        CZEB_Path rooted(path);
        rooted.MakeRooted();
        EXPECT_EQ(Text(rooted), c.madeRooted);
        CZEB_Path relative(path);
        relative.MakeRelative();
        EXPECT_EQ(Text(relative), c.madeRelative);
        EXPECT_EQ(Text(path), c.path);  // the changes detached from the shared text
    }
}

// Levels count from 0 at the first directory name. The drive, the root separator and the file name
// are not levels, so "A\\B\\key" has levels 0 and 1 and gives "" for 2. A doubled separator does
// make an empty level: level 1 of "A\\\\key" is "".
TEST(CZEB_PathTest, DirectoryLevels) {
    struct LevelCase {
        const char* path;
        int level;
        const char* expected;
    };
    const LevelCase levels[] = {
        {"A\\B\\key", 0, "A"}, {"A\\B\\key", 1, "B"}, {"A\\B\\key", 2, ""},
        {"key", 0, ""},        {"\\A\\key", 0, "A"},  {"D:\\A\\key", 0, "A"},
        {"A/B\\key", 1, "B"},  {"A\\B\\key", -1, ""}, {"A\\\\key", 1, ""},
    };
    for (const LevelCase& c : levels)
        EXPECT_EQ(Text(CZEB_Path(c.path).GetDirLevel(c.level)), c.expected) << c.path << " " << c.level;

    // Removing a level takes one separator along with it, so no doubled separator is left:
    // "A\\B\\E\\key" without level 1 is "A\\E\\key". The drive and root stay in place, and a
    // negative level changes nothing.
    const LevelCase removals[] = {
        {"A\\B\\key", 0, "B\\key"},
        {"\\A\\B\\key", 0, "\\B\\key"},
        {"D:\\A\\key", 0, "D:\\key"},
        {"A\\B\\E\\key", 1, "A\\E\\key"},
        {"A\\B\\key.ext", 1, "A\\key.ext"},
        {"A\\key", 1, "A\\key"},  // not that many levels: unchanged
        {"key", 0, "key"},
        {"/srv/A/key", 0, "/A/key"},
        {"/A/key", 0, "/key"},  // the path keeps its own root separator
        {"A\\B\\key", -1, "A\\B\\key"},
    };
    for (const LevelCase& c : removals) {
        CZEB_Path path(c.path);
        path.RemoveDirLevel(c.level);
        EXPECT_EQ(Text(path), c.expected) << c.path << " " << c.level;
    }
}

// Entries are separated by '+' and completed from the base, whose last component gives way to a
// relative entry: "x\\y" on "P\\Q\\k" becomes "P\\Q\\x\\y". An empty entry or "." stands for the
// base itself, a rooted entry such as "\\r" ignores the base's directories, and the drive of
// "D:\\a" is dropped. An empty list still holds one empty entry and so yields the base once.
TEST(CZEB_PathTest, SplitList) {
    struct Case {
        const char* base;
        const char* list;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"", "a\\x+b\\y", {"a\\x", "b\\y"}},
        {"", "a++b", {"a", "", "b"}},
        {"P\\Q\\k", "a++b", {"P\\Q\\a", "P\\Q\\k", "P\\Q\\b"}},
        {"P\\Q\\k", "x\\y+.+\\r", {"P\\Q\\x\\y", "P\\Q\\k", "\\r"}},
        {"", "D:\\a", {"\\a"}},
        {"B\\k", "a+", {"B\\a", "B\\k"}},  // a trailing '+' yields the base
        {"B\\k", "", {"B\\k"}},
    };
    for (const Case& c : cases) {
        const std::vector<CZEB_String> entries = CZEB_Path::SplitList(CZEB_Path(c.base), c.list);
        // Plain strings let one comparison cover the number, order and text of the entries.
        std::vector<std::string> texts;
        for (const CZEB_String& entry : entries)
            texts.push_back(Text(entry));
        EXPECT_EQ(texts, c.expected) << c.base << " | " << c.list;
    }
}

class CZEB_PathFileTest : public ::testing::Test {
  protected:
    // The permissions are set after the file is written, because a file that is already 0400 could
    // not be opened for writing. Setting them by chmod also keeps the umask out of the result.
    std::string MakeFile(const char* name, mode_t mode) {
        const std::string path = m_folder.Write(name, "");
        chmod(path.c_str(), mode);
        return path;
    }
    // m_dir is initialised from m_folder, and members are built in declaration order, so m_folder
    // has to stay first.
    const TempFolder m_folder{"CZEB_PathTest"};
    const std::string m_dir = m_folder.Path();
};

// Modes 2 and 3 ask for writing and are refused on the 0400 file. Modes 0 and 1 succeed on both
// files although neither has an execute bit, so 1 is no test for execution. A missing file fails
// whatever is asked.
TEST_F(CZEB_PathFileTest, Access) {
    const std::string writable = MakeFile("rw.grf", 0600);
    const std::string readOnly = MakeFile("ro.grf", 0400);
    const std::string missing = m_dir + "/missing.grf";
    struct Case {
        std::string path;
        int mode;
        bool expected;
    };
    const Case cases[] = {
        {missing, 0, false},  {missing, 1, false},  {writable, 0, true}, {writable, 1, true},
        {writable, 2, true},  {writable, 3, true},  {readOnly, 0, true}, {readOnly, 1, true},
        {readOnly, 2, false}, {readOnly, 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CZEB_Path(c.path.c_str()).Access(c.mode), c.expected) << c.path << " mode " << c.mode;
}

TEST(CZEB_PathTest, CurrentDirectory) {
    char expected[4096];
    // The assertion ends the test if getcwd fails, as the buffer would then have no defined
    // content to compare with.
    ASSERT_NE(getcwd(expected, sizeof expected), nullptr);
    EXPECT_EQ(Text(CZEB_Path::GetCurrentDir()), expected);
}

}  // namespace
