// Tests of CZEB_File_w32: the mode word, reads, writes and seeks with their error records, the shared
// whole-file view, and the temporary working copy with its all-or-nothing commit.
#include "TolvanCore/CZEB_File_w32.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "TolvanCore/CZEB_FaultFileSystem.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::FileExists;
using tolvan_testing::FileSizeOnDisk;
using tolvan_testing::PermissionsOf;
using tolvan_testing::ReadFileText;
using tolvan_testing::TempFolder;
using tolvan_testing::WriteFileBytes;

using F = CZEB_File_w32;

constexpr uint32_t kOpenRead = F::kModeRead | F::kModeOpenExisting;
// Opens what is there without emptying it, so a test can change some bytes and find the others
// unchanged.
constexpr uint32_t kOpenWrite = F::kModeRead | F::kModeWrite | F::kModeOpenExisting;
// A working copy needs write access and an open-existing or open-always bit besides the copy bit,
// and kOpenWrite supplies both.
constexpr uint32_t kOpenCopy = kOpenWrite | F::kModeTempCopy;

// The ids of the records on the error stack, oldest first.
std::vector<uint32_t> PushedIds() {
    std::vector<uint32_t> ids;
    // A repeated id stays in the list, so comparing the result checks how many records were pushed
    // and in which order, not just which kinds.
    for (const CZEB_ErrorRecord& record : theErrorStack.Snapshot())
        ids.push_back(ToNumber(record.GetId()));
    return ids;
}

// The error stack is shared by the whole process, so it is emptied before and after each test.
// Records left by one test would otherwise show up in the next one's PushedIds.
class FileW32Test : public ::testing::Test {
  protected:
    void SetUp() override { ClearErrors(); }
    void TearDown() override { ClearErrors(); }

    // Must be declared before plan: members are initialised in order of declaration, and plan is
    // built from this folder's path.
    TempFolder folder{TempFolder::Tmpdir::Inside};
    const std::string plan = folder / "plan.grf";
};

