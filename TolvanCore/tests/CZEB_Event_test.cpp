// Events: manual-reset semantics, initial state, closing, and signalling across threads.
#include "TolvanCore/CZEB_Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(CZEB_Event, StaysSetUntilReset) {
    CZEB_Event event;
    EXPECT_FALSE(event.IsSet());
    EXPECT_TRUE(event.Set());
    EXPECT_TRUE(event.IsSet());
    EXPECT_TRUE(event.IsSet()) << "testing must not consume a manual-reset event";
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.IsSet()) << "waiting must not consume it either";
    EXPECT_TRUE(event.Reset());
    EXPECT_FALSE(event.IsSet());
    EXPECT_FALSE(event.Wait(0));
}

TEST(CZEB_Event, UsableThroughTheBase) {
    CZEB_Event event;
    CZEB_EventBase& base = event;
    base.Set();
    EXPECT_TRUE(base.IsSet());
    base.Reset();
    EXPECT_FALSE(event.IsSet());
}

TEST(CZEB_EventHandle, InitialStateAndClose) {
    CZEB_EventHandle set(true, "named events are not shared");
    EXPECT_TRUE(set.IsSet());
    CZEB_EventHandle clear(false, nullptr);
    EXPECT_FALSE(clear.IsSet());
    EXPECT_TRUE(clear.Set());
    EXPECT_TRUE(clear.IsSet());

    set.Close();
    EXPECT_FALSE(set.IsSet());
    EXPECT_FALSE(set.Set());
    EXPECT_FALSE(set.Wait(0));
}

TEST(CZEB_Event, TimedWaitOnAnUnsetEventTimesOut) {
    CZEB_Event event;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(event.Wait(30));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
}

// The stop signal of a long loop: a worker polls between items and sees the stop, and what the
// setter wrote before setting is visible to it (TSan checks the ordering).
TEST(CZEB_Event, WorkerPollingSeesStopAndPriorWrites) {
    CZEB_Event stop;
    int reason = 0;  // plain data published by Set
    std::atomic<int> itemsDone{0};
    int reasonSeen = -1;
    std::thread worker([&] {
        while (!stop.IsSet()) {
            itemsDone.fetch_add(1);
            std::this_thread::yield();
        }
        reasonSeen = reason;
    });
    while (itemsDone.load() < 10)
        std::this_thread::yield();
    reason = 21;
    stop.Set();
    worker.join();
    EXPECT_EQ(reasonSeen, 21);
}

// Waiters that began before the Set are released by it, and by nothing earlier. A waiter that came
// late finds the event set and returns at once, which proves nothing about waking, so the round is
// repeated until at least one waiter truly waited.
TEST(CZEB_Event, SetReleasesEveryWaiter) {
    constexpr int kWaiters = 4;
    int roundsWithAWaiter = 0;
    for (int round = 0; round < 20 && roundsWithAWaiter == 0; ++round) {
        CZEB_Event event;
        std::atomic<bool> setCalled{false};
        std::atomic<int> ready{0}, released{0}, waited{0}, wokenEarly{0};
        std::vector<std::thread> waiters;
        for (int i = 0; i < kWaiters; ++i)
            waiters.emplace_back([&] {
                ready.fetch_add(1);
                const bool before = !setCalled.load();
                if (!event.Wait(CZEB_INFINITE)) return;
                released.fetch_add(1);
                if (!before) return;
                waited.fetch_add(1);
                if (!setCalled.load()) wokenEarly.fetch_add(1);
            });
        while (ready.load() < kWaiters)
            std::this_thread::yield();
        std::this_thread::sleep_for(10ms);
        setCalled.store(true);
        event.Set();
        for (auto& t : waiters)
            t.join();
        EXPECT_EQ(released.load(), kWaiters);
        EXPECT_EQ(wokenEarly.load(), 0) << "a wait returned before the event was set";
        if (waited.load() > 0) ++roundsWithAWaiter;
    }
    EXPECT_EQ(roundsWithAWaiter, 1) << "no waiter was ever waiting when the event was set";
}

TEST(CZEB_EventHandle, TimedWaitEndsWhenAnotherThreadSets) {
    CZEB_EventHandle event(false, nullptr);
    std::thread setter([&] {
        std::this_thread::sleep_for(10ms);
        event.Set();
    });
    EXPECT_TRUE(event.Wait(10000));
    setter.join();
}

}  // namespace
