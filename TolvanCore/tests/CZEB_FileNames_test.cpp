// File names beyond ASCII through the file-operation seam: ANSI names inside, UTF-8 names on disk, as a
// Linux desktop and its tools make them; the same under a French desktop locale.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TolvanCore/CZEB_FileCopy.h"
#include "TolvanCore/CZEB_FilePaths.h"
#include "TolvanCore/CZEB_File_w32.h"
#include "TolvanCore/CZEB_MappedFile.h"
#include "TolvanCore/CZEB_Path.h"
#include "TolvanCore/CZEB_PropertyBag.h"
#include "TolvanCore/CZEB_Win32Error.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::ReadFileText;
using tolvan_testing::TempFolder;

// What a UTF-8 tool (a desktop file manager, a shell) writes: names in UTF-8 bytes, not through the seam.
void WriteNative(const std::string& path, std::string_view bytes) {
    tolvan_testing::WriteFileBytes(path, bytes);
}

using F = CZEB_File_w32;

// The raw names in a folder, as the system keeps them.
std::set<std::string> NativeNames(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* const dir = ::opendir(folder.c_str())) {
        while (const dirent* const entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.insert(name);
        }
        ::closedir(dir);
    }
    return names;
}

// The folder "Réseau" and its files in UTF-8, created as a Linux desktop creates them; the test names
// them in ANSI. Each test runs under the C locale and under a French one: neither may change a name.
class FileNamesTest : public ::testing::TestWithParam<const char*> {
  protected:
    static constexpr const char* kFolderUtf8 = "R\xC3\xA9seau";
    static constexpr const char* kFolderAnsi = "R\xE9seau";

    void SetUp() override {
        m_previousLocale = std::setlocale(LC_ALL, nullptr);
        if (std::setlocale(LC_ALL, GetParam()) == nullptr) GTEST_SKIP() << GetParam() << " is not installed";
        ::mkdir(Native("").c_str(), 0777);
        WriteNative(Native("plan.grf"), "drawing");
        WriteNative(Native("PLAN.ATB"), "header");
        WriteNative(Native("Plan.Qud"), "quadtree");
        WriteNative(Native("\xC3\x86gir \xE2\x82\xAC.ngf"), "records");  // "Ægir €.ngf"
    }
    void TearDown() override { std::setlocale(LC_ALL, m_previousLocale.c_str()); }

    // A path in the folder: as the system names it, and as the system's callers name it.
    std::string Native(const std::string& utf8Name) const {
        return m_folder / (std::string(kFolderUtf8) + (utf8Name.empty() ? "" : "/" + utf8Name));
    }
    std::string Ansi(const std::string& ansiName) const {
        return m_folder / (std::string(kFolderAnsi) + "/" + ansiName);
    }

    TempFolder m_folder{TempFolder::Tmpdir::Inside};
    std::string m_previousLocale;
};

INSTANTIATE_TEST_SUITE_P(Locales, FileNamesTest, ::testing::Values("C", "fr_FR.UTF-8"));

TEST_P(FileNamesTest, FilesOpenByTheirAnsiNamesInAnyCase) {
    struct Case {
        const char* asked;  // ANSI, in the folder
        const char* found;  // the ANSI name the file object then holds
        const char* content;
    };
    const Case cases[] = {
        {"plan.grf", "plan.grf", "drawing"},                  // exact
        {"plan.atb", "PLAN.ATB", "header"},                   // a companion in another case
        {"PLAN.QUD", "Plan.Qud", "quadtree"},                 //
        {"\xE6GIR \x80.NGF", "\xC6gir \x80.ngf", "records"},  // "æGIR €.NGF": letters of the upper half
    };
    for (const Case& c : cases) {
        F file;
        ASSERT_TRUE(file.Open(Ansi(c.asked).c_str(), F::kModeRead | F::kModeOpenExisting)) << c.asked;
        EXPECT_EQ(std::string(file.GetFileName().GetString()), Ansi(c.found)) << c.asked;
        char buffer[16] = {};
        EXPECT_EQ(file.Read(sizeof buffer - 1, buffer), std::string(c.content).size()) << c.asked;
        EXPECT_STREQ(buffer, c.content) << c.asked;
    }
    // The folder itself is found in another case too: "RÉSEAU" is "Réseau" ignoring case.
    EXPECT_EQ(FindFileCaseInsensitive(m_folder / "R\xC9SEAU/PLAN.GRF"), Ansi("plan.grf"));
    CZEB_MappedFile mapped;
    EXPECT_TRUE(mapped.Open(Ansi("plan.grf").c_str(), CZEB_MappedFile::kRead, 0));
    EXPECT_TRUE(CZEB_Path(Ansi("plan.grf").c_str()).Access(1));
    EXPECT_FALSE(CZEB_Path(Ansi("nowhere.grf").c_str()).Access(0));
}

