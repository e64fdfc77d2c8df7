// Tests of CZEB_MappedFile: logical length and growth, views by offset and size (also near the 32-bit
// limit, on sparse files), seek origins, thrown failures, and the temporary working copy.
#include "TolvanCore/CZEB_MappedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "TolvanCore/CZEB_Exception.h"
#include "TolvanCore/CZEB_FaultFileSystem.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::FileExists;
using tolvan_testing::FileSizeOnDisk;
using tolvan_testing::ReadFileText;
using tolvan_testing::TempFolder;
using tolvan_testing::WriteFileBytes;

using M = CZEB_MappedFile;

constexpr uint32_t kReadWrite = M::kRead | M::kWrite;
// Open refuses kTempCopy with kRead alone, so the flags of a working copy name both read and
// write.
constexpr uint32_t kCopy = M::kTempCopy | M::kRead | M::kWrite;

// The Win32 error number a call throws, or 0 when it does not throw.
template <typename Call>
uint32_t ThrownError(Call call) {
    // Only CZEB_FileException is caught; another exception type leaves the helper and fails the
    // test. Since 0 means "nothing thrown", callers compare with a nonzero number.
    try {
        call();
    } catch (const CZEB_FileException& e) {
        EXPECT_EQ(e.GetCode(), CZEB_FileException::kCode);
        return e.GetError();
    }
    return 0;
}

// A sparse file of the given size: only its metadata takes disk space.
void MakeSparseFile(const std::string& path, uint64_t size) {
    // O_TRUNC drops old content first, so the ftruncate below extends from zero and leaves the
    // whole file a hole. This matters when a test calls the helper again on a file that already
    // exists.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    // A failing ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
    ::close(fd);
}

uint64_t BytesAllocated(const std::string& path) {
    struct stat st {};
    // st_blocks counts units of 512 bytes, whatever the block size of the file system. A failed
    // stat gives the largest value, so the "less than 1 MiB" checks fail instead of passing by
    // accident.
    return ::stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_blocks) * 512 : ~uint64_t{0};
}

class MappedFileTest : public ::testing::Test {
  protected:
    // The temporary directory lies inside the test folder as "tmp", which lets the copy tests list
    // it and prove that nothing was left behind. The folder must be declared before index, whose
    // initialiser uses it.
    TempFolder folder{TempFolder::Tmpdir::Inside};
    const std::string index = folder / "plan.idx";
};

TEST_F(MappedFileTest, OpenFlagsCreateOrRefuse) {
    M file;
    // Without kCreate a missing file is refused, and the refused open must not create it as a side
    // effect.
    EXPECT_FALSE(file.Open(index.c_str(), kReadWrite, 0));  // open existing
    EXPECT_FALSE(FileExists(index));
    // kCreate together with kOpenAlways creates a missing file but keeps the content of an
    // existing one; kCreate alone truncates it. The three bytes written below tell the two cases
    // apart.
    ASSERT_TRUE(file.Open(index.c_str(), M::kCreate | M::kOpenAlways | kReadWrite, 0));
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_EQ(file.GetFileName(), index.c_str());
    ASSERT_EQ(file.Write(3, "abc"), 3u);
    file.Close();
    ASSERT_TRUE(file.Open(index.c_str(), M::kCreate | M::kOpenAlways | kReadWrite, 0));  // keeps it
    EXPECT_EQ(file.GetLength(), 3u);
    file.Close();
    ASSERT_TRUE(file.Open(index.c_str(), M::kCreate | kReadWrite, 0));  // empties it
    EXPECT_EQ(file.GetLength(), 0u);
    file.Close();
    EXPECT_FALSE(file.Open(index.c_str(), M::kCreate, 0));  // neither read nor write
    EXPECT_FALSE(file.Open(index.c_str(), M::kTempCopy | M::kRead, 0));
    EXPECT_FALSE(file.Open("", M::kRead, 0));
}

