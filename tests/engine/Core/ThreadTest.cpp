/*
 * Runs CThread through starting, pausing, stopping, killing and its registry, using four
 * procedures that answer a stop differently. StartThread makes a thread suspended, stores its
 * address in the shared SWorker and resumes it; from then on the two sides talk through the
 * worker's atomics and the thread's events. Exit codes differ between the procedures, so a test
 * can tell how its thread ended. A worker is passed by address and is therefore declared before
 * its thread, to be destroyed after it.
 */
#include "engine/Core/Thread.h"

#include "engine/Core/ThreadId.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Core/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// What a test thread's procedure shares with the test.
struct SWorker
{
    // Has to be set before the thread is resumed, since the procedures that look at their events
    // read it once at the start.
    std::atomic<CThread*> thread{nullptr};
    std::atomic<uint32_t> passes{0};
    std::atomic<bool> release{false};     // lets a stubborn or lingering procedure return
    std::atomic<bool> sawStop{false};
    std::atomic<bool> started{false};
};

// The protocol every thread of the program follows.
uint32_t CooperativeProcedure(void* argument)
{
    SWorker& worker = *static_cast<SWorker*>(argument);
    worker.started = true;
    CThread* self = worker.thread.load();
    for (;;) {
        // Stop is asked before pause, and a parked thread comes back to this check before another
        // pass, so it can end without doing more work.
        if (self->isStopEventSignaled(0) != 0) {
            return 7;
        }
        if (self->isPauseEventSignaled(0) != 0) {
            // Reports that the thread has reached its pause point; going round again without
            // counting keeps passes still while it is parked.
            self->SetIsReadyToPause(1);
            continue;
        }
        ++worker.passes;
        GiveupThreadTime();
    }
}

// Sees the stop, then lingers until released.
uint32_t LingeringProcedure(void* argument)
{
    SWorker& worker = *static_cast<SWorker*>(argument);
    CThread* self = worker.thread.load();
    while (self->isStopEventSignaled(0) == 0) {
        GiveupThreadTime();
    }
    // Tells the test that the stop arrived while the thread still runs.
    worker.sawStop = true;
    while (!worker.release.load()) {
        GiveupThreadTime();
    }
    return 3;
}

// Never looks at its events.
uint32_t StubbornProcedure(void* argument)
{
    SWorker& worker = *static_cast<SWorker*>(argument);
    worker.started = true;
    while (!worker.release.load()) {
        GiveupThreadTime();
    }
    return 5;
}

// Sleeps in WaitUntil until released or its wait-for event is set: exit
// code 1 when the condition came true, 2 when a stop ended the wait.
uint32_t ConditionProcedure(void* argument)
{
    SWorker& worker = *static_cast<SWorker*>(argument);
    CThread* self = worker.thread.load();
    worker.started = true;
    // The condition counts how often it is asked, so a test can tell that the thread has looked at
    // least once.
    const int ready = self->WaitUntil([&worker, self] {
        ++worker.passes;
        return worker.release.load() || self->IsWaitForEventSet() != 0;
    });
    return ready != 0 ? 1 : 2;
}

// Made suspended so the procedure finds its thread pointer set, then started.
std::unique_ptr<CThread> StartThread(ThreadProcedure procedure, SWorker& worker, int withWaitForEvent = 0)
{
    auto thread = std::make_unique<CThread>(procedure, &worker, 0, 1, withWaitForEvent);
    worker.thread = thread.get();
    thread->Resume();
    return thread;
}
} // namespace

TEST(Thread, StopWaitsForTheExitAndASecondStopAnswersAtOnce)
{
    SWorker worker;
    auto thread = StartThread(CooperativeProcedure, worker);
    ASSERT_TRUE(WaitUntil([&] { return worker.passes.load() > 0; }));
    EXPECT_NE(thread->GetThreadID(), INVALID_THREAD_ID);
    // Before the end the exit code reads as still active; after it, the code is 7 and the thread
    // id is invalid.
    EXPECT_EQ(thread->getExitCode(), THREAD_STILL_ACTIVE);

    EXPECT_EQ(thread->Stop(1), 1);
    EXPECT_EQ(thread->IsRunning(0), 0);
    EXPECT_EQ(thread->getExitCode(), 7u);
    EXPECT_EQ(thread->GetThreadID(), INVALID_THREAD_ID);
    EXPECT_EQ(thread->Stop(1), 1);
}

TEST(Thread, StopWithoutWaitingDeliversTheStopAndLeavesTheThreadRunning)
{
    SWorker worker;
    auto thread = StartThread(LingeringProcedure, worker);
    // Answers 1 because the stop was delivered, not because the thread has ended.
    EXPECT_EQ(thread->Stop(0), 1);
    ASSERT_TRUE(WaitUntil([&] { return worker.sawStop.load(); }));
    EXPECT_EQ(thread->IsRunning(0), 1);
    worker.release = true;
    EXPECT_EQ(thread->IsRunning(5000), 0);
    EXPECT_EQ(thread->getExitCode(), 3u);
}