// SetOpenMode only works out the values, so no file is needed here.
TEST(CZEB_File_w32_SetOpenMode, WorksOutTheFourOpenValues) {
    struct Case {
        uint32_t mode;
        uint32_t access;
        uint32_t share;
        uint32_t disposition;
        uint32_t attributes;
    };
    constexpr uint32_t R = F::kGenericRead;
    constexpr uint32_t W = F::kGenericWrite;
    // Modes are written as numbers, which pins the bit values as well as the rules. Write access
    // brings read access with it, and no access bit at all means reading. Of several disposition
    // bits the lowest wins, so 0x10 | 0x20 opens an existing file only. The normal attribute
    // displaces the attribute bits 0x100 and 0x400, but the high flags of the last row are still
    // added to it.
    const Case cases[] = {
        {0x1, R, 0, F::kOpenExisting, 0},
        {0x0, R, 0, F::kOpenExisting, 0},
        {0x2 | 0x8, R | W, 0, F::kCreateAlways, 0},
        {0x2 | 0x4 | 0x8 | 0x10, R | W, 0, F::kCreateNew, 0},  // the first disposition bit decides
        {0x10 | 0x20, R, 0, F::kOpenExisting, 0},
        {0x20, R, 0, F::kOpenAlways, 0},
        {0x2 | 0x40, R | W, 0, F::kTruncateExisting, 0},
        {0x40, R, 0, F::kOpenExisting, 0},  // truncation needs write access
        {0x40000 | 0x80000, R, F::kShareRead | F::kShareWrite, F::kOpenExisting, 0},
        {0x80 | 0x100 | 0x400 | 0x800 | 0x1000, R, 0, F::kOpenExisting, 0x20 | 0x2 | 0x1 | 0x4 | 0x100},
        {0x200 | 0x100 | 0x400, R, 0, F::kOpenExisting, F::kAttributeNormal},  // normal alone
        {0x200 | 0x2000 | 0x4000 | 0x8000 | 0x10000 | 0x20000, R, 0, F::kOpenExisting,
         0x80 | 0x20000000 | 0x10000000 | 0x08000000 | 0x80000000 | 0x04000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        F file;
        file.SetOpenMode(c.mode);
        EXPECT_EQ(file.GetAccess(), c.access);
        EXPECT_EQ(file.GetShare(), c.share);
        EXPECT_EQ(file.GetDisposition(), c.disposition);
        EXPECT_EQ(file.GetAttributes(), c.attributes);
    }
}

TEST_F(FileW32Test, DispositionsCreateEmptyOrRefuseAsTheModeSays) {
    struct Case {
        uint32_t mode;
        bool exists;
        bool opens;
        const char* contentAfter;  // null: no file
    };
    // Each row starts from "12345" or from no file. Mode 0x2 | 0x8 empties an existing file, while
    // 0x2 | 0x4 refuses it and must leave its content alone. Mode 0x40 without write access falls
    // back to a plain open, so "12345" survives.
    const Case cases[] = {
        {0x1, true, true, "12345"},          {0x1, false, false, nullptr},
        {0x2 | 0x8, true, true, ""},         {0x2 | 0x8, false, true, ""},
        {0x2 | 0x40, true, true, ""},        {0x40, true, true, "12345"},
        {0x2 | 0x40, false, false, nullptr}, {0x2 | 0x4, true, false, "12345"},
        {0x2 | 0x4, false, true, ""},        {0x2 | 0x10, false, false, nullptr},
        {0x2 | 0x20, false, true, ""},       {0x2 | 0x20, true, true, "12345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Clears what the previous row left. Removing a file that is not there is no error.
        std::filesystem::remove(plan);
        if (c.exists) WriteFileBytes(plan, "12345");
        ClearErrors();
        F file;
        EXPECT_EQ(file.Open(plan.c_str(), c.mode), c.opens);
        EXPECT_EQ(file.IsOpen(), c.opens);
        EXPECT_EQ(PushedIds(), c.opens ? std::vector<uint32_t>{} : std::vector<uint32_t>{3});
        // Also runs after a failed open, where closing has nothing to do.
        file.Close();
        if (c.contentAfter == nullptr) {
            EXPECT_FALSE(FileExists(plan));
        } else {
            EXPECT_EQ(ReadFileText(plan), c.contentAfter);
        }
    }
}

TEST_F(FileW32Test, FailedOpenPushesErrorThreeWithThePathGiven) {
    F file;
    const std::string missing = folder / "missing.grf";
    EXPECT_FALSE(file.Open(missing.c_str(), kOpenRead));
    const std::vector<CZEB_ErrorRecord> records = theErrorStack.Snapshot();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].GetId(), CZEB_ErrorId::FileOpen);
    EXPECT_STREQ(records[0].GetData(), missing.c_str());
    EXPECT_STREQ(records[0].GetModule(), "File_w32");
    EXPECT_EQ(records[0].GetSeverity(), 0u);
    EXPECT_EQ(records[0].GetReturnCode(), 0u);
    // 2 is the Win32 code for a file that was not found.
    EXPECT_EQ(file.GetLastError(), 2u);
    EXPECT_EQ(file.GetFileName(), missing.c_str());  // the name holds the new path all the same
    // A null path is refused by the return value. The records were taken before this call, so the
    // test says nothing about one for it.
    EXPECT_FALSE(file.Open(nullptr, kOpenRead));
}

TEST_F(FileW32Test, ReadOnlyAttributeCreatesAFileWithoutWritePermission) {
    F file;
    ASSERT_TRUE(file.Open(plan.c_str(), F::kModeWrite | F::kModeCreateNew | F::kModeReadOnly));
    EXPECT_EQ(file.Write(3, "abc"), 3u);  // the new file's own descriptor may still write
    file.Close();
    // 0222 masks the write bits of owner, group and others, so zero means nobody may open the file
    // for writing through its permissions.
    EXPECT_EQ(PermissionsOf(plan) & 0222, 0u);
    EXPECT_EQ(ReadFileText(plan), "abc");
}