TEST_F(MappedFileTest, RelativeNameBecomesTheFullPath) {
    WriteFileBytes(index, "x");
    // The current directory belongs to the whole process, so it is put back right after the open.
    // The name check then also shows that the full path was fixed at open time.
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    M file;
    // The folder has no "sub", so "sub/.." has to be resolved in the text of the name. The
    // upper-case name must find plan.idx, and GetFileName gives the spelling on disk.
    ASSERT_TRUE(file.Open("./sub/../PLAN.IDX", M::kRead, 0));
    std::filesystem::current_path(old);
    EXPECT_EQ(file.GetFileName(), index.c_str());
}

TEST_F(MappedFileTest, ViewsLieBelowTheLengthWhileTheMappingReservesTheGrowth) {
    WriteFileBytes(index, std::string(1000, 'a'));
    M file;
    // The growth is added to the length when the file is mapped: 1000 + 4096 = 5096 bytes.
    ASSERT_TRUE(file.Open(index.c_str(), kReadWrite, 4096));
    EXPECT_EQ(file.GetLength(), 1000u);
    ASSERT_NE(file.GetView(0, 1000), nullptr);
    EXPECT_EQ(file.GetMappedSize(), 5096u);
    EXPECT_EQ(FileSizeOnDisk(index), 5096u);  // extended before mapping, so the reserve cannot fault
    // 900 + 200 = 1100 lies inside the 5096 mapped bytes but past the length of 1000. Views are
    // bounded by the length, so callers never get to see the reserve.
    EXPECT_EQ(file.GetView(900, 200), nullptr);
    // An empty view exactly at the end is valid; one byte further it is not.
    EXPECT_NE(file.GetView(1000, 0), nullptr);
    EXPECT_EQ(file.GetView(1001, 0), nullptr);
    file.Close();
    EXPECT_EQ(FileSizeOnDisk(index), 1000u);  // the reserve is cut off again
}

TEST_F(MappedFileTest, SeekPastTheLengthThenWriteExtendsIt) {
    WriteFileBytes(index, "01234567");
    M file;
    ASSERT_TRUE(file.Open(index.c_str(), kReadWrite, 16));
    ASSERT_TRUE(file.Map());
    // Seeking past the end raises the length at once, before anything is written. The gap, bytes 8
    // and 9, reads as zeros in the final file.
    EXPECT_EQ(file.Seek(10), 10u);
    EXPECT_EQ(file.GetLength(), 10u);
    EXPECT_EQ(file.Write(4, "ABCD"), 4u);
    EXPECT_EQ(file.GetLength(), 14u);
    EXPECT_EQ(file.GetPosition(), 14u);
    file.Close();
    EXPECT_EQ(ReadFileText(index), std::string("01234567") + std::string(2, '\0') + "ABCD");
}

