// Thread message queue: order, filtered peeks with and without removal, waiting across threads.
#include "kernel/ThreadMessageQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace kernel {
namespace {

// The filter tests depend on the order of these values: kRender and kQuit are adjacent, and kFlush
// lies above both.
constexpr uint32_t kRender = 0x407;
constexpr uint32_t kQuit = 0x408;
constexpr uint32_t kFlush = 0x41D;

TEST(ThreadMessageQueue, PeekWithoutRemovalLeavesTheMessageInPlace) {
    ThreadMessageQueue queue;
    queue.Post(kRender, 1);
    queue.Post(kFlush, 7);
    queue.Post(kRender, 2);

    // The match stands behind a kRender message, so the filter has to look past the head of the
    // queue.
    auto flush = queue.Peek({kFlush, kFlush});
    ASSERT_TRUE(flush);
    EXPECT_EQ(flush->wParam, 7u);
    EXPECT_EQ(queue.Size(), 3u);

    // Two kRender messages wait, with wParam 1 and 2; the removing peek must take the older one.
    auto render = queue.Peek({kRender, kRender}, true);
    ASSERT_TRUE(render);
    EXPECT_EQ(render->wParam, 1u);
    EXPECT_EQ(queue.Get().message, kFlush);  // the removal kept the others in order
    EXPECT_EQ(queue.Get().wParam, 2u);
    EXPECT_FALSE(queue.Peek());
}

TEST(ThreadMessageQueue, TimesFollowThePostingOrderWithinOneMillisecond) {
    ThreadMessageQueue queue;
    const uint64_t before = queue.Post(kRender);
    const uint64_t flush = queue.Post(kFlush);
    const uint64_t after = queue.Post(kRender);
    // Strict comparison: posts made within the same millisecond must still return distinct, rising
    // times.
    EXPECT_LT(before, flush);
    EXPECT_LT(flush, after);
}

TEST(ThreadMessageQueue, AFilterRangeMatchesItsEnds) {
    ThreadMessageQueue queue;
    queue.Post(kQuit);
    // The one queued message, 0x408, lies below 0x41D to 0x422; it is then the upper end of the
    // next range and the lower end of the last.
    EXPECT_FALSE(queue.Peek({kFlush, kFlush + 5}));
    EXPECT_TRUE(queue.Peek({kRender, kQuit}));
    EXPECT_TRUE(queue.Peek({kQuit, kFlush}));
}

TEST(ThreadMessageQueue, TimedGetReturnsNothingWhenEmpty) {
    ThreadMessageQueue queue;
    EXPECT_FALSE(queue.Get(std::chrono::milliseconds(1)));
}

TEST(ThreadMessageQueue, MessagesFromSeveralThreadsAllArriveOnce) {
    ThreadMessageQueue queue;
    constexpr int kPerThread = 500;
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t)
        posters.emplace_back([&queue, t] {
            // wParam carries the poster's number, which later indexes `seen`.
            for (int i = 0; i < kPerThread; ++i)
                queue.Post(kRender, static_cast<uintptr_t>(t));
        });
    std::vector<int> seen(4, 0);
    // Draining starts before the join, so Get may have to wait for a post; a lost message would
    // leave this loop waiting for the 2000th.
    for (int i = 0; i < 4 * kPerThread; ++i)
        ++seen[queue.Get().wParam];
    for (std::thread& poster : posters)
        poster.join();
    for (int count : seen)
        EXPECT_EQ(count, kPerThread);
    EXPECT_EQ(queue.Size(), 0u);
}

}  // namespace
}  // namespace kernel
