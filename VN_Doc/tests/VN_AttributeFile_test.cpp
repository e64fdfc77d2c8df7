// Tests of the drawing attribute header: the default record, validation, commit, scale and range rules.
#include "VN_Doc/VN_AttributeFile.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <limits>
#include <thread>

#include <gtest/gtest.h>

#include "VN_Doc_testing/GrTestFiles.h"
#include "kernel/LittleEndian.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::ReadFileBytes;
using tolvan_testing::TempFolder;
using tolvan_testing::WriteFileBytes;

namespace A = VN_AtbLayout;
using F = CZEB_File_w32;

// The three loaders do no bounds check, so the offset plus the width must lie inside the vector.
// The tests assert the size first or pass a whole record.
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return kernel::LoadU16(b.data() + at);
}
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return kernel::LoadU32(b.data() + at);
}
double F64(const std::vector<std::uint8_t>& b, std::size_t at) {
    return kernel::LoadF64(b.data() + at);
}

// The bytes come from the class's own BuildRecord, so cases can start from a valid record and
// spoil one field. Version and size are independent arguments: a version-101 file needs
// A::kRecordSize101 passed as well. The size must not exceed the built record, since it only moves
// the end iterator.
std::vector<std::uint8_t> RecordBytes(std::uint16_t version, std::size_t size = A::kRecordSize) {
    VN_AttributeFile defaults;
    EXPECT_EQ(defaults.SetVersion(version), vn_ret::Success);
    VN_AttributeFile::Record record;
    defaults.BuildRecord(record);
    return {record.begin(), record.begin() + static_cast<std::ptrdiff_t>(size)};
}

TEST(AttributeFileOpen, AnEmptyFileOpenedForWritingGetsTheDefaultRecord) {
    TempFolder dir;
    WriteFileBytes(dir.Path("a.atb"), "");
    VN_AttributeFile atb;
    ASSERT_EQ(atb.Open(dir.Path("a.atb").c_str(), F::kModeWrite | F::kModeOpenExisting), vn_ret::Success);
    atb.Close();
    const std::vector<std::uint8_t> b = ReadFileBytes(dir.Path("a.atb"));
    // The eight zoom scales are the tail of the record: 1272 + 8 * 8 = 1336.
    ASSERT_EQ(b.size(), 1336u);
    EXPECT_EQ(U16(b, 0), 16);
    EXPECT_EQ(U16(b, 2), 102);
    // The creation time is taken from the clock while the file is opened, so the check allows five
    // seconds of drift.
    EXPECT_NEAR(static_cast<double>(U32(b, 4)), static_cast<double>(std::time(nullptr)), 5.0);
    EXPECT_EQ(U32(b, 16), 0x437A0000u);  // 250.0f
    EXPECT_EQ(F64(b, 278), 100.0);
    EXPECT_EQ(U16(b, 306), 8);
    EXPECT_EQ(U16(b, 308), 1);
    EXPECT_EQ(U16(b, 310), 9);
    EXPECT_EQ(U16(b, 312), 0);
    EXPECT_EQ(U16(b, 314), 0xFFFF);
    // The first view's 52 bytes are compared as a block, so a stray value in a field not set below
    // fails too.
    const std::vector<std::uint8_t> view0(b.begin() + 440, b.begin() + 492);
    std::vector<std::uint8_t> expected(52, 0);
    expected[4] = 0x10, expected[5] = 0x27, expected[6] = 0x10, expected[7] = 0x27;  // 10000, 10000
    std::fill(expected.begin() + 40, expected.begin() + 48, std::uint8_t{0xFF});
    EXPECT_EQ(view0, expected);
    EXPECT_TRUE(std::all_of(b.begin() + 492, b.begin() + 1272, [](std::uint8_t v) { return v == 0; }));
    const double zooms[] = {0, 600, 1200, 2400, 4800, 9600, 12000, 14400};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(F64(b, 1272 + 8 * i), zooms[i]);
}

