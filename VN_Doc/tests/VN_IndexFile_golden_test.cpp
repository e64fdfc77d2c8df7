// Golden bytes of the B-tree index file (".idx"): a file holding a field index and the name index written
// out in hex at the offsets of docs/index-format.md, searched through VN_IndexFile, and the same bytes
// from its writers (a new file, CreateIndex, CreateNameIndex, InsertKey).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VN_Doc/VN_IndexFile.h"
#include "VN_Doc_testing/GoldenBytes.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::GoldenFile;
using tolvan_testing::GoldenRun;
using tolvan_testing::SameBytes;

constexpr std::uint8_t SP = 0x20;

// A long index of record type 12 (the field at record offset 10) holding 9/200, 7/300, 7/25 and -1/113,
// and the name index holding "B"/0x100 and "a"/0x200.
std::vector<std::uint8_t> GoldenIndexFile() {
    const std::vector<GoldenRun> runs = {
        // Block 0, the header.
        {0, {0x10, 0x00, 0x02, 0x00}},      // u16 16, u16 2
        {9, {SP, SP, SP, SP, SP, SP, SP}},  // seven blanks
        // The first directory block at 512.
        {512, {0x00, 0x04, 0x00, 0x00}},                          // u32 next directory block 1024
        {520, {0x0C, 0x00, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00}},  // slot 0: type 12, kind 0, descriptors 1536
        {528, {0x01, 0x00, 0x01, 0x00, 0x00, 0x0A, 0x00, 0x00}},  // slot 1: type 1, kind 1, descriptors 2560
        // The second directory block at 1024: the last, all slots free.
        // The descriptor block of slot 0 at 1536: descriptor 0.
        {1536, {0x02, 0x00, 0x00, 0x00}},              // u32 flags 2: key parts
        {1540, {0x0C, 0x00, 0x00, 0x00}},              // u32 record type 12
        {1544, {0x01, 0x00, 0x00, 0x00}},              // u32 one part
        {1548, {0x0A, 0x00, 0x04, 0x00, 0x00, 0x00}},  // record offset 10, length 4, key kind 0 (long)
        {1596, {0x00, 0x08, 0x00, 0x00}},              // u32 root 2048
        // The root leaf of the long index at 2048; entries in descending key, then record, order.
        {2048, {0x00, 0x00, 0x00, 0x00}},  // u32 no leftmost child
        {2052, {0x02, 0x00}},              // u16 type 2: leaf root
        {2054, {0x30, 0x00}},              // u16 used 48: four entries of 10
        {2056, {0x04, 0x00, 0xC8, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00}},  // length 4, record 200, key 9
        {2066, {0x04, 0x00, 0x2C, 0x01, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00}},  // length 4, record 300, key 7
        {2076, {0x04, 0x00, 0x19, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00}},  // length 4, record 25, key 7
        {2086, {0x04, 0x00, 0x71, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},  // length 4, record 113, key -1
        // The descriptor block of slot 1 at 2560: the name index.
        {2560, {0x01, 0x00, 0x00, 0x00}},              // flags 1: the name index
        {2564, {0x01, 0x00, 0x00, 0x00}},              // record type 1
        {2568, {0x01, 0x00, 0x00, 0x00}},              // one part
        {2572, {0x00, 0x00, 0x01, 0x00, 0x05, 0x00}},  // {0, 1, 5}
        {2620, {0x00, 0x0C, 0x00, 0x00}},              // root 3072
        // The root leaf of the name index at 3072; texts order ignoring case.
        {3076, {0x02, 0x00, 0x18, 0x00}},                          // type 2, used 24
        {3080, {0x02, 0x00, 0x00, 0x01, 0x00, 0x00, 0x42, 0x00}},  // length 2, Gr# 0x100, "B"
        {3088, {0x02, 0x00, 0x00, 0x02, 0x00, 0x00, 0x61, 0x00}},  // length 2, Gr# 0x200, "a"
    };
    return GoldenFile(3584, runs);
}

VN_ValueList LongAt10(std::int32_t value = 0) {
    VN_LongValue v(value);
    v.SetFieldOffset(10);
    VN_ValueList list;
    list.Add(v);
    return list;
}

VN_ValueList Name(const char* text) {
    VN_StringValue v;
    v.SetText(text);
    VN_ValueList list;
    list.Add(v);
    return list;
}

std::vector<std::uint32_t> Found(VN_IndexFile& f, std::uint32_t root, const VN_ValueList* equal = nullptr) {
    VN_IndexCriterion criterion;
    if (equal != nullptr) criterion.SetValues(*equal);
    EXPECT_EQ(f.Search(root, criterion), vn_ret::Success);
    return criterion.GetResults();
}

TEST(IndexFileGolden, FindsAndSearchesTheIndexesAtTheirOffsets) {
    tolvan_testing::TempFolder dir;
    dir.Write("golden.idx", GoldenIndexFile());
    VN_IndexFile f;
    ASSERT_EQ(f.Open((dir / "golden.idx").c_str(), CZEB_MappedFile::kRead, 0), vn_ret::Success);

    std::uint32_t root = 0;
    ASSERT_EQ(f.FindIndex(12, LongAt10(), &root), vn_ret::Success);
    EXPECT_EQ(root, 2048u);
    EXPECT_EQ(Found(f, root), (std::vector<std::uint32_t>{200, 300, 25, 113}));
    VN_ValueList seven = LongAt10(7);
    seven.GetAt(0)->SetOperator(1);  // equal to
    EXPECT_EQ(Found(f, root, &seven), (std::vector<std::uint32_t>{300, 25}));

    ASSERT_EQ(f.FindNameIndex(&root), vn_ret::Success);
    EXPECT_EQ(root, 3072u);
    VN_ValueList upper = Name("A");
    upper.GetAt(0)->SetOperator(1);
    VN_IndexCriterion byName;
    byName.SetValues(upper);
    EXPECT_EQ(f.SearchNameIndex(byName), vn_ret::Success);
    EXPECT_EQ(byName.GetResults(), (std::vector<std::uint32_t>{0x200}));
}

TEST(IndexFileGolden, TheWritersProduceTheseBytes) {
    tolvan_testing::TempFolder dir;
    {
        VN_IndexFile f;
        const std::uint32_t flags = CZEB_MappedFile::kCreate | CZEB_MappedFile::kOpenAlways |
                                    CZEB_MappedFile::kRead | CZEB_MappedFile::kWrite;
        ASSERT_EQ(f.Open((dir / "new.idx").c_str(), flags, 0), vn_ret::Success);
        ASSERT_EQ(f.CreateIndex(12, LongAt10()), vn_ret::Success);
        ASSERT_EQ(f.CreateNameIndex(), vn_ret::Success);
        std::uint32_t root = 0;
        ASSERT_EQ(f.FindIndex(12, LongAt10(), &root), vn_ret::Success);
        for (const auto& [pointer, value] : {std::pair{25, 7}, {300, 7}, {113, -1}, {200, 9}})
            ASSERT_EQ(f.InsertKey(root, static_cast<std::uint32_t>(pointer), LongAt10(value)),
                      vn_ret::Success);
        ASSERT_EQ(f.FindNameIndex(&root), vn_ret::Success);
        ASSERT_EQ(f.InsertKey(root, 0x100, Name("B")), vn_ret::Success);
        ASSERT_EQ(f.InsertKey(root, 0x200, Name("a")), vn_ret::Success);
    }
    EXPECT_TRUE(SameBytes(dir.Read("new.idx"), GoldenIndexFile()));
}

}  // namespace
