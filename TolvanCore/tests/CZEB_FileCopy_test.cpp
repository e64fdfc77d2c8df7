// Tests of the all-or-nothing file copy that every commit uses: a failure at any step leaves the target
// as it was, and the refusals of a plain copy (a read-only target) are kept.
#include "TolvanCore/CZEB_FileCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "TolvanCore/CZEB_FaultFileSystem.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::FileSizeOnDisk;
using tolvan_testing::InodeOf;
using tolvan_testing::PermissionsOf;
using tolvan_testing::ReadFileText;
using tolvan_testing::TempFolder;
using tolvan_testing::WriteFileBytes;

constexpr uint32_t kAccessDenied = 5;
// The numbers that EACCES and EIO are expected to come back as.
constexpr uint32_t kIoError = 1117;

class SaveFileCopyTest : public ::testing::Test {
  protected:
    // The old content is longer than the new, so writing over it without truncating would leave a
    // visible tail. The mode is set with chmod because the umask does not alter it there.
    void SetUp() override {
        WriteFileBytes(source, "the new content");
        WriteFileBytes(target, "the old content, longer than the new");
        ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
        sourceFd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(sourceFd, 0);
    }
    void TearDown() override { ::close(sourceFd); }

    // Nothing but the two files is left in the folder (no partial copy).
    void ExpectNoLeftovers() {
        // The comparison covers the whole folder, so a test that adds a file or folder of its own
        // beside these cannot use this check.
        EXPECT_EQ(folder.List(), (std::vector<std::string>{"source.bin", "target.bin", "tmp"}));
    }

    // The folder must stay the first member: the two paths below are built from it, and members
    // are initialised in order of declaration.
    TempFolder folder{TempFolder::Tmpdir::Inside};
    const std::string source = folder / "source.bin";
    const std::string target = folder / "target.bin";
    int sourceFd = -1;
    CZEB_FaultFileSystem fs;
};

TEST_F(SaveFileCopyTest, ReplacesTheTargetKeepingItsPermissions) {
    EXPECT_EQ(CZEB_SaveFileCopy(fs, sourceFd, target), 0u);
    EXPECT_EQ(ReadFileText(target), "the new content");
    EXPECT_EQ(PermissionsOf(target), 0640u);
    ExpectNoLeftovers();
}

// The new file is made without a name and locked, synced, and named only then, just before the rename.
TEST_F(SaveFileCopyTest, SyncsTheCopyBeforeItsNameAndTheRenameAndTheFolderAfterThem) {
    ASSERT_EQ(CZEB_SaveFileCopy(fs, sourceFd, target), 0u);
    std::vector<CZEB_FileOp> order;
    std::string temporary;
    const std::string unnamed = folder.Path() + "/.ZEBXXXXXX";
    for (const CZEB_FileCall& call : fs.Calls()) {
        // The name given by the link is kept so that the rename, later in the log, can be checked
        // to move that very file.
        if (call.op == CZEB_FileOp::LinkUnique) temporary = call.path;
        // Only the steps whose order matters are collected; reads, writes and closes are left out.
        if (call.op == CZEB_FileOp::CreateUnnamed || call.op == CZEB_FileOp::TryLock ||
            call.op == CZEB_FileOp::Sync || call.op == CZEB_FileOp::LinkUnique ||
            call.op == CZEB_FileOp::Rename || call.op == CZEB_FileOp::SyncDirectory)
            order.push_back(call.op);
        if (call.op == CZEB_FileOp::CreateUnnamed || call.op == CZEB_FileOp::TryLock ||
            call.op == CZEB_FileOp::Sync) {
            EXPECT_EQ(call.path, unnamed);
        }
        if (call.op == CZEB_FileOp::Rename) {
            EXPECT_EQ(call.path, temporary);
            EXPECT_EQ(call.target, target);
        }
        if (call.op == CZEB_FileOp::SyncDirectory) {
            EXPECT_EQ(call.path, folder.Path());
        }
    }
    // A copy in the target's own folder keeps the rename within one file system. With rfind
    // limited to position 0, the result is 0 only if the name starts with this prefix.
    EXPECT_EQ(temporary.rfind(folder.Path() + "/.ZEB", 0), 0u) << temporary;  // beside the target
    EXPECT_NE(temporary, unnamed);
    // Comparing whole lists fixes the number of steps as well as their order, so a second sync or
    // a missing lock fails too. A rename ahead of the sync could leave the target's name on
    // incomplete data after a crash.
    EXPECT_EQ(order, (std::vector<CZEB_FileOp>{CZEB_FileOp::CreateUnnamed, CZEB_FileOp::TryLock,
                                               CZEB_FileOp::Sync, CZEB_FileOp::LinkUnique,
                                               CZEB_FileOp::Rename, CZEB_FileOp::SyncDirectory}));
}