TEST(AttributeFileOpen, AcceptsVersions101AndUpAndReportsTheRest) {
    TempFolder dir;
    const struct {
        std::vector<std::uint8_t> bytes;
        vn_ret expected;
    } cases[] = {
        {{}, vn_ret::InvalidAttributeFile},  // empty and read-only
        {RecordBytes(101, A::kRecordSize101), vn_ret::Success},
        {RecordBytes(102), vn_ret::Success},
        {[] {
             // The version is little-endian at offset 2 and its high byte is 0 here, so changing
             // the low byte turns 102 into 100, just under the lowest accepted version.
             auto b = RecordBytes(102);
             b[2] = 100;
             return b;
         }(),
         vn_ret::InvalidAttributeFile},
        {[] {
             auto b = RecordBytes(102);
             b[0] = 15;
             return b;
         }(),
         vn_ret::InvalidAttributeFile},
        {[] {
             auto b = RecordBytes(102);
             // A version above the current one opens as long as the rest of the record holds.
             b[2] = 103;
             return b;
         }(),
         vn_ret::Success},
    };
    for (const auto& c : cases) {
        WriteFileBytes(dir.Path("a.atb"), c.bytes);
        // The error stack outlives each case, so it is emptied here to let the snapshot below show
        // this Open alone.
        ClearErrors();
        VN_AttributeFile atb;
        EXPECT_EQ(atb.Open(dir.Path("a.atb").c_str(), F::kModeRead), c.expected);
        const auto records = theErrorStack.Snapshot();
        if (c.expected == vn_ret::Success) {
            EXPECT_TRUE(records.empty());
        } else {
            // A fatal assertion, because records[0] is read next.
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0].GetId(), VN_ErrorId::InvalidAttributeFile);
            EXPECT_EQ(std::string(records[0].GetData()), dir.Path("a.atb"));
            // A record that fails validation still leaves the file open, so the return value and
            // IsOpen() answer different questions.
            EXPECT_TRUE(atb.IsOpen());
        }
    }
    VN_AttributeFile atb;
    EXPECT_EQ(atb.Open(dir.Path("missing.atb").c_str(), F::kModeRead), vn_ret::OpenFailed);
    ClearErrors();
}

TEST(AttributeFileCommit, WritesTheRecordKeepingBytesItDoesNotInterpret) {
    TempFolder dir;
    std::vector<std::uint8_t> bytes = RecordBytes(101, A::kRecordSize101);
    bytes[100] = 0x5A;  // reserved
    WriteFileBytes(dir.Path("a.atb"), bytes);
    VN_AttributeFile atb;
    // With kModeTempCopy the setters work on a copy, and the named file changes at Commit.
    ASSERT_EQ(atb.Open(dir.Path("a.atb").c_str(), F::kModeWrite | F::kModeOpenExisting | F::kModeTempCopy),
              vn_ret::Success);
    EXPECT_EQ(atb.GetZoomScale(3), 0.0);  // a version-101 file has none
    ASSERT_EQ(atb.SetRange({100, 200, 300, 400}), vn_ret::Success);
    EXPECT_EQ(ReadFileBytes(dir.Path("a.atb")), bytes);  // the working copy only
    EXPECT_EQ(atb.Commit(), VN_AttributeFile::kCommitted);
    atb.Close();
    const std::vector<std::uint8_t> saved = ReadFileBytes(dir.Path("a.atb"));
    // Commit keeps the version-101 length. No zoom scales are appended, although the class can
    // hold them.
    ASSERT_EQ(saved.size(), 1272u);
    EXPECT_EQ(saved[100], 0x5A);
    // Range bounds are stored in units, that is coordinates divided by the scale: 100 / 100 = 1.0
    // at 214, and the fourth bound, 400 / 100 = 4.0, at 214 + 3 * 8 = 238.
    EXPECT_EQ(F64(saved, 214), 1.0);
    EXPECT_EQ(F64(saved, 238), 4.0);

    ASSERT_EQ(atb.Open(dir.Path("a.atb").c_str(), F::kModeRead), vn_ret::Success);
    // Commit returns an int that holds either kCommitted or the code of a vn_ret, hence the cast.
    EXPECT_EQ(atb.Commit(), static_cast<int>(VN_Code(vn_ret::WriteFailed)));  // read-only
    ClearErrors();
}