TEST(Thread, StopOfAThreadThatNeverChecksReturnsAfterTheLimitWithAWarning)
{
    CTestLog log;
    SWorker worker;
    auto thread = StartThread(StubbornProcedure, worker);
    ASSERT_TRUE(WaitUntil([&] { return worker.started.load(); }));

    // Waits up to 100 ms for an exit that cannot come, since release is still false, and answers
    // 0.
    EXPECT_EQ(thread->Stop(1, 100), 0);
    EXPECT_EQ(thread->IsRunning(0), 1);
    EXPECT_NE(log.Read().find("WARNING: CThread::Stop:"), std::string::npos);

    worker.release = true;
    EXPECT_EQ(thread->IsRunning(5000), 0);
    EXPECT_EQ(thread->getExitCode(), 5u);
}

TEST(Thread, PauseParksTheThreadAtItsCheckAndResumeLetsItGoOn)
{
    SWorker worker;
    auto thread = StartThread(CooperativeProcedure, worker);
    ASSERT_TRUE(WaitUntil([&] { return worker.passes.load() > 0; }));

    ASSERT_EQ(thread->Pause(), 1);
    EXPECT_EQ(thread->IsSuspended(), 1);
    // Read after Pause has answered 1, when the thread is parked, so the number should not move
    // until Resume.
    const uint32_t parkedAt = worker.passes.load();
    EXPECT_EQ(thread->IsRunning(20), 1);   // a short bounded wait: no pass may run meanwhile
    EXPECT_EQ(worker.passes.load(), parkedAt);
    EXPECT_EQ(thread->Pause(), 1);         // already suspended: nothing changes

    thread->Resume();
    EXPECT_EQ(thread->IsSuspended(), 0);
    EXPECT_EQ(thread->IsPauseRequested(), 0);
    EXPECT_TRUE(WaitUntil([&] { return worker.passes.load() > parkedAt; }));
    EXPECT_EQ(thread->Stop(1), 1);
}

TEST(Thread, StopOfAPausedThreadResumesItSoItSeesTheStop)
{
    SWorker worker;
    auto thread = StartThread(CooperativeProcedure, worker);
    ASSERT_TRUE(WaitUntil([&] { return worker.passes.load() > 0; }));
    ASSERT_EQ(thread->Pause(), 1);
    EXPECT_EQ(thread->Stop(1), 1);
    EXPECT_EQ(thread->getExitCode(), 7u);
}

TEST(Thread, ThreadMadeSuspendedStartsOnlyWhenResumedOrStopped)
{
    SWorker worker;
    CThread thread(CooperativeProcedure, &worker, 0, 1, 0);
    worker.thread = &thread;
    EXPECT_EQ(thread.IsSuspended(), 1);
    // A thread not yet started counts as suspended and as running at the same time.
    EXPECT_EQ(thread.IsRunning(10), 1);
    EXPECT_FALSE(worker.started.load());
    EXPECT_EQ(thread.Pause(), 1);   // suspended: nothing to do

    // Stop resumes it; the procedure starts, sees the stop and ends.
    EXPECT_EQ(thread.Stop(1), 1);
    EXPECT_TRUE(worker.started.load());
    // The procedure asks for the stop before its first pass, so it started yet counted none.
    EXPECT_EQ(worker.passes.load(), 0u);
    EXPECT_EQ(thread.getExitCode(), 7u);
}

TEST(Thread, DestroyingANeverResumedThreadDoesNotRunItsProcedure)
{
    SWorker worker;
    {
        // This procedure sets started as its first act, so a run during destruction would show.
        CThread thread(StubbornProcedure, &worker, 0, 1, 0);
        worker.thread = &thread;
    }
    EXPECT_FALSE(worker.started.load());
}

TEST(Thread, EndedThreadAnswersStopAndPauseWithoutWaiting)
{
    SWorker worker;
    // Set before the start, so the procedure returns at its first look.
    worker.release = true;
    auto thread = StartThread(StubbornProcedure, worker);
    ASSERT_EQ(thread->IsRunning(5000), 0);
    EXPECT_EQ(thread->Pause(), 1);
    EXPECT_EQ(thread->IsSuspended(), 0);
    EXPECT_EQ(thread->Stop(1), 1);
    EXPECT_EQ(thread->getExitCode(), 5u);
}

TEST(Thread, WaitForEventReportsTimeOutOnlyWhenTheThreadHasAnEvent)
{
    SWorker worker;
    worker.release = true;
    auto without = StartThread(StubbornProcedure, worker, 0);
    // Without an event the wait answers 0, the same as for an event that is set; the 0 from
    // SetWaitForEvent tells the two apart.
    EXPECT_EQ(without->WaitForEvent(1000), 0u);
    EXPECT_EQ(without->SetWaitForEvent(), 0);
    EXPECT_EQ(without->ResetWaitForEvent(), 0);

    SWorker other;
    other.release = true;
    auto with = StartThread(StubbornProcedure, other, 1);
    // A limit of 0 just asks for the state: time-out before the set, 0 after it, time-out again
    // after the reset.
    EXPECT_EQ(with->WaitForEvent(0), THREAD_WAIT_TIMEOUT);
    EXPECT_EQ(with->SetWaitForEvent(), 1);
    EXPECT_EQ(with->WaitForEvent(0), 0u);
    EXPECT_EQ(with->ResetWaitForEvent(), 1);
    EXPECT_EQ(with->WaitForEvent(0), THREAD_WAIT_TIMEOUT);
    EXPECT_EQ(without->Stop(1), 1);
    EXPECT_EQ(with->Stop(1), 1);
}

