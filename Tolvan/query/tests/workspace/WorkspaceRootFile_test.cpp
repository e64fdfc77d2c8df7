// Tests of the browser file on disk: the default file, the all-or-nothing save with a fault at each
// step, the read-only refusal, and the copy a failed load keeps of the damaged file.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "TolvanCore/CZEB_FaultFileSystem.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"
#include "query/workspace/CBrowserFileCodec.h"
#include "query/workspace/CWorkspaceDrawing.h"
#include "query/workspace/CWorkspaceRoot.h"

namespace {

using tolvan_testing::ReadFileBytes;
using tolvan_testing::TempFolder;
using tolvan_testing::WriteFileBytes;

// A new browser file: the root and its one folder "Queries".
const std::vector<uint8_t> kDefaultFile = {
    0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0E, 'T',  'o',  'l',  'v',  'a',  'n',  ' ',
    'B',  'r',  'o',  'w',  's',  'e',  'r',  0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,  // 1 child
    0x00, 0x00, 0x00, 0x00,                                                                    // selector
    0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x07, 'Q',  'u',  'e',  'r',  'i',  'e',  's',
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // shown, none, collapsed
    0x00, 0x00, 0x00, 0x00,                                                  // the root collapsed
};

class WorkspaceRootFile : public ::testing::Test {
  protected:
    // A root on the test's file holding one folder "Mine".
    void Fill(CWorkspaceRoot& root) {
        // Only the path is set; nothing is loaded or saved here. The folder "Mine" makes this
        // root's bytes differ from kDefaultFile, so the tests can tell an old file from a new one.
        root.SetPath(path);
        root.AddChild(std::make_unique<CWorkspaceFolder>("Mine"));
    }
    // The bytes a save of this root should leave on disk, made in memory without touching the
    // file.
    std::vector<uint8_t> FileOf(CWorkspaceRoot& root) { return CBrowserFileCodec::Store(root); }

