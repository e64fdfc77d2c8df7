// Golden bytes of the drawing attribute header (".atb"): a version-102 record written out in hex at the
// offsets of docs/atb-format.md, read through VN_AttributeFile, and the same bytes from its writers (the
// record a new file receives, BuildRecord and Commit).
#include <gtest/gtest.h>

#include <vector>

#include "VN_Doc/VN_AttributeFile.h"
#include "VN_Doc_testing/GoldenBytes.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::GoldenFile;
using tolvan_testing::GoldenRun;
using tolvan_testing::SameBytes;

using F = CZEB_File_w32;

constexpr std::uint8_t FF = 0xFF;

// Scale 1000, two views, the second one current. rangeBytes: the drawing range at 214.
std::vector<std::uint8_t> GoldenRecord(const std::vector<std::uint8_t>& rangeBytes) {
    const std::vector<GoldenRun> runs = {
        {0, {0x10, 0x00}},                                        // u16 magic 16
        {2, {0x66, 0x00}},                                        // u16 version 102
        {4, {0x00, 0xBC, 0xA0, 0x65}},                            // u32 creation time 0x65A0BC00
        {16, {0x00, 0x00, 0x48, 0x41}},                           // f32 kept value 12.5
        {214, rangeBytes},                                        // 4 x f64 drawing range
        {246, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24, 0x40,    // saved view window: x1 10.0
               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x34, 0x40,    // y1 20.0
               0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x5B, 0x40,    // x2 110.0
               0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x6B, 0x40}},  // y2 220.0
        {278, {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x8F, 0x40}},  // f64 scale 1000.0
        {286, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x3F}},  // f64 kept value 0.125
        {294, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0xC0}},  // f64 kept value -3.0
        {302, {0x01, 0x00, 0x00, 0x00}},                          // u32 current view 1
        {306, {0x08, 0x00}},                                      // u16 8
        {308, {0x02, 0x00}},                                      // u16 view count 2
        {310, {0x09, 0x00}},                                      // u16 9
        {312, {0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF}},              // view order 0, 1, 0xFFFF
        // View 0 at 440.
        {440, {0x00, 0x00, 0x00, 0x00, 0x88, 0x13, 0x10, 0x27}},  // screen 0, 0, 5000, 10000
        {448, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,    // window x1 0.0
               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,    // y1 0.0
               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49, 0x40,    // x2 50.0
               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x59, 0x40}},  // y2 100.0
        {480, {FF, FF, FF, FF, FF, FF, FF, FF}},                  // i32 -1, i32 -1
        // View 1 at 492: the saved view window, as the current view.
        {492, {0x88, 0x13, 0x00, 0x00, 0x10, 0x27, 0x10, 0x27}},  // screen 5000, 0, 10000, 10000
        {500, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24, 0x40,    // window x1 10.0
               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x34, 0x40,    // y1 20.0
               0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x5B, 0x40,    // x2 110.0
               0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x6B, 0x40}},  // y2 220.0
        {532, {FF, FF, FF, FF, FF, FF, FF, FF}},                  // i32 -1, i32 -1
        // Zoom scales 0 to 7 at 1272.
        {1272, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,    // 0
                0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x7F, 0x40,    // 500
                0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x8F, 0x40,    // 1000
                0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x9F, 0x40,    // 2000
                0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0xAF, 0x40,    // 4000
                0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0xBF, 0x40,    // 8000
                0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0xCF, 0x40,    // 16000
                0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0xDF, 0x40}},  // 32000
    };
    return GoldenFile(1336, runs);
}

// The drawing range -1.5, 2.5, 1000.25, 2000.5 in drawing units.
const std::vector<std::uint8_t> kRange = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0xBF,  // x1 -1.5
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x40,  // y1 2.5
    0x00, 0x00, 0x00, 0x00, 0x00, 0x42, 0x8F, 0x40,  // x2 1000.25
    0x00, 0x00, 0x00, 0x00, 0x00, 0x42, 0x9F, 0x40,  // y2 2000.5
};
// In stored coordinates at the scale 1000.
constexpr CBox kStoredRange(-1500, 2500, 1000250, 2000500);
constexpr double kZoomScales[] = {0, 500, 1000, 2000, 4000, 8000, 16000, 32000};

