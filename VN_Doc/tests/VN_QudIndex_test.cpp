// Tests of the quadtree index: opening and header checks, the split-point rule, batches, bucket counts,
// damaged trees and concurrent walks.
#include "VN_Doc/VN_QudIndex.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "VN_Doc_testing/GrTestFiles.h"
#include "VN_Doc_testing/QudTestFile.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::QudGridTree;
using tolvan_testing::QudTestFile;
using tolvan_testing::ReadFileBytes;
using tolvan_testing::TempFolder;
using tolvan_testing::WriteFileBytes;

namespace L = VN_QudLayout;
using F = CZEB_File_w32;

// Cursors go back through the index class, not through a plain delete. DeleteCursor is static, so
// a cursor can be released after its index has closed.
struct CursorDeleter {
    void operator()(VN_QudCursor* cursor) const { VN_QudIndex::DeleteCursor(cursor); }
};
using CursorPtr = std::unique_ptr<VN_QudCursor, CursorDeleter>;

CursorPtr MakeCursor(VN_QudIndex& index) {
    return CursorPtr(index.CreateCursor());
}

// Every Gr# the window meets, draining all batches with the given capacity; the result of the last call.
vn_ret QueryAll(VN_QudIndex& index, const CBox& window, std::vector<std::uint32_t>& out,
                std::uint32_t capacity = 2048, std::uint32_t* batches = nullptr) {
    // One cursor serves all the calls, since it remembers where the last batch ended. The bucket
    // count in done runs on across batches, while count starts at 0 each time so that a batch
    // fills the buffer from its beginning.
    CursorPtr cursor = MakeCursor(index);
    std::vector<std::uint32_t> buffer(capacity);
    std::uint32_t done = 0;
    vn_ret rc;
    do {
        std::uint32_t count = 0;
        rc = index.QueryWindow(cursor.get(), window, buffer.data(), capacity, count, done);
        EXPECT_TRUE(std::is_sorted(buffer.begin(), buffer.begin() + count));
        // Finds equal neighbours, which is enough for duplicates only because the batch is sorted.
        // It checks a single batch: a Gr# stored in buckets of two batches can still appear twice
        // in out.
        EXPECT_EQ(std::adjacent_find(buffer.begin(), buffer.begin() + count), buffer.begin() + count);
        out.insert(out.end(), buffer.begin(), buffer.begin() + count);
        // Only incremented, so the caller has to start it at 0.
        if (batches != nullptr) ++*batches;
    } while (rc == vn_ret::MorePending);
    // The loop ends on any result but MorePending, so faults and stops reach the caller unchanged.
    return rc;
}

std::set<std::uint32_t> AsSet(const std::vector<std::uint32_t>& v) {
    return {v.begin(), v.end()};
}

// ---- Opening -----------------------------------------------------------------------------------------

struct HeaderCase {
    const char* name;
    // Byte offset of the 16-bit word that the case overwrites in an otherwise valid file.
    std::uint32_t offset;
    std::uint16_t value;
    vn_ret expected;
};

class QudHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

// One header word is replaced at a time, so a refusal can be traced to that word. A refused file
// must also leave the index unloaded.
TEST_P(QudHeaderTest, OpensOnlyWithTheThreeHeaderWords) {
    TempFolder dir;
    QudTestFile file;
    file.PutU16(GetParam().offset, GetParam().value);
    WriteFileBytes(dir.Path("a.qud"), file.Bytes());
    VN_QudIndex index;
    EXPECT_EQ(index.Open(dir.Path("a.qud").c_str(), F::kModeRead), GetParam().expected);
    EXPECT_EQ(index.IsLoaded(), GetParam().expected == vn_ret::Success);
}

