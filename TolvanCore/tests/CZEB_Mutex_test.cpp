// The recursive timed mutex: recursion, time-outs, ownership, and taking over an abandoned mutex.
#include "TolvanCore/CZEB_Mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Holds the mutex on a second thread until `Release`.
class OtherHolder {
  public:
    // The constructor returns only once the thread holds the mutex, so a test can rely on it being
    // taken from its next line on.
    explicit OtherHolder(CZEB_Mutex& mutex)
        : m_thread([this, &mutex] {
              mutex.Lock();
              m_holding.store(true);
              while (!m_release.load())
                  std::this_thread::sleep_for(1ms);
              mutex.Unlock();
          }) {
        while (!m_holding.load())
            std::this_thread::yield();
    }
    // Tests declare the holder after the mutex, so this runs first and the thread has unlocked and
    // ended before the mutex is destroyed.
    ~OtherHolder() { Release(); }
    // May be called more than once: after the first join the thread is no longer joinable, so the
    // destructor's call does nothing further.
    void Release() {
        m_release.store(true);
        if (m_thread.joinable()) m_thread.join();
    }

  private:
    std::atomic<bool> m_holding{false};
    std::atomic<bool> m_release{false};
    // Declared last because members are initialised in this order: the thread starts at once and
    // uses both flags.
    std::thread m_thread;
};

// Tries the lock on a fresh thread, because the mutex is recursive and would let a calling owner
// straight through. A lock obtained here is released again, so the call only probes the state. The
// join orders the write of r before it is read.
bool LockFromAnotherThread(CZEB_Mutex& mutex, uint32_t timeoutMs, CZEB_LockResult* result = nullptr) {
    CZEB_LockResult r = CZEB_LockResult::Failed;
    std::thread([&] {
        r = mutex.Acquire(timeoutMs);
        if (r == CZEB_LockResult::Acquired || r == CZEB_LockResult::Abandoned) mutex.Unlock();
    }).join();
    if (result) *result = r;
    return r == CZEB_LockResult::Acquired || r == CZEB_LockResult::Abandoned;
}

TEST(CZEB_Mutex, IsRecursiveForItsOwner) {
    CZEB_Mutex mutex;
    ASSERT_TRUE(mutex.Lock());
    ASSERT_TRUE(mutex.Lock(0));
    ASSERT_TRUE(mutex.Lock(100));
    EXPECT_TRUE(mutex.Unlock());
    EXPECT_TRUE(mutex.Unlock());
    // Three locks and two unlocks leave one level, which still keeps other threads out; the third
    // unlock frees the mutex.
    EXPECT_FALSE(LockFromAnotherThread(mutex, 0)) << "one level is still held";
    EXPECT_TRUE(mutex.Unlock());
    EXPECT_TRUE(LockFromAnotherThread(mutex, 0));
    EXPECT_FALSE(mutex.Unlock()) << "released as often as locked";
}

TEST(CZEB_Mutex, OnlyTheOwnerUnlocks) {
    CZEB_Mutex mutex;
    OtherHolder holder(mutex);
    EXPECT_FALSE(mutex.Unlock());
    EXPECT_FALSE(mutex.Lock(0)) << "a refused unlock must leave the owner holding it";
}

// A holder that works in runs lets a waiter in between them: it can see that someone waits, and that
// it no longer holds the mutex itself once it released its last level.
TEST(CZEB_Mutex, TellsWhetherAnotherThreadWaitsAndWhetherTheCallerHoldsIt) {
    CZEB_Mutex m;
    EXPECT_FALSE(m.HasWaiters());
    EXPECT_FALSE(m.IsHeldByCaller());
    ASSERT_TRUE(m.Lock());
    // Two levels are taken so that the first Unlock below can show that the caller still holds the
    // mutex and the waiter stays blocked.
    ASSERT_TRUE(m.Lock());
    EXPECT_TRUE(m.IsHeldByCaller());
    std::atomic<bool> got{false};
    std::thread waiter([&] {
        EXPECT_FALSE(m.IsHeldByCaller());
        ASSERT_TRUE(m.Lock());
        got = true;
        m.Unlock();
    });
    // The main thread holds both levels here, so the waiter cannot get through and must show up as
    // waiting. Unlocking earlier could let it pass without ever waiting.
    while (!m.HasWaiters())
        std::this_thread::yield();
    EXPECT_TRUE(m.Unlock());
    EXPECT_TRUE(m.IsHeldByCaller());  // one level left
    EXPECT_TRUE(m.Unlock());
    EXPECT_FALSE(m.IsHeldByCaller());
    waiter.join();
    EXPECT_TRUE(got);
    EXPECT_FALSE(m.HasWaiters());
}

TEST(CZEB_Mutex, ZeroTimeoutOnAHeldMutexFailsAtOnce) {
    CZEB_Mutex mutex;
    OtherHolder holder(mutex);
    const auto start = Clock::now();
    EXPECT_EQ(mutex.Acquire(0), CZEB_LockResult::TimedOut);
    // The limit is generous so that a slow machine does not fail the test; it only has to tell an
    // immediate return from a real wait.
    EXPECT_LT(Clock::now() - start, 1s);
}

