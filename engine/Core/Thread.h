#pragma once

#include <atomic>
#include <cstddef>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Core/EventSem.h"

// The thread's body: gets the constructor's argument (the CThread itself when
// that was null) and returns the exit code.
using ThreadProcedure = uint32_t (*)(void* argument);

// getExitCode while the thread runs.
constexpr uint32_t THREAD_STILL_ACTIVE = 259;
// WaitForEvent when its time ran out.
constexpr uint32_t THREAD_WAIT_TIMEOUT = 258;

// Upper bounds of the waits of Stop, Pause, Kill, the destructor and
// StopAllThreads: a thread that never reaches its checks must not hang the
// caller, least of all the shutdown.
constexpr uint32_t THREAD_STOP_TIME_LIMIT_MS = 5000;
constexpr uint32_t THREAD_PAUSE_TIME_LIMIT_MS = 5000;
constexpr uint32_t STOP_ALL_THREADS_TIME_LIMIT_MS = 10000;

constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;

struct SThreadState;

// Every thread the program starts: the graphics thread, the definition
// loaders, the computer-player threads, the multiplayer helpers. Each has a
// stop, a pause and a ready-to-pause event, and may have a wait-for event.
//
// The procedure follows one protocol, on which Stop and Pause rely: each
// pass first asks isStopEventSignaled(0) and ends when it is true; then asks
// isPauseEventSignaled(0) and, when true, calls SetIsReadyToPause(1) and
// starts the next pass; otherwise it does its work.
//
// Suspending is cooperative: Suspend (and Pause) mark the thread, and the
// thread parks inside its next isStopEventSignaled or isPauseEventSignaled
// call until Resume. A thread cannot be killed: Kill and the destructor ask
// it to stop, join it within a time limit and detach it, after logging, when
// the limit runs out.
//
// The object outlives its thread: owners call Stop, then delete it. Every
// live CThread sits in a process-wide registry that StopAllThreads walks.
//
// Threads: the controlling methods (Stop, Pause, Suspend, Resume, Kill, the
// setters) on any controlling thread; the protocol checks, SetIsReadyToPause
// and WaitForEvent on the thread itself. The marks are atomic; the
// suspension, the end and the exit code live in m_State under its lock, so
// that a detached thread can finish without touching a destroyed object.
class CThread
{
public:
    // stackSize is accepted for the callers' sake; the standard library
    // starts every thread with the default stack. A thread that could not
    // be started is logged with "ERROR: " and reads as ended (IsValid 0).
    CThread(ThreadProcedure procedure, void* argument, uint32_t stackSize, int createSuspended,
            int withWaitForEvent);
    // Does not stop a running thread on purpose; owners Stop it first. One
    // still running here is asked to stop and joined within
    // THREAD_STOP_TIME_LIMIT_MS, then detached with a "WARNING: " line.
    virtual ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // 1 when the thread was started.
    int IsValid() const;

    // 1 when the thread has not ended within waitMs.
    int IsRunning(uint32_t waitMs);
    // THREAD_STILL_ACTIVE while it runs (or has not started).
    uint32_t getExitCode() const;

    // On the thread itself these park it first while it is suspended.
    int isStopEventSignaled(uint32_t waitMs);
    int isPauseEventSignaled(uint32_t waitMs);

    // Asks the thread to stop and waits up to timeLimitMs for it to end.
    // 1 when it ended, 0 (after a "WARNING: " line) when it was detached.
    int Kill(uint32_t timeLimitMs = THREAD_STOP_TIME_LIMIT_MS);
    // Waits without limit until the thread has ended.
    void Wait();

    // 0 on a thread that has ended.
    int Suspend();
    // Lets a parked or not yet started thread run; clears the suspended,
    // pause-requested and stop-requested marks.
    int Resume();

    // Stored only: the standard library offers no thread priorities.
    int SetPriority(int priority);
    int GetPriority() const { return m_Priority.load(); }

    // Posts (ready nonzero) or clears the ready-to-pause event, then yields.
    // On the thread itself.
    void SetIsReadyToPause(int ready);