TEST_F(FileW32Test, FoldersAndPipesDoNotOpen) {
    std::filesystem::create_directory(folder / "sub");
    // Nothing opens the other end of this pipe, so an open that waited for a writer would hang the
    // test.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    F file;
    EXPECT_FALSE(file.Open((folder / "sub").c_str(), kOpenRead));
    EXPECT_FALSE(file.Open((folder / "pipe").c_str(), kOpenRead));  // and does not wait for a writer
    EXPECT_EQ(PushedIds(), (std::vector<uint32_t>{3, 3}));
}

TEST_F(FileW32Test, OpensACompanionWhoseNameDiffersInCase) {
    WriteFileBytes(folder / "PLAN.GRF", "grf");
    F file;
    ASSERT_TRUE(file.Open(plan.c_str(), kOpenRead));
    // The object takes the spelling found on disk, not the one it was asked for.
    EXPECT_EQ(file.GetFileName(), (folder / "PLAN.GRF").c_str());
    // One byte more than is read and zeroed, so the three bytes end in a NUL for the string
    // comparison.
    char bytes[4] = {};
    EXPECT_EQ(file.Read(3, bytes), 3u);
    EXPECT_STREQ(bytes, "grf");
    file.Close();

    // Creating under another case rewrites the existing file instead of making a twin.
    ASSERT_TRUE(file.Open((folder / "Plan.Grf").c_str(), F::kModeWrite | F::kModeCreateAlways));
    EXPECT_EQ(file.Write(3, "new"), 3u);
    file.Close();
    // The "tmp" entry is the test folder's own temporary subfolder. A single plan file beside it
    // shows that no second spelling was created.
    EXPECT_EQ(folder.List(), (std::vector<std::string>{"PLAN.GRF", "tmp"}));
    EXPECT_EQ(ReadFileText(folder / "PLAN.GRF"), "new");
}

TEST_F(FileW32Test, ReadsWritesAndSeeks) {
    F file;
    // The mode has only the write bit, yet the reads below work, because write access includes
    // read access.
    ASSERT_TRUE(file.Open(plan.c_str(), F::kModeWrite | F::kModeCreateAlways));
    EXPECT_EQ(file.Write(11, "hello world"), 11u);
    EXPECT_EQ(file.GetPosition(), 11u);
    EXPECT_EQ(file.GetSize(), 11u);
    // Offset 6 is the "w" of "hello world", so the next five bytes are "world" and the position
    // ends at 11, the end of the file.
    ASSERT_TRUE(file.Seek(6));
    char bytes[16] = {};
    EXPECT_EQ(file.Read(5, bytes), 5u);
    EXPECT_STREQ(bytes, "world");
    EXPECT_EQ(file.Read(5, bytes), 0u);  // at the end: nothing, and no error
    ASSERT_TRUE(file.SeekToBegin());
    EXPECT_EQ(file.Read(sizeof bytes, bytes), 11u);  // fewer at the end of the file
    ASSERT_TRUE(file.Seek(20));                      // past the end: a write there leaves a hole of zeros
    EXPECT_EQ(file.Write(1, "!"), 1u);
    ASSERT_TRUE(file.SeekToEnd());
    EXPECT_EQ(file.GetPosition(), 21u);
    file.Close();
    // The text fills offsets 0 to 10, the hole covers 11 to 19, which is nine zeros, and "!" sits
    // at 20. That makes the size 21, as SeekToEnd reported.
    EXPECT_EQ(ReadFileText(plan), std::string("hello world") + std::string(9, '\0') + "!");
    EXPECT_TRUE(PushedIds().empty());
}

TEST_F(FileW32Test, OperationsOnAClosedFileFailWithTheirIds) {
    F file;
    char byte = 0;
    EXPECT_EQ(file.Read(1, &byte), 0u);
    EXPECT_EQ(file.Write(1, &byte), 0u);
    EXPECT_FALSE(file.Seek(1));
    EXPECT_FALSE(file.SeekToEnd());
    EXPECT_EQ(file.Map(F::kMapAsOpened), nullptr);
    // Reading gives 7, writing 8, both kinds of seek 9 and mapping 5, in the order of the calls
    // above.
    EXPECT_EQ(PushedIds(), (std::vector<uint32_t>{7, 8, 9, 9, 5}));
    ClearErrors();
    // These report without a record.
    EXPECT_FALSE(file.SeekToBegin());
    // Size and position use marker values for failure because 0 is a valid answer for both.
    EXPECT_EQ(file.GetSize(), F::kInvalidSize);
    EXPECT_EQ(file.GetPosition(), F::kInvalidPosition);
    EXPECT_TRUE(file.Close());
    EXPECT_TRUE(PushedIds().empty());
}

