// Property bags as whole files: the stored bytes, all-or-nothing replacement when a write or the rename
// fails, and refusals of missing, damaged and oversized files.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TolvanCore/CZEB_FaultFileSystem.h"
#include "TolvanCore/CZEB_PropertyBag.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using tolvan_testing::ReadFileText;
using tolvan_testing::TempFolder;
using tolvan_testing::WriteFileBytes;

// The test framework builds a new fixture for each test, so the file counts start from an empty
// folder.
class CZEB_PropertyBagFile : public ::testing::Test {
  protected:
    std::string Path(const char* name) const { return m_folder.Path(name); }
    size_t FilesInFolder() const { return m_folder.List().size(); }

    const TempFolder m_folder{"zeb-bagfile"};
};

// The 61 bytes of a bag holding 'Query\Expression' = 'A>1'.
const std::string kQueryBytes(
    "\0\0\0\0\0\0\0\0\1\0\0\0\6\0\0\0Query\0\1\0\0\0\x0b\0\0\0Expression\0\0\0\0\0\1\0\0\0\4\0\0\0A>"
    "1\0\0\0\0\0",
    61);

TEST_F(CZEB_PropertyBagFile, StoresTheArchiveBytesAndLoadsThemBack) {
    CZEB_PropertyBag bag;
    bag.SetString(R"(Query\Expression)", "A>1");
    const std::string path = Path("find.qry");
    ASSERT_EQ(bag.StoreFile(path), 0u);
    // kQueryBytes is built with an explicit length because it begins with zero bytes. The
    // comparison therefore covers all 61 bytes and would not stop at the first zero.
    EXPECT_EQ(ReadFileText(path), kQueryBytes);
    EXPECT_EQ(FilesInFolder(), 1u) << "no temporary file is left behind";

    CZEB_PropertyBag loaded;
    loaded.SetLong("replaced", 1);
    ASSERT_EQ(loaded.LoadFile(path), 0u);
    CZEB_String expression;
    EXPECT_EQ(loaded.GetString(R"(Query\Expression)", expression), 1);
    EXPECT_STREQ(expression.GetString(), "A>1");
    int32_t v = 0;
    EXPECT_EQ(loaded.GetLong("replaced", v), 0) << "a load replaces the whole content";
}

// The old content has to survive a failure at any of the three steps, which works because the
// target is not replaced before the rename. The count of 1 shows that the failed save also removes
// its temporary file.
TEST_F(CZEB_PropertyBagFile, AFailedSaveLeavesTheOldFile) {
    const std::string path = Path("find.qry");
    WriteFileBytes(path, "old content");
    CZEB_PropertyBag bag;
    bag.SetString(R"(Query\Expression)", "A>1");
    for (const CZEB_FileOp op : {CZEB_FileOp::Write, CZEB_FileOp::Sync, CZEB_FileOp::Rename}) {
        SCOPED_TRACE(static_cast<int>(op));
        // The fault object is new in each round, so one operation fails at a time. The installer
        // is declared after it and is therefore destroyed first, while the object it refers to
        // still exists.
        CZEB_FaultFileSystem faults;
        faults.Fail(op, ENOSPC);
        CZEB_ScopedFileSystem installed(faults);
        EXPECT_NE(bag.StoreFile(path), 0u);
        EXPECT_EQ(ReadFileText(path), "old content");
        EXPECT_EQ(FilesInFolder(), 1u);
    }
}

// One bag goes through all the refusals, and the value stored at the start is read at the end to
// show that none of them touched it. The codes tell the causes apart, except that damaged and
// oversized files share kErrorInvalidData.
TEST_F(CZEB_PropertyBagFile, RefusesWhatCannotBeABag) {
    CZEB_PropertyBag bag;
    bag.SetLong("kept", 1);
    EXPECT_EQ(bag.LoadFile(Path("missing.qry")), 2u);

    const std::string damaged = Path("damaged.qry");
    // Keeping 40 of the 61 bytes ends the file before the value's text, so the load runs out of
    // data partway.
    WriteFileBytes(damaged, kQueryBytes.substr(0, 40));
    EXPECT_EQ(bag.LoadFile(damaged), CZEB_PropertyBag::kErrorInvalidData);

    const std::string huge = Path("huge.qry");
    WriteFileBytes(huge, kQueryBytes);
    // The file begins with a complete bag and is one byte longer than the limit.
    fs::resize_file(huge, CZEB_PropertyBag::kMaxFileSize + 1);  // sparse: no disk is filled
    EXPECT_EQ(bag.LoadFile(huge), CZEB_PropertyBag::kErrorInvalidData);

    {
        CZEB_FaultFileSystem faults;
        faults.Fail(CZEB_FileOp::Read, EIO);
        CZEB_ScopedFileSystem installed(faults);
        // The damaged file gets its full bytes back first, so the error can come from the failing
        // read alone. Writing still works here because the fault is set for Read.
        WriteFileBytes(damaged, kQueryBytes);
        EXPECT_EQ(bag.LoadFile(damaged), 1117u) << "ERROR_IO_DEVICE";
    }
    int32_t v = 0;
    EXPECT_EQ(bag.GetLong("kept", v), 1) << "every refusal leaves the bag as it was";
}

}  // namespace