TEST_F(MappedFileTest, SeekOriginsAreThisClassesOwn) {
    WriteFileBytes(index, std::string(100, 'x'));
    M file;
    ASSERT_TRUE(file.Open(index.c_str(), M::kRead, 0));
    struct Case {
        uint32_t offset;
        int origin;
        uint32_t position;
    };
    // The cases share one file and depend on their order, since kFromCurrent starts where the case
    // before ended. Offsets from the current position and from the end act as signed values:
    // 0xFFFFFFFE is -2, so 42 becomes 40, and 0xFFFFFFF6 is -10, so 100 becomes 90.
    const Case cases[] = {
        {0, M::kFromEnd, 100},         {40, M::kFromBegin, 40},
        {2, M::kFromCurrent, 42},      {0xFFFFFFFE, M::kFromCurrent, 40},
        {0xFFFFFFF6, M::kFromEnd, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(file.Seek(c.offset, c.origin), c.position);
        EXPECT_EQ(file.GetPosition(), c.position);
    }
    EXPECT_EQ(file.SeekToEnd(), 100u);
    // 0xFFFFFF00 is -256, and 100 - 256 is negative: Win32 error 131, negative seek. Origin 3
    // below is none of the three known ones and gives 87, invalid parameter. Neither refused seek
    // moves the position.
    EXPECT_EQ(ThrownError([&] { file.Seek(0xFFFFFF00, M::kFromCurrent); }), 131u);  // before the start
    EXPECT_EQ(ThrownError([&] { file.Seek(0, 3); }), 87u);
    EXPECT_EQ(file.GetPosition(), 100u);
}

TEST_F(MappedFileTest, SetLengthShorterKeepsTheMappingAndCutsAtUnmap) {
    WriteFileBytes(index, std::string(1000, 'a'));
    M file;
    ASSERT_TRUE(file.Open(index.c_str(), kReadWrite, 0));
    ASSERT_TRUE(file.Map());
    // The address is kept to show that shortening leaves the mapping where it is; only the bound
    // for new views drops to 4.
    const uint8_t* const view = file.GetView(0, 4);
    file.SetLength(4);
    EXPECT_EQ(file.GetLength(), 4u);
    EXPECT_EQ(file.GetMappedSize(), 1000u);
    EXPECT_EQ(file.GetView(0, 4), view);
    EXPECT_EQ(file.GetView(0, 5), nullptr);
    // The file is cut to the logical length here, not in SetLength, because the mapping still
    // covered all 1000 bytes until now.
    ASSERT_TRUE(file.Unmap());
    EXPECT_EQ(FileSizeOnDisk(index), 4u);

    file.SetLength(20);  // while unmapped the file is set at once
    EXPECT_EQ(FileSizeOnDisk(index), 20u);
    ASSERT_TRUE(file.Map());
    file.SetLength(3000);  // past the mapping: extended and mapped again
    EXPECT_EQ(file.GetMappedSize(), 3000u);
    ASSERT_NE(file.GetView(2990, 10), nullptr);
    // Byte 9 of this view is offset 2999, the last one of the grown file; bytes gained by growth
    // read as zero.
    EXPECT_EQ(file.GetView(2990, 10)[9], 0);
}

TEST_F(MappedFileTest, WritesWhileUnmappedGoToTheFile) {
    M file;
    ASSERT_TRUE(file.Open(index.c_str(), M::kCreate | kReadWrite, 0));
    EXPECT_EQ(file.Write(5, "hello"), 5u);
    // A write does not map the file by itself. The GetView below does so on demand, and must then
    // show what was written directly.
    EXPECT_FALSE(file.IsMapped());
    EXPECT_EQ(ReadFileText(index), "hello");
    const uint8_t* const view = file.GetView(1, 4);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::memcmp(view, "ello", 4), 0);
}

TEST_F(MappedFileTest, AppendingRemapsOncePerGrowthIncrement) {
    CZEB_FaultFileSystem fs;
    M file(&fs);
    ASSERT_TRUE(file.Open(index.c_str(), M::kCreate | kReadWrite, 4096));
    ASSERT_TRUE(file.Map());
    char block[512];
    for (int i = 0; i < 64; ++i) {
        std::memset(block, 'a' + i % 26, sizeof block);
        ASSERT_EQ(file.Write(sizeof block, block), sizeof block);
    }
    EXPECT_EQ(file.GetLength(), 64u * 512);
    // A growth of 4096 holds eight blocks of 512 bytes, so 32768 bytes need at most 32768 / 4096 =
    // 8 mappings, plus one for the first Map on the empty file. Without the reserve each block
    // would cost a remap.
    EXPECT_LE(fs.CountCalls(CZEB_FileOp::Map), 64u * 512 / 4096 + 1);
    file.Close();
    const std::string bytes = ReadFileText(index);
    ASSERT_EQ(bytes.size(), 64u * 512);
    // Each block has its own letter, so checking its last byte shows that no block was lost or
    // misplaced across a remap.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(bytes[static_cast<size_t>(i) * 512 + 511], 'a' + i % 26);
}