TEST_F(FileW32Test, WriteToAFileOpenedForReadingFails) {
    WriteFileBytes(plan, "abc");
    F file;
    ASSERT_TRUE(file.Open(plan.c_str(), kOpenRead));
    EXPECT_EQ(file.Write(1, "x"), 0u);
    // The same id as a write to a closed file: the record names the operation that failed, not the
    // cause.
    EXPECT_EQ(PushedIds(), std::vector<uint32_t>{8});
    EXPECT_EQ(ReadFileText(plan), "abc");
}

TEST_F(FileW32Test, SystemFailuresPushTheirIds) {
    WriteFileBytes(plan, "abc");
    struct Case {
        CZEB_FileOp op;
        int error;
        uint32_t id;
        uint32_t win32;
    };
    // Each row pairs an injected errno with the record id and the Win32 code it must turn into:
    // EIO becomes 1117, ENOSPC 112 and ENOMEM 8.
    const Case cases[] = {
        {CZEB_FileOp::Read, EIO, 7, 1117}, {CZEB_FileOp::Write, ENOSPC, 8, 112},
        {CZEB_FileOp::Info, EIO, 9, 1117},  // SeekToEnd needs the size
        {CZEB_FileOp::Map, ENOMEM, 5, 8},  {CZEB_FileOp::Close, EIO, 4, 1117},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.op));
        // Declared before the file that points to it. Locals are destroyed in reverse order, so
        // the file system is still there when the file goes away.
        CZEB_FaultFileSystem fs;
        F file(&fs);
        ASSERT_TRUE(file.Open(plan.c_str(), kOpenWrite));
        ClearErrors();
        // Set only after the open has succeeded and the stack is empty, so the fault and its
        // record belong to the one operation under test.
        fs.Fail(c.op, c.error);
        char bytes[3];
        switch (c.op) {
            case CZEB_FileOp::Read:
                EXPECT_EQ(file.Read(3, bytes), 0u);
                break;
            case CZEB_FileOp::Write:
                EXPECT_EQ(file.Write(3, "xyz"), 0u);
                break;
            case CZEB_FileOp::Info:
                EXPECT_FALSE(file.SeekToEnd());
                break;
            case CZEB_FileOp::Map:
                EXPECT_EQ(file.Map(F::kMapReadOnly), nullptr);
                break;
            case CZEB_FileOp::Close:
                EXPECT_FALSE(file.Close());
                break;
            // The table uses five of the operations, and the enum has others, such as Rename and
            // Sync.
            default:
                break;
        }
        EXPECT_EQ(PushedIds(), std::vector<uint32_t>{c.id});
        EXPECT_EQ(file.GetLastError(), c.win32);
        ASSERT_FALSE(theErrorStack.Snapshot().empty());
        EXPECT_STREQ(theErrorStack.Snapshot()[0].GetData(), plan.c_str());
    }
}

TEST_F(FileW32Test, CloseTwiceReportsSuccessWithoutARecord) {
    WriteFileBytes(plan, "abc");
    F file;
    ASSERT_TRUE(file.Open(plan.c_str(), kOpenRead));
    EXPECT_TRUE(file.Close());
    // The first close leaves the object closed, and closing a closed object counts as success, so
    // callers need not keep track.
    EXPECT_TRUE(file.Close());
    EXPECT_TRUE(PushedIds().empty());
}

TEST_F(FileW32Test, DeleteOnCloseRemovesTheFile) {
    F file;
    ASSERT_TRUE(file.Open(plan.c_str(), F::kModeWrite | F::kModeCreateNew | F::kModeDeleteOnClose));
    // The file is visible under its name while it is open, and it is the close that removes it.
    EXPECT_TRUE(FileExists(plan));
    file.Close();
    EXPECT_FALSE(FileExists(plan));
}

// The mapped view.