TEST(AttributeFileGolden, ReadsEveryFieldAtItsOffset) {
    tolvan_testing::TempFolder dir;
    dir.Write("golden.atb", GoldenRecord(kRange));
    VN_AttributeFile atb;
    ASSERT_EQ(atb.Open(dir.Path("golden.atb").c_str(), F::kModeRead), vn_ret::Success);

    EXPECT_EQ(atb.GetVersion(), 102);
    EXPECT_EQ(atb.GetCreationTime(), 0x65A0BC00u);
    EXPECT_EQ(atb.GetKeptFloat(), 12.5f);
    EXPECT_EQ(atb.GetRangeUnits(), CDoubleRect(-1.5, 2.5, 1000.25, 2000.5));
    CBox box;
    atb.GetRange(box);
    EXPECT_EQ(box, kStoredRange);
    atb.GetViewExtents(box);
    EXPECT_EQ(box, CBox(10000, 20000, 110000, 220000));
    EXPECT_EQ(atb.GetScale(), 1000.0);
    EXPECT_EQ(atb.GetDecimals(), 3);
    EXPECT_EQ(atb.GetKeptDouble(0), 0.125);
    EXPECT_EQ(atb.GetKeptDouble(1), -3.0);
    EXPECT_EQ(atb.GetCurrentView(), 1u);
    EXPECT_EQ(atb.GetViewCount(), 2u);
    EXPECT_EQ(atb.GetViewScreen(0), CBox(0, 0, 5000, 10000));
    EXPECT_EQ(atb.GetViewWindow(0), CDoubleRect(0, 0, 50, 100));
    EXPECT_EQ(atb.GetViewScreen(1), CBox(5000, 0, 10000, 10000));
    EXPECT_EQ(atb.GetViewWindow(1), CDoubleRect(10, 20, 110, 220));
    for (std::uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(atb.GetZoomScale(i), kZoomScales[i]) << i;
}

TEST(AttributeFileGolden, ANewFileReceivesTheRecordOfTheCurrentValues) {
    VN_AttributeFile atb;
    ASSERT_EQ(atb.SetCreationTime(0x65A0BC00), vn_ret::Success);
    ASSERT_EQ(atb.SetKeptFloat(12.5f), vn_ret::Success);
    ASSERT_EQ(atb.SetScale(1000.0), vn_ret::Success);
    ASSERT_EQ(atb.SetRange(kStoredRange), vn_ret::Success);
    ASSERT_EQ(atb.SetKeptDouble(0, 0.125), vn_ret::Success);
    ASSERT_EQ(atb.SetKeptDouble(1, -3.0), vn_ret::Success);
    ASSERT_EQ(atb.SetViewCount(2), vn_ret::Success);
    ASSERT_EQ(atb.SetViewScreen(0, {0, 0, 5000, 10000}), vn_ret::Success);
    ASSERT_EQ(atb.SetViewWindow(0, {0, 0, 50, 100}), vn_ret::Success);
    ASSERT_EQ(atb.SetViewScreen(1, {5000, 0, 10000, 10000}), vn_ret::Success);
    ASSERT_EQ(atb.SetCurrentView(1), vn_ret::Success);
    ASSERT_EQ(atb.SetViewExtents({10000, 20000, 110000, 220000}), vn_ret::Success);  // also view 1's window
    for (std::uint32_t i = 0; i < 8; ++i)
        ASSERT_EQ(atb.SetZoomScale(i, kZoomScales[i]), vn_ret::Success);

    const std::vector<std::uint8_t> golden = GoldenRecord(kRange);
    VN_AttributeFile::Record built;
    atb.BuildRecord(built);
    EXPECT_TRUE(SameBytes(built, golden));

    tolvan_testing::TempFolder dir;
    dir.Write("new.atb", "");
    ASSERT_EQ(atb.Open(dir.Path("new.atb").c_str(), F::kModeWrite | F::kModeOpenExisting), vn_ret::Success);
    atb.Close();
    EXPECT_TRUE(SameBytes(dir.Read("new.atb"), golden));
}

TEST(AttributeFileGolden, CommitWritesTheRecordAtItsOffsets) {
    // The golden record with an empty range; extending it takes the box as it is.
    tolvan_testing::TempFolder dir;
    dir.Write("a.atb", GoldenRecord(std::vector<std::uint8_t>(32, 0)));
    VN_AttributeFile atb;
    ASSERT_EQ(atb.Open(dir.Path("a.atb").c_str(), F::kModeWrite | F::kModeOpenExisting), vn_ret::Success);
    ASSERT_EQ(atb.ExtendRange(kStoredRange), vn_ret::Success);
    ASSERT_EQ(atb.Commit(), VN_AttributeFile::kCommitted);
    atb.Close();
    EXPECT_TRUE(SameBytes(dir.Read("a.atb"), GoldenRecord(kRange)));
}

}  // namespace
