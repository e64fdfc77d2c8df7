// Golden bytes of the support files: a quick-symbol pair (".qsx" names, ".qsy" strokes) and a font list
// with its ".fnt" stroke table, written out in hex at the offsets of docs/support-format.md and read
// through CNameList, CStrokeTable and the libraries that record them into a device.
#include <gtest/gtest.h>

#include <vector>

#include "kernel_testing/TempFolder.h"
#include "vn_device_testing/DeviceFixtures.h"
#include "vn_device_testing/TestDevices.h"
#include "vn_support/CFontTable.h"
#include "vn_support/CNameList.h"
#include "vn_support/CQuickSymbolTable.h"
#include "vn_support/CStrokeTable.h"
#include "vn_support_testing/SupportBuilders.h"

namespace {

using tolvan_testing::RecordingDevice;
using tolvan_testing::ShapePoints;

using Polylines = std::vector<std::vector<CPoint>>;

constexpr std::uint8_t EE = 0xEE;  // a byte the readers do not read

// "Pole", a line of blanks and a tab, then "Lamp" without a line end.
const std::vector<std::uint8_t> kQuickNames = {
    0x50, 0x6F, 0x6C, 0x65, 0x0D, 0x0A,  // "Pole" CR LF
    0x20, 0x09, 0x20, 0x0D, 0x0A,        // blank, tab, blank CR LF
    0x4C, 0x61, 0x6D, 0x70,              // "Lamp"
};

// Two entries; the count counts them and the closing offset follows.
const std::vector<std::uint8_t> kQuickStrokes = {
    EE, EE, EE, EE, EE, EE, EE, EE, EE, EE, EE, EE, EE, EE, EE, EE,  // 0: not read
    0x02, 0x00,                                                      // 16: u16 count 2
    0x08, 0x00, 0x10, 0x00, 0x14, 0x00,                              // 18: offsets 8, 16, 20
    // 24 (16 + 8): entry 0.
    0xFD, 0x05,  // a0 -3, a1 5: the origin
    0x04, 0x06,  // (4, 6): draw to (4, 3)
    0xFE, 0x03,  // (-2, 3): pen up, a new stroke at (2, 4)
    0x00, 0xFC,  // (0, -4): draw to (2, 2)
    // 32 (16 + 16): entry 1, up to 36 (16 + 20).
    0x0A, 0x00,  // a0 10, a1 0
    0x7F, 0x7E,  // (127, 126): draw to (127, 63)
};

// The font list names "roman"; its table's count counts the offsets: three offsets, two glyphs.
const std::vector<std::uint8_t> kFontList = {0x72, 0x6F, 0x6D, 0x61, 0x6E, 0x0D, 0x0A};  // "roman" CR LF
const std::vector<std::uint8_t> kFontStrokes = {
    EE,   EE,   EE,   EE,   EE,   EE,   EE, EE, EE, EE, EE, EE, EE, EE, EE, EE,  // 0: not read
    0x03, 0x00,                                                                  // 16: u16 count 3
    0x08, 0x00, 0x0C, 0x00, 0x0E, 0x00,                                          // 18: offsets 8, 12, 14
    0x14, 0x00, 0x04, 0x08,  // 24: entry 0, code 32: advance 20; (4, 8) draws to (4, 4)
    0x06, 0x00,              // 28: entry 1, code 33: advance 6, no strokes
};

TEST(SupportFilesGolden, NameListAndStrokeTableReadAtTheirOffsets) {
    tolvan_testing::TempFolder dir;
    CNameList names;
    ASSERT_EQ(names.Load(dir.Write("quick.qsx", kQuickNames).c_str()), vn_ret::Success);
    ASSERT_EQ(names.GetCount(), 3u);
    EXPECT_STREQ(names.GetName(0), "Pole");
    EXPECT_STREQ(names.GetName(1), "????");
    EXPECT_STREQ(names.GetName(2), "Lamp");

    CStrokeTable table(CStrokeCount::Entries);
    ASSERT_EQ(table.Load(dir.Write("quick.qsy", kQuickStrokes).c_str()), vn_ret::Success);
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.GetEntryCount(), 2u);
    CPoint origin;
    ASSERT_EQ(table.GetEntryBytes(0, &origin), vn_ret::Success);
    EXPECT_EQ(origin, CPoint(-3, 5));
    std::uint32_t a0 = 0;
    ASSERT_EQ(table.GetEntryByte(1, &a0), vn_ret::Success);
    EXPECT_EQ(a0, 10u);
    RecordingDevice device;
    ASSERT_EQ(table.Replay(0, device), vn_ret::Success);
    ASSERT_EQ(table.Replay(1, device), vn_ret::Success);
    EXPECT_EQ(device.PolylinePoints(), (Polylines{{{0, 0}, {4, 3}}, {{2, 4}, {2, 2}}, {{0, 0}, {127, 63}}}));

    CStrokeTable font(CStrokeCount::Offsets);
    ASSERT_EQ(font.Load(dir.Write("roman.fnt", kFontStrokes).c_str()), vn_ret::Success);
    EXPECT_EQ(font.GetCount(), 3);
    EXPECT_EQ(font.GetEntryCount(), 2u);
}

TEST(SupportFilesGolden, LibrariesRecordTheEntriesAsDefinitions) {
    tolvan_testing::TempFolder dir;
    dir.Write("quick.qsx", kQuickNames);
    dir.Write("quick.qsy", kQuickStrokes);
    dir.Write("fonts.idx", kFontList);
    dir.Write("roman.fnt", kFontStrokes);
    RecordingDevice device;

    CQuickSymbolTable quick;
    ASSERT_EQ(quick.SetFile(dir.Path("quick.qsy").c_str()), vn_ret::Success);
    ASSERT_EQ(quick.Define(&device), vn_ret::Success);
    const CSymbolDef* fs = device.FindSymbol(0);
    ASSERT_NE(fs, nullptr);
    EXPECT_STREQ(fs->GetName(), "FS");
    EXPECT_EQ(fs->Origin(), CPoint(-3, 5));
    // Shapes are kept relative to the origin.
    EXPECT_EQ(ShapePoints(*fs), (Polylines{{{3, -5}, {7, -2}}, {{5, -1}, {5, -3}}}));
    for (const int number : {1, -1}) {
        const CSymbolDef* pole = device.FindSymbol(number);
        ASSERT_NE(pole, nullptr) << number;
        EXPECT_STREQ(pole->GetName(), "Pole") << number;
        EXPECT_EQ(pole->Origin(), CPoint(10, 0)) << number;
        EXPECT_EQ(ShapePoints(*pole), (Polylines{{{-10, 0}, {117, 63}}})) << number;
    }
    EXPECT_EQ(device.FindSymbol(2), nullptr);

    CFontTable fonts;
    ASSERT_EQ(fonts.SetFile(dir.Path("fonts.idx").c_str()), vn_ret::Success);
    ASSERT_EQ(fonts.Define(&device), vn_ret::Success);
    const CFontDef* roman = device.FindFont(0);
    ASSERT_NE(roman, nullptr);
    EXPECT_STREQ(roman->name, "Roman");
    EXPECT_EQ(roman->glyphs[32].AdvanceVector(), CPoint(20, 0));
    EXPECT_EQ(ShapePoints(roman->glyphs[32]), (Polylines{{{0, 0}, {4, 4}}}));
    EXPECT_EQ(roman->glyphs[33].AdvanceVector(), CPoint(6, 0));
    EXPECT_TRUE(roman->glyphs[33].Shapes().empty());
    EXPECT_STREQ(roman->glyphs[34].GetName(), "Undefined");
}

}  // namespace
