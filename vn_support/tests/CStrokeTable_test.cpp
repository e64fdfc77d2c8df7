// Stroke tables: the pen moves of stroke pairs, the count of each file kind, and refusal of tables whose
// offsets would lead a reader outside the file.
#include "vn_support/CStrokeTable.h"

#include <gtest/gtest.h>

#include "kernel_testing/TempFolder.h"
#include "vn_device_testing/TestDevices.h"
#include "vn_support_testing/SupportBuilders.h"

namespace {

using tolvan_testing::RecordingDevice;
using tolvan_testing::StrokeEntry;
using tolvan_testing::StrokeTableBytes;
using tolvan_testing::StrokeTableFrame;
using tolvan_testing::TempFolder;

// Plays a table of one entry into a new device, so the returned polylines come from that entry
// alone. The count is written without the closing offset, as CStrokeCount::Entries expects.
std::vector<std::vector<CPoint>> ReplayOne(const StrokeEntry& entry) {
    CStrokeTable table(CStrokeCount::Entries);
    EXPECT_EQ(table.LoadFromBytes(StrokeTableBytes({entry}, false)), vn_ret::Success);
    RecordingDevice device;
    EXPECT_EQ(table.Replay(0, device), vn_ret::Success);
    return device.PolylinePoints();
}

using Polylines = std::vector<std::vector<CPoint>>;

struct PairCase {
    const char* what;
    std::vector<std::pair<int8_t, int8_t>> pairs;
    Polylines expected;
};

class StrokePairs : public ::testing::TestWithParam<PairCase> {};

// Both attribute bytes are 0 here, so the result depends on the pairs alone.
TEST_P(StrokePairs, MoveThePenAsTheirLowBitSays) {
    const PairCase& c = GetParam();
    EXPECT_EQ(ReplayOne({0, 0, c.pairs}), c.expected) << c.what;
}

// The pen starts at (0, 0) and each pair is a step from where it stands. An even dy draws and an
// odd one lifts the pen; the low bit is taken off before halving, so 4 gives 2, 3 gives 1 and -3
// gives -2. A pen-up of (0, 1) does not move, yet it splits the line at (2, 0) into two polylines.
// A stroke that never gets a second point is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrokePairs,
    ::testing::Values(PairCase{"even dy draws", {{5, 4}}, {{{0, 0}, {5, 2}}}},
                      PairCase{"odd dy moves up and starts a stroke", {{5, 3}, {1, 0}}, {{{5, 1}, {6, 1}}}},
                      PairCase{"negative odd dy cuts toward zero", {{5, -3}, {0, 2}}, {{{5, -2}, {5, -1}}}},
                      PairCase{"extreme steps", {{-128, -128}}, {{{0, 0}, {-128, -64}}}},
                      PairCase{"pen-up pairs only draw nothing", {{3, 1}, {4, -1}, {5, 7}}, {}},
                      PairCase{"a pen-up ends the stroke before it",
                               {{2, 0}, {0, 1}, {0, 4}},
                               {{{0, 0}, {2, 0}}, {{2, 0}, {2, 2}}}},
                      PairCase{"no pairs draw nothing", {}, {}}));

// GetCount gives the number stored in the file and GetEntryCount the entries that can be read. The
// same three entries store 3 as a line-style table and 4 as a font, where the count includes the
// closing offset.
TEST(StrokeTable, CountOfEachFileKind) {
    const std::vector<StrokeEntry> entries = {{10, 0, {{1, 0}}}, {20, 0, {{2, 0}}}, {30, 0, {{3, 0}}}};
    CStrokeTable styles(CStrokeCount::Entries);
    ASSERT_EQ(styles.LoadFromBytes(StrokeTableBytes(entries, false)), vn_ret::Success);
    EXPECT_EQ(styles.GetCount(), 3);
    EXPECT_EQ(styles.GetEntryCount(), 3u);

    CStrokeTable font(CStrokeCount::Offsets);
    ASSERT_EQ(font.LoadFromBytes(StrokeTableBytes(entries, true)), vn_ret::Success);
    EXPECT_EQ(font.GetCount(), 4);
    EXPECT_EQ(font.GetEntryCount(), 3u);

    uint32_t a0 = 0;
    EXPECT_EQ(font.GetEntryByte(2, &a0), vn_ret::Success);
    EXPECT_EQ(a0, 30u);
    // Index 3 is below the stored count of 4, but it belongs to the closing offset and not to an
    // entry.
    EXPECT_EQ(font.GetEntryByte(3, &a0), vn_ret::Refused);
    // A line-style count read as a font's leaves the last entry without its closing offset unreachable.
    CStrokeTable shortFont(CStrokeCount::Offsets);
    ASSERT_EQ(shortFont.LoadFromBytes(StrokeTableBytes(entries, false)), vn_ret::Success);
    EXPECT_EQ(shortFont.GetEntryCount(), 2u);
}