    // INVALID_THREAD_ID after a completed Stop.
    uint32_t GetThreadID() const { return m_ThreadId.load(); }
    int IsSuspended() const;
    void SetName(const char* name);
    std::string GetName() const;
    void SetAutoResetWaitForEvent(int autoReset) { m_AutoResetWaitFor = autoReset != 0 ? 1 : 0; }
    int AutoResetWaitForEvent() const { return m_AutoResetWaitFor.load(); }

    // 0 when the thread has no wait-for event, else 1.
    int SetWaitForEvent();
    int ResetWaitForEvent();
    // 0 when the event came within waitMs or the thread has none;
    // THREAD_WAIT_TIMEOUT when the time ran out.
    uint32_t WaitForEvent(uint32_t waitMs);
    // 1 while the wait-for event is posted (0 without one).
    int IsWaitForEventSet() const;

    // Sleeps, without a time step, until ready() answers true or a stop is
    // asked for: 1 for the first, 0 for a stop. ready is asked at once and
    // again at every Wake, SetWaitForEvent, stop and pause request, under
    // the wake lock: it may read atomics and take locks of its own, but none
    // that a caller of Wake holds. A pause request only wakes it: a ready()
    // that should give way to the pause asks IsPauseRequested. On the
    // thread itself, which parks first while it is suspended.
    int WaitUntil(const std::function<bool()>& ready);
    // After a change of what a WaitUntil of the thread reads, so that it
    // looks again. Any thread.
    void Wake();

    // 1 when the stop was delivered (and, with waitForExit, the thread ended);
    // 1 at once when a stop was already requested. With waitForExit, 0 after
    // a "WARNING: " line when the thread has not ended within timeLimitMs.
    // Called on the thread itself it never waits for the exit.
    int Stop(int waitForExit, uint32_t timeLimitMs = THREAD_STOP_TIME_LIMIT_MS);
    // 1 once the thread has reached its pause check and is parked (or when it
    // has ended or was already suspended). 0 after a "WARNING: " line when it
    // did not reach the check within timeLimitMs; the pause request is then
    // withdrawn so the thread carries on.
    int Pause(uint32_t timeLimitMs = THREAD_PAUSE_TIME_LIMIT_MS);

    int IsStopRequested() const { return m_StopRequested.load(); }
    int IsPauseRequested() const { return m_PauseRequested.load(); }

private:
    friend uint32_t StopAllThreads(uint32_t timeLimitMs);

    // 1 when the thread ended within waitMs.
    bool WaitForEnd(uint32_t waitMs) const;
    bool IsCalledFromOwnThread() const;
    void ParkWhileSuspended();
    // Joins a thread that has ended; never the calling thread itself.
    void JoinIfEnded();
    // The common end of Kill and the destructor.
    bool StopAndJoin(uint32_t timeLimitMs, const char* caller);

    std::shared_ptr<SThreadState> m_State;
    std::mutex m_JoinLock;                       // guards m_Thread
    std::thread m_Thread;
    std::atomic<uint32_t> m_ThreadId{0xFFFFFFFFu};
    uint32_t m_OwnId = 0xFFFFFFFFu;              // the thread's engine id, kept after Stop
    EventSem m_StopEvent;
    EventSem m_PauseEvent;
    EventSem m_ReadyToPauseEvent;
    std::unique_ptr<EventSem> m_WaitForEvent;    // null when made without one
    std::atomic<uint32_t> m_StopRequested{0};
    std::atomic<uint32_t> m_PauseRequested{0};
    std::atomic<int> m_AutoResetWaitFor{0};
    std::atomic<int> m_Priority{THREAD_PRIORITY_NORMAL};
    int m_RegistryPins = 0;                      // guarded by the registry's lock
    // WaitUntil sleeps on m_WakeSignal; a waker takes m_WakeLock after its
    // change, so the change is never missed between a test and the sleep.
    std::mutex m_WakeLock;
    std::condition_variable m_WakeSignal;
};

// Stops every registered thread except the calling one, waiting for each
// within the overall limit; the shell calls it when the main window closes.
// The objects are not deleted. Returns the number of threads given up on
// still running, each logged with a "WARNING: " line.
uint32_t StopAllThreads(uint32_t timeLimitMs = STOP_ALL_THREADS_TIME_LIMIT_MS);

// The number of live CThread objects.
size_t GetRegisteredThreadCount();

// Yields the rest of the calling thread's time slice.
void GiveupThreadTime();
