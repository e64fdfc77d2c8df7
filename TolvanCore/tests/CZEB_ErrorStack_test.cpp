// Tests of CZEB_ErrorRecord and theErrorStack: record contents, counting, clearing, concurrent pushes.
#include "TolvanCore/CZEB_ErrorStack.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Checks the error stack and the records it hands out. theErrorStack is one object shared by all
// the tests here, so the fixture empties it before and after each of them, and the expected counts
// start from zero. Most tests push, take a snapshot and look at the records in it; the snapshot is
// a copy, so later pushes or clearing do not change it. The last test makes the same calls from
// several threads at once.
class CZEB_ErrorStackTest : public ::testing::Test {
  protected:
    void SetUp() override { theErrorStack.ClearErrors(); }
    void TearDown() override { theErrorStack.ClearErrors(); }
};

TEST_F(CZEB_ErrorStackTest, RecordHoldsThePushedFields) {
    theErrorStack.Push(CZEB_ErrorId::FileOpen, "plan.grf", kCZEB_SeverityWarning, 13, 77, 120, "File_w32");
    const std::vector<CZEB_ErrorRecord> records = theErrorStack.Snapshot();
    ASSERT_EQ(records.size(), 1u);
    const CZEB_ErrorRecord& r = records[0];
    EXPECT_EQ(r.GetId(), CZEB_ErrorId::FileOpen);
    EXPECT_EQ(ToNumber(r.GetId()), 3u);
    EXPECT_STREQ(r.GetData(), "plan.grf");
    EXPECT_EQ(r.GetSeverity(), 1u);
    EXPECT_TRUE(r.IsWarning());
    EXPECT_EQ(r.GetReturnCode(), 13u);
    EXPECT_EQ(r.GetExtra(), 77u);
    EXPECT_EQ(r.GetLine(), 120u);
    EXPECT_STREQ(r.GetModule(), "File_w32");
}

TEST_F(CZEB_ErrorStackTest, DefaultPositionIsTheCallersSourceLine) {
    // Names the line of the Push, which must therefore stay directly below this one.
    const uint32_t line = __LINE__ + 1;
    theErrorStack.Push(CZEB_ErrorId{23}, nullptr, kCZEB_SeverityError);
    const std::vector<CZEB_ErrorRecord> records = theErrorStack.Snapshot();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].GetLine(), line);
    // Only a part is compared, because the path in front of the file name depends on how the
    // compiler was called.
    EXPECT_NE(std::strstr(records[0].GetModule(), "CZEB_ErrorStack_test.cpp"), nullptr);
    EXPECT_FALSE(records[0].IsWarning());
}

TEST_F(CZEB_ErrorStackTest, MissingDataIsAnEmptyTextAndCopiesOwnTheirs) {
    theErrorStack.Push(CZEB_ErrorId{12}, nullptr, 2);
    // Null and an empty text must end up the same, so readers never have to test GetData for null.
    theErrorStack.Push(CZEB_ErrorId{12}, "", 2);
    std::vector<CZEB_ErrorRecord> records = theErrorStack.Snapshot();
    ASSERT_EQ(records.size(), 2u);
    for (const CZEB_ErrorRecord& r : records) {
        ASSERT_NE(r.GetData(), nullptr);
        EXPECT_STREQ(r.GetData(), "");
    }

    char data[] = "text";
    CZEB_ErrorRecord original(CZEB_ErrorId{1}, data, 2, 0, 0, 1, "m");
    data[0] = 'X';  // the record copied the pusher's text
    const CZEB_ErrorRecord copy(original);
    EXPECT_STREQ(copy.GetData(), "text");
    // Equal texts at different addresses: each record has its own buffer, and neither depends on
    // the other's lifetime.
    EXPECT_NE(copy.GetData(), original.GetData());
    CZEB_ErrorRecord assigned(CZEB_ErrorId{2}, "other", 1, 0, 0, 2, "n");
    assigned = original;
    EXPECT_STREQ(assigned.GetData(), "text");
    EXPECT_NE(assigned.GetData(), original.GetData());
    CZEB_ErrorRecord moved(std::move(assigned));
    EXPECT_STREQ(moved.GetData(), "text");
    // A moved-from record stays readable, and empty.
    EXPECT_STREQ(assigned.GetData(), "");  // NOLINT(bugprone-use-after-move)
}