TEST_F(MappedFileTest, ReadOnlyFileMapsAtItsOwnSizeAndRefusesWrites) {
    WriteFileBytes(index, "abcdef");
    M file;
    ASSERT_TRUE(file.Open(index.c_str(), M::kRead | M::kShareRead, 4096));  // growth cannot apply
    ASSERT_NE(file.GetView(0, 6), nullptr);
    EXPECT_EQ(file.GetMappedSize(), 6u);
    // More than the 6 bytes on disk would require extending the file, which read access does not
    // allow. The refusal does no lasting harm: the full view is available again below.
    EXPECT_FALSE(file.Map(100));
    // Win32 error 5 is "access denied", for writing as well as for changing the length.
    EXPECT_EQ(ThrownError([&] { file.Write(1, "x"); }), 5u);
    EXPECT_EQ(ThrownError([&] { file.SetLength(100); }), 5u);
    // A seek past the end extends the length, but no view reaches past the file.
    file.Seek(100);
    EXPECT_EQ(file.GetLength(), 100u);
    EXPECT_EQ(file.GetView(0, 7), nullptr);
    EXPECT_NE(file.GetView(0, 6), nullptr);
    // The length of 100 reached by seeking is only logical; closing must not carry it over to a
    // read-only file.
    file.Close();
    EXPECT_EQ(ReadFileText(index), "abcdef");
}

TEST_F(MappedFileTest, WriteOnlyFileWritesButDoesNotMap) {
    M file;
    ASSERT_TRUE(file.Open(index.c_str(), M::kCreate | M::kWrite, 0));
    EXPECT_EQ(file.Write(2, "ab"), 2u);
    // mmap needs a descriptor that is open for reading even when only writing is wanted, so a
    // write-only file can be written but not mapped or viewed.
    EXPECT_FALSE(file.Map());
    EXPECT_EQ(file.GetView(0, 1), nullptr);
    file.Close();
    EXPECT_EQ(ReadFileText(index), "ab");
}

TEST_F(MappedFileTest, EmptyFileMapsAsAnEmptyView) {
    WriteFileBytes(index, "");
    M file;
    ASSERT_TRUE(file.Open(index.c_str(), M::kRead, 0));
    // mmap rejects a length of zero, so an empty file needs its own handling. The empty view is
    // still non-null, which keeps it distinct from a refused one.
    EXPECT_TRUE(file.Map());
    EXPECT_NE(file.GetView(0, 0), nullptr);
    EXPECT_EQ(file.GetView(0, 1), nullptr);
}

TEST_F(MappedFileTest, SystemFailuresThrowTheirNumbers) {
    WriteFileBytes(index, std::string(100, 'a'));
    struct Case {
        CZEB_FileOp op;
        int error;
        bool mapped;
        uint32_t expected;
    };
    // The growth is 0, so appending 4 bytes at 100 always passes a mapping of 100 bytes: the file
    // is extended first, then mapped again. Failing Truncate or Map hits one of these two steps,
    // while the unmapped case fails in the direct write. The expected Win32 numbers are 112 disk
    // full, 8 not enough memory and 223 file too large.
    const Case cases[] = {
        {CZEB_FileOp::Write, ENOSPC, false, 112},   // a write to the file
        {CZEB_FileOp::Map, ENOMEM, true, 8},        // the remap of a write past the mapping
        {CZEB_FileOp::Truncate, EFBIG, true, 223},  // the file cannot be extended for the remap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.op));
        CZEB_FaultFileSystem fs;
        // The file keeps using fs until its destructor has run, so fs has to be declared first.
        M file(&fs);
        ASSERT_TRUE(file.Open(index.c_str(), kReadWrite, 0));
        if (c.mapped) {
            ASSERT_TRUE(file.Map());
        }
        // The fault is set only now, so that Open and the first Map succeed and the write is what
        // fails.
        fs.Fail(c.op, c.error);
        file.Seek(0, M::kFromEnd);
        EXPECT_EQ(ThrownError([&] { file.Write(4, "tail"); }), c.expected);
        // A failed append must not count the bytes it could not store.
        EXPECT_EQ(file.GetLength(), 100u);
        fs.ClearFaults();
    }
}

