#include "engine/Core/RecursiveLock.h"

#include "engine/Core/WorkCounts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
// Bounded wait for a flag another thread sets.
bool WaitFor(const std::atomic<bool>& flag, int limitMs = 5000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!flag.load()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}
} // namespace

TEST(RecursiveLock, NestedLocksNeedAsManyUnlocksBeforeAnotherThreadEnters)
{
    CRecursiveLock lock;
    lock.Lock();
    lock.Lock();
    lock.Lock();
    EXPECT_TRUE(lock.IsHeldByCurrentThread());

    std::atomic<bool> entered{false};
    std::atomic<bool> released{false};
    std::thread other([&] {
        CRecursiveLockGuard hold(lock);
        entered = true;
        // Another thread's hold is not ours.
        EXPECT_TRUE(lock.IsHeldByCurrentThread());
        WaitFor(released);
    });

    lock.Unlock();
    lock.Unlock();
    EXPECT_FALSE(entered.load());   // still held once
    EXPECT_TRUE(lock.IsHeldByCurrentThread());
    lock.Unlock();
    EXPECT_FALSE(lock.IsHeldByCurrentThread());
    ASSERT_TRUE(WaitFor(entered));
    EXPECT_FALSE(lock.IsHeldByCurrentThread());
    released = true;
    other.join();
}

TEST(RecursiveLock, OnlyAnotherThreadsHoldCountsALockWait)
{
    ResetWorkCounts();
    CRecursiveLock lock;
    {
        // A free lock and a re-entry wait for nobody.
        CRecursiveLockGuard outer(lock);
        CRecursiveLockGuard inner(lock);
    }
    EXPECT_EQ(GetWorkCount(EWorkCount::LockWaits), 0u);

    lock.Lock();
    std::atomic<bool> entered{false};
    std::thread other([&] {
        CRecursiveLockGuard hold(lock);
        entered = true;
    });
    // The wait is counted before the other thread blocks: the hold can go
    // once it shows, and the other thread must still enter.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (GetWorkCount(EWorkCount::LockWaits) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    EXPECT_EQ(GetWorkCount(EWorkCount::LockWaits), 1u);
    EXPECT_FALSE(entered.load());
    lock.Unlock();
    EXPECT_TRUE(WaitFor(entered));
    other.join();
    EXPECT_EQ(GetWorkCount(EWorkCount::LockWaits), 1u);
    ResetWorkCounts();
}

TEST(RecursiveLock, UnlockByANonHolderIsRefusedAndTheHoldStays)
{
    CRecursiveLock lock;
    std::atomic<bool> held{false};
    std::atomic<bool> done{false};
    std::thread holder([&] {
        lock.Lock();
        held = true;
        WaitFor(done);
        lock.Unlock();
    });
    ASSERT_TRUE(WaitFor(held));
    lock.Unlock();   // not ours: refused
    EXPECT_FALSE(lock.IsHeldByCurrentThread());
    done = true;
    holder.join();
    // The holder's own Unlock freed it; we can take it now.
    CRecursiveLockGuard hold(lock);
    EXPECT_TRUE(lock.IsHeldByCurrentThread());
}

TEST(RecursiveLock, GuardAcceptsNullAndKeepsCountersConsistentUnderContention)
{
    { CRecursiveLockGuard nothing(nullptr); }

    CRecursiveLock lock;
    int counter = 0;   // guarded by lock only
    auto work = [&] {
        for (int i = 0; i < 2000; ++i) {
            CRecursiveLockGuard outer(lock);
            CRecursiveLockGuard inner(&lock);
            ++counter;
        }
    };
    std::thread a(work);
    std::thread b(work);
    work();
    a.join();
    b.join();
    EXPECT_EQ(counter, 6000);
}