    // Must stay ahead of path, whose initializer uses it; members are initialized in the order
    // declared.
    TempFolder folder;
    const std::string path = folder / "work.brs";
    const std::vector<uint8_t> oldBytes = kDefaultFile;
};

TEST_F(WorkspaceRootFile, MissingFileGivesTheDefaultTreeWrittenAtOnce) {
    CWorkspaceRoot root;
    root.SetPath(path);
    EXPECT_TRUE(root.Load());
    ASSERT_EQ(root.GetChildCount(), 1u);
    EXPECT_EQ(root.GetChild(0).GetTitle(), "Queries");
    EXPECT_EQ(ReadFileBytes(path), kDefaultFile);

    CWorkspaceRoot nowhere;
    // The parent folders do not exist, so the write fails. Load then returns false but still
    // leaves the default tree in memory.
    nowhere.SetPath(folder / "no/such/folder/work.brs");
    EXPECT_FALSE(nowhere.Load()) << "the default tree could not be written";
    EXPECT_EQ(nowhere.GetChildCount(), 1u);
}

TEST_F(WorkspaceRootFile, HiddenDrawingSurvivesSaveAndLoad) {
    CWorkspaceRoot root;
    Fill(root);
    auto drawing = CWorkspaceDrawing::ForFile("/maps/a.grf");
    drawing->SetShown(false);
    drawing->SetValue(42);
    root.AddChild(std::move(drawing));
    ASSERT_TRUE(root.Save());

    // A second root starts without items, so what it holds after Load can only come from the file.
    CWorkspaceRoot again;
    again.SetPath(path);
    ASSERT_TRUE(again.Load());
    ASSERT_EQ(again.GetChildCount(), 2u);
    EXPECT_FALSE(again.GetChild(1).IsShown());
    EXPECT_EQ(again.GetChild(1).AsDrawing()->GetValue(), 42);
}

TEST_F(WorkspaceRootFile, StaleBackupOrTemporaryFilesDoNotBlock) {
    WriteFileBytes(path, oldBytes);
    // Both names are occupied before the save, which must neither fail over them nor leave a
    // further file behind.
    WriteFileBytes(path + ".bak", "stale backup");
    WriteFileBytes(path + ".saving", "stale temporary");
    CWorkspaceRoot root;
    Fill(root);
    EXPECT_TRUE(root.Save());
    EXPECT_EQ(ReadFileBytes(path), FileOf(root));
    EXPECT_EQ(folder.Files(), (std::vector<std::string>{"work.brs", "work.brs.bak", "work.brs.saving"}));
}

// The first save runs without faults and records its calls. The save is then repeated once per
// recorded call, with that call failing, so a step added to Save is covered without changing the
// test.
TEST_F(WorkspaceRootFile, FaultAtAnyStepLeavesTheOldFile) {
    CWorkspaceRoot root;
    Fill(root);
    const std::vector<uint8_t> newBytes = FileOf(root);
    // Every call the save makes, in order; then each of them fails in turn.
    std::vector<CZEB_FileCall> calls;
    {
        WriteFileBytes(path, oldBytes);
        // Declared before the scoped installer, so it is destroyed after it and is never installed
        // while already gone. The same order holds in the tests below.
        CZEB_FaultFileSystem probe;
        CZEB_ScopedFileSystem installed(probe);
        ASSERT_TRUE(root.Save());
        calls = probe.Calls();
    }
    // Starts past the end as "not found"; the assertion after the loop stops the test if the save
    // made no rename.
    size_t rename = calls.size();
    for (size_t k = 0; k < calls.size(); ++k)
        if (calls[k].op == CZEB_FileOp::Rename) rename = k;
    ASSERT_LT(rename, calls.size());
    int refused = 0;
    for (size_t k = 0; k < calls.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "call " << k << ", op " << static_cast<int>(calls[k].op));
        // Faults are chosen by operation, not by position in the whole sequence, so call k becomes
        // "after this many of the same kind". For calls Open, Write, Write, k = 2 gives skip 1:
        // the first write passes and the second fails.
        int skip = 0;
        for (size_t before = 0; before < k; ++before)
            skip += calls[before].op == calls[k].op ? 1 : 0;
        // Restored every time, because an earlier round may have put the new bytes in place.
        WriteFileBytes(path, oldBytes);
        CZEB_FaultFileSystem faults;
        faults.Fail(calls[k].op, EIO, "", skip, 1);
        bool saved = false;
        {
            CZEB_ScopedFileSystem installed(faults);
            saved = root.Save();
        }
        const std::vector<uint8_t> bytes = ReadFileBytes(path);
        EXPECT_TRUE(bytes == oldBytes || bytes == newBytes) << "never a mixture";
        // Up to the rename a failed save must leave the old file. After it the new bytes may
        // already be in place although Save reports failure, so there only the check against a
        // mixture applies.
        if (!saved && k <= rename) {
            EXPECT_EQ(bytes, oldBytes);
        }
        // Some faults may be tolerated and the save still succeed, so the refusals are counted;
        // the lower bound after the loop keeps the test from passing when Save ignores errors.
        refused += saved ? 0 : 1;
        EXPECT_EQ(folder.Files(), std::vector<std::string>{"work.brs"}) << "nothing left behind";
    }
    EXPECT_GE(refused, 5) << "the write, the syncs and the rename all count";
}

TEST_F(WorkspaceRootFile, ReadOnlyFileIsSkippedWithSuccess) {
    WriteFileBytes(path, oldBytes);
    CWorkspaceRoot root;
    Fill(root);
    {
        CZEB_FaultFileSystem faults;
        // Simulates the missing write permission for the browser file alone. Save treats this as
        // nothing to do and returns true.
        faults.Fail(CZEB_FileOp::Access, EACCES, "work.brs");
        CZEB_ScopedFileSystem installed(faults);
        EXPECT_TRUE(root.Save());
        EXPECT_EQ(faults.CountCalls(CZEB_FileOp::Write), 0u) << "nothing is written";
    }
    EXPECT_EQ(ReadFileBytes(path), oldBytes);
    // A file without write permission is read-only to every user, root included.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // This time no fault is installed, so the real permission bits decide. The access call alone
    // would not do for root, who is granted writing regardless of them.
    EXPECT_TRUE(root.Save());
    EXPECT_EQ(ReadFileBytes(path), oldBytes);
}

