#pragma once

#include <atomic>
#include <cstdint>

#include "engine/Core/Thread.h"

// A thread that runs Run at a fixed interval until Run returns 0 or the
// thread is stopped; it follows the CThread stop/pause protocol on every pass.
// With a wait-for event, a pass runs only when the event comes (checked for
// 10 ms); with auto-reset set, the event is cleared after each run.
//
// A derived class whose Run uses its own members starts the helper
// suspended and calls Resume at the end of its own constructor: a helper
// started at once may call Run before the derived object is complete. Owners
// Stop the thread before deleting the object for the same reason.
//
// Threads: Run on the helper's thread; the rest as CThread.
class CThreadHelper : public CThread
{
public:
    // intervalMs 0: no sleep between passes and an elapsed time of 0.
    CThreadHelper(uint32_t stackSize, int startSuspended, int withWaitForEvent, uint32_t intervalMs);

    // Returns 0 to end the thread. elapsedMs is the time since the previous
    // run (since the thread started for the first), 0 with interval 0.
    virtual int Run(uint32_t elapsedMs) = 0;

    uint32_t GetInterval() const { return m_IntervalMs; }

private:
    static uint32_t Procedure(void* argument);

    uint32_t m_IntervalMs;
};

// A thread helper with a time limit: OnUpdate runs on every pass until the
// accumulated elapsed time passes the limit, then OnTimeLimit runs once and
// the thread ends. Cancel ends it without OnTimeLimit. With interval 0 no time
// accumulates, so the limit is never reached.
//
// Threads: Cancel from any thread; the rest on the helper's thread.
class CWaitThreadHelper : public CThreadHelper
{
public:
    CWaitThreadHelper(uint32_t timeLimitMs, int startSuspended, int withWaitForEvent, uint32_t intervalMs);

    int Run(uint32_t elapsedMs) override;
    virtual void OnUpdate(uint32_t elapsedMs) {}
    virtual void OnTimeLimit() = 0;

    // Marks the helper cancelled and asks the thread to stop without waiting.
    void Cancel();
    int IsCancelled() const { return m_Cancelled.load(); }
    uint32_t GetAccumulated() const { return m_AccumulatedMs.load(); }

private:
    uint32_t m_TimeLimitMs;
    std::atomic<uint32_t> m_AccumulatedMs{0};
    std::atomic<int> m_Cancelled{0};
};
