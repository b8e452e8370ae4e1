/*
 * Exercises a lock that several readers or one writer may hold, and that a thread may take again
 * while it holds it. The main test thread takes and releases holds by hand, while helper threads
 * use the guards and report through atomic flags. A flag that must rise is awaited with a bound;
 * one that must stay down is looked at after a short pause. The flags are declared before the
 * threads that capture them by reference.
 */
#include "engine/Core/SharedRecursiveLock.h"

#include "engine/Core/WorkCounts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
// Bounded wait for a flag another thread sets.
bool WaitForSharedFlag(const std::atomic<bool>& flag, int limitMs = 5000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    // The flag is read before the clock, so one that is already set answers true even with a limit
    // of 0.
    while (!flag.load()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// Gives a thread that should stay blocked a fair chance to get through.
void Pause()
{
    // Too short a sleep could let a broken lock pass, but cannot fail a correct one.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}
} // namespace

TEST(SharedRecursiveLock, ReadersHoldItTogetherAndAWriterWaitsForTheLast)
{
    CSharedRecursiveLock lock;
    lock.LockShared();
    lock.LockShared();
    EXPECT_EQ(lock.GetReadDepthOfCurrentThread(), 2);

    std::atomic<bool> otherRead{false};
    std::atomic<bool> written{false};
    std::thread reader([&] {
        CSharedReadGuard hold(lock);
        otherRead = true;
    });
    // A second reader is not held up by the first.
    ASSERT_TRUE(WaitForSharedFlag(otherRead));
    reader.join();

    std::thread writer([&] {
        CSharedWriteGuard hold(lock);
        written = true;
    });
    // Takes the depth from 2 to 1, which must still keep the writer out.
    lock.UnlockShared();
    Pause();
    EXPECT_FALSE(written.load());   // still read once
    lock.UnlockShared();
    EXPECT_EQ(lock.GetReadDepthOfCurrentThread(), 0);
    ASSERT_TRUE(WaitForSharedFlag(written));
    writer.join();
}

TEST(SharedRecursiveLock, AWriterExcludesReadersUntilItsLastUnlock)
{
    // The counts are not tied to one lock, so they start from zero here for the exact 0 and 1
    // expected below.
    ResetWorkCounts();
    CSharedRecursiveLock lock;
    lock.Lock();
    // Reads and writes inside the thread's own write hold nest in it.
    lock.LockShared();
    lock.Lock();
    EXPECT_TRUE(lock.IsHeldByCurrentThread());
    EXPECT_EQ(lock.GetReadDepthOfCurrentThread(), 0);
    EXPECT_EQ(GetWorkCount(EWorkCount::LockWaits), 0u);

    std::atomic<bool> started{false};
    std::atomic<bool> read{false};
    std::thread reader([&] {
        // Set before the guard, which is expected to block. It tells that the thread runs, not
        // that it has reached the lock, hence the pause.
        started = true;
        CSharedReadGuard hold(lock);
        EXPECT_FALSE(lock.IsHeldByCurrentThread());
        read = true;
    });
    ASSERT_TRUE(WaitForSharedFlag(started));
    Pause();
    // Three holds are open: write, read, write. These two calls, crossed against the order of
    // taking, leave one, so the reader stays out until the last Unlock.
    lock.Unlock();
    lock.UnlockShared();
    EXPECT_FALSE(read.load());
    EXPECT_TRUE(lock.IsHeldByCurrentThread());
    lock.Unlock();
    EXPECT_FALSE(lock.IsHeldByCurrentThread());
    ASSERT_TRUE(WaitForSharedFlag(read));
    reader.join();
    // The reader found the writer there.
    EXPECT_EQ(GetWorkCount(EWorkCount::LockWaits), 1u);
}

TEST(SharedRecursiveLock, AWriteInsideTheThreadsReadLetsTheReadGoAndTakesItBack)
{
    CSharedRecursiveLock lock;
    lock.LockShared();
    {
        // Would wait for itself if the read were kept.
        CSharedWriteGuard write(lock);
        EXPECT_TRUE(lock.IsHeldByCurrentThread());
    }
    EXPECT_FALSE(lock.IsHeldByCurrentThread());
    EXPECT_EQ(lock.GetReadDepthOfCurrentThread(), 1);

    // The read is held again: a writer of another thread waits for it.
    std::atomic<bool> written{false};
    std::thread writer([&] {
        CSharedWriteGuard hold(lock);
        written = true;
    });
    Pause();
    EXPECT_FALSE(written.load());
    lock.UnlockShared();
    ASSERT_TRUE(WaitForSharedFlag(written));
    writer.join();
}

TEST(SharedRecursiveLock, UnlocksWithoutAHoldAreRefused)
{
    CSharedRecursiveLock lock;
    lock.Unlock();
    lock.UnlockShared();
    EXPECT_FALSE(lock.IsHeldByCurrentThread());
    EXPECT_EQ(lock.GetReadDepthOfCurrentThread(), 0);

    // Another thread's write hold is not released by this one.
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread writer([&] {
        CSharedWriteGuard hold(lock);
        held = true;
        // Keeps the write hold open until the test has tried its own unlocks and seen a reader
        // blocked.
        WaitForSharedFlag(release);
    });
    ASSERT_TRUE(WaitForSharedFlag(held));
    lock.Unlock();
    lock.UnlockShared();
    std::atomic<bool> read{false};
    std::thread reader([&] {
        CSharedReadGuard hold(lock);
        read = true;
    });
    Pause();
    EXPECT_FALSE(read.load());
    release = true;
    writer.join();
    ASSERT_TRUE(WaitForSharedFlag(read));
    reader.join();
}

TEST(SharedRecursiveLock, ReadsBeyondTheThreadsSlotsAreHeldForWriting)
{
    // One lock more than a thread has read slots: locks[0] counts as a read of depth 1, while the
    // last one shows up as held by this thread, which a plain read does not.
    CSharedRecursiveLock locks[CSharedRecursiveLock::READ_SLOTS + 1];
    for (CSharedRecursiveLock& lock : locks) {
        lock.LockShared();
    }
    CSharedRecursiveLock& last = locks[CSharedRecursiveLock::READ_SLOTS];
    EXPECT_TRUE(last.IsHeldByCurrentThread());
    EXPECT_EQ(locks[0].GetReadDepthOfCurrentThread(), 1);
    for (int index = CSharedRecursiveLock::READ_SLOTS; index >= 0; --index) {
        locks[index].UnlockShared();
    }
    EXPECT_FALSE(last.IsHeldByCurrentThread());
    // Every slot is free again.
    std::atomic<bool> written{false};
    std::thread writer([&] {
        for (CSharedRecursiveLock& lock : locks) {
            // Tried from another thread, where a hold left on one of the locks would block and let
            // the wait below run out.
            lock.Lock();
            lock.Unlock();
        }
        written = true;
    });
    ASSERT_TRUE(WaitForSharedFlag(written));
    writer.join();
}