TEST_P(FileNamesTest, SavesKeepTheUtf8Names) {
    F file;
    ASSERT_TRUE(file.Open(Ansi("plan.grf").c_str(), F::kModeWrite | F::kModeOpenExisting | F::kModeTempCopy));
    ASSERT_TRUE(file.SeekToEnd());
    ASSERT_EQ(file.Write(6, " saved"), 6u);
    ASSERT_TRUE(file.Commit());
    ASSERT_TRUE(file.Commit(Ansi("Copie \xE9t\xE9.grf").c_str()));  // "Copie été.grf"
    EXPECT_TRUE(file.Close());
    CZEB_PropertyBag bag;
    ASSERT_EQ(bag.StoreFile(Ansi("requ\xEAte.qry")), 0u);  // "requête.qry"
    CZEB_MappedFile created;
    ASSERT_TRUE(created.Open(Ansi("\xC0 neuf.idx").c_str(),  // "À neuf.idx"
                             CZEB_MappedFile::kCreate | CZEB_MappedFile::kRead | CZEB_MappedFile::kWrite, 0));
    created.Close();

    EXPECT_EQ(ReadFileText(Native("plan.grf")), "drawing saved");
    EXPECT_EQ(ReadFileText(Native("Copie \xC3\xA9t\xC3\xA9.grf")), "drawing saved");
    const std::set<std::string> expected = {"plan.grf",
                                            "PLAN.ATB",
                                            "Plan.Qud",
                                            "\xC3\x86gir \xE2\x82\xAC.ngf",
                                            "Copie \xC3\xA9t\xC3\xA9.grf",
                                            "requ\xC3\xAAte.qry",
                                            "\xC3\x80 neuf.idx"};
    EXPECT_EQ(NativeNames(Native("")), expected);
    EXPECT_EQ(NativeNames(m_folder.Path()), (std::set<std::string>{"tmp", kFolderUtf8}));  // no Latin-1 twin
}

TEST_P(FileNamesTest, ListingsLeaveOutNamesWithoutAnAnsiForm) {
    WriteNative(Native("\xD0\xA1\xD0\xB5\xD1\x82\xD1\x8C.grf"), "cyrillic");  // "Сеть.grf"
    WriteNative(Native("caf\xE9.grf"), "latin-1 bytes");                      // not UTF-8 at all
    std::vector<std::string> names;
    ASSERT_EQ(CZEB_FileSystem::Current().ListDirectory(m_folder / kFolderAnsi, names), 0);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{"plan.grf", "PLAN.ATB", "Plan.Qud", "\xC6gir \x80.ngf"}));
    // "café.grf" in ANSI is "café.grf" in UTF-8, which does not exist: the Latin-1 file is not taken for it.
    EXPECT_EQ(FindFileCaseInsensitive(Ansi("caf\xE9.grf")), "");
    F file;
    EXPECT_FALSE(file.Open(Ansi("CAF\xC9.GRF").c_str(), F::kModeRead | F::kModeOpenExisting));
}

TEST_P(FileNamesTest, NamesReadBackWithoutAnAnsiFormAreRefused) {
    const std::string cyrillic = m_folder / "\xD0\xA1\xD0\xB5\xD1\x82\xD1\x8C";  // "Сеть"
    ASSERT_EQ(::mkdir(cyrillic.c_str(), 0777), 0);
    CZEB_FileSystem& fs = CZEB_FileSystem::Current();
    std::string name = "kept";

    ASSERT_EQ(::symlink(cyrillic.c_str(), Native("link").c_str()), 0);
    EXPECT_EQ(fs.RealPath(Ansi("link"), name), EILSEQ);
    std::string root;
    std::string resolved;
    ASSERT_EQ(fs.RealPath(m_folder.Path(), root), 0);
    ASSERT_EQ(fs.RealPath(Ansi("plan.grf"), resolved), 0);
    EXPECT_EQ(resolved, root + "/" + kFolderAnsi + "/plan.grf");

    const std::string previous = CZEB_Path::GetCurrentDir().GetString();
    ASSERT_EQ(::chdir(cyrillic.c_str()), 0);
    EXPECT_EQ(fs.CurrentDirectory(name), EILSEQ);
    EXPECT_TRUE(CZEB_Path::GetCurrentDir().IsEmpty());
    EXPECT_EQ(CZEB_FullPath("plan.grf"), "");  // no relative path resolves from there
    ASSERT_EQ(::chdir(Native("").c_str()), 0);
    EXPECT_EQ(std::string(CZEB_Path::GetCurrentDir().GetString()), m_folder / kFolderAnsi);
    EXPECT_EQ(CZEB_FullPath("plan.grf"), Ansi("plan.grf"));
    ASSERT_EQ(::chdir(previous.c_str()), 0);

    // A temporary folder without an ANSI name: no working copy is made in it, and the error says why.
    ::setenv("TMPDIR", cyrillic.c_str(), 1);
    EXPECT_EQ(fs.TemporaryFolder(name), EILSEQ);
    std::string temporary;
    const uint32_t error = CZEB_MakeTempFile(fs, temporary);
    EXPECT_EQ(error, 1113u);
    EXPECT_STREQ(CZEB_Win32ErrorText(error).GetString(),
                 "No mapping for the Unicode character exists in the target multi-byte code page.");
    F file;
    EXPECT_FALSE(
        file.Open(Ansi("plan.grf").c_str(), F::kModeWrite | F::kModeOpenExisting | F::kModeTempCopy));
    EXPECT_EQ(file.GetLastError(), 1113u);
    EXPECT_TRUE(NativeNames(cyrillic).empty());
    ::setenv("TMPDIR", m_folder.TmpdirPath().c_str(), 1);
}

}  // namespace
