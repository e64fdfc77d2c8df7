// VN_IndexFile: the bytes of new files and indexes, the directory, insertion and splits, damaged files,
// and builds that fail midway.
#include "VN_Doc/VN_IndexFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "TolvanCore/CZEB_FaultFileSystem.h"
#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_IndexKey.h"
#include "kernel_testing/ByteBuilder.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::ByteBuilder;
using tolvan_testing::LeBytes16;
using tolvan_testing::LeBytes32;
using tolvan_testing::PatchFileBytes;
using tolvan_testing::ReadFileBytes;
using tolvan_testing::TempFolder;
using tolvan_testing::WriteFileBytes;

using Bytes = std::vector<uint8_t>;
// The tests drive a VN_IndexFile in a temporary folder and check it through the results of its
// calls and, where the layout matters, through raw bytes read from the closed file or by GetBlock.
// The file is made of 512-byte blocks: a header, directory blocks at 512 and 1024, then descriptor
// and node blocks as indexes are created. A key list names an index by its field offset and also
// carries the value to insert. Work on a tree starts from the root offset that FindIndex or
// FindNameIndex returns. The damage tests patch a good file while it is closed and then open it
// again.
constexpr uint32_t kOpenRW = CZEB_MappedFile::kCreate | CZEB_MappedFile::kOpenAlways |
                             CZEB_MappedFile::kRead | CZEB_MappedFile::kWrite;

// The offset tells one composition of a record type from another, so CreateIndex and FindIndex go
// by it, while InsertKey takes the value. The returned list outlives v, which works because Add
// keeps its own copy.
VN_ValueList LongKey(int32_t offset, int32_t value = 0) {
    VN_LongValue v(value);
    v.SetFieldOffset(offset);
    VN_ValueList list;
    list.Add(v);
    return list;
}

// The caller keeps offset + size within b; the first test asserts the file size before it slices.
Bytes Slice(const Bytes& b, size_t offset, size_t size) {
    return Bytes(b.begin() + static_cast<long>(offset), b.begin() + static_cast<long>(offset + size));
}

// Taking Bytes in an initializer_list lets callers mix plain byte lists such as {5, 0, 0, 0} with
// runs from Zeros, so an expected block reads field by field.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes Zeros(size_t n) {
    // With braces the compiler would take n and 0 as two elements instead of a count and a fill
    // byte.
    return Bytes(n, 0);
}

// The record pointers of a whole walk, in walk order.
std::vector<uint32_t> AllPointers(VN_IndexFile& f, uint32_t root, vn_ret expected = vn_ret::Success) {
    // A criterion without values matches every entry, so the search covers the whole tree.
    VN_IndexCriterion all;
    EXPECT_EQ(f.Search(root, all), expected);
    return all.GetResults();
}

// Google Test builds a new fixture for each test, so no test sees the set.idx of another.
class IndexFileTest : public testing::Test {
  protected:
    std::string Path() const { return m_dir / "set.idx"; }
    // A fresh index file with one long index at record offset 4; returns its root.
    uint32_t NewLongIndex(VN_IndexFile& f, uint32_t growth = 0) {
        // EXPECT is used because ASSERT returns without a value and compiles only in void
        // functions. If a step fails, root stays 0.
        EXPECT_EQ(f.Open(Path().c_str(), kOpenRW, growth), vn_ret::Success);
        EXPECT_EQ(f.CreateIndex(9, LongKey(4)), vn_ret::Success);
        uint32_t root = 0;
        EXPECT_EQ(f.FindIndex(9, LongKey(4), &root), vn_ret::Success);
        return root;
    }

    TempFolder m_dir{"zebidx"};
};

