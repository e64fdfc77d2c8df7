// The ground floor of the shared test support: the private folder, the whole-file helpers and the
// little-endian byte builder keep the promises their headers make, since every layer's tests lean on them.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kernel_testing/ByteBuilder.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::ByteBuilder;
using tolvan_testing::TempFolder;

// Exercises temporary folders on the real disk, whole-file reads and writes, and the assembly of
// little-endian bytes. Most folder tests end an inner scope and then look at what the destructor
// left behind, so the path or the old setting has to be taken out beforehand. TMPDIR is the state
// they share: it belongs to the whole process, it decides where a new folder is made, and the
// tests that change it put it back. Reading it as an optional keeps an unset variable apart from
// an empty one.
std::optional<std::string> Tmpdir() {
    const char* const value = std::getenv("TMPDIR");
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

TEST(TempFolder, IsNewEmptyAndNamedByItsPrefix) {
    TempFolder a("kernel-testing"), b("kernel-testing");
    EXPECT_NE(a.Path(), b.Path());
    EXPECT_TRUE(std::filesystem::is_directory(a.Path()));
    EXPECT_TRUE(a.List().empty());
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // "begins with"; otherwise it is npos.
    EXPECT_EQ(std::filesystem::path(a.Path()).filename().string().rfind("kernel-testing-", 0), 0u);
    EXPECT_EQ(a / "x/y", a.Path() + "/x/y");
    EXPECT_EQ(a.Path(""), a.Path());
}

TEST(TempFolder, GoesWithEverythingInItEvenBehindAReadOnlyFolder) {
    std::string path;
    {
        TempFolder folder;
        path = folder.Path();
        folder.Write("locked/deep/file.bin", std::vector<std::uint8_t>{1, 2, 3});
        // Mode 0500 takes away the write permission, and without it an ordinary user cannot remove
        // a folder's entries. The destructor therefore has to give permissions back before it
        // deletes, at both levels.
        ASSERT_EQ(::chmod(folder.Path("locked/deep").c_str(), 0500), 0);
        ASSERT_EQ(::chmod(folder.Path("locked").c_str(), 0500), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(TempFolder, AKeptFolderStays) {
    std::string path;
    {
        TempFolder folder("kernel-testing");
        folder.Write("left.txt", "for a person to look at");
        path = folder.Keep();
    }
    EXPECT_EQ(tolvan_testing::ReadFileText(path + "/left.txt"), "for a person to look at");
    // After Keep the destructor no longer removes the folder, so the test has to do it.
    std::filesystem::remove_all(path);
}

TEST(TempFolder, TheProcessFolderIsMadeOnceAndNamedByTheFirstCall) {
    // The prefix check below holds only if nothing earlier in this process has asked for the
    // process folder under another name.
    const TempFolder& first = tolvan_testing::ProcessTempFolder("kernel-process");
    const TempFolder& again = tolvan_testing::ProcessTempFolder("other-name");
    EXPECT_EQ(&first, &again);
    EXPECT_TRUE(std::filesystem::is_directory(first.Path()));
    EXPECT_EQ(std::filesystem::path(first.Path()).filename().string().rfind("kernel-process-", 0), 0u);
}

TEST(TempFolder, WritesReadsAndListsItsFiles) {
    TempFolder folder;
    const std::string path = folder.Write("sub/a.bin", std::vector<std::uint8_t>{0, 255, 7});
    EXPECT_EQ(path, folder.Path("sub/a.bin"));
    EXPECT_EQ(folder.Read("sub/a.bin"), (std::vector<std::uint8_t>{0, 255, 7}));
    folder.Write("c.txt", "text");
    folder.Write("b.txt", "");
    folder.MakeFolder("a-folder");
    EXPECT_EQ(tolvan_testing::ReadFileText(folder.Path("c.txt")), "text");
    // A missing file reads as no bytes, just like an empty one; FileExists tells them apart.
    EXPECT_TRUE(folder.Read("missing").empty());
    // The names come back sorted, with folders among them, and one level deep: "sub" is listed but
    // "sub/a.bin" is not.
    EXPECT_EQ(folder.List(), (std::vector<std::string>{"a-folder", "b.txt", "c.txt", "sub"}));
    EXPECT_EQ(folder.Files(), (std::vector<std::string>{"b.txt", "c.txt"}));
    EXPECT_EQ(folder.Files("sub"), (std::vector<std::string>{"a.bin"}));
}

TEST(TempFolder, InsideNamesItsTmpSubfolderAsTmpdirWhileItLives) {
    const std::optional<std::string> before = Tmpdir();
    {
        TempFolder folder(TempFolder::Tmpdir::Inside);
        EXPECT_EQ(Tmpdir(), folder.TmpdirPath());
        EXPECT_TRUE(std::filesystem::is_directory(folder.TmpdirPath()));
        {
            TempFolder nested(TempFolder::Tmpdir::Inside);
            // The outer folder has pointed TMPDIR at its own subfolder, so the nested one is made
            // below it. The added "/" rules out a sibling whose name merely starts the same.
            EXPECT_EQ(nested.Path().rfind(folder.TmpdirPath() + "/", 0), 0u) << nested.Path();
            EXPECT_EQ(Tmpdir(), nested.TmpdirPath());
        }
        EXPECT_EQ(Tmpdir(), folder.TmpdirPath());
    }
    EXPECT_EQ(Tmpdir(), before);

    ::unsetenv("TMPDIR");
    { TempFolder folder(TempFolder::Tmpdir::Inside); }
    // With no earlier value to return to, the destructor must unset the variable; setting it to ""
    // would fail here.
    EXPECT_EQ(Tmpdir(), std::nullopt);
    if (before) ::setenv("TMPDIR", before->c_str(), 1);
}

TEST(TempFolder, AFolderThatCannotBeMadeThrows) {
    // This folder must exist before TMPDIR is changed, since its own creation depends on that
    // variable.
    TempFolder folder;
    const std::optional<std::string> before = Tmpdir();
    ::setenv("TMPDIR", folder.Path("missing/below").c_str(), 1);
    EXPECT_THROW(TempFolder(), std::runtime_error);
    if (before)
        ::setenv("TMPDIR", before->c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

TEST(FileBytes, WritesPatchesAndProbes) {
    TempFolder folder;
    const std::string path = folder.Path("f");
    EXPECT_FALSE(tolvan_testing::FileExists(path));
    // All bits set stands for "no such file", which leaves 0 free for a file that is empty.
    EXPECT_EQ(tolvan_testing::FileSizeOnDisk(path), ~std::uint64_t{0});
    tolvan_testing::WriteFileBytes(path, "abcdef");
    // The low byte goes first: 0x5958 becomes 0x58 'X' at offset 4 and 0x59 'Y' at offset 5,
    // replacing "ef".
    tolvan_testing::PatchFileBytes(path, 4, tolvan_testing::LeBytes16(0x5958));
    EXPECT_EQ(tolvan_testing::ReadFileText(path), "abcdXY");
    // The four bytes '8', '9', '0', '1' start at offset 5 of a 6-byte file, so one overwrites 'Y'
    // and three extend the file to 9 bytes.
    tolvan_testing::PatchFileBytes(path, 5, tolvan_testing::LeBytes32(0x31303938));
    EXPECT_EQ(tolvan_testing::ReadFileText(path), "abcdX8901");
    EXPECT_TRUE(tolvan_testing::FileExists(path));
    EXPECT_EQ(tolvan_testing::FileSizeOnDisk(path), 9u);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    EXPECT_EQ(tolvan_testing::PermissionsOf(path), 0640u);
    EXPECT_NE(tolvan_testing::InodeOf(path), 0u);
    EXPECT_THROW(tolvan_testing::WriteFileBytes(folder.Path("no/such/folder"), "x"), std::runtime_error);
    EXPECT_THROW(tolvan_testing::PatchFileBytes(folder.Path("missing"), 0, tolvan_testing::LeBytes16(1)),
                 std::runtime_error);
}

TEST(ByteBuilder, AppendsLittleEndianFields) {
    ByteBuilder b;
    b.U8(0x01).U16(0x0302).U32(0x07060504).I16(-2).I32(-3).U64(0x0F0E0D0C0B0A0908ull);
    EXPECT_EQ(b.Bytes(),
              (std::vector<std::uint8_t>{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xFE, 0xFF, 0xFD, 0xFF,
                                         0xFF, 0xFF, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}));
    ByteBuilder f;
    // 1.5f has the bits 0x3FC00000 and -2.0 has 0xC000000000000000, so the telling bytes come last
    // in each field.
    f.F32(1.5f).F64(-2.0);
    EXPECT_EQ(f.Bytes(), (std::vector<std::uint8_t>{0x00, 0x00, 0xC0, 0x3F, 0, 0, 0, 0, 0, 0, 0x00, 0xC0}));
}

TEST(ByteBuilder, PutsGrowWithZerosAndTextsFitTheirSlots) {
    ByteBuilder b(2);
    // The second put covers offsets 5 to 8; offsets 2 to 4, which nothing wrote, must read as
    // zero.
    b.PutU16(0, 0xBBAA).PutU32(5, 0x44332211);
    EXPECT_EQ(b.Bytes(), (std::vector<std::uint8_t>{0xAA, 0xBB, 0, 0, 0, 0x11, 0x22, 0x33, 0x44}));
    // The four bytes of -1 cover offsets 0 to 3, so they also replace the 0x99 just put at 1, and
    // the size stays 9.
    b.PutU8(1, 0x99).PutI32(0, -1);
    EXPECT_EQ(b.Size(), 9u);
    EXPECT_EQ(b.Bytes(), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0x11, 0x22, 0x33, 0x44}));

    ByteBuilder t;
    // "abc" is padded with two zeros to fill 5 bytes, while "toolong" is cut to 3 bytes with no
    // terminator and no use of the blank.
    t.Text("abc", 5).Text("toolong", 3, ' ').Raw({0x7E}).Fill(2, 0x20);
    EXPECT_EQ(t.Bytes(), (std::vector<std::uint8_t>{'a', 'b', 'c', 0, 0, 't', 'o', 'o', 0x7E, ' ', ' '}));
    t.PutText(1, "XYZW", 2);
    EXPECT_EQ(t.Bytes()[1], 'X');
    EXPECT_EQ(t.Bytes()[2], 'Y');
    EXPECT_EQ(t.Bytes()[3], 0);
    t.Resize(2);
    EXPECT_EQ(std::move(t).Bytes(), (std::vector<std::uint8_t>{'a', 'X'}));
}

}  // namespace
