#include "engine/Core/SpinningRecursiveMutex.h"

#include "TestLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
// Whether another thread could take the mutex now; it lets go at once.
bool AnotherThreadCanTake(CSpinningRecursiveMutex& mutex)
{
    bool taken = false;
    std::thread other([&] {
        taken = mutex.try_lock();
        if (taken) {
            mutex.unlock();
        }
    });
    other.join();
    return taken;
}
} // namespace

TEST(SpinningRecursiveMutex, NestedHoldsNeedAsManyUnlocksBeforeAnotherThreadEnters)
{
    CSpinningRecursiveMutex mutex;
    mutex.lock();
    EXPECT_TRUE(mutex.try_lock());   // the holder enters again
    {
        std::lock_guard hold(mutex);
        EXPECT_FALSE(AnotherThreadCanTake(mutex));
    }
    mutex.unlock();
    EXPECT_FALSE(AnotherThreadCanTake(mutex));   // still held once
    mutex.unlock();
    EXPECT_TRUE(AnotherThreadCanTake(mutex));
}

TEST(SpinningRecursiveMutex, AnUnlockByAThreadThatDoesNotHoldItIsRefused)
{
    CSpinningRecursiveMutex mutex;
    CTestLog log;
    mutex.unlock();   // held by nobody
    mutex.lock();
    std::thread other([&] { mutex.unlock(); });
    other.join();
    EXPECT_EQ(log.Count("ERROR: CSpinningRecursiveMutex::unlock: the calling thread does not hold the mutex"), 2u);
    // The holder's hold stands.
    EXPECT_FALSE(AnotherThreadCanTake(mutex));
    mutex.unlock();
    EXPECT_TRUE(AnotherThreadCanTake(mutex));
}

// Threads that take it at once, nested, for short holds (the case it spins
// for) and for holds long enough to make the waiters sleep: no update lost.
TEST(SpinningRecursiveMutex, ShortAndLongHoldsOnManyThreadsLoseNoUpdate)
{
    CSpinningRecursiveMutex mutex;
    int64_t total = 0;   // guarded by mutex, and deliberately not atomic
    constexpr int THREADS = 6;
    constexpr int ROUNDS = 4000;
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load()) {
                std::this_thread::yield();
            }
            for (int round = 0; round < ROUNDS; ++round) {
                std::lock_guard outer(mutex);
                std::lock_guard inner(mutex);
                total += 1;
                if ((round + t) % 500 == 0) {
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            }
        });
    }
    go = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(total, int64_t(THREADS) * ROUNDS);
    EXPECT_TRUE(AnotherThreadCanTake(mutex));
}