// Two rounds keep the bytes of an empty file apart from those of one index: the first closes the
// file as made, the second reopens it, adds an index and lets the destructor close it. The growth
// of 4096 is larger than either result, yet the closed files must measure 1536 and 2560 bytes, so
// spare room may not stay behind.
TEST_F(IndexFileTest, NewFileAndFirstIndexBytes) {
    {
        VN_IndexFile f;
        ASSERT_EQ(f.Open(Path().c_str(), kOpenRW, 4096), vn_ret::Success);
        EXPECT_TRUE(f.IsOpen());
        EXPECT_EQ(f.GetLength(), 1536u);
        // 77 is not a multiple of 512 and so can't be a root; it shows that a failed FindIndex
        // leaves its output alone.
        uint32_t root = 77;
        EXPECT_EQ(f.FindIndex(5, LongKey(12), &root), vn_ret::NothingFound);
        EXPECT_EQ(root, 77u);
        EXPECT_EQ(f.Close(), 1);
        EXPECT_EQ(f.Close(), 0);
    }
    const Bytes header = Cat({{0x10, 0, 0x02, 0, 0, 0, 0, 0, 0}, Bytes(7, ' '), Zeros(496)});
    // Three blocks: the header, a directory block whose first four bytes link to 0x0400 = 1024,
    // and the block at 1024, whose link of 0 ends the chain.
    const Bytes fresh = Cat({header, {0x00, 0x04, 0, 0}, Zeros(508), Zeros(512)});
    ASSERT_EQ(ReadFileBytes(Path()), fresh);

    {
        VN_IndexFile f;
        ASSERT_EQ(f.Open(Path().c_str(), kOpenRW, 4096), vn_ret::Success);
        EXPECT_EQ(f.CreateIndex(5, LongKey(12)), vn_ret::Success);
        EXPECT_EQ(f.CreateIndex(5, LongKey(12)), vn_ret::AlreadyExists);
        uint32_t root = 0;
        EXPECT_EQ(f.FindIndex(5, LongKey(12), &root), vn_ret::Success);
        // The descriptor block goes to the old end of the file, 1536, and the root node right
        // behind it at 1536 + 512.
        EXPECT_EQ(root, 2048u);
        // Creating an index does not set the flag; the first InsertKey does, as
        // InsertionOrderInALeaf checks.
        EXPECT_FALSE(f.IsModified());
    }
    const Bytes file = ReadFileBytes(Path());
    ASSERT_EQ(file.size(), 2560u);
    EXPECT_EQ(Slice(file, 0, 512), header);
    // Slot 0 of the first directory block: record type 5, index kind 0, descriptors at 1536.
    EXPECT_EQ(Slice(file, 512, 512),
              Cat({{0x00, 0x04, 0, 0, 0, 0, 0, 0}, {5, 0, 0, 0, 0x00, 0x06, 0, 0}, Zeros(496)}));
    // Descriptor 0: flags 2, type 5, one part {offset 12, length 4, kind long}, root 2048.
    EXPECT_EQ(Slice(file, 1536, 512), Cat({{2, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 12, 0, 4, 0, 0, 0},
                                           Zeros(42),
                                           {0x00, 0x08, 0, 0},
                                           Zeros(448)}));
    // An empty root leaf has no leftmost child, type 2, and used 8, because used counts the 8-byte
    // node header.
    EXPECT_EQ(Slice(file, 2048, 512), Cat({{0, 0, 0, 0, 2, 0, 8, 0}, Zeros(504)}));
}