TEST_F(CZEB_ErrorStackTest, LongModulePathKeepsItsFirst259Characters) {
    const std::string module(300, 'm');
    // 259 characters and the NUL make 260, and the remaining 41 are cut off without an error.
    theErrorStack.Push(CZEB_ErrorId{5}, "x", 2, 0, 0, 1, module.c_str());
    const std::vector<CZEB_ErrorRecord> records = theErrorStack.Snapshot();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(std::string(records[0].GetModule()), module.substr(0, 259));
    EXPECT_STREQ(CZEB_ErrorRecord(CZEB_ErrorId{5}, "x", 2, 0, 0, 1, nullptr).GetModule(), "");
}

TEST_F(CZEB_ErrorStackTest, CountsOnlyRecordsWithAnIdentifier) {
    theErrorStack.Push(CZEB_ErrorId::None, "context", 2);
    theErrorStack.Push(CZEB_ErrorId{5}, "x", 2);
    theErrorStack.Push(CZEB_ErrorId::None, "context", 2);
    EXPECT_EQ(GetErrorCount(), 1u);
    // Records with the identifier None are kept as context, so the size is 3 while the count is 1.
    EXPECT_EQ(theErrorStack.GetSize(), 3u);
    const std::vector<CZEB_ErrorRecord> records = theErrorStack.Snapshot();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].GetId(), CZEB_ErrorId{5});  // oldest first
    ClearErrors();
    EXPECT_EQ(GetErrorCount(), 0u);
    EXPECT_EQ(theErrorStack.GetSize(), 0u);
    EXPECT_EQ(records.size(), 3u);  // a snapshot outlives the clearing
}

// Workers push while the user-interface thread clears, counts and reads snapshots. Every snapshot is a
// consistent sequence: each worker's records appear in the order it pushed them.
TEST_F(CZEB_ErrorStackTest, ConcurrentPushesWhileClearing) {
    constexpr int kWorkers = 4;
    constexpr int kPushes = 2000;
    // Holds the workers back until all of them exist, so that their pushes really overlap.
    std::atomic<bool> go{false};
    std::atomic<int> running{kWorkers};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        // w is captured by value because the loop goes on changing it while the thread runs.
        workers.emplace_back([&, w] {
            while (!go.load())
                std::this_thread::yield();
            for (int i = 0; i < kPushes; ++i) {
                const std::string data = std::to_string(w) + ":" + std::to_string(i);
                // Worker 0 pushes identifier 1, and the reader subtracts the 1 again. The index i
                // is stored both in the text and in the extra field, so the reader can tell if a
                // record mixes the parts of two pushes.
                theErrorStack.Push(CZEB_ErrorId{static_cast<uint32_t>(w + 1)}, data.c_str(), 2, 0,
                                   static_cast<uint32_t>(i));
            }
            running.fetch_sub(1);
        });
    }
    go.store(true);
    int rounds = 0;
    bool ordered = true;
    // The second condition ensures one round of checks even if the workers finish before the loop
    // begins.
    while (running.load() > 0 || rounds == 0) {
        const std::vector<CZEB_ErrorRecord> snapshot = theErrorStack.Snapshot();
        int last[kWorkers];
        // Index 0 must count as an advance, so the start value lies below it.
        for (int& value : last)
            value = -1;
        for (const CZEB_ErrorRecord& r : snapshot) {
            const uint32_t worker = ToNumber(r.GetId()) - 1;
            ASSERT_LT(worker, static_cast<uint32_t>(kWorkers));
            const std::string expected = std::to_string(worker) + ":" + std::to_string(r.GetExtra());
            ASSERT_STREQ(r.GetData(), expected.c_str());
            // Gaps are fine, since clearing removes earlier records; only a repeated or smaller
            // index of the same worker breaks the order.
            if (static_cast<int>(r.GetExtra()) <= last[worker]) ordered = false;
            last[worker] = static_cast<int>(r.GetExtra());
        }
        (void)theErrorStack.GetErrorCount();
        // Clearing only in every third round lets the stack grow in between, so that the snapshots
        // have something to check.
        if (++rounds % 3 == 0) theErrorStack.ClearErrors();
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_TRUE(ordered);
    theErrorStack.ClearErrors();
    EXPECT_EQ(theErrorStack.GetSize(), 0u);

    // Without clearing, no push is lost.
    std::vector<std::thread> pushers;
    for (int w = 0; w < kWorkers; ++w)
        pushers.emplace_back([] {
            for (int i = 0; i < 500; ++i)
                theErrorStack.Push(CZEB_ErrorId{9}, "x", 2);
        });
    for (std::thread& pusher : pushers)
        pusher.join();
    // All pushers are joined, so the count is final: 4 * 500 = 2000.
    EXPECT_EQ(theErrorStack.GetErrorCount(), static_cast<size_t>(kWorkers) * 500);
}

}  // namespace
