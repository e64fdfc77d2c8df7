// Golden bytes of the quadtree (".qud"): a small tree written out in hex at the offsets of
// docs/qud-format.md, opened through VN_QudIndex and read back as nodes, window batches and counts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "VN_Doc/VN_QudIndex.h"
#include "VN_Doc_testing/GoldenBytes.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::GoldenFile;
using tolvan_testing::GoldenRun;

// The root splits at (100, -200): child 0 (x < 100, y < -200) is bucket A, child 1 (x >= 100, y < -200)
// a node split at (0, 0) over bucket B, child 2 is empty and child 3 (x >= 100, y >= -200) is bucket C.
// Bytes the reader must not read hold 0xEE.
std::vector<std::uint8_t> GoldenQuadtree() {
    const std::vector<GoldenRun> runs = {
        // The header block.
        {0, {0x10, 0x00}},              // u16 kind 16
        {2, {0x0C, 0x00}},              // u16 tag 12
        {4, {0xEE, 0xEE, 0xEE, 0xEE}},  // not read
        // The root block.
        {512, {0x02, 0x00}},  // u16 root block tag 2
        {514, {0xEE, 0xEE}},  // not read
        // The root node at 516.
        {516, {0x00, 0x04, 0x00, 0x00}},  // child 0: bucket A at 1024
        {520, {0x1C, 0x02, 0x00, 0x00}},  // child 1: the node at 540
        {524, {0x00, 0x00, 0x00, 0x00}},  // child 2: empty
        {528, {0x00, 0x08, 0x00, 0x00}},  // child 3: bucket C at 2048
        {532, {0x64, 0x00, 0x00, 0x00}},  // i32 split x 100
        {536, {0x38, 0xFF, 0xFF, 0xFF}},  // i32 split y -200
        // The node at 540: only child 2, bucket B at 1536; split (0, 0).
        {548, {0x00, 0x06, 0x00, 0x00}},
        // Bucket A.
        {1024, {0xEE, 0xEE}},                                      // not read
        {1026, {0x02, 0x00}},                                      // u16 entry count 2
        {1028, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},  // not read
        {1036, {0xF4, 0x01, 0x00, 0x00, 0x19, 0x00, 0x00, 0x00}},  // Gr# 500, 25
        // Bucket B.
        {1538, {0x02, 0x00}},                                      // count 2
        {1548, {0x19, 0x00, 0x00, 0x00, 0x58, 0x1B, 0x00, 0x00}},  // Gr# 25 (also in A), 7000
        // Bucket C.
        {2050, {0x02, 0x00}},                                      // count 2
        {2060, {0x78, 0x56, 0x34, 0x12, 0xB8, 0x0B, 0x00, 0x00}},  // Gr# 0x12345678, 3000
    };
    return GoldenFile(2560, runs);
}

struct CursorDeleter {
    void operator()(VN_QudCursor* cursor) const { VN_QudIndex::DeleteCursor(cursor); }
};

std::vector<std::uint32_t> Query(VN_QudIndex& index, const CBox& window) {
    std::unique_ptr<VN_QudCursor, CursorDeleter> cursor(index.CreateCursor());
    std::vector<std::uint32_t> buffer(2048);
    std::uint32_t count = 0;
    std::uint32_t buckets = 0;
    EXPECT_EQ(index.QueryWindow(cursor.get(), window, buffer.data(), 2048, count, buckets), vn_ret::Success);
    buffer.resize(count);
    return buffer;
}

TEST(QudIndexGolden, ReadsTheNodesBucketsAndSplitsAtTheirOffsets) {
    tolvan_testing::TempFolder dir;
    dir.Write("golden.qud", GoldenQuadtree());
    VN_QudIndex index;
    ASSERT_EQ(index.Open(dir.Path("golden.qud").c_str(), CZEB_File_w32::kModeRead), vn_ret::Success);

    QudNode node;
    ASSERT_EQ(index.GetNode(516, node), vn_ret::Success);
    EXPECT_EQ(node, (QudNode{{1024, 540, 0, 2048}, 100, -200}));
    ASSERT_EQ(index.GetNode(540, node), vn_ret::Success);
    EXPECT_EQ(node, (QudNode{{0, 0, 1536, 0}, 0, 0}));

    std::uint32_t total = 0;
    EXPECT_EQ(index.CountAllBuckets(&total), vn_ret::Success);
    EXPECT_EQ(total, 3u);

    const struct {
        CBox window;
        std::vector<std::uint32_t> expected;
    } cases[] = {
        {{-1000, -1000, 1000, 1000}, {25, 500, 3000, 7000, 0x12345678}},  // every bucket, 25 once
        {{0, -300, 50, -250}, {25, 500}},                                 // child 0: bucket A
        {{150, -500, 160, -400}, {25, 7000}},                             // child 1, then all children of 540
        {{100, -200, 100, -200}, {3000, 0x12345678}},                     // on the split: child 3 only
    };
    for (const auto& c : cases)
        EXPECT_EQ(Query(index, c.window), c.expected) << c.window.x1 << "," << c.window.y1;
}

}  // namespace