// A refused call must not leave blocks behind. The text index takes 1536 for its descriptors and
// 2048 for its root, so the name index, made after a refusal, must have its descriptors at 2560 =
// 0x0A00.
TEST_F(IndexFileTest, DescriptorsOfTextRecordTypeAndNameIndexes) {
    VN_IndexFile f;
    ASSERT_EQ(f.Open(Path().c_str(), kOpenRW, 0), vn_ret::Success);
    VN_StringValue text;
    text.SetFieldOffset(8);
    text.SetFieldLength(30);
    VN_ValueList textKey;
    textKey.Add(text);
    EXPECT_EQ(f.CreateIndex(3, textKey), vn_ret::Success);
    EXPECT_EQ(f.CreateIndex(3, VN_ValueList()), vn_ret::Refused);  // no schema names type 3
    EXPECT_EQ(f.CreateNameIndex(), vn_ret::Success);
    EXPECT_EQ(f.CreateNameIndex(), vn_ret::AlreadyExists);
    VN_ValueList two = LongKey(4);
    two.Add(VN_LongValue());
    EXPECT_EQ(f.CreateIndex(3, two), vn_ret::Refused);  // keys of one part only
    VN_ValueList bare;
    bare.Add(VN_LongValue());  // neither record offset nor field number
    EXPECT_EQ(f.CreateIndex(3, bare), vn_ret::Refused);
    f.Close();

    const Bytes file = ReadFileBytes(Path());
    // A slot is 8 bytes: record type, index kind, offset of the descriptor block. The name index
    // is filed under type 1 and kind 1, apart from the field indexes of kind 0.
    EXPECT_EQ(Slice(file, 520, 16), (Bytes{3, 0, 0, 0, 0x00, 0x06, 0, 0, 1, 0, 1, 0, 0x00, 0x0A, 0, 0}));
    EXPECT_EQ(Slice(file, 1536, 18), (Bytes{2, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 8, 0, 30, 0, 4, 0}));
    EXPECT_EQ(Slice(file, 2560, 18), (Bytes{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 5, 0}));
}

// A directory block has an 8-byte head and 63 slots of 8 bytes, 512 in all. Type 7 takes slots 0
// and 1, types 100 to 160 take slots 2 to 62, types 161 to 223 fill the block at 1024, and type
// 224 needs a new block.
TEST_F(IndexFileTest, DirectorySlotsOverflowIntoFurtherBlocks) {
    VN_IndexFile f;
    ASSERT_EQ(f.Open(Path().c_str(), kOpenRW, 1 << 16), vn_ret::Success);
    // Nine compositions of one record type: a slot serves eight, the ninth takes the next slot.
    for (int32_t i = 1; i <= 9; ++i)
        ASSERT_EQ(f.CreateIndex(7, LongKey(4 * i)), vn_ret::Success) << i;
    // 61 more record types fill the first directory block; 63 the second one; then a third is linked.
    for (uint16_t t = 100; t < 100 + 61 + 63 + 1; ++t)
        ASSERT_EQ(f.CreateIndex(t, LongKey(4)), vn_ret::Success) << t;
    for (int32_t i = 1; i <= 9; ++i) {
        uint32_t root = 0;
        EXPECT_EQ(f.FindIndex(7, LongKey(4 * i), &root), vn_ret::Success);
        EXPECT_NE(root, 0u);
    }
    uint32_t root = 0;
    EXPECT_EQ(f.FindIndex(100 + 61 + 63, LongKey(4), &root), vn_ret::Success);
    f.Close();

    const Bytes file = ReadFileBytes(Path());
    // Reads a slot's two-byte record type, low byte first; 0 marks a slot that is not in use.
    const auto slotType = [&](uint32_t dir, uint32_t slot) {
        return uint32_t(file[dir + 8 + 8 * slot]) | file[dir + 9 + 8 * slot] << 8;
    };
    EXPECT_EQ(slotType(512, 0), 7u);
    EXPECT_EQ(slotType(512, 1), 7u);
    EXPECT_EQ(slotType(512, 2), 100u);
    EXPECT_EQ(slotType(512, 62), 160u);
    EXPECT_EQ(slotType(1024, 0), 161u);
    EXPECT_EQ(slotType(1024, 62), 223u);
    // Three bytes of the link are enough, as this file stays far below 16 MiB.
    const uint32_t third = file[1024] | file[1025] << 8 | file[1026] << 16;
    ASSERT_NE(third, 0u);
    ASSERT_EQ(third % 512, 0u);
    EXPECT_EQ(slotType(third, 0), 224u);
    EXPECT_EQ(slotType(third, 1), 0u);
}