TEST_F(FileW32Test, EmptyFileMapsAsAnEmptyView) {
    WriteFileBytes(plan, "");
    F file;
    ASSERT_TRUE(file.Open(plan.c_str(), kOpenRead));
    // An empty file still yields a pointer, so null keeps its meaning of failure and callers must
    // look at the size before reading. mmap itself rejects a length of zero, so this case cannot
    // go straight through it.
    EXPECT_NE(file.Map(F::kMapAsOpened), nullptr);
    EXPECT_EQ(file.GetMapSize(), 0u);
    ASSERT_NE(file.GetMapping(), nullptr);
    // A slice that reaches past the end is null, even by one byte.
    EXPECT_EQ(file.GetMapping()->Slice(0, 1), nullptr);
    EXPECT_TRUE(PushedIds().empty());
}

TEST_F(FileW32Test, ViewAccessFollowsTheArgument) {
    WriteFileBytes(plan, "abcdef");
    F reader;
    ASSERT_TRUE(reader.Open(plan.c_str(), kOpenRead));
    // Refused before anything is attempted, so no record is pushed, unlike mapping a closed file,
    // which pushes 5.
    EXPECT_EQ(reader.Map(F::kMapReadWrite), nullptr);  // a read-only file has no writable view
    EXPECT_TRUE(PushedIds().empty());
    const void* const view = reader.Map(F::kMapAsOpened);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::memcmp(view, "abcdef", 6), 0);
    EXPECT_FALSE(reader.GetMapping()->Writable());

    F writer;
    ASSERT_TRUE(writer.Open(plan.c_str(), kOpenWrite));
    ASSERT_NE(writer.Map(F::kMapReadOnly), nullptr);
    EXPECT_FALSE(writer.GetMapping()->Writable());
    // Mapping again replaces the read-only view just taken. As-opened means writable here because
    // this file was opened for writing.
    char* const bytes = static_cast<char*>(writer.Map(F::kMapAsOpened));
    ASSERT_NE(bytes, nullptr);
    ASSERT_TRUE(writer.GetMapping()->Writable());
    bytes[0] = 'X';
    char first = 0;
    // Neither mapping nor comparing moved the reader's position, so this reads offset 0, the byte
    // changed through the other object's view.
    EXPECT_EQ(reader.Read(1, &first), 1u);  // the descriptor and the view see the same bytes
    EXPECT_EQ(first, 'X');
}

TEST_F(FileW32Test, RemapWhileAnOldViewIsHeldKeepsTheOldViewValid) {
    WriteFileBytes(plan, "first");
    F file;
    ASSERT_TRUE(file.Open(plan.c_str(), kOpenWrite));
    ASSERT_NE(file.Map(F::kMapReadOnly), nullptr);
    // This shared pointer is what keeps the old view mapped. The object drops its own reference
    // when it maps again, unmaps or closes.
    const std::shared_ptr<const CZEB_Mapping> old = file.GetMapping();
    ASSERT_TRUE(file.SeekToEnd());
    ASSERT_EQ(file.Write(7, " second"), 7u);
    const char* const fresh = static_cast<const char*>(file.Map(F::kMapReadOnly));
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(file.GetMapping(), old);
    // The new view covers the 5 bytes of "first" and the 7 appended, while the old one keeps its
    // size of 5.
    EXPECT_EQ(std::string(fresh, file.GetMapSize()), "first second");
    // The pass that started on the old view finishes on it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(old->Data()), old->Size()), "first");
    file.Unmap();
    EXPECT_EQ(file.GetMapping(), nullptr);
    file.Close();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(old->Data()), old->Size()), "first");
}

TEST_F(FileW32Test, MappingAgainReleasesThisObjectsPreviousView) {
    WriteFileBytes(plan, "abc");
    F file;
    ASSERT_TRUE(file.Open(plan.c_str(), kOpenRead));
    ASSERT_NE(file.Map(F::kMapReadOnly), nullptr);
    // A weak pointer watches the view without holding it. A shared pointer here would keep the
    // view alive and the check below could not succeed.
    const std::weak_ptr<const CZEB_Mapping> first = file.GetMapping();
    ASSERT_NE(file.Map(F::kMapReadOnly), nullptr);
    EXPECT_TRUE(first.expired());  // nobody else held it: unmapped, not leaked
}