// Where the file system cannot make an unnamed file, or cannot link one, the save still goes through,
// under a locked name, and leaves nothing behind.
TEST_F(SaveFileCopyTest, FileSystemsWithoutUnnamedFilesOrLinksStillSave) {
    struct Case {
        CZEB_FileOp op;
        int error;
    };
    // The first two rows fail before an unnamed file exists, the last two when it should get its
    // name; both ways must end in CreateUnique. One source descriptor serves all four saves, so a
    // save cannot depend on where the last one left the file offset.
    for (const Case& c :
         {Case{CZEB_FileOp::CreateUnnamed, EOPNOTSUPP}, Case{CZEB_FileOp::CreateUnnamed, EISDIR},
          Case{CZEB_FileOp::LinkUnique, EPERM}, Case{CZEB_FileOp::LinkUnique, ENOENT}}) {
        SCOPED_TRACE(static_cast<int>(c.op));
        // Puts different content back, or later rounds would pass on the result of the first.
        WriteFileBytes(target, "old");
        fs.ClearFaults();
        fs.ClearCalls();
        fs.Fail(c.op, c.error);
        ASSERT_EQ(CZEB_SaveFileCopy(fs, sourceFd, target), 0u);
        EXPECT_EQ(ReadFileText(target), "the new content");
        EXPECT_EQ(PermissionsOf(target), 0640u);
        EXPECT_EQ(fs.CountCalls(CZEB_FileOp::CreateUnique), 1u);
        // At least one, not exactly one: where only the link fails, the unnamed file may have been
        // locked before the named one.
        EXPECT_GE(fs.CountCalls(CZEB_FileOp::TryLock), 1u);
        ExpectNoLeftovers();
    }
}

TEST_F(SaveFileCopyTest, AnyFailureBeforeTheRenameLeavesTheTargetUntouched) {
    struct Case {
        CZEB_FileOp op;
        const char* pathPart;
        int error;
        uint32_t expected;
    };
    // The error decides as well as the step: EACCES from CreateUnnamed and ENOSPC from LinkUnique
    // end the save, while EOPNOTSUPP and EPERM at the same steps lead to the named file. The part
    // ".ZEB" limits a fault to the copy's own file.
    const Case cases[] = {
        {CZEB_FileOp::CreateUnnamed, "", EACCES, kAccessDenied},
        {CZEB_FileOp::TryLock, ".ZEB", EIO, kIoError},
        {CZEB_FileOp::Read, "", EIO, kIoError},  // the source, opened outside the seam
        {CZEB_FileOp::Write, ".ZEB", ENOSPC, 112},
        {CZEB_FileOp::Sync, ".ZEB", EIO, kIoError},  // between the copy and the rename
        {CZEB_FileOp::LinkUnique, "", ENOSPC, 112},
        {CZEB_FileOp::Duplicate, "", EMFILE, 4},      // the descriptor that keeps the lock over the rename
        {CZEB_FileOp::Close, ".ZEB", EIO, kIoError},  // a delayed write error
        {CZEB_FileOp::Rename, "", EXDEV, 17},
    };
    // A rename would put another inode under this name even with equal content and mode, so an
    // unchanged number shows that the old file itself stayed. It is read once, as no row may
    // replace the target.
    const ino_t inode = InodeOf(target);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.op));
        // Drops the fault of the previous row, so that an earlier step does not fail in place of
        // the one under test.
        fs.ClearFaults();
        fs.Fail(c.op, c.error, c.pathPart);
        EXPECT_EQ(CZEB_SaveFileCopy(fs, sourceFd, target), c.expected);
        EXPECT_EQ(ReadFileText(target), "the old content, longer than the new");
        EXPECT_EQ(InodeOf(target), inode);
        EXPECT_EQ(PermissionsOf(target), 0640u);
        ExpectNoLeftovers();
    }
}

TEST_F(SaveFileCopyTest, FailedFolderSyncIsReportedAfterTheRename) {
    fs.Fail(CZEB_FileOp::SyncDirectory, EIO);
    // The rename is not undone, so a nonzero result does not always mean that the target kept its
    // old content.
    EXPECT_EQ(CZEB_SaveFileCopy(fs, sourceFd, target), kIoError);
    EXPECT_EQ(ReadFileText(target), "the new content");
    ExpectNoLeftovers();
}

TEST_F(SaveFileCopyTest, ScratchCopiesAreNotSynced) {
    EXPECT_EQ(CZEB_SaveFileCopy(fs, sourceFd, target, CZEB_CopyDurability::Scratch), 0u);
    EXPECT_EQ(ReadFileText(target), "the new content");
    EXPECT_EQ(fs.CountCalls(CZEB_FileOp::Sync), 0u);
    // Scratch gives up both syncs, that of the file and that of the folder, but still replaces the
    // content.
    EXPECT_EQ(fs.CountCalls(CZEB_FileOp::SyncDirectory), 0u);
}