// Eight compositions fill the descriptor block at 1536 with eight times 64 bytes. A delete must
// clear its own 64 bytes and move no others; the fourth composition is descriptor 3.
TEST_F(IndexFileTest, DeleteKeepsTheSiblingDescriptors) {
    VN_IndexFile f;
    ASSERT_EQ(f.Open(Path().c_str(), kOpenRW, 0), vn_ret::Success);
    for (int32_t i = 1; i <= 8; ++i)
        ASSERT_EQ(f.CreateIndex(3, LongKey(i)), vn_ret::Success);
    // A copy is needed to compare against, since GetBlock gives access to the block as it
    // currently is.
    const Bytes before(f.GetBlock(1536), f.GetBlock(1536) + 512);
    EXPECT_EQ(f.DeleteIndex(3, LongKey(4)), vn_ret::Success);
    EXPECT_EQ(f.DeleteIndex(3, LongKey(4)), vn_ret::NothingFound);
    const Bytes after(f.GetBlock(1536), f.GetBlock(1536) + 512);
    for (uint32_t d = 0; d < 8; ++d)
        EXPECT_EQ(Slice(after, d * 64, 64), d == 3 ? Zeros(64) : Slice(before, d * 64, 64)) << d;
    uint32_t root = 0;
    EXPECT_EQ(f.FindIndex(3, LongKey(4), &root), vn_ret::NothingFound);
    EXPECT_EQ(f.FindIndex(3, LongKey(5), &root), vn_ret::Success);
    // The freed descriptor is the first one a new composition takes.
    ASSERT_EQ(f.CreateIndex(3, LongKey(40)), vn_ret::Success);
    // The block is fetched again because CreateIndex may have grown and remapped the file. Byte 12
    // of a descriptor is the low byte of the field offset.
    const uint8_t* desc = f.GetBlock(1536) + 3 * 64;
    EXPECT_EQ(desc[12], 40);
}

TEST_F(IndexFileTest, OpenFailuresAreReported) {
    VN_IndexFile f;
    EXPECT_EQ(f.Open((m_dir / "missing.idx").c_str(), CZEB_MappedFile::kRead | CZEB_MappedFile::kWrite, 0),
              vn_ret::OpenFailed);
    EXPECT_FALSE(f.IsOpen());
    // 700 bytes are one block and 188 bytes more, so the file is rejected, while the 512 zero
    // bytes further down are a whole block and open.
    WriteFileBytes(Path(), Bytes(700, 0));
    EXPECT_EQ(f.Open(Path().c_str(), kOpenRW, 0), vn_ret::InvalidIndexFile);
    EXPECT_FALSE(f.IsOpen());
    // The qualified call asks the base class itself, so the mapping must be closed too and not
    // just the state of the index file.
    EXPECT_FALSE(f.CZEB_MappedFile::IsOpen());
    // A short file opens, but no directory operation finds or makes anything in it.
    WriteFileBytes(Path(), Bytes(512, 0));
    ASSERT_EQ(f.Open(Path().c_str(), kOpenRW, 0), vn_ret::Success);
    uint32_t root = 0;
    EXPECT_EQ(f.FindIndex(1, LongKey(4), &root), vn_ret::NothingFound);
    EXPECT_EQ(f.CreateIndex(1, LongKey(4)), vn_ret::NothingFound);
    EXPECT_EQ(f.DeleteIndex(1, LongKey(4)), vn_ret::NothingFound);
    EXPECT_EQ(f.CreateNameIndex(), vn_ret::NothingFound);
    EXPECT_EQ(f.GetLength(), 512u);
    // Opening another file closes this one, even when that open fails.
    EXPECT_EQ(f.Open((m_dir / "missing.idx").c_str(), CZEB_MappedFile::kRead, 0), vn_ret::OpenFailed);
    EXPECT_FALSE(f.IsOpen());
}