// The temporary working copy.

class FileW32CopyTest : public FileW32Test {
  protected:
    void SetUp() override {
        // The base class clears the error stack, and this override would skip that if it did not
        // call it.
        FileW32Test::SetUp();
        WriteFileBytes(plan, "original");
    }
    // The working copies now in the temporary folder.
    size_t CopiesInTempFolder() const { return folder.List("tmp").size(); }
};

TEST_F(FileW32CopyTest, CloseWithoutCommitDiscardsTheCopy) {
    F file;
    ASSERT_TRUE(file.Open(plan.c_str(), kOpenCopy));
    EXPECT_TRUE(file.HasTempCopy());
    // The copy has no name: nothing of it shows in the temporary folder, so nothing can be left there.
    EXPECT_STREQ(file.GetWorkingPath().GetString(), "");
    EXPECT_EQ(CopiesInTempFolder(), 0u);
    // Opening with a copy adds read sharing to the mode that was asked for.
    EXPECT_EQ(file.GetMode(), kOpenCopy | F::kModeShareRead);
    // Offset 8 is the end of "original", so the write appends and the copy holds 16 bytes. The
    // array below has 17 to leave room for the NUL.
    ASSERT_TRUE(file.Seek(8));
    ASSERT_EQ(file.Write(8, " changed"), 8u);
    EXPECT_EQ(ReadFileText(plan), "original");
    char copy[17] = {};
    ASSERT_TRUE(file.SeekToBegin());
    ASSERT_EQ(file.Read(16, copy), 16u);
    EXPECT_STREQ(copy, "original changed");
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadFileText(plan), "original");
    EXPECT_EQ(CopiesInTempFolder(), 0u);
    EXPECT_TRUE(PushedIds().empty());
}

TEST_F(FileW32CopyTest, CommitToTheSameNameSavesAndKeepsWorking) {
    F file;
    ASSERT_TRUE(file.Open(plan.c_str(), kOpenCopy));
    ASSERT_TRUE(file.SeekToEnd());
    ASSERT_EQ(file.Write(2, " 1"), 2u);
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(ReadFileText(plan), "original 1");
    // The commit leaves the write position where it was, so " 2" lands right after " 1" without a
    // seek.
    ASSERT_EQ(file.Write(2, " 2"), 2u);  // the copy stays open for more changes
    EXPECT_EQ(ReadFileText(plan), "original 1");
    // An empty name means the same as none: save to the current name.
    EXPECT_TRUE(file.Commit(""));
    EXPECT_EQ(ReadFileText(plan), "original 1 2");
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(CopiesInTempFolder(), 0u);
}

TEST_F(FileW32CopyTest, CommitToANewNameMakesItTheName) {
    const std::string other = folder / "other.grf";
    F file;
    ASSERT_TRUE(file.Open(plan.c_str(), kOpenCopy));
    // The file opens at offset 0, so this replaces the first three letters and leaves "ginal" in
    // place.
    ASSERT_EQ(file.Write(3, "ORI"), 3u);
    EXPECT_TRUE(file.Commit(other.c_str()));
    EXPECT_EQ(file.GetFileName(), other.c_str());
    EXPECT_EQ(ReadFileText(other), "ORIginal");
    EXPECT_EQ(ReadFileText(plan), "original");
    // The position is still 3 after the commit, so "G" replaces the "g" of "ORIginal".
    ASSERT_EQ(file.Write(1, "G"), 1u);
    EXPECT_TRUE(file.Commit());  // later commits go to the new name
    EXPECT_EQ(ReadFileText(other), "ORIGinal");
    EXPECT_EQ(ReadFileText(plan), "original");
}

TEST_F(FileW32CopyTest, CommitKeepsThePermissionBits) {
    // A commit writes a new file beside the target and renames it into place, so the old
    // permission bits survive only if they are carried over to the new file.
    ASSERT_EQ(::chmod(plan.c_str(), 0640), 0);
    F file;
    ASSERT_TRUE(file.Open(plan.c_str(), kOpenCopy));
    ASSERT_EQ(file.Write(1, "O"), 1u);
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(PermissionsOf(plan), 0640u);
}