TEST(AttributeFileScale, TakesOnlyPositiveFiniteScalesWhoseIntegerPartIsAMultipleOfTen) {
    // The fraction is ignored by the multiple-of-ten rule: 10.5 counts as 10, and 0.5 as 0, which
    // passes with no decimals. 25 fails. Refused cases expect 2 decimals because the default scale
    // of 100 stays in force.
    const struct {
        double scale;
        vn_ret expected;
        std::int32_t decimals;
    } cases[] = {
        {100.0, vn_ret::Success, 2},        {10.5, vn_ret::Success, 1},
        {1000.0, vn_ret::Success, 3},       {10.0, vn_ret::Success, 1},
        {0.5, vn_ret::Success, 0},          {25.0, vn_ret::Refused, 2},
        {0.0, vn_ret::Refused, 2},          {-10.0, vn_ret::Refused, 2},
        {std::nan(""), vn_ret::Refused, 2}, {std::numeric_limits<double>::infinity(), vn_ret::Refused, 2},
    };
    for (const auto& c : cases) {
        VN_AttributeFile atb;
        EXPECT_EQ(atb.SetScale(c.scale), c.expected) << c.scale;
        EXPECT_EQ(atb.GetScale(), c.expected == vn_ret::Success ? c.scale : 100.0);
        EXPECT_EQ(atb.GetDecimals(), c.decimals) << c.scale;
    }
}

