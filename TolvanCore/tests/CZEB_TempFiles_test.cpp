// Temporary files of processes that are killed: a save killed between its write and its rename leaves
// nothing that the next save does not remove; what a live process holds is never touched.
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