// Entries run from the greatest key to the least, and equal keys from the greatest pointer to the
// least: key 5 goes in with 100, 300, 200 and comes out as 300, 200, 100. Key -3 comes last, so
// keys compare as signed numbers and not as raw bytes.
TEST_F(IndexFileTest, InsertionOrderInALeaf) {
    VN_IndexFile f;
    const uint32_t root = NewLongIndex(f);
    ASSERT_EQ(f.InsertKey(root, 100, LongKey(4, 5)), vn_ret::Success);
    EXPECT_TRUE(f.IsModified());
    // The header says used = 18, then one entry of 10 bytes follows: key length 4, pointer 100,
    // key 5.
    EXPECT_EQ(Bytes(f.GetBlock(root), f.GetBlock(root) + 18),
              (Bytes{0, 0, 0, 0, 2, 0, 18, 0, 4, 0, 100, 0, 0, 0, 5, 0, 0, 0}));
    ASSERT_EQ(f.InsertKey(root, 300, LongKey(4, 5)), vn_ret::Success);
    ASSERT_EQ(f.InsertKey(root, 200, LongKey(4, 5)), vn_ret::Success);
    ASSERT_EQ(f.InsertKey(root, 7, LongKey(4, 9)), vn_ret::Success);
    ASSERT_EQ(f.InsertKey(root, 8, LongKey(4, -3)), vn_ret::Success);
    EXPECT_EQ(AllPointers(f, root), (std::vector<uint32_t>{7, 300, 200, 100, 8}));
    VN_ValueList two = LongKey(4, 1);
    two.Add(VN_LongValue(2));
    EXPECT_EQ(f.InsertKey(root, 9, two), vn_ret::Refused);
}

TEST_F(IndexFileTest, AGreatestKeySplitsAFullRootLeafAloneToTheLeft) {
    VN_IndexFile f;
    const uint32_t root = NewLongIndex(f);
    for (int32_t k = 50; k >= 1; --k)
        ASSERT_EQ(f.InsertKey(root, 1000 + k, LongKey(4, k)), vn_ret::Success);
    // An entry with a long key takes 10 bytes, so 50 of them bring the leaf to 508 of 512 bytes
    // and the next insert has to split it.
    ASSERT_EQ(VN_IndexNode(f.GetBlock(root)).GetUsed(), 8 + 50 * 10);
    ASSERT_EQ(f.InsertKey(root, 2000, LongKey(4, 100)), vn_ret::Success);

    // The root keeps its block through the split, so the offset stored in its descriptor stays
    // right. Its type turns from 2, a leaf that is the root, to 0, an inner root.
    const VN_IndexNode top(f.GetBlock(root));
    EXPECT_EQ(top.GetType(), 0);
    EXPECT_EQ(top.GetUsed(), 8 + 6 + 4);
    // The separator repeats the greatest key of the leaf it points to, and greater keys lie under
    // the leftmost child. It is only a copy: the right leaf still has all 50 entries, and the walk
    // counts 51 records, not 52.
    const VN_IndexEntry sep = *top.begin();
    EXPECT_EQ(VN_LongValue::Decode(sep.key, sep.keyLength), 50);
    const VN_IndexNode left(f.GetBlock(top.GetLeftmost()));
    EXPECT_EQ(left.GetType(), 1);
    EXPECT_EQ(left.GetUsed(), 18);
    EXPECT_EQ((*left.begin()).pointer, 2000u);
    const VN_IndexNode right(f.GetBlock(sep.pointer));
    EXPECT_EQ(right.GetType(), 1);
    EXPECT_EQ(right.GetLeftmost(), 0u);
    EXPECT_EQ(right.GetUsed(), 508);
    EXPECT_EQ(AllPointers(f, root).size(), 51u);
}