TEST(AttributeFileScale, AStoredScaleThatCannotDivideIsReplacedByTheDefault) {
    for (const double stored : {0.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        // AcceptRecord takes stored bytes past SetScale, so the scale has to be checked again on
        // this path. The record is accepted and the scale alone is replaced.
        std::vector<std::uint8_t> bytes = RecordBytes(102);
        kernel::StoreF64(bytes.data() + 278, stored);
        VN_AttributeFile atb;
        ASSERT_EQ(atb.AcceptRecord(bytes), vn_ret::Success);
        EXPECT_EQ(atb.GetScale(), 100.0) << stored;
        CBox range;
        atb.GetRange(range);
        EXPECT_EQ(range, CBox());
    }
}

TEST(AttributeFileRange, ExtendTakesTheSmallerLowerAndTheLargerUpperBounds) {
    // An all-zero range means nothing has been stored yet, so the first case takes the added box
    // whole instead of keeping 0 as its lower bounds. In the second, x runs from min(100, 50) = 50
    // to max(300, 500) = 500, which is 0.5 to 5 in units.
    const struct {
        CBox start;  // stored coordinates at scale 100
        CBox add;
        CDoubleRect expected;
    } cases[] = {
        {{0, 0, 0, 0}, {100, 200, 300, 400}, {1, 2, 3, 4}},
        {{100, 200, 300, 400}, {50, 600, 500, 800}, {0.5, 2, 5, 8}},
        {{0, 500, 1000, 2000}, {100, 700, 300, 800}, {0, 5, 10, 20}},  // a bound of 0 is a real bound
        {{-500, -500, 0, 0}, {100, 100, 200, 200}, {-5, -5, 2, 2}},
        {{100, 100, 200, 200}, {300, 400, 0, 50}, {0, 0.5, 3, 4}},  // the added box in any corner order
    };
    for (const auto& c : cases) {
        VN_AttributeFile atb;
        EXPECT_EQ(atb.SetRange(c.start), vn_ret::Success);
        EXPECT_EQ(atb.ExtendRange(c.add), vn_ret::Success);
        EXPECT_EQ(atb.GetRangeUnits(), c.expected) << c.start.x1 << "," << c.start.y1;
    }
}

TEST(AttributeFileRange, ConversionsStayInsideThe32BitRange) {
    // Units are multiplied by the scale of 100 and then clamped, since casting an out-of-range
    // double to a 32-bit integer is undefined. 21474836.48 becomes 2147483648, one above the
    // maximum, and -1.239 becomes -123.9, cut to -123.
    const struct {
        double units;
        std::int32_t stored;
    } cases[] = {
        {1e12, std::numeric_limits<std::int32_t>::max()},
        {-1e12, std::numeric_limits<std::int32_t>::min()},
        {std::nan(""), 0},
        {-1.239, -123},  // truncated toward zero
        {21474836.48, std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes = RecordBytes(102);
        // These are the first bounds of the range and of the view extents. The other bounds keep
        // their defaults, so x1 can exceed x2 here: the getters return corners as stored, and
        // ordering them is the setters' job.
        for (const std::size_t at : {std::size_t{214}, std::size_t{246}})
            kernel::StoreF64(bytes.data() + at, c.units);
        VN_AttributeFile atb;
        ASSERT_EQ(atb.AcceptRecord(bytes), vn_ret::Success);
        CBox range;
        atb.GetRange(range);
        EXPECT_EQ(range.x1, c.stored) << c.units;
        CBox view;
        atb.GetViewExtents(view);
        EXPECT_EQ(view.x1, c.stored) << c.units;
    }
}

TEST(AttributeFileViews, SettersNormaliseAndRefuseWhatIsOutOfRange) {
    VN_AttributeFile atb;
    EXPECT_EQ(atb.SetRange({300, 400, 100, 200}), vn_ret::Success);
    CBox range;
    atb.GetRange(range);
    EXPECT_EQ(range, CBox(100, 200, 300, 400));

    // Corners are ordered first and then limited to 16 bits: x becomes -70000 to 70000, then
    // -32768 to 32767.
    EXPECT_EQ(atb.SetViewScreen(0, {70000, 5, -70000, 1}), vn_ret::Success);
    EXPECT_EQ(atb.GetViewScreen(0), CBox(-32768, 1, 32767, 5));
    // A new record has one view, so index 1 is refused until SetViewCount raises the count, and
    // its getter answers with an empty box.
    EXPECT_EQ(atb.SetViewScreen(1, {0, 0, 1, 1}), vn_ret::Refused);
    EXPECT_EQ(atb.GetViewScreen(1), CBox());
    EXPECT_EQ(atb.SetViewWindow(0, {5, 6, 1, 2}), vn_ret::Success);
    EXPECT_EQ(atb.GetViewWindow(0), CDoubleRect(1, 2, 5, 6));

    EXPECT_EQ(atb.SetViewCount(0), vn_ret::Refused);
    EXPECT_EQ(atb.SetViewCount(9), vn_ret::Refused);
    EXPECT_EQ(atb.SetViewCount(3), vn_ret::Success);
    // The current view must be below the count: with three views the valid indexes are 0 to 2.
    EXPECT_EQ(atb.SetCurrentView(3), vn_ret::Refused);
    EXPECT_EQ(atb.SetCurrentView(2), vn_ret::Success);
    EXPECT_EQ(atb.SetViewExtents({1000, 2000, 100, 200}), vn_ret::Success);
    // SetViewExtents also updates the window of the current view, here view 2, in units: 100 / 100
    // = 1 up to 2000 / 100 = 20.
    EXPECT_EQ(atb.GetViewWindow(2), CDoubleRect(1, 2, 10, 20));
    CBox view;
    atb.GetViewExtents(view);
    EXPECT_EQ(view, CBox(100, 200, 1000, 2000));

    EXPECT_EQ(atb.GetZoomScale(7), 14400.0);
    // Reading past the eighth zoom scale gives -1.0, which stays distinct from the 0.0 of a scale
    // that is not set.
    EXPECT_EQ(atb.GetZoomScale(8), -1.0);
    EXPECT_EQ(atb.SetZoomScale(8, 1.0), vn_ret::Refused);
    EXPECT_EQ(atb.SetVersion(100), vn_ret::Refused);
    EXPECT_EQ(atb.SetKeptDouble(2, 1.0), vn_ret::Refused);
    // Zero is accepted but not kept as such: the creation time reads back nonzero.
    EXPECT_EQ(atb.SetCreationTime(0), vn_ret::Success);
    EXPECT_GT(atb.GetCreationTime(), 0u);

    VN_AttributeFile::Record built;
    atb.BuildRecord(built);
    EXPECT_EQ(U16({built.begin(), built.end()}, 312 + 2 * 3), 0xFFFF);  // order list 0, 1, 2, end
}

TEST(AttributeFileThreads, RendersReadTheRangeWhileItGrows) {
    VN_AttributeFile atb;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done.load()) {
            CBox range;
            atb.GetRange(range);
            EXPECT_LE(range.x1, range.x2);
        }
    });
    // A non-fatal check is needed in this loop. An ASSERT would return while the reader is still
    // joinable, and destroying such a thread ends the program.
    for (std::int32_t i = 1; i <= 2000; ++i)
        EXPECT_EQ(atb.ExtendRange({-i, -i, i, i}), vn_ret::Success);
    // The flag must be set before the join, or the reader would loop forever and the join would
    // not return.
    done = true;
    reader.join();
    CBox range;
    atb.GetRange(range);
    EXPECT_EQ(range, CBox(-2000, -2000, 2000, 2000));
}

}  // namespace