TEST(CZEB_Mutex, TimedLockTimesOut) {
    CZEB_Mutex mutex;
    OtherHolder holder(mutex);
    const auto start = Clock::now();
    EXPECT_FALSE(mutex.Lock(60));
    const auto waited = Clock::now() - start;
    // The lower limit is the strict one: a timed lock must not give up before its 60 ms are over.
    EXPECT_GE(waited, 60ms);
    EXPECT_LT(waited, 5s);
}

TEST(CZEB_Mutex, TimedLockSucceedsWhenReleasedDuringTheWait) {
    CZEB_Mutex mutex;
    OtherHolder holder(mutex);
    std::thread releaser([&] {
        std::this_thread::sleep_for(20ms);
        holder.Release();
    });
    // The release comes after about 20 ms, far inside the 10 seconds, so a time-out here means
    // that the waiter was not woken.
    EXPECT_EQ(mutex.Acquire(10000), CZEB_LockResult::Acquired);
    EXPECT_TRUE(mutex.Unlock());
    // The join comes before the holder is destroyed, so the two calls of Release never overlap.
    releaser.join();
}

// A thread that ends while holding the mutex (at any recursion depth) leaves it abandoned: the next
// waiter takes it, learns that it was abandoned, and the mutex works normally afterwards.
TEST(CZEB_Mutex, AbandonedMutexIsTakenOverAndStaysUsable) {
    for (const int depth : {1, 3}) {
        SCOPED_TRACE(depth);
        CZEB_Mutex mutex;
        // The thread ends without unlocking; the join makes sure that it is gone before the mutex
        // is tried.
        std::thread([&] {
            for (int i = 0; i < depth; ++i)
                ASSERT_TRUE(mutex.Lock());
        }).join();

        EXPECT_EQ(mutex.Acquire(1000), CZEB_LockResult::Abandoned);
        // Taking over resets the depth: even when the dead owner held 3 levels, a single unlock
        // frees the mutex.
        EXPECT_TRUE(mutex.Unlock());
        EXPECT_FALSE(mutex.Unlock()) << "the new owner holds one level only";

        CZEB_LockResult later = CZEB_LockResult::Failed;
        EXPECT_TRUE(LockFromAnotherThread(mutex, 0, &later));
        // The abandonment is reported once, to the thread that took over; later owners get a plain
        // Acquired.
        EXPECT_EQ(later, CZEB_LockResult::Acquired);
    }
}

TEST(CZEB_Mutex, AbandonedMutexCountsAsAcquiredForEveryWaitKind) {
    // The three values cover an immediate try, a timed wait and an endless wait. The owner has
    // already ended, so even a time-out of 0 succeeds.
    for (const uint32_t timeout : {0u, 50u, CZEB_INFINITE}) {
        SCOPED_TRACE(timeout);
        CZEB_Mutex mutex;
        std::thread([&] { mutex.Lock(); }).join();
        EXPECT_TRUE(mutex.Lock(timeout));
        EXPECT_TRUE(mutex.Unlock());
    }
}

TEST(CZEB_Mutex, AWaiterIsWokenWhenTheOwnerEnds) {
    CZEB_Mutex mutex;
    std::atomic<bool> locked{false};
    std::atomic<bool> end{false};
    // The owner leaves without unlocking. Its end alone has to wake the waiter, which would
    // otherwise block forever on CZEB_INFINITE.
    std::thread owner([&] {
        mutex.Lock();
        locked.store(true);
        while (!end.load())
            std::this_thread::sleep_for(1ms);
    });
    while (!locked.load())
        std::this_thread::yield();
    std::thread ender([&] {
        // The delay gives the main thread time to enter its wait. Should the owner end earlier,
        // the result is Abandoned all the same.
        std::this_thread::sleep_for(20ms);
        end.store(true);
    });
    EXPECT_EQ(mutex.Acquire(CZEB_INFINITE), CZEB_LockResult::Abandoned);
    EXPECT_TRUE(mutex.Unlock());
    owner.join();
    ender.join();
}

TEST(CZEB_Mutex, SerialisesWritersOfSharedData) {
    CZEB_Mutex mutex;
    long counter = 0;  // plain data: TSan reports a race if the mutex does not order the writers
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) {
                // The guard lives for one pass of the loop, so the four threads compete for the
                // mutex 4 * 1000 times, and a lost increment would show in the total.
                CZEB_ScopedLock guard(mutex);
                ASSERT_TRUE(guard.Owns());
                ++counter;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 4000);
}

TEST(CZEB_ScopedLock, ReleasesOnlyWhatItTook) {
    CZEB_Mutex mutex;
    {
        OtherHolder holder(mutex);
        // The guard is destroyed before the holder, while the other thread still owns the mutex,
        // so its destructor meets a lock it never obtained.
        CZEB_ScopedLock failed(mutex, 0);
        EXPECT_FALSE(failed.Owns());
    }
    {
        CZEB_ScopedLock guard(mutex);
        EXPECT_TRUE(guard.Owns());
        EXPECT_FALSE(LockFromAnotherThread(mutex, 0));
    }
    // The guard's scope has ended, so its one level must have been released.
    EXPECT_TRUE(LockFromAnotherThread(mutex, 0));
}

}  // namespace