TEST_F(IndexFileTest, RecordTypeAndNameIndexes) {
    // Declared before f, so it outlives the file that is given a pointer to it.
    VN_DbFormat schema;  // no tables: a record-type index of type 4 is refused
    VN_IndexFile f;
    ASSERT_EQ(f.Open(Path().c_str(), kOpenRW, 0), vn_ret::Success);
    EXPECT_EQ(f.SetDbFormat(&schema), 0);
    EXPECT_EQ(f.CreateIndex(4, VN_ValueList()), vn_ret::Refused);

    ASSERT_EQ(f.CreateNameIndex(), vn_ret::Success);
    uint32_t names = 0;
    ASSERT_EQ(f.FindNameIndex(&names), vn_ret::Success);
    // The two entries for North get pointers 100 and 104, so the search for NORTH shows both the
    // case-insensitive match and the order among equal keys.
    const char* fences[] = {"North", "south", "East", "west", "North"};
    for (uint32_t i = 0; i < 5; ++i) {
        VN_ValueList key;
        key.Add(VN_StringValue(fences[i]));
        ASSERT_EQ(f.InsertKey(names, 100 + i, key), vn_ret::Success);
    }
    VN_StringValue north("NORTH");
    VN_ValueList q;
    q.Add(north);
    VN_IndexCriterion c;
    c.SetValues(q);
    EXPECT_EQ(f.SearchNameIndex(c), vn_ret::Success);
    EXPECT_EQ(c.GetResults(), (std::vector<uint32_t>{104, 100}));
    // Walk order is descending under the case-insensitive order.
    EXPECT_EQ(AllPointers(f, names), (std::vector<uint32_t>{103, 101, 104, 100, 102}));
    EXPECT_EQ(f.DeleteNameIndex(), vn_ret::Success);
    EXPECT_EQ(f.SearchNameIndex(c), vn_ret::NothingFound);
}

// ---- damaged files ----

// A file with one long index of 400 keys (a root over leaves); returns the root.
uint32_t BuildSmallTree(const std::string& path) {
    VN_IndexFile f;
    EXPECT_EQ(f.Open(path.c_str(), kOpenRW, 0), vn_ret::Success);
    EXPECT_EQ(f.CreateIndex(9, LongKey(4)), vn_ret::Success);
    uint32_t root = 0;
    EXPECT_EQ(f.FindIndex(9, LongKey(4), &root), vn_ret::Success);
    // 37 and 400 share no factor, so each key from 0 to 399 comes up once, in scattered order: 0,
    // 37, 74, and 7 at k = 11. A leaf holds 50 such keys, so the root has to split.
    for (int32_t k = 0; k < 400; ++k)
        EXPECT_EQ(f.InsertKey(root, 4 * k + 25, LongKey(4, (k * 37) % 400)), vn_ret::Success);
    EXPECT_EQ(VN_IndexNode(f.GetBlock(root)).GetType(), 0);
    return root;
}