TEST_F(MappedFileTest, FailingCloseThrowsButTheDestructorDoesNot) {
    WriteFileBytes(index, "abc");
    CZEB_FaultFileSystem fs;
    // The fault stays active for later calls: the explicit Close fails once and the destructor's
    // close once more, which makes the 2 failures counted at the end.
    fs.Fail(CZEB_FileOp::Close, EIO);
    {
        M file(&fs);
        ASSERT_TRUE(file.Open(index.c_str(), kReadWrite, 0));
        EXPECT_EQ(ThrownError([&] { file.Close(); }), 1117u);
        EXPECT_FALSE(file.IsOpen());  // closed all the same
        // A failed close leaves the object ready for a new Open.
        ASSERT_TRUE(file.Open(index.c_str(), kReadWrite, 0));
    }  // the destructor's close fails too, and must not end the program
    EXPECT_EQ(fs.CountFailures(), 2u);
}

// Near the 32-bit limit: the files are sparse, so only the touched pages take disk space.

class MappedFileLimitTest : public MappedFileTest {
  protected:
    static constexpr uint32_t kSize = 0xFFFFF000u;  // 4 GiB - 4 KiB
    void SetUp() override { MakeSparseFile(index, kSize); }
};

TEST_F(MappedFileLimitTest, ViewBoundsAreCheckedInSixtyFourBits) {
    M file;
    // The growth is chosen to overflow: 0xFFFFF000 + 0x10000 = 0x10000F000, which does not fit in
    // 32 bits.
    ASSERT_TRUE(file.Open(index.c_str(), kReadWrite, 0x10000));
    EXPECT_EQ(file.GetLength(), kSize);
    struct Case {
        uint32_t offset;
        uint32_t size;
        bool valid;
    };
    // The first pair brackets the length: kSize - 16 + 16 is exactly kSize, and one byte more is
    // refused. Sums that wrap would look small and pass a 32-bit comparison, so they must be
    // formed in 64 bits.
    const Case cases[] = {
        {kSize - 16, 16, true},      {kSize - 16, 17, false},
        {0xFFFFFF00u, 0x200, false},  // the 32-bit sum wraps to 0x100
        {0x10, 0xFFFFFFF8u, false},   // wraps to 8
        {0xFFFFFFFFu, 1, false},     {0, kSize, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(file.GetView(c.offset, c.size) != nullptr, c.valid);
    }
    // length + growth passes 4 GiB: the mapping stops at the limit.
    EXPECT_EQ(file.GetMappedSize(), 0xFFFFFFFFu);
    file.Close();
    EXPECT_EQ(FileSizeOnDisk(index), kSize);
    EXPECT_LT(BytesAllocated(index), 1u << 20);
}

TEST_F(MappedFileLimitTest, WritesStopAtTheLastByteBelowFourGiB) {
    M file;
    ASSERT_TRUE(file.Open(index.c_str(), kReadWrite, 4096));
    ASSERT_TRUE(file.Map());
    EXPECT_EQ(file.Seek(0xFFFFFFF0u), 0xFFFFFFF0u);
    // 0xFFFFFFF0 + 16 is 2^32, one more than a 32-bit length can hold, so the whole write is
    // refused with 223. It is not shortened and the position stays, as the next write of 15 bytes
    // from the same place shows; that one ends exactly at 0xFFFFFFFF.
    EXPECT_EQ(ThrownError([&] { file.Write(16, "0123456789abcdef"); }), 223u);
    EXPECT_EQ(file.Write(15, "0123456789abcde"), 15u);
    EXPECT_EQ(file.GetLength(), 0xFFFFFFFFu);
    const uint8_t* const last = file.GetView(0xFFFFFFF0u, 15);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(std::memcmp(last, "0123456789abcde", 15), 0);
    EXPECT_EQ(ThrownError([&] { file.Seek(1, M::kFromCurrent); }), 223u);
    file.Close();
    EXPECT_EQ(FileSizeOnDisk(index), 0xFFFFFFFFu);
    EXPECT_LT(BytesAllocated(index), 1u << 20);
}

TEST_F(MappedFileLimitTest, FileOfFourGiBOrMoreDoesNotOpen) {
    // The low 32 bits of this size are all zero, so a length cut to 32 bits would make the file
    // look empty.
    MakeSparseFile(index, uint64_t{1} << 32);
    M file;
    EXPECT_FALSE(file.Open(index.c_str(), kReadWrite, 0));
    EXPECT_EQ(FileSizeOnDisk(index), uint64_t{1} << 32);  // and is not cut to 32 bits
}

// The temporary working copy.

class MappedFileCopyTest : public MappedFileTest {
  protected:
    void SetUp() override { WriteFileBytes(index, "original"); }
};

TEST_F(MappedFileCopyTest, CloseWithoutCommitDiscardsTheCopy) {
    M file;
    ASSERT_TRUE(file.Open(index.c_str(), kCopy, 4096));
    EXPECT_TRUE(file.HasTempCopy());
    // For a working copy, Open adds kShareRead to the flags the caller gave.
    EXPECT_EQ(file.GetFlags(), kCopy | M::kShareRead);
    // The copy has no name: nothing of it shows in the temporary folder, so nothing can be left there.
    EXPECT_STREQ(file.GetWorkingPath().GetString(), "");
    EXPECT_TRUE(folder.List("tmp").empty());
    EXPECT_EQ(file.GetLength(), 8u);
    file.Seek(0, M::kFromEnd);
    file.Write(4, " new");
    // The write went to the copy only; the view below joins the 8 original bytes and the 4 new
    // ones.
    EXPECT_EQ(ReadFileText(index), "original");
    const uint8_t* const view = file.GetView(0, 12);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(view), 12), "original new");
    file.Close();
    EXPECT_EQ(ReadFileText(index), "original");
    EXPECT_TRUE(folder.List("tmp").empty());
}