// The same byte is read in two ways: GetEntryByte takes a0 unsigned, so 0xF6 is 246, while
// GetEntryBytes takes a0 and a1 as signed coordinates, so 0xF6 is -10 and 0x81 is -127.
TEST(StrokeTable, AttributeBytes) {
    CStrokeTable table(CStrokeCount::Entries);
    ASSERT_EQ(table.LoadFromBytes(StrokeTableBytes({{0xF6, 0x81, {}}}, false)), vn_ret::Success);
    uint32_t a0 = 0;
    CPoint origin;
    EXPECT_EQ(table.GetEntryByte(0, &a0), vn_ret::Success);
    EXPECT_EQ(a0, 0xF6u);
    EXPECT_EQ(table.GetEntryBytes(0, &origin), vn_ret::Success);
    EXPECT_EQ(origin, CPoint(-10, -127));
    EXPECT_EQ(table.GetEntryBytes(1, &origin), vn_ret::Refused);

    // A table that was not loaded answers NotOpen, which keeps it apart from a wrong index into a
    // loaded one, answered with Refused.
    CStrokeTable empty(CStrokeCount::Entries);
    EXPECT_EQ(empty.GetEntryByte(0, &a0), vn_ret::NotOpen);
    RecordingDevice device;
    EXPECT_EQ(empty.Replay(0, device), vn_ret::NotOpen);
}

struct MalformedCase {
    const char* what;
    CStrokeCount kind;
    std::vector<uint8_t> bytes;
};

class MalformedTable : public ::testing::TestWithParam<MalformedCase> {};

// Goes through a file because Load must tell bad content, ReadFailed, from a file that is not
// there, OpenFailed. After the refusal the entry read gives NotOpen: the table is back in its
// unloaded state.
TEST_P(MalformedTable, IsRefusedAndHoldsNoEntries) {
    const MalformedCase& c = GetParam();
    TempFolder dir("vn_support");
    const std::string path = dir.Write("bad.stl", c.bytes);
    CStrokeTable table(c.kind);
    // A good table first: a refused load must not keep it.
    ASSERT_EQ(table.LoadFromBytes(StrokeTableBytes({{4, 0, {{1, 0}}}}, false)), vn_ret::Success);
    EXPECT_EQ(table.Load(path.c_str()), vn_ret::ReadFailed) << c.what;
    EXPECT_EQ(table.GetCount(), 0) << c.what;
    uint32_t a0 = 0;
    EXPECT_EQ(table.GetEntryByte(0, &a0), vn_ret::NotOpen) << c.what;
}

// In a 30-byte file an offset may reach 30 - 16 = 14, so 100 and 400 lie outside, and -16 points
// before the count. In the descending case 10, 6 and 12 are inside the file, but entry 0 would end
// before it starts. A count of 0xFFFF needs 65536 offsets, far more than 30 bytes hold. A count of
// 2 needs three offsets, up to byte 24, and the file of 22 bytes ends after two.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedTable,
    ::testing::Values(
        MalformedCase{"empty file", CStrokeCount::Entries, {}},
        MalformedCase{"17 bytes", CStrokeCount::Entries, std::vector<uint8_t>(17, 0)},
        MalformedCase{"offset past the end", CStrokeCount::Entries, StrokeTableFrame(1, {6, 400}, 30)},
        MalformedCase{"first offset past the end", CStrokeCount::Offsets,
                      StrokeTableFrame(2, {100, 100}, 30)},
        MalformedCase{"negative offset", CStrokeCount::Entries, StrokeTableFrame(1, {-16, 6}, 30)},
        MalformedCase{"descending offsets", CStrokeCount::Entries, StrokeTableFrame(2, {10, 6, 12}, 30)},
        MalformedCase{"count larger than the file", CStrokeCount::Entries,
                      StrokeTableFrame(0xFFFF, {6, 8}, 30)},
        MalformedCase{"closing offset missing", CStrokeCount::Entries, StrokeTableFrame(2, {8, 10}, 22)}));

TEST(StrokeTable, MinimalTablesLoad) {
    CStrokeTable table(CStrokeCount::Entries);
    // 18 bytes and count 0: a table without entries.
    EXPECT_EQ(table.LoadFromBytes(StrokeTableFrame(0, {}, 18)), vn_ret::Success);
    EXPECT_EQ(table.GetCount(), 0);
    // An entry that ends exactly at the end of the file; a0 of an empty last entry reads as 0.
    ASSERT_EQ(table.LoadFromBytes(StrokeTableFrame(1, {6, 6}, 22)), vn_ret::Success);
    // Preset to 99 so that the 0 must have been written by the call. Offset 6 is byte 22, the end
    // of the file, so there is no a0 byte to read.
    uint32_t a0 = 99;
    EXPECT_EQ(table.GetEntryByte(0, &a0), vn_ret::Success);
    EXPECT_EQ(a0, 0u);
    RecordingDevice device;
    EXPECT_EQ(table.Replay(0, device), vn_ret::Success);
    EXPECT_TRUE(device.Polylines().empty());
}

// One table object goes through both failures and then loads, so a failed Load does not spoil a
// later one.
TEST(StrokeTable, FileLoad) {
    TempFolder dir("vn_support");
    CStrokeTable table(CStrokeCount::Entries);
    EXPECT_EQ(table.Load(nullptr), vn_ret::Refused);
    EXPECT_EQ(table.Load(dir.Path("missing.stl").c_str()), vn_ret::OpenFailed);
    dir.Write("LINES.STL", StrokeTableBytes({{8, 0, {{8, 0}}}}, false));
    // Names from Windows data differ in case and use '\'.
    const std::string windowsName = dir.Path() + "\\lines.stl";
    ASSERT_EQ(table.Load(windowsName.c_str()), vn_ret::Success);
    EXPECT_EQ(table.GetCount(), 1);
}

}  // namespace