TEST_F(FileW32CopyTest, CommitThatFailsBeforeTheRenameLeavesTheFileAndTheName) {
    // These are the steps in order: fill the new file, flush it to disk, rename it over the
    // target. Until the rename the target has not been touched, so a failure at any of the three
    // must leave it whole.
    for (const CZEB_FileOp op : {CZEB_FileOp::Write, CZEB_FileOp::Sync, CZEB_FileOp::Rename}) {
        SCOPED_TRACE(static_cast<int>(op));
        CZEB_FaultFileSystem fs;
        F file(&fs);
        ASSERT_TRUE(file.Open(plan.c_str(), kOpenCopy));
        ASSERT_EQ(file.Write(3, "BAD"), 3u);
        // The path part restricts the fault to the new file. The write to the working copy above
        // has already been done and is not affected.
        fs.Fail(op, EIO, "/.ZEB");  // the new file beside the target
        EXPECT_FALSE(file.Commit((folder / "other.grf").c_str()));
        EXPECT_EQ(file.GetLastError(), 1117u);
        EXPECT_EQ(file.GetFileName(), plan.c_str());
        EXPECT_FALSE(FileExists(folder / "other.grf"));
        // The fault is still set, so saving to the file's own name fails too.
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(ReadFileText(plan), "original");
        // The half-made new file must be gone as well, leaving nothing beside the plan.
        EXPECT_EQ(folder.List(), (std::vector<std::string>{"plan.grf", "tmp"}));
        EXPECT_TRUE(PushedIds().empty());  // a failed copy pushes nothing
        fs.ClearFaults();
        EXPECT_TRUE(file.Commit());  // the working copy is still whole
        EXPECT_EQ(ReadFileText(plan), "BADginal");
        // Restores the content the next step of the loop starts from.
        WriteFileBytes(plan, "original");
    }
}

TEST_F(FileW32CopyTest, CommitFlushesAWritableViewFirst) {
    CZEB_FaultFileSystem fs;
    F file(&fs);
    ASSERT_TRUE(file.Open(plan.c_str(), kOpenCopy));
    char* const bytes = static_cast<char*>(file.Map(F::kMapAsOpened));
    ASSERT_NE(bytes, nullptr);
    // Changed through the view, not through Write, so the commit has to pick up bytes that never
    // passed through the file's write call.
    bytes[0] = 'O';
    fs.Fail(CZEB_FileOp::SyncMapping, EIO);
    // Flushing only pushes the view's pages to disk. The shared view and the descriptor already
    // see the same bytes, so the copy is complete without it. The failure is still reported, as id
    // 6, while the commit returns true.
    EXPECT_TRUE(file.Commit());  // the flush failed, the copy was still made
    EXPECT_EQ(PushedIds(), std::vector<uint32_t>{6});
    EXPECT_EQ(ReadFileText(plan), "Original");
}

TEST_F(FileW32CopyTest, CopyOfAFileNotReadableAndWritableIsRefusedWithoutARecord) {
    CZEB_FaultFileSystem fs;
    fs.Fail(CZEB_FileOp::Access, EACCES, "plan.grf");
    F file(&fs);
    EXPECT_FALSE(file.Open(plan.c_str(), kOpenCopy));
    // Differs from other failed opens, which push id 3. A caller has to go by the return value
    // here.
    EXPECT_TRUE(PushedIds().empty());
    EXPECT_EQ(CopiesInTempFolder(), 0u);
}

TEST_F(FileW32CopyTest, CopyOfAReadOnlyFileIsRefusedWithoutARecord) {
    // Uses real permission bits, where the test before this one injects the refusal.
    ASSERT_EQ(::chmod(plan.c_str(), 0444), 0);
    F file;
    EXPECT_FALSE(file.Open(plan.c_str(), kOpenCopy));
    EXPECT_TRUE(PushedIds().empty());
}