TEST_F(SaveFileCopyTest, TargetNotReadableAndWritableIsRefusedThroughTheSeam) {
    fs.Fail(CZEB_FileOp::Access, EACCES, "target.bin");
    EXPECT_EQ(CZEB_SaveFileCopy(fs, sourceFd, target), kAccessDenied);
    EXPECT_EQ(ReadFileText(target), "the old content, longer than the new");
    // Neither way of making a temporary file was tried, so the access check comes ahead of both.
    EXPECT_EQ(fs.CountCalls(CZEB_FileOp::CreateUnnamed), 0u);
    EXPECT_EQ(fs.CountCalls(CZEB_FileOp::CreateUnique), 0u);
}

TEST_F(SaveFileCopyTest, ReadOnlyTargetIsRefusedAlthoughRenameWouldReplaceIt) {
    // Rename needs write permission on the folder, not on the file it replaces, so the copy has to
    // check the target itself.
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    EXPECT_EQ(CZEB_SaveFileCopy(fs, sourceFd, target), kAccessDenied);
    EXPECT_EQ(ReadFileText(target), "the old content, longer than the new");
    ExpectNoLeftovers();
}

TEST_F(SaveFileCopyTest, FolderAsTargetIsRefused) {
    std::filesystem::create_directory(folder / "sub");
    EXPECT_EQ(CZEB_SaveFileCopy(fs, sourceFd, folder / "sub"), kAccessDenied);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "sub"));
}

TEST_F(SaveFileCopyTest, NewTargetGetsTheUsualPermissions) {
    // The umask belongs to the whole process and is put back right after the save. With 022 a new
    // file gets 0666 less 022, which is 0644.
    const mode_t old = ::umask(022);
    EXPECT_EQ(CZEB_SaveFileCopy(fs, sourceFd, folder / "new.bin"), 0u);
    ::umask(old);
    EXPECT_EQ(ReadFileText(folder / "new.bin"), "the new content");
    EXPECT_EQ(PermissionsOf(folder / "new.bin"), 0644u);
}

TEST_F(SaveFileCopyTest, SymbolicLinkTargetReplacesTheFileItNames) {
    std::filesystem::create_symlink(target, folder / "link.bin");
    EXPECT_EQ(CZEB_SaveFileCopy(fs, sourceFd, folder / "link.bin"), 0u);
    // Rename acts on a link itself, so the link survives only if the save goes to the file it
    // names.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.bin"));
    EXPECT_EQ(ReadFileText(target), "the new content");
}

TEST_F(SaveFileCopyTest, CopiesMoreThanOneChunk) {
    // The length is 1048593, an odd number, so chunks of an even size leave a short last one.
    std::string big(1024 * 1024 + 17, '\0');
    // The bytes run 7, 138, 13 and repeat after 256, so a lost or shifted piece shows up in the
    // comparison.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 131 + 7);
    WriteFileBytes(folder / "big.bin", big);
    EXPECT_EQ(CZEB_CopyFile(folder / "big.bin", target, CZEB_CopyDurability::Durable, fs), 0u);
    // A plain comparison keeps a mismatch from printing a megabyte of bytes.
    EXPECT_TRUE(ReadFileText(target) == big);
}

TEST_F(SaveFileCopyTest, CopyFileFromAMissingSourceFails) {
    EXPECT_EQ(CZEB_CopyFile(folder / "missing.bin", target, CZEB_CopyDurability::Durable, fs), 2u);
    EXPECT_EQ(ReadFileText(target), "the old content, longer than the new");
}

TEST(CZEB_MakeTempFile, MakesDistinctEmptyPrivateFilesWithThePrefix) {
    // Must exist before the first temporary file is made, since the names are expected under its
    // TmpdirPath.
    TempFolder folder{TempFolder::Tmpdir::Inside};
    std::string first;
    std::string second;
    ASSERT_EQ(CZEB_MakeTempFile(CZEB_FileSystem::Current(), first), 0u);
    ASSERT_EQ(CZEB_MakeTempFile(CZEB_FileSystem::Current(), second), 0u);
    EXPECT_NE(first, second);
    for (const std::string& name : {first, second}) {
        EXPECT_EQ(name.rfind(folder.TmpdirPath() + "/ZEB", 0), 0u) << name;
        EXPECT_EQ(FileSizeOnDisk(name), 0u);
        EXPECT_EQ(PermissionsOf(name), 0600u);
    }
    // Eight bytes cannot hold the folder path, the prefix and the terminating null, so the call
    // has to fail.
    char small[8];
    EXPECT_FALSE(CZEB_MakeTempFileName(small, sizeof small));
    // The two files and the lock of this process's session; the file whose name did not fit is gone.
    const std::vector<std::string> names = folder.List("tmp");
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.rfind("ZEB-", 0) == 0; }),
              1);
}

}  // namespace