TEST_F(WorkspaceRootFile, DamagedBytesSurviveTheSaveAfterAFailedLoad) {
    std::vector<uint8_t> damaged = kDefaultFile;
    // The folder's record starts at offset 16 + 15 + 4 = 35, so 40 bytes keep only its first 5
    // while the root still announces 1 child.
    damaged.resize(40);  // cut inside "Queries"
    WriteFileBytes(path, damaged);
    CWorkspaceRoot root;
    root.SetPath(path);
    EXPECT_FALSE(root.Load());
    // A damaged file leaves no partial tree: the root ends up empty.
    EXPECT_EQ(root.GetChildCount(), 0u);
    EXPECT_EQ(root.GetDamagedCopy(), path + ".damaged");
    // This save replaces the damaged file with an empty root, so the copy made by Load is then the
    // only place where the old bytes remain.
    EXPECT_TRUE(root.Save()) << "the exit save";
    EXPECT_EQ(ReadFileBytes(path + ".damaged"), damaged);

    // A second damaged load takes the next free name; nothing is overwritten.
    WriteFileBytes(path, "\x01");
    EXPECT_FALSE(root.Load());
    EXPECT_EQ(root.GetDamagedCopy(), path + ".damaged.1");
    EXPECT_EQ(ReadFileBytes(path + ".damaged"), damaged);
    EXPECT_EQ(ReadFileBytes(path + ".damaged.1"), std::vector<uint8_t>{0x01});
}

TEST_F(WorkspaceRootFile, DamagedFileWithoutACopyIsNotReplaced) {
    const std::vector<uint8_t> damaged = {0x00, 0x00};
    WriteFileBytes(path, damaged);
    CWorkspaceRoot root;
    root.SetPath(path);
    {
        CZEB_FaultFileSystem faults;
        // Makes the copy fail, as on a full disk, while the browser file itself can still be read.
        faults.Fail(CZEB_FileOp::Open, ENOSPC, ".damaged");
        CZEB_ScopedFileSystem installed(faults);
        EXPECT_FALSE(root.Load());
    }
    EXPECT_EQ(root.GetDamagedCopy(), "");
    // The faults are no longer installed, so the refusal comes from the root itself: with no copy
    // kept, saving would destroy the only damaged bytes.
    EXPECT_FALSE(root.Save());
    EXPECT_EQ(ReadFileBytes(path), damaged);
    // The refusal is tied to the damaged file's path, not to the root.
    EXPECT_TRUE(root.Save(folder / "other.brs")) << "another file may be written";
}

TEST_F(WorkspaceRootFile, UnreadableFileLeavesTheItemsAsTheyWere) {
    // The content is valid, so the load can fail only because access is denied. Unlike a damaged
    // file, which empties the root, this must keep "Mine" and make no copy.
    WriteFileBytes(path, kDefaultFile);
    CWorkspaceRoot root;
    Fill(root);
    CZEB_FaultFileSystem faults;
    faults.Fail(CZEB_FileOp::Access, EACCES, "work.brs");
    CZEB_ScopedFileSystem installed(faults);
    EXPECT_FALSE(root.Load());
    ASSERT_EQ(root.GetChildCount(), 1u);
    EXPECT_EQ(root.GetChild(0).GetTitle(), "Mine");
    EXPECT_EQ(root.GetDamagedCopy(), "") << "a file that was not read is not damaged";
}

}  // namespace