TEST(Thread, WaitUntilSleepsUntilItsConditionIsWokenTrueOrAStop)
{
    // The first row changes a flag and must call Wake; the second sets the event, which wakes the
    // thread itself; the third wakes it for nothing, so that a stop has to end the wait.
    struct SCase { const char* name; int withEvent; bool release; bool setEvent; uint32_t exitCode; };
    const SCase cases[] = {
        {"released and woken", 0, true, false, 1},
        {"the wait-for event wakes by itself", 1, false, true, 1},
        {"woken while still false, then stopped", 0, false, false, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SWorker worker;
        auto thread = StartThread(ConditionProcedure, worker, c.withEvent);
        // The condition is asked on entry: a change before the sleep is not lost.
        ASSERT_TRUE(WaitUntil([&] { return worker.passes.load() > 0; }));
        if (c.release) {
            // Changed before Wake, so the condition is true when the woken thread asks again.
            worker.release = true;
            thread->Wake();
        } else if (c.setEvent) {
            thread->SetWaitForEvent();
        } else {
            // Taken before Wake; a higher count afterwards shows that the thread asked once more.
            const uint32_t asked = worker.passes.load();
            thread->Wake();
            // It looks again and sleeps on.
            EXPECT_TRUE(WaitUntil([&] { return worker.passes.load() > asked; }));
            EXPECT_EQ(thread->IsRunning(20), 1);
            EXPECT_EQ(thread->Stop(1), 1);
        }
        EXPECT_EQ(thread->IsRunning(5000), 0);
        EXPECT_EQ(thread->getExitCode(), c.exitCode);
    }
}

TEST(Thread, KillCannotKillButDetachesAfterTheLimit)
{
    CTestLog log;
    SWorker worker;
    auto thread = StartThread(StubbornProcedure, worker);
    ASSERT_TRUE(WaitUntil([&] { return worker.started.load(); }));
    EXPECT_EQ(thread->Kill(50), 0);
    EXPECT_NE(log.Read().find("WARNING: CThread::Kill:"), std::string::npos);
    // Detached, the thread still reports its end through the shared state.
    worker.release = true;
    EXPECT_EQ(thread->IsRunning(5000), 0);
    EXPECT_EQ(thread->getExitCode(), 5u);
}

TEST(Thread, StopAllThreadsStopsCooperativeThreadsAndGivesUpOnStubbornOnes)
{
    CTestLog log;
    // Threads made elsewhere may already be registered, so the count is compared with this one.
    const size_t before = GetRegisteredThreadCount();
    SWorker a;
    SWorker b;
    SWorker stubborn;
    auto threadA = StartThread(CooperativeProcedure, a);
    auto threadB = StartThread(CooperativeProcedure, b);
    auto threadS = StartThread(StubbornProcedure, stubborn);
    EXPECT_EQ(GetRegisteredThreadCount(), before + 3);
    ASSERT_TRUE(WaitUntil([&] { return stubborn.started.load(); }));

    // The answer is the number of threads that did not end in time: the two cooperative ones do,
    // the stubborn one does not.
    EXPECT_EQ(StopAllThreads(300), 1u);
    // The registry is empty, though the stubborn thread is still running.
    EXPECT_EQ(GetRegisteredThreadCount(), 0u);
    EXPECT_EQ(threadA->getExitCode(), 7u);
    EXPECT_EQ(threadB->getExitCode(), 7u);
    EXPECT_EQ(threadS->IsRunning(0), 1);
    EXPECT_NE(log.Read().find("WARNING: StopAllThreads:"), std::string::npos);

    stubborn.release = true;
    EXPECT_EQ(threadS->IsRunning(5000), 0);
}

TEST(Thread, RegistryStaysConsistentWhileThreadsAreMadeOnManyThreads)
{
    const size_t before = GetRegisteredThreadCount();
    auto churn = [] {
        for (int i = 0; i < 25; ++i) {
            SWorker worker;
            // Released in advance, or Stop would wait for a thread that does not look at its
            // events.
            worker.release = true;
            // Made with 0 where StartThread passes 1, and so without a Resume. Four makers with 25
            // threads apiece put 100 through the registry.
            CThread thread(StubbornProcedure, &worker, 0, 0, 0);
            (void)GetRegisteredThreadCount();
            thread.Stop(1);
        }
    };
    std::vector<std::thread> makers;
    for (int i = 0; i < 4; ++i) {
        makers.emplace_back(churn);
    }
    for (std::thread& maker : makers) {
        maker.join();
    }
    EXPECT_EQ(GetRegisteredThreadCount(), before);
}
