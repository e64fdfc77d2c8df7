// Temporary files of processes that are killed: a save killed between its write and its rename, and a
// process killed with working copies and named temporaries open, leave nothing that the next save or
// the next temporary does not remove; what a live process holds is never touched.
#include "TolvanCore/CZEB_TempFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "TolvanCore/CZEB_FaultFileSystem.h"
#include "TolvanCore/CZEB_FileCopy.h"
#include "TolvanCore/CZEB_File_w32.h"
#include "TolvanCore/CZEB_MappedFile.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::ReadFileText;
using tolvan_testing::TempFolder;
using tolvan_testing::WriteFileBytes;

std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Runs work in a child process, which is expected to kill itself (or be killed) before it ends.
// Returns whether it died by SIGKILL.
bool KilledInChild(const std::function<void()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        work();
        ::_exit(0);  // it was not killed
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::vector<std::string> Starting(const std::vector<std::string>& names, std::string_view prefix) {
    std::vector<std::string> out;
    std::copy_if(names.begin(), names.end(), std::back_inserter(out),
                 [&](const std::string& name) { return name.rfind(prefix, 0) == 0; });
    return out;
}

TEST(CZEB_TempFiles, ASaveKilledBetweenWriteAndRenameLeavesNothingAfterTheNextSave) {
    const TempFolder folder{"zeb-killed-save", TempFolder::Tmpdir::Inside};
    const std::string target = folder.Write("plan.atb", "old");
    ASSERT_TRUE(KilledInChild([&] {
        CZEB_FaultFileSystem fs;
        fs.Act(CZEB_FileOp::Rename, "/.ZEB", [] { ::raise(SIGKILL); });
        CZEB_SaveBytes(fs, Bytes("the killed save"), target);
    }));
    // The killed save left its complete new file beside the target, and the target whole.
    ASSERT_EQ(Starting(folder.List(), ".ZEB").size(), 1u);
    EXPECT_EQ(ReadFileText(target), "old");

    ASSERT_EQ(CZEB_SaveBytes(CZEB_FileSystem::Current(), Bytes("the next save"), target), 0u);
    EXPECT_EQ(ReadFileText(target), "the next save");
    EXPECT_EQ(folder.List(), (std::vector<std::string>{"plan.atb", "tmp"}));
}

TEST(CZEB_TempFiles, AKilledProcessLeavesNoWorkingCopyAndItsTemporariesGoAtTheNextOne) {
    const TempFolder folder{"zeb-killed-process", TempFolder::Tmpdir::Inside};
    const std::string plan = folder.Write("plan.atb", "header");
    const std::string index = folder.Write("plan.idx", "index");

    // A live process's temporaries must stay: a child makes one and waits until the test ends.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t live = ::fork();
    if (live == 0) {
        ::close(pipeFds[1]);
        std::string named;
        if (CZEB_MakeTempFile(CZEB_FileSystem::Current(), named) != 0) ::_exit(1);
        char byte = 0;
        while (::read(pipeFds[0], &byte, 1) < 0) {
        }
        ::_exit(0);
    }
    ::close(pipeFds[0]);
    for (int i = 0; i < 500 && folder.List("tmp").size() < 2; ++i)
        ::usleep(10000);
    const std::vector<std::string> alive = folder.List("tmp");
    ASSERT_EQ(alive.size(), 2u);  // its session's lock and its file

    ASSERT_TRUE(KilledInChild([&] {
        CZEB_File_w32 header;
        CZEB_MappedFile copy;
        std::string named;
        if (!header.Open(plan.c_str(), CZEB_File_w32::kModeWrite | CZEB_File_w32::kModeOpenExisting |
                                           CZEB_File_w32::kModeTempCopy) ||
            !copy.Open(index.c_str(),
                       CZEB_MappedFile::kRead | CZEB_MappedFile::kWrite | CZEB_MappedFile::kTempCopy, 0) ||
            header.Write(7, " edited") != 7 || CZEB_MakeTempFile(CZEB_FileSystem::Current(), named) != 0 ||
            CZEB_MakeTempFile(CZEB_FileSystem::Current(), named) != 0)
            ::_exit(1);
        ::raise(SIGKILL);
    }));
    // The working copies had no name; the killed process's two named temporaries and its lock are left.
    std::vector<std::string> killed;
    for (const std::string& name : folder.List("tmp"))
        if (std::count(alive.begin(), alive.end(), name) == 0) killed.push_back(name);
    ASSERT_EQ(killed.size(), 3u);
    EXPECT_EQ(Starting(killed, "ZEB-").size(), 1u);
    EXPECT_EQ(ReadFileText(plan), "header");

    std::string mine;
    ASSERT_EQ(CZEB_MakeTempFile(CZEB_FileSystem::Current(), mine), 0u);
    std::vector<std::string> expected = alive;
    expected.push_back(mine.substr(mine.rfind('/') + 1));
    const std::vector<std::string> now = folder.List("tmp");
    ASSERT_EQ(now.size(), 4u) << "the live process's two and this one's file and lock";
    for (const std::string& name : expected)
        EXPECT_EQ(std::count(now.begin(), now.end(), name), 1) << name;
    for (const std::string& name : killed)
        EXPECT_EQ(std::count(now.begin(), now.end(), name), 0) << name;

    ::close(pipeFds[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(live, &status, 0), live);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The sweep of a save's folder removes only what no process holds, of this user, through its own name.
TEST(CZEB_TempFiles, TheSweepTakesOnlyAbandonedFilesOfItsOwnKind) {
    const TempFolder folder{"zeb-sweep"};
    CZEB_FileSystem& fs = CZEB_FileSystem::Current();
    const std::string abandoned = folder.Write(".ZEBab12CD", "killed");
    const std::string held = folder.Write(".ZEBheld00", "live");
    const int holder = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    const std::string elsewhere = folder.Write("elsewhere", "not a temporary");
    ASSERT_EQ(::symlink(elsewhere.c_str(), folder.Path(".ZEBlink00").c_str()), 0);
    folder.Write(".ZEBshort", "not the pattern");
    folder.Write(".ZEB-no-tag", "not the pattern");
    folder.MakeFolder(".ZEBfolder");
    if (::geteuid() == 0) {
        const std::string foreign = folder.Write(".ZEBother0", "another user's");
        ASSERT_EQ(::chown(foreign.c_str(), 1, 1), 0);
    }
    CZEB_SweepAbandonedSaves(fs, folder.Path());
    std::vector<std::string> expected = {".ZEB-no-tag", ".ZEBfolder", ".ZEBheld00",
                                         ".ZEBlink00",  ".ZEBshort",  "elsewhere"};
    if (::geteuid() == 0) expected.insert(expected.begin() + 4, ".ZEBother0");
    EXPECT_EQ(folder.List(), expected);
    EXPECT_EQ(ReadFileText(elsewhere), "not a temporary");
    ::close(holder);
    CZEB_SweepAbandonedSaves(fs, folder.Path());  // now nobody holds it
    const std::vector<std::string> after = folder.List();
    EXPECT_EQ(std::count(after.begin(), after.end(), ".ZEBheld00"), 0);
}

}  // namespace