TEST_F(MappedFileCopyTest, CommitSavesTheLogicalLengthAndMapsAgain) {
    M file;
    ASSERT_TRUE(file.Open(index.c_str(), kCopy, 4096));
    uint8_t* const view = file.GetView(0, 8);
    ASSERT_NE(view, nullptr);
    // A change made through the view pointer, without Write, has to reach the commit too. The
    // pointer is not used after Commit, which maps the file again and may do so at another
    // address.
    view[0] = 'O';
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(ReadFileText(index), "Original");  // without the mapping's reserve
    EXPECT_TRUE(file.IsMapped());
    file.Seek(0, M::kFromEnd);
    file.Write(2, "!!");
    const std::string other = folder / "other.idx";
    // Committing under another name saves there and makes it the name of the open file; the
    // earlier target keeps what the previous commit gave it.
    EXPECT_TRUE(file.Commit(other.c_str()));
    EXPECT_EQ(file.GetFileName(), other.c_str());
    EXPECT_EQ(ReadFileText(other), "Original!!");
    EXPECT_EQ(ReadFileText(index), "Original");
    file.Close();
    EXPECT_EQ(folder.List("tmp").size(), 0u);
}

TEST_F(MappedFileCopyTest, MissingRealFileStartsFromAnEmptyCopy) {
    const std::string fresh = folder / "fresh.idx";
    M file;
    // Unlike a plain open without kCreate, a working copy accepts a missing real file. That file
    // appears only with the first commit.
    ASSERT_TRUE(file.Open(fresh.c_str(), kCopy, 0));
    EXPECT_EQ(file.GetLength(), 0u);
    file.Write(3, "new");
    EXPECT_FALSE(FileExists(fresh));
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(ReadFileText(fresh), "new");
}

