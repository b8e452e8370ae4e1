/*
 * Checks the event and mutex semaphores alone and between threads. An event stays posted for its
 * waiters until Reset, while a mutex belongs to the thread that took it. Events also set the order
 * of steps between threads, so the tests need no sleeps.
 */
#include "engine/Core/EventSem.h"
#include "engine/Core/MutexSem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(EventSem, WaitTimesOutUntilPostedAndStaysPostedUntilReset)
{
    EventSem event;
    EXPECT_EQ(event.GetError(), 0);
    EXPECT_EQ(event.IsPosted(), 0);
    // A limit of 0 only asks for the state and does not wait.
    EXPECT_EQ(event.WaitOn(0u), 0);
    EXPECT_EQ(event.WaitOn(20u), 0);
    event.Post();
    // Manual reset: every wait sees it until Reset.
    EXPECT_EQ(event.WaitOn(0u), 1);
    EXPECT_EQ(event.WaitOn(0u), 1);
    EXPECT_EQ(event.IsPosted(), 1);
    event.Reset();
    EXPECT_EQ(event.WaitOn(0u), 0);
}

TEST(EventSem, PostFromAnotherThreadWakesAWaiter)
{
    EventSem event;
    EventSem started;
    std::thread poster([&] {
        started.WaitOn();
        event.Post();
    });
    started.Post();
    // The limit turns a lost wake-up into a failed check instead of a test that hangs.
    EXPECT_EQ(event.WaitOn(5000u), 1);
    poster.join();
    event.WaitOn();   // posted: returns at once
}

TEST(MutexSem, OwnerMayRequestAgainAndOthersSeeItOwned)
{
    MutexSem mutex;
    EXPECT_EQ(mutex.IsOwned(), 0);
    mutex.Request();
    EXPECT_EQ(mutex.RequestIfFree(), 1);   // re-entry by the owner
    // Held by the caller itself: reads as not owned.
    EXPECT_EQ(mutex.IsOwned(), 0);

    std::atomic<int> otherIsOwned{-1};
    std::atomic<int> otherTook{-1};
    std::thread other([&] {
        otherIsOwned = mutex.IsOwned();
        otherTook = mutex.RequestIfFree();
        mutex.Release();   // not the owner: refused
    });
    other.join();
    EXPECT_EQ(otherIsOwned.load(), 1);
    EXPECT_EQ(otherTook.load(), 0);

    // Two requests succeeded, so two releases are needed.
    mutex.Release();
    mutex.Release();
    // Uses a fresh thread because the former owner could get in by re-entry and prove nothing.
    std::thread after([&] {
        otherTook = mutex.RequestIfFree();
        mutex.Release();
    });
    after.join();
    EXPECT_EQ(otherTook.load(), 1);
}

TEST(MutexSem, RequestBlocksUntilTheOwnerReleases)
{
    MutexSem mutex;
    EventSem held;
    EventSem letGo;
    std::thread owner([&] {
        mutex.Request();
        held.Post();
        letGo.WaitOn(5000u);
        mutex.Release();
    });
    // Waits until the owner really holds the mutex; otherwise RequestIfFree could win it.
    ASSERT_EQ(held.WaitOn(5000u), 1);
    EXPECT_EQ(mutex.RequestIfFree(), 0);
    letGo.Post();
    mutex.Request();
    EXPECT_EQ(mutex.IsOwned(), 0);
    mutex.Release();
    owner.join();
}