// Two kinds, 0 and 16, are accepted at offset 0, but only one value each for the tag at 2 and the
// root block's tag at 512.
INSTANTIATE_TEST_SUITE_P(Words, QudHeaderTest,
                         ::testing::Values(HeaderCase{"kind0", 0, 0, vn_ret::Success},
                                           HeaderCase{"kind16", 0, 16, vn_ret::Success},
                                           HeaderCase{"kind1", 0, 1, vn_ret::InvalidQuadtree},
                                           HeaderCase{"tag11", 2, 11, vn_ret::InvalidQuadtree},
                                           HeaderCase{"root3", 512, 3, vn_ret::InvalidQuadtree}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(QudIndexOpen, RefusesFilesTooShortForTheHeaderAndClosesThem) {
    // The last header word takes bytes 512 and 513, so a file of 513 bytes ends in the middle of
    // it.
    for (const std::uint32_t size : {0u, 4u, 513u}) {
        QudTestFile file;
        file.Truncate(size);
        VN_QudIndex index;
        EXPECT_EQ(index.OpenBytes(file.Bytes()), vn_ret::InvalidQuadtree) << size;
        EXPECT_FALSE(index.IsLoaded());
    }
    // The same check through a real file of no bytes, since Open takes another way in than
    // OpenBytes.
    TempFolder dir;
    WriteFileBytes(dir.Path("empty.qud"), "");
    VN_QudIndex index;
    EXPECT_EQ(index.Open(dir.Path("empty.qud").c_str(), F::kModeRead), vn_ret::InvalidQuadtree);
    EXPECT_FALSE(index.IsLoaded());
}

TEST(QudIndexOpen, WriteAndOpenAlwaysStillOpenReadOnlyAndNeverCreate) {
    TempFolder dir;
    const std::string missing = dir.Path("missing.qud");
    // Open-always would normally create a missing file and write would allow changes to it; the
    // index must let neither take effect.
    const std::uint32_t mode = F::kModeWrite | F::kModeOpenAlways | F::kModeTempCopy;
    VN_QudIndex index;
    EXPECT_EQ(index.Open(missing.c_str(), mode), vn_ret::OpenFailed);
    // Looks on the disk itself, because a failed open could still have left an empty file behind.
    EXPECT_FALSE(std::ifstream(missing).good());

    QudTestFile file;
    WriteFileBytes(dir.Path("a.qud"), file.Bytes());
    ASSERT_EQ(index.Open(dir.Path("a.qud").c_str(), mode), vn_ret::Success);
    EXPECT_TRUE(index.Commit());
    EXPECT_TRUE(index.Close());
    EXPECT_FALSE(index.IsLoaded());
    // Compared after Commit and Close, the two calls that could have written something.
    EXPECT_EQ(ReadFileBytes(dir.Path("a.qud")),
              std::vector<std::uint8_t>(file.Bytes().begin(), file.Bytes().end()));
}

// ---- Classification ----------------------------------------------------------------------------------

// Root split at (100, 100); each child is a bucket holding the child's number.
class QudSplitTest : public ::testing::Test {
  protected:
    // Buckets are added before the node, because SetNode needs the offsets that AddBucket returns.
    // The entry is 10 plus the child number, so a result shows directly which quadrants were
    // visited.
    void SetUp() override {
        QudTestFile file;
        const std::uint32_t b0 = file.AddBucket({10});
        const std::uint32_t b1 = file.AddBucket({11});
        const std::uint32_t b2 = file.AddBucket({12});
        const std::uint32_t b3 = file.AddBucket({13});
        file.SetNode(QudTestFile::kRoot, {b0, b1, b2, b3}, 100, 100);
        m_bytes.assign(file.Bytes().begin(), file.Bytes().end());
        ASSERT_EQ(m_index.OpenBytes(m_bytes), vn_ret::Success);
    }
    // Declared before m_index and so destroyed after it.
    std::vector<std::uint8_t> m_bytes;
    VN_QudIndex m_index;
};

struct WindowCase {
    CBox window;
    std::vector<std::uint32_t> expected;
};

// Bit 0 of the child number is the x side and bit 1 the y side, and a coordinate equal to the
// split belongs to the high side. The window 99 to 100 on both axes starts below 100 and ends on
// it, so it meets both sides twice and reaches all four children.
TEST_F(QudSplitTest, WindowsMeetTheQuadrantsOnTheirSidesOfTheSplit) {
    const WindowCase cases[] = {
        {{0, 0, 50, 50}, {10}},
        {{150, 0, 200, 50}, {11}},
        {{0, 150, 50, 200}, {12}},
        {{150, 150, 200, 200}, {13}},
        {{0, 100, 50, 200}, {12}},    // y1 on the split: the high side only
        {{100, 0, 200, 50}, {11}},    // x1 on the split: the high side only
        {{0, 0, 50, 100}, {10, 12}},  // y2 on the split reaches the high side too
        {{99, 99, 100, 100}, {10, 11, 12, 13}},
        {{200, 200, 150, 150}, {13}},  // an unnormalised window is normalised
    };
    for (const WindowCase& c : cases) {
        std::vector<std::uint32_t> got;
        EXPECT_EQ(QueryAll(m_index, c.window, got), vn_ret::Success);
        EXPECT_EQ(got, c.expected) << c.window.x1 << "," << c.window.y1 << "," << c.window.x2 << ","
                                   << c.window.y2;
    }
}

// By the ordinary rule, a window at (500, 500) would lie on the high side of (0, 0) in both
// directions and meet child 3 alone. A split of (0, 0) is instead taken as no split at all.
TEST(QudIndexWalk, ASplitOfZeroZeroSendsEveryWindowToAllChildren) {
    QudTestFile file;
    const std::uint32_t b0 = file.AddBucket({1});
    const std::uint32_t b1 = file.AddBucket({2});
    const std::uint32_t b2 = file.AddBucket({3});
    const std::uint32_t b3 = file.AddBucket({4});
    file.SetNode(QudTestFile::kRoot, {b0, b1, b2, b3}, 0, 0);
    VN_QudIndex index;
    ASSERT_EQ(index.OpenBytes(file.Bytes()), vn_ret::Success);
    std::vector<std::uint32_t> got;
    EXPECT_EQ(QueryAll(index, {500, 500, 501, 501}, got), vn_ret::Success);
    EXPECT_EQ(got, (std::vector<std::uint32_t>{1, 2, 3, 4}));
}

TEST(QudIndexWalk, ChildrenAreTakenInTheOrderTwoZeroThreeOne) {
    // The window lies across the split, so all four children qualify and only their order is
    // tested. It has to be tested here because QueryWindow sorts its batches, which hides the
    // order of the walk.
    const QudNode node{{100, 101, 102, 103}, 10, 10};
    std::array<std::uint32_t, 4> out{};
    ASSERT_EQ(VN_QudFormat::ChildrenMeeting(node, {0, 0, 20, 20}, out), 4u);
    EXPECT_EQ(out, (std::array<std::uint32_t, 4>{102, 100, 103, 101}));
}

TEST(QudIndexWalk, DuplicatesAcrossBucketsComeOnceAndSorted) {
    QudTestFile file;
    // The buckets are stored out of order and share 7 and 9, so the result depends on both the
    // sorting and the removal of duplicates.
    const std::uint32_t b0 = file.AddBucket({9, 7, 5});
    const std::uint32_t b1 = file.AddBucket({7, 3, 9});
    file.SetNode(QudTestFile::kRoot, {b0, b1, 0, 0}, 100, 100);
    VN_QudIndex index;
    ASSERT_EQ(index.OpenBytes(file.Bytes()), vn_ret::Success);
    std::vector<std::uint32_t> got;
    EXPECT_EQ(QueryAll(index, {0, 0, 200, 50}, got), vn_ret::Success);
    EXPECT_EQ(got, (std::vector<std::uint32_t>{3, 5, 7, 9}));
}

TEST(QudIndexWalk, EntriesAlreadyInTheBufferAreSortedInWithTheBatch) {
    QudTestFile file;
    const std::uint32_t b0 = file.AddBucket({40, 10});
    const std::uint32_t b1 = file.AddBucket({30, 20, 10});
    const std::uint32_t b2 = file.AddBucket({25});
    file.SetNode(QudTestFile::kRoot, {b0, b1, b2, 0}, 0, 0);
    VN_QudIndex index;
    ASSERT_EQ(index.OpenBytes(file.Bytes()), vn_ret::Success);
    CursorPtr cursor = MakeCursor(index);
    std::vector<std::uint32_t> buffer(600);
    // The buffer already holds two entries, out of order, and count says so: it is an input as
    // well as an output. The three buckets add six entries, but 20 is already in the buffer and 10
    // is in two buckets, so 2 + 6 entries become 6.
    buffer[0] = 50;
    buffer[1] = 20;
    std::uint32_t count = 2;
    std::uint32_t done = 0;
    ASSERT_EQ(index.QueryWindow(cursor.get(), {0, 0, 1, 1}, buffer.data(), 600, count, done),
              vn_ret::Success);
    EXPECT_EQ(std::vector<std::uint32_t>(buffer.begin(), buffer.begin() + count),
              (std::vector<std::uint32_t>{10, 20, 25, 30, 40, 50}));
    // done counts buckets and not entries, so the entries that were there beforehand do not affect
    // it.
    EXPECT_EQ(done, 3u);
}

TEST(QudIndexWalk, AChildOffsetOfZeroIsAnEmptyChild) {
    QudTestFile file;
    const std::uint32_t b3 = file.AddBucket({42});
    file.SetNode(QudTestFile::kRoot, {0, 0, 0, b3}, 100, 100);
    VN_QudIndex index;
    ASSERT_EQ(index.OpenBytes(file.Bytes()), vn_ret::Success);
    // Starts at a value the tree cannot give, so an untouched output would be noticed.
    std::uint32_t total = 99;
    EXPECT_EQ(index.CountAllBuckets(&total), vn_ret::Success);
    EXPECT_EQ(total, 1u);
    std::vector<std::uint32_t> got;
    std::uint32_t buckets = 0;
    CursorPtr cursor = MakeCursor(index);
    std::vector<std::uint32_t> buffer(600);
    std::uint32_t count = 0;
    EXPECT_EQ(index.QueryWindow(cursor.get(), {0, 0, 200, 200}, buffer.data(), 600, count, buckets),
              vn_ret::Success);
    EXPECT_EQ(count, 1u);
    // The window meets all four quadrants, yet the three empty children are not counted as
    // buckets.
    EXPECT_EQ(buckets, 1u);
    EXPECT_EQ(buffer[0], 42u);
}

// Buckets of every kind a batch merges: empty ones, ones following the one before in order, ones
// overlapping it with shared entries, ones stored out of order and full ones, in a chain of nodes of
// split (0, 0) (three buckets and the next node each); with entries close together, and with one far
// from the rest. Each batch must hold exactly the distinct entries of its buckets, whatever the capacity
// cuts it into.
TEST(QudIndexWalk, ABatchOfManyMixedBucketsHoldsEachOfTheirEntriesOnce) {
    // The far entry is above 2147483647, so it would sort first if entries were ever compared as
    // signed numbers.
    for (const std::uint32_t far : {0u, 4000000000u}) {
        // The seed restarts for each far value, so both rounds build the same shape of tree. The
        // arithmetic is unsigned and wraps at 32 bits by definition, which makes the sequence the
        // same on every platform.
        std::uint32_t seed = 12345;
        const auto next = [&seed](std::uint32_t below) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % below;
        };
        QudTestFile file;
        std::vector<std::vector<std::uint32_t>> buckets;  // in the walk's order
        std::uint32_t node = QudTestFile::kRoot;
        // Twenty levels of three buckets give 60 buckets. The fourth child links to the next
        // level.
        for (int level = 0; level < 20; ++level) {
            std::array<std::uint32_t, 4> children{};
            // Child 3 is the next node. Its buckets are expected only after all three of this
            // node's, even though ChildrenMeeting lists child 3 before child 1.
            for (const std::uint32_t c : {2u, 0u, 1u}) {  // the walk's order of a node's buckets
                std::vector<std::uint32_t> entries;
                // Kind 0 is empty, 1 carries on from the largest entry of the bucket before, 2 is
                // sorted, 3 stays unsorted and 4 is full.
                const std::uint32_t kind = next(5);
                const std::uint32_t size = kind == 0 ? 0 : kind == 4 ? L::kMaxBucketEntries : 1 + next(60);
                // Kind 1 begins on the previous maximum itself and not one above it, so the two
                // buckets share an entry at the seam. After an empty bucket there is no maximum,
                // and a random base is used.
                const std::uint32_t base =
                    kind == 1 && !buckets.empty() && !buckets.back().empty()
                        ? *std::max_element(buckets.back().begin(), buckets.back().end())
                        : next(400);
                for (std::uint32_t e = 0; e < size; ++e)
                    entries.push_back(kind == 1 ? base + e : base + next(300));
                // Set before the sort: it moves to its place in the sorted kinds and stays last in
                // an unsorted bucket. It recurs on odd levels, so it is also a duplicate across
                // buckets.
                if (far != 0 && level % 2 == 1 && !entries.empty()) entries.back() = far;
                if (kind != 3) std::sort(entries.begin(), entries.end());
                children[c] = file.AddBucket(entries);
                buckets.push_back(entries);
            }
            // The last level gets 0, an empty child, which ends the chain.
            const std::uint32_t child = level + 1 < 20 ? file.AddNode() : 0;
            children[3] = child;
            file.SetNode(node, children, 0, 0);
            node = child;
        }
        VN_QudIndex index;
        ASSERT_EQ(index.OpenBytes(file.Bytes()), vn_ret::Success);
        // From little more than the smallest capacity allowed up to one that could hold 60 full
        // buckets of 125 entries, 7500 in all.
        for (const std::uint32_t capacity : {600u, 2048u, 8192u}) {
            SCOPED_TRACE(testing::Message() << "capacity " << capacity << ", far entry " << far);
            CursorPtr cursor = MakeCursor(index);
            std::vector<std::uint32_t> buffer(capacity);
            std::uint32_t done = 0;
            std::size_t taken = 0;  // buckets whose entries came in earlier batches
            vn_ret rc;
            do {
                std::uint32_t count = 0;
                rc = index.QueryWindow(cursor.get(), {0, 0, 10, 10}, buffer.data(), capacity, count, done);
                std::set<std::uint32_t> expected;
                // done is the running total of buckets, so those from taken up to done are exactly
                // the ones merged into this batch.
                for (; taken < done; ++taken)
                    expected.insert(buckets[taken].begin(), buckets[taken].end());
                // A std::set iterates in ascending order without duplicates, so this one
                // comparison checks content, order and uniqueness.
                EXPECT_EQ(std::vector<std::uint32_t>(buffer.begin(), buffer.begin() + count),
                          std::vector<std::uint32_t>(expected.begin(), expected.end()));
            } while (rc == vn_ret::MorePending);
            EXPECT_EQ(rc, vn_ret::Success);
            // Reaching Success is not enough: a walk that skipped buckets would end with a smaller
            // total.
            EXPECT_EQ(done, buckets.size());
        }
    }
}

// ---- Batches -----------------------------------------------------------------------------------------

TEST(QudIndexBatches, ACapacityBelowFiveHundredFreeEntriesIsRefused) {
    // Two by two cells of side 100 with three entries each; the window 0 to 10 lies in the first
    // cell alone.
    QudTestFile file = QudGridTree(2, 100, 3);
    VN_QudIndex index;
    ASSERT_EQ(index.OpenBytes(file.Bytes()), vn_ret::Success);
    CursorPtr cursor = MakeCursor(index);
    std::vector<std::uint32_t> buffer(600);
    std::uint32_t count = 0;
    std::uint32_t done = 0;
    // What counts is the free room, capacity minus count, and at least 500 is needed. That is four
    // full buckets of 125 entries, as many as one node can have.
    EXPECT_EQ(index.QueryWindow(cursor.get(), {0, 0, 10, 10}, buffer.data(), 499, count, done),
              vn_ret::Failed);
    count = 101;  // 600 - 101 = 499 free
    EXPECT_EQ(index.QueryWindow(cursor.get(), {0, 0, 10, 10}, buffer.data(), 600, count, done),
              vn_ret::Failed);
    count = 0;
    EXPECT_EQ(index.QueryWindow(nullptr, {0, 0, 10, 10}, buffer.data(), 600, count, done), vn_ret::Failed);
    // The same buffer with exactly 500 free entries is accepted.
    EXPECT_EQ(index.QueryWindow(cursor.get(), {0, 0, 10, 10}, buffer.data(), 500, count, done),
              vn_ret::Success);
    EXPECT_EQ(count, 3u);

    // Never opened. The count of 3 still leaves 597 entries free, so this refusal is not about
    // capacity.
    VN_QudIndex closed;
    EXPECT_EQ(closed.QueryWindow(cursor.get(), {0, 0, 10, 10}, buffer.data(), 600, count, done),
              vn_ret::Failed);
}

TEST(QudIndexBatches, FullBucketsComeInResumableBatchesThatTogetherHoldEverything) {
    // 16 buckets of 125 entries under four nodes: a capacity of 600 takes one node's buckets per batch.
    QudTestFile file = QudGridTree(4, 100, 125);
    VN_QudIndex index;
    ASSERT_EQ(index.OpenBytes(file.Bytes()), vn_ret::Success);
    std::vector<std::uint32_t> got;
    std::uint32_t batches = 0;
    EXPECT_EQ(QueryAll(index, {0, 0, 400, 400}, got, 600, &batches), vn_ret::Success);
    // One node's four buckets fill 500 of the 600 entries. The 100 left cannot take another 125,
    // so each of the four nodes needs a batch of its own.
    EXPECT_EQ(batches, 4u);
    EXPECT_EQ(AsSet(got).size(), 16u * 125u);
    // The set above shows that nothing is missing; the plain size shows that nothing came twice
    // across batches.
    EXPECT_EQ(got.size(), 16u * 125u);  // disjoint buckets: nothing comes twice
}

TEST(QudIndexBatches, AStoppedCursorReturnsStoppedAndStaysStopped) {
    QudTestFile file = QudGridTree(4, 100, 1);
    VN_QudIndex index;
    ASSERT_EQ(index.OpenBytes(file.Bytes()), vn_ret::Success);
    CursorPtr cursor = MakeCursor(index);
    // Stopped before the first call, so the very first batch must already notice it.
    EXPECT_EQ(VN_QudIndex::StopQuery(cursor.get()), vn_ret::Success);
    std::vector<std::uint32_t> buffer(600);
    std::uint32_t count = 0;
    std::uint32_t done = 0;
    EXPECT_EQ(index.QueryWindow(cursor.get(), {0, 0, 400, 400}, buffer.data(), 600, count, done),
              vn_ret::Stopped);
    // Reset takes the walk back to the start but does not lift the stop, so a stopped cursor
    // cannot be used again, not even for counting.
    cursor->Reset();
    EXPECT_TRUE(cursor->IsStopped());
    EXPECT_EQ(index.CountWindowBuckets(cursor.get(), {0, 0, 400, 400}, count), vn_ret::Stopped);
    EXPECT_EQ(VN_QudIndex::StopQuery(nullptr), vn_ret::Refused);
}

// ---- Counts ------------------------------------------------------------------------------------------

// A root of split (0, 0) over three nodes of split (0, 0) and one bucket: 3 x 3 + 1 = 10 buckets.
QudTestFile TenBucketTree() {
    QudTestFile file;
    std::array<std::uint32_t, 4> rootChildren{};
    // Nodes take the root's first three places and a lone bucket the fourth, so buckets lie at two
    // depths. Child 3 of each inner node stays 0, which must not be counted.
    for (std::uint32_t n = 0; n < 3; ++n) {
        const std::uint32_t node = file.AddNode();
        rootChildren[n] = node;
        std::array<std::uint32_t, 4> children{};
        for (std::uint32_t b = 0; b < 3; ++b)
            children[b] = file.AddBucket({100 * n + b});
        file.SetNode(node, children, 0, 0);
    }
    rootChildren[3] = file.AddBucket({999});
    file.SetNode(QudTestFile::kRoot, rootChildren, 0, 0);
    return file;
}

TEST(QudIndexCounts, AWindowMeetingMoreThanEightTenthsOfTheBucketsIsTooMany) {
    QudTestFile file = TenBucketTree();
    VN_QudIndex index;
    ASSERT_EQ(index.OpenBytes(file.Bytes()), vn_ret::Success);
    std::uint32_t total = 0;
    EXPECT_EQ(index.CountAllBuckets(&total), vn_ret::Success);
    EXPECT_EQ(total, 10u);
    CursorPtr cursor = MakeCursor(index);
    std::uint32_t count = 77;
    // The limit is 10 x 8 / 10 = 8 and the window meets 10. The count comes back as 0, not as the
    // number reached so far.
    EXPECT_EQ(index.CountWindowBuckets(cursor.get(), {0, 0, 1, 1}, count), vn_ret::TooManyBuckets);
    EXPECT_EQ(count, 0u);

    // With a total of 20 kept from outside, the limit is 16 and the same window counts 10.
    EXPECT_EQ(index.SetTotalBuckets(20), vn_ret::Success);
    // The cursor has already walked part of the tree, so it must go back to the root before it
    // counts again.
    cursor->Reset();
    EXPECT_EQ(index.CountWindowBuckets(cursor.get(), {0, 0, 1, 1}, count), vn_ret::Success);
    EXPECT_EQ(count, 10u);
}

TEST(QudIndexCounts, CountsTheBucketsAWindowMeets) {
    // 16 x 8 / 10 is 12.8, rounded down to 12. The window up to (250, 350) meets 3 x 4 = 12
    // buckets and just passes, while the one up to (350, 350) meets all 16.
    QudTestFile file = QudGridTree(4, 100, 1);  // 16 buckets, limit 12
    VN_QudIndex index;
    ASSERT_EQ(index.OpenBytes(file.Bytes()), vn_ret::Success);
    const struct {
        CBox window;
        vn_ret rc;
        std::uint32_t count;
    } cases[] = {
        {{0, 0, 50, 50}, vn_ret::Success, 1},           {{0, 0, 150, 150}, vn_ret::Success, 4},
        {{0, 0, 250, 350}, vn_ret::Success, 12},        {{0, 0, 350, 350}, vn_ret::TooManyBuckets, 0},
        {{-500, -500, -400, -400}, vn_ret::Success, 1},  // the tree's quadrants reach out to infinity
    };
    for (const auto& c : cases) {
        CursorPtr cursor = MakeCursor(index);
        std::uint32_t count = 99;
        EXPECT_EQ(index.CountWindowBuckets(cursor.get(), c.window, count), c.rc);
        EXPECT_EQ(count, c.count);
    }
}

// The total is counted only as far as a window needs it; every answer must be a full count's.
TEST(QudIndexCounts, ALazyTotalGivesEveryWindowTheAnswerOfAFullCount) {
    QudTestFile file = QudGridTree(16, 100, 1);  // 256 buckets, limit 204
    // The windows lie on both sides of the limit: the last meets 12 x 16 = 192 buckets and is
    // counted, while the third meets 15 x 14 = 210 and is too many.
    const CBox windows[] = {
        {0, 0, 50, 50},         {0, 0, 350, 350},   {0, 0, 1450, 1350},
        {0, 0, 1500, 1400},     {0, 0, 1600, 1600}, {700, 700, 720, 720},
        {-50, -50, 1550, 1350}, {0, 0, 1450, 1450}, {400, 0, 1600, 1600},
    };
    // Each order of the windows, on a fresh index, against an index whose total was counted first.
    for (std::size_t first = 0; first < std::size(windows); ++first) {
        VN_QudIndex lazy;
        VN_QudIndex counted;
        ASSERT_EQ(lazy.OpenBytes(file.Bytes()), vn_ret::Success);
        ASSERT_EQ(counted.OpenBytes(file.Bytes()), vn_ret::Success);
        // Counting the whole tree first fixes this index's limit, so its answers serve as the
        // reference.
        ASSERT_EQ(counted.CountAllBuckets(), vn_ret::Success);
        for (std::size_t k = 0; k < std::size(windows); ++k) {
            // The list is rotated, so each window once comes first and meets an index that has
            // counted nothing yet.
            const CBox& w = windows[(first + k) % std::size(windows)];
            // A new cursor for each window, because a used one would carry on from its old
            // position.
            CursorPtr a = MakeCursor(lazy);
            CursorPtr b = MakeCursor(counted);
            std::uint32_t lazyCount = 99, fullCount = 99;
            EXPECT_EQ(lazy.CountWindowBuckets(a.get(), w, lazyCount),
                      counted.CountWindowBuckets(b.get(), w, fullCount))
                << w.x1 << "," << w.y1 << " " << w.x2 << "," << w.y2;
            EXPECT_EQ(lazyCount, fullCount);
        }
        // Partial counts made for the windows must not distort the total: the full count still has
        // to give 16 x 16.
        std::uint32_t total = 0;
        EXPECT_EQ(lazy.CountAllBuckets(&total), vn_ret::Success);
        EXPECT_EQ(total, 256u);
    }
}

// A cursor counts nothing, and a small window's count stops the total early: here before it reaches a
// damaged bucket that a full count runs into.
TEST(QudIndexCounts, AFirstSmallWindowCountsOnlyPartOfTheTree) {
    QudTestFile file;
    const std::uint32_t damaged = file.AddNode();
    // The second argument is the entry count written into the bucket. It claims 200 entries while
    // one is stored, and 200 is over the 125 a bucket may hold.
    file.SetNode(damaged, {file.AddBucket({1}, 200), 0, 0, 0}, 0, 0);
    const std::uint32_t near = file.AddNode();
    // The window 110 to 120 by 10 to 20 lies right of 100 and above no split in y, so it goes to
    // child 1. There it is below both 150 and 50 and meets only the bucket holding 10. These four
    // buckets alone allow a limit of 3, enough to accept a count of 1.
    file.SetNode(near,
                 {file.AddBucket({10}), file.AddBucket({11}), file.AddBucket({12}), file.AddBucket({13})},
                 150, 50);
    file.SetNode(QudTestFile::kRoot, {damaged, near, 0, 0}, 100, 100);
    VN_QudIndex index;
    ASSERT_EQ(index.OpenBytes(file.Bytes()), vn_ret::Success);
    CursorPtr cursor = MakeCursor(index);
    std::uint32_t count = 0;
    EXPECT_EQ(index.CountWindowBuckets(cursor.get(), {110, 10, 120, 20}, count), vn_ret::Success);
    EXPECT_EQ(count, 1u);
    std::uint32_t total = 7;
    // The full count has to enter the damaged node as well. On failure the total is set to 0 and
    // does not keep what was counted.
    EXPECT_EQ(index.CountAllBuckets(&total), vn_ret::MapFailed);
    EXPECT_EQ(total, 0u);
}

TEST(QudIndexCounts, TheTotalIsCountedOnceEvenWhenManyThreadsAskAtOnce) {
    QudTestFile file = QudGridTree(8, 100, 2);  // 64 buckets, limit 51
    // A total is counted once per index, so each round needs a new index for the threads to meet
    // an uncounted one again.
    for (int round = 0; round < 20; ++round) {
        VN_QudIndex index;
        ASSERT_EQ(index.OpenBytes(file.Bytes()), vn_ret::Success);
        std::vector<std::thread> threads;
        std::atomic<int> wrong{0};
        for (int t = 0; t < 6; ++t) {
            // t is captured by value because the loop changes it while the threads run. index and
            // wrong are captured by reference, which holds only because all threads are joined
            // before either goes out of scope.
            threads.emplace_back([&index, &wrong, t] {
                CursorPtr cursor = MakeCursor(index);
                std::uint32_t count = 0;
                // 36 of 64 buckets: a limit read as 0 would wrongly give TooManyBuckets.
                const vn_ret rc = t % 2 == 0 ? index.CountWindowBuckets(cursor.get(), {0, 0, 550, 550}, count)
                                             : index.CountAllBuckets(&count);
                // Even threads count a window and odd ones the whole tree, so both ways of
                // starting the total run against each other. The window reaches 6 x 6 cells of the
                // 8 x 8.
                if (rc != vn_ret::Success || count != (t % 2 == 0 ? 36u : 64u)) ++wrong;
                std::vector<std::uint32_t> got;
                // A query on the same index at the same time: 2 x 2 cells of two entries each give
                // 8.
                if (QueryAll(index, {0, 0, 150, 150}, got) != vn_ret::Success || got.size() != 8) ++wrong;
            });
        }
        for (std::thread& t : threads)
            t.join();
        EXPECT_EQ(wrong.load(), 0);
    }
}

// ---- Damaged trees -----------------------------------------------------------------------------------

struct DamageCase {
    const char* name;
    // A plain function pointer; the lambdas below convert to it because they capture nothing.
    void (*damage)(QudTestFile&);
};

class QudDamageTest : public ::testing::TestWithParam<DamageCase> {};

// The same damage is met in three ways: collecting entries, counting a window's buckets and
// counting all buckets. Each must report MapFailed.
TEST_P(QudDamageTest, EndsWithAFaultInsteadOfAHangOrACrash) {
    QudTestFile file;
    GetParam().damage(file);
    std::vector<std::uint8_t> bytes(file.Bytes().begin(), file.Bytes().end());
    VN_QudIndex index;
    // Opening succeeds, since it checks the header words and none of the cases touches them. Even
    // the file cut at 530 still has the root tag at 512; what it lacks is the end of the root
    // node, which takes bytes 516 to 539.
    ASSERT_EQ(index.OpenBytes(bytes), vn_ret::Success);
    std::vector<std::uint32_t> got;
    EXPECT_EQ(QueryAll(index, {0, 0, 1000, 1000}, got), vn_ret::MapFailed);
    CursorPtr cursor = MakeCursor(index);
    std::uint32_t count = 0;
    EXPECT_EQ(index.CountWindowBuckets(cursor.get(), {0, 0, 1000, 1000}, count), vn_ret::MapFailed);
    // Starts at a nonzero value to show that a failed count clears it.
    std::uint32_t total = 5;
    EXPECT_EQ(index.CountAllBuckets(&total), vn_ret::MapFailed);
    EXPECT_EQ(total, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, QudDamageTest,
    ::testing::Values(DamageCase{"RootIsItsOwnChild",
                                 [](QudTestFile& f) {
                                     // The split of (0, 0) sends the window into every child, so
                                     // the walk cannot miss the damaged one. The same holds for
                                     // the other cases that set the root node.
                                     f.SetNode(QudTestFile::kRoot, {QudTestFile::kRoot, 0, 0, 0}, 0, 0);
                                 }},
                      DamageCase{"TwoNodesInACycle",
                                 [](QudTestFile& f) {
                                     const std::uint32_t a = f.AddNode();
                                     // Two ways back to the root and four from the root to this
                                     // node: each round trip multiplies the paths by 8, so a limit
                                     // on depth alone would not keep the walk short.
                                     f.SetNode(a, {QudTestFile::kRoot, QudTestFile::kRoot, 0, 0}, 0, 0);
                                     f.SetNode(QudTestFile::kRoot, {a, a, a, a}, 0, 0);
                                 }},
                      DamageCase{"NodePastTheEnd",
                                 [](QudTestFile& f) {
                                     // Not a multiple of 512, so it is taken as a node. The bucket
                                     // case further down uses 0x7FFFFE00, which is one.
                                     f.SetNode(QudTestFile::kRoot, {0, 0, 0x7FFFFF01u, 0}, 0, 0);
                                 }},
                      DamageCase{"NodeCutByTheEnd",
                                 [](QudTestFile& f) {
                                     // A node takes 24 bytes, four child offsets and two split
                                     // coordinates of 4 bytes each, but only 10 are left here.
                                     f.SetNode(QudTestFile::kRoot, {0, 0, f.Size() - 10, 0}, 0, 0);
                                 }},
                      DamageCase{"BucketPastTheEnd",
                                 [](QudTestFile& f) {
                                     f.SetNode(QudTestFile::kRoot, {0, 0, 0, 0x7FFFFE00u}, 0, 0);
                                 }},
                      DamageCase{"BucketClaimingTooMany",
                                 [](QudTestFile& f) {
                                     // Claims one entry more than the limit of 125, with only two
                                     // stored.
                                     const std::uint32_t b = f.AddBucket({1, 2}, 126);
                                     f.SetNode(QudTestFile::kRoot, {b, 0, 0, 0}, 0, 0);
                                 }},
                      DamageCase{"RootCutOff", [](QudTestFile& f) { f.Truncate(530); }}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(QudIndexDamage, ABucketOfExactly125EntriesIsRead) {
    QudTestFile file;
    // The counterpart of the bucket claiming 126: the largest legal count has to pass.
    std::vector<std::uint32_t> entries;
    for (std::uint32_t i = 1; i <= 125; ++i)
        entries.push_back(i);
    file.SetNode(QudTestFile::kRoot, {file.AddBucket(entries), 0, 0, 0}, 0, 0);
    VN_QudIndex index;
    ASSERT_EQ(index.OpenBytes(file.Bytes()), vn_ret::Success);
    std::vector<std::uint32_t> got;
    // 500 is also the smallest capacity accepted, so both limits are tested together.
    EXPECT_EQ(QueryAll(index, {0, 0, 1, 1}, got, 500), vn_ret::Success);
    EXPECT_EQ(got, entries);
}

TEST(QudIndexDamage, GetNodeChecksItsOffset) {
    QudTestFile file;
    // The child offsets lead nowhere useful, which does not matter: GetNode returns them as stored
    // and follows none of them.
    file.SetNode(QudTestFile::kRoot, {1, 2, 3, 4}, -5, 6);
    VN_QudIndex index;
    QudNode node;
    EXPECT_EQ(index.GetNode(QudTestFile::kRoot, node), vn_ret::NotOpen);
    ASSERT_EQ(index.OpenBytes(file.Bytes()), vn_ret::Success);
    ASSERT_EQ(index.GetNode(QudTestFile::kRoot, node), vn_ret::Success);
    EXPECT_EQ(node, (QudNode{{1, 2, 3, 4}, -5, 6}));
    EXPECT_EQ(index.GetNode(1024, node), vn_ret::MapFailed);              // a bucket offset
    // One byte short of the 24 a node needs.
    EXPECT_EQ(index.GetNode(file.Size() - 23, node), vn_ret::MapFailed);  // cut by the end
    // In 32 bits, 0xFFFFFFF0 + 24 wraps round to 8, which would look like an offset inside the
    // file.
    EXPECT_EQ(index.GetNode(0xFFFFFFF0u, node), vn_ret::MapFailed);
}

TEST(QudIndexLifetime, ACursorFinishesOnItsMappingAfterTheIndexCloses) {
    TempFolder dir;
    QudTestFile file = QudGridTree(2, 100, 2);
    WriteFileBytes(dir.Path("a.qud"), file.Bytes());
    VN_QudIndex index;
    ASSERT_EQ(index.Open(dir.Path("a.qud").c_str(), F::kModeRead), vn_ret::Success);
    // Made while the index is open, as the cursor has to get hold of the mapping before Close.
    CursorPtr cursor = MakeCursor(index);
    std::uint32_t count = 0;
    std::uint32_t done = 0;
    std::vector<std::uint32_t> buffer(600);
    // The first walk shows that the cursor works while the index is still open.
    EXPECT_EQ(index.WalkWindow(cursor.get(), {0, 0, 200, 200}, buffer.data(), 600, count, done),
              vn_ret::Success);
    // Sends the cursor back to the root, so the walk after Close reads the whole tree again and
    // not just the end of a finished one.
    cursor->Reset();
    index.Close();
    count = 0;
    EXPECT_EQ(index.WalkWindow(cursor.get(), {0, 0, 200, 200}, buffer.data(), 600, count, done),
              vn_ret::Success);
    // Four buckets of two entries each, all read through the cursor although the index is closed.
    EXPECT_EQ(count, 8u);
}

}  // namespace