TEST_F(MappedFileCopyTest, CommitThatFailsLeavesTheTargetAndTheName) {
    for (const CZEB_FileOp op : {CZEB_FileOp::Write, CZEB_FileOp::Sync, CZEB_FileOp::Rename}) {
        SCOPED_TRACE(static_cast<int>(op));
        CZEB_FaultFileSystem fs;
        M file(&fs);
        ASSERT_TRUE(file.Open(index.c_str(), kCopy, 4096));
        ASSERT_TRUE(file.Map());
        file.Write(3, "BAD");
        // The path argument limits the fault to names containing "/.ZEB", the file the commit
        // writes, syncs and renames before it replaces the target. Failing each step in turn shows
        // that the target changes only at the very end.
        fs.Fail(op, EIO, "/.ZEB");
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(ReadFileText(index), "original");
        EXPECT_EQ(file.GetFileName(), index.c_str());
        EXPECT_FALSE(file.IsMapped());  // a failed commit leaves the file unmapped
        // The working copy outlives the failed commit and is mapped again on demand, so no edits
        // are lost and the caller can try again.
        EXPECT_NE(file.GetView(0, 3), nullptr);
        // The unfinished file of the commit must be gone as well.
        EXPECT_EQ(folder.List(), (std::vector<std::string>{"plan.idx", "tmp"}));
    }
}

TEST_F(MappedFileCopyTest, ReadOnlyRealFileWorksOnAWritableCopyButDoesNotCommit) {
    CZEB_FaultFileSystem fs;
    // The real file reads as read-only: the open's read test passes, the commit's read-write test fails.
    fs.Fail(CZEB_FileOp::Access, EACCES, "plan.idx", 1);
    M file(&fs);
    ASSERT_TRUE(file.Open(index.c_str(), kCopy, 0));
    file.Write(1, "O");
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(ReadFileText(index), "original");
}

TEST_F(MappedFileCopyTest, RealReadOnlyFileWorksOnAWritableCopyButDoesNotCommit) {
    // The same rule as in the test above, here with real permission bits instead of an injected
    // failure.
    ASSERT_EQ(::chmod(index.c_str(), 0444), 0);
    M file;
    ASSERT_TRUE(file.Open(index.c_str(), kCopy, 0));
    file.Write(1, "O");
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(ReadFileText(index), "original");
}

TEST_F(MappedFileCopyTest, UnreadableRealFileDoesNotOpen) {
    CZEB_FaultFileSystem fs;
    // With no count given, already the first access check fails, so Open stops and leaves no copy
    // in the temporary folder.
    fs.Fail(CZEB_FileOp::Access, EACCES, "plan.idx");
    M file(&fs);
    EXPECT_FALSE(file.Open(index.c_str(), kCopy, 0));
    EXPECT_EQ(folder.List("tmp").size(), 0u);
}

TEST(CZEB_MappedFile_MakeTempFileName, MakesAnEmptyFileWithThePrefix) {
    TempFolder folder{TempFolder::Tmpdir::Inside};
    char name[ZEB_MAX_PATH] = {};
    ASSERT_TRUE(CZEB_MappedFile::MakeTempFileName(name));
    // rfind with position 0 matches only at the start, so this is a "starts with" test.
    EXPECT_EQ(std::string(name).rfind(folder.TmpdirPath() + "/ZEB", 0), 0u) << name;
    CZEB_MappedFile file;  // the document's index working copy starts as such an empty file
    // kCreate is not given, so this open succeeds only because MakeTempFileName really created the
    // file.
    ASSERT_TRUE(file.Open(name, CZEB_MappedFile::kRead | CZEB_MappedFile::kWrite, 0));
    EXPECT_EQ(file.GetLength(), 0u);
}

}  // namespace