// Each case starts from the good bytes and spoils one field on the way to the leftmost leaf.
// Opening and FindIndex must still succeed, even with a bad root offset, because the error belongs
// to the call that goes on to read the nodes.
TEST_F(IndexFileTest, DamagedTreesGiveAnErrorWithoutHanging) {
    const std::string base = m_dir / "base.idx";
    const uint32_t root = BuildSmallTree(base);
    const Bytes good = ReadFileBytes(base);
    const VN_IndexNode top(good.data() + root);
    const uint32_t leftmost = top.GetLeftmost();
    const uint32_t firstLeafEntry = leftmost + 8;
    const uint32_t fileEnd = static_cast<uint32_t>(good.size());

    struct Case {
        const char* name;
        uint32_t offset;
        Bytes bytes;
    };
    // 1536 + 60 is the root field of descriptor 0. In a node, offset 0 is the leftmost child, 4
    // the type, 6 the used size and 8 the key length of the first entry. The two offsets past the
    // end are multiples of 512, so they are wrong by range and not by alignment.
    const Case cases[] = {
        {"root past the end", 1536 + 60, LeBytes32(fileEnd + 512)},
        {"root misaligned", 1536 + 60, LeBytes32(root + 2)},
        {"child is its parent (cycle)", root, LeBytes32(root)},
        {"leaf used 0xFFFF", leftmost + 6, LeBytes16(0xFFFF)},
        {"used below the header", leftmost + 6, LeBytes16(4)},
        {"entry runs past used", firstLeafEntry, LeBytes16(0xFFF0)},
        {"unknown node type", leftmost + 4, LeBytes16(9)},
        {"child past the end", root, LeBytes32(0x7FFFFE00)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(Path(), good);
        PatchFileBytes(Path(), c.offset, c.bytes);
        VN_IndexFile f;
        ASSERT_EQ(f.Open(Path().c_str(), kOpenRW, 0), vn_ret::Success);
        uint32_t r = 0;
        ASSERT_EQ(f.FindIndex(9, LongKey(4), &r), vn_ret::Success);
        AllPointers(f, r, vn_ret::InvalidIndexFile);
        for (uint32_t op = 0; op <= 9; ++op) {
            VN_LongValue v(1000);  // greater than every key: even equality walks the leftmost child
            v.SetOperator(op);
            VN_ValueList list;
            list.Add(v);
            VN_IndexCriterion crit;
            crit.SetValues(list);
            EXPECT_EQ(f.Search(r, crit), vn_ret::InvalidIndexFile) << op;
        }
        EXPECT_NE(f.InsertKey(r, 1, LongKey(4, 1000)), vn_ret::Success);
    }
}

// The links only lead forward, so there is no cycle to find, and each node is well formed taken
// alone. Only a bound on the number of visits can end this walk.
TEST_F(IndexFileTest, ATreeThatFansOutIntoItselfEndsAtTheVisitLimit) {
    // Twenty inner nodes, each with 50 entries that all lead to the next: 50^20 paths to one leaf.
    const std::string path = Path();
    {
        VN_IndexFile f;
        uint32_t root = NewLongIndex(f);
        const uint32_t first = f.GetLength();
        for (uint32_t i = 0; i < 21; ++i) {
            // Node i lands at first + 512 * i, so a link can name the next block before that block
            // is written.
            const uint32_t next = first + 512 * (i + 1);
            const bool leaf = i == 20;
            ByteBuilder node(512);
            node.PutU8(4, leaf ? 1 : 3)
                .PutU16(6, static_cast<uint16_t>(leaf ? 8 : 8 + 50 * 10));  // type, used
            for (uint32_t e = 0; !leaf && e < 50; ++e)
                node.PutU8(8 + e * 10, 4).PutU32(8 + e * 10 + 2, next);
            // The leftmost child is kept apart from the entries; left at 0 it would not lead to
            // the next node.
            if (!leaf) node.PutU32(0, next);
            // Offset 0 makes WriteBlock append, while a real offset, as for the root below,
            // overwrites that block.
            f.WriteBlock(0, node.Bytes().data());
        }
        ByteBuilder node(512);
        // Type 0 with used 8 is an inner root without entries, whose only child is the first node
        // of the chain.
        node.PutU16(6, 8).PutU32(0, first);
        f.WriteBlock(root, node.Bytes().data());
    }
    VN_IndexFile f;
    ASSERT_EQ(f.Open(path.c_str(), kOpenRW, 0), vn_ret::Success);
    uint32_t root = 0;
    ASSERT_EQ(f.FindIndex(9, LongKey(4), &root), vn_ret::Success);
    AllPointers(f, root, vn_ret::InvalidIndexFile);
}

// The lookups ask for offset 8, which the file does not have, so they must go through the whole
// directory and meet the damage instead of stopping at the index of offset 4.
TEST_F(IndexFileTest, DamagedDirectoriesGiveAnError) {
    const std::string base = m_dir / "base.idx";
    BuildSmallTree(base);
    const Bytes good = ReadFileBytes(base);
    struct Case {
        const char* name;
        uint32_t offset;
        Bytes bytes;
    };
    const Case cases[] = {
        {"directory chain loops", 1024, LeBytes32(512)},
        {"next directory past the end", 1024, LeBytes32(0x10000000)},
        {"next directory misaligned", 512, LeBytes32(1030)},
        {"descriptor block past the end", 512 + 8 + 4, LeBytes32(0x10000000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(Path(), good);
        PatchFileBytes(Path(), c.offset, c.bytes);
        VN_IndexFile f;
        ASSERT_EQ(f.Open(Path().c_str(), kOpenRW, 0), vn_ret::Success);
        uint32_t root = 0;
        EXPECT_EQ(f.FindIndex(9, LongKey(8), &root), vn_ret::InvalidIndexFile);
        EXPECT_EQ(f.CreateIndex(9, LongKey(8)), vn_ret::InvalidIndexFile);
        // A name index has another type and kind, so its lookup passes slot 0 without reading the
        // descriptor block named there and can succeed. A broken chain stops it like the others.
        EXPECT_EQ(f.CreateNameIndex(), c.offset == 512 + 12 ? vn_ret::Success : vn_ret::InvalidIndexFile);
    }
}

// ---- a failed build leaves no index behind ----

TEST_F(IndexFileTest, AFailedBuildRemovesItsHalfBuiltIndex) {
    // Declared before f, so it is destroyed after the file that works through it.
    CZEB_FaultFileSystem fs;
    VN_IndexFile f(&fs);
    ASSERT_EQ(f.Open(Path().c_str(), kOpenRW, 512), vn_ret::Success);  // every other append remaps
    {
        // The inner scope matters: the destructor of the build removes the index unless Finish has
        // succeeded, so the lookups come after the closing brace.
        VN_IndexBuild build(f);
        ASSERT_EQ(build.Begin(9, LongKey(4)), vn_ret::Success);
        vn_ret rc = vn_ret::Success;
        int32_t k = 0;
        // Ascending keys keep filling the leftmost leaf, so a split appends a block about every 50
        // inserts, and the fault set at 700 strikes well before 2000. k is declared outside the
        // loop so that the test can check this.
        for (; k < 2000 && rc == vn_ret::Success; ++k) {
            if (k == 700) fs.Fail(CZEB_FileOp::Map, ENOMEM, "", 0, 1);  // the next remap fails once
            rc = build.Insert(25 + 4 * static_cast<uint32_t>(k), LongKey(4, k));
        }
        EXPECT_NE(rc, vn_ret::Success);
        EXPECT_LT(k, 2000);
        EXPECT_EQ(build.Insert(1, LongKey(4, 1)), rc);  // the failure sticks
        EXPECT_EQ(build.Finish(), rc);
    }
    uint32_t root = 0;
    EXPECT_EQ(f.FindIndex(9, LongKey(4), &root), vn_ret::NothingFound);

    // A build that succeeds keeps its index; one that is dropped unfinished removes it.
    {
        VN_IndexBuild build(f);
        // Begin would give AlreadyExists if the failed build had left its index in the directory.
        ASSERT_EQ(build.Begin(9, LongKey(4)), vn_ret::Success);
        for (uint32_t k = 0; k < 300; ++k)
            ASSERT_EQ(build.Insert(25 + k, LongKey(4, static_cast<int32_t>(k))), vn_ret::Success);
        EXPECT_EQ(build.Finish(), vn_ret::Success);
    }
    ASSERT_EQ(f.FindIndex(9, LongKey(4), &root), vn_ret::Success);
    EXPECT_EQ(AllPointers(f, root).size(), 300u);
    {
        VN_IndexBuild build(f);
        ASSERT_EQ(build.Begin(9, LongKey(8)), vn_ret::Success);
        ASSERT_EQ(build.Insert(25, LongKey(8, 1)), vn_ret::Success);
    }
    EXPECT_EQ(f.FindIndex(9, LongKey(8), &root), vn_ret::NothingFound);
}

}  // namespace