TEST_F(FileW32CopyTest, CommitOverAReadOnlyTargetIsRefused) {
    CZEB_FaultFileSystem fs;
    F file(&fs);
    ASSERT_TRUE(file.Open(plan.c_str(), kOpenCopy));
    ASSERT_EQ(file.Write(1, "X"), 1u);
    WriteFileBytes(folder / "locked.grf", "locked");
    // Set after the open, and only for this name, so the working copy of the plan is made as
    // usual.
    fs.Fail(CZEB_FileOp::Access, EACCES, "locked.grf");
    EXPECT_FALSE(file.Commit((folder / "locked.grf").c_str()));
    // 5 is the Win32 code for access denied.
    EXPECT_EQ(file.GetLastError(), 5u);
    EXPECT_EQ(ReadFileText(folder / "locked.grf"), "locked");
}

TEST_F(FileW32CopyTest, CommitOverARealReadOnlyTargetIsRefused) {
    F file;
    ASSERT_TRUE(file.Open(plan.c_str(), kOpenCopy));
    ASSERT_EQ(file.Write(1, "X"), 1u);
    // The file becomes read-only after the copy was made, so the refusal must come from the
    // commit. A rename needs write permission on the folder, not on the file it replaces, and
    // would succeed without an explicit check of the target.
    ASSERT_EQ(::chmod(plan.c_str(), 0444), 0);
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(ReadFileText(plan), "original");
}

TEST_F(FileW32CopyTest, OnlyOpenExistingOrAlwaysOnAnExistingFileMakesACopy) {
    struct Case {
        uint32_t mode;
        bool exists;
        bool opens;
        bool copy;
    };
    // The copy depends on the disposition bit itself. The last row has none and opens the existing
    // file all the same, but works on the real file.
    const Case cases[] = {
        {kOpenCopy, true, true, true},
        {F::kModeWrite | F::kModeOpenAlways | F::kModeTempCopy, true, true, true},
        {kOpenCopy, false, false, false},  // open-existing on a missing file: error 3
        {F::kModeWrite | F::kModeOpenAlways | F::kModeTempCopy, false, true, false},  // creates the real file
        {F::kModeRead | F::kModeOpenExisting | F::kModeTempCopy, true, true, false},  // no write access
        {F::kModeWrite | F::kModeTempCopy, true, true, false},                        // no such disposition
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        std::filesystem::remove(plan);
        if (c.exists) WriteFileBytes(plan, "original");
        ClearErrors();
        F file;
        EXPECT_EQ(file.Open(plan.c_str(), c.mode), c.opens);
        EXPECT_EQ(file.HasTempCopy(), c.copy);
        EXPECT_EQ(PushedIds(), c.opens ? std::vector<uint32_t>{} : std::vector<uint32_t>{3});
        // A copy has no name (an empty working path); the real file is the working path otherwise.
        if (c.opens) {
            EXPECT_EQ(std::string(file.GetWorkingPath().GetString()), c.copy ? "" : plan);
        }
        EXPECT_EQ(CopiesInTempFolder(), 0u);
        if (c.opens) {
            // True in the rows without a copy as well, so callers can commit without asking
            // HasTempCopy first.
            EXPECT_TRUE(file.Commit());  // without a copy there is nothing to do
        }
        file.Close();
        // A file that was there stays, and a missing one exists afterwards only where the open
        // created it.
        EXPECT_EQ(FileExists(plan), c.exists || c.opens);
        EXPECT_EQ(CopiesInTempFolder(), 0u);
    }
}

TEST_F(FileW32Test, MakeTempFileNameMakesAnEmptyFileWithThePrefix) {
    // The call below takes no size, so the buffer must offer the full ZEB_MAX_PATH.
    char name[ZEB_MAX_PATH] = {};
    ASSERT_TRUE(F::MakeTempFileName(name));
    // Searching backwards from offset 0 can match only at the start, so a result of 0 means the
    // name begins with the temporary folder and "/ZEB".
    EXPECT_EQ(std::string(name).rfind(folder.TmpdirPath() + "/ZEB", 0), 0u) << name;
    // The file is really created, not just named, which keeps the name from being given out twice.
    EXPECT_EQ(FileSizeOnDisk(name), 0u);
}

}  // namespace
