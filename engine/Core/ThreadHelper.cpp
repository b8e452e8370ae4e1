/*
 * Repeats a derived class's Run on its own thread, with stop and pause checks before and after
 * each run. The constructor gives CThread the static procedure, which recovers the object from its
 * argument and loops until a stop is seen or Run returns 0. CWaitThreadHelper supplies a Run that
 * adds up the elapsed times and picks OnUpdate or OnTimeLimit.
 */
#include "engine/Core/ThreadHelper.h"

#include "platform/os/Clock.h"

#include "engine/Core/LapTimer.h"

namespace
{
// The helper's wait for its wait-for event on each pass, in milliseconds.
constexpr uint32_t WAIT_FOR_EVENT_MS = 10;

void YieldTwice()
{
    platform::YieldThread();
    platform::YieldThread();
}
} // namespace

CThreadHelper::CThreadHelper(uint32_t stackSize, int startSuspended, int withWaitForEvent,
                             uint32_t intervalMs)
    : CThread(&CThreadHelper::Procedure, nullptr, stackSize, 1, withWaitForEvent), m_IntervalMs(intervalMs)
{
    // The base is always created suspended, because m_IntervalMs is set only after the CThread
    // constructor returns and the procedure reads it.
    if (startSuspended == 0) {
        Resume();
    }
}

uint32_t CThreadHelper::Procedure(void* argument)
{
    // The null argument makes CThread pass itself, so the pointer has to become a CThread again
    // before the downcast.
    CThreadHelper* self = static_cast<CThreadHelper*>(static_cast<CThread*>(argument));
    CLapTimer timer;
    uint32_t elapsedMs = 0;
    while (self->isStopEventSignaled(0) == 0) {
        if (self->isPauseEventSignaled(0) != 0) {
            self->SetIsReadyToPause(1);
            YieldTwice();
            continue;
        }
        // Without a wait-for event this returns 0, so Run is called on every pass.
        const bool eventCame = self->WaitForEvent(WAIT_FOR_EVENT_MS) == 0;
        if (eventCame) {
            // Taken before the pass, not after it: a signal given while Run
            // works must bring one more pass, not be wiped out unseen.
            if (self->AutoResetWaitForEvent() != 0) {
                self->ResetWaitForEvent();
            }
            if (self->m_IntervalMs != 0) {
                timer.Lap();
                elapsedMs = timer.GetLapMilliseconds();
            }
            if (self->Run(elapsedMs) == 0) {
                break;
            }
        }
        // Asked again so that a stop requested during Run is not held up by the interval's sleep.
        if (self->isStopEventSignaled(0) != 0) {
            break;
        }
        if (self->isPauseEventSignaled(0) != 0) {
            self->SetIsReadyToPause(1);
            YieldTwice();
        } else if (self->m_IntervalMs != 0) {
            platform::SleepMs(self->m_IntervalMs);
        }
    }
    return 0;
}

CWaitThreadHelper::CWaitThreadHelper(uint32_t timeLimitMs, int startSuspended, int withWaitForEvent,
                                     uint32_t intervalMs)
    : CThreadHelper(0, startSuspended, withWaitForEvent, intervalMs), m_TimeLimitMs(timeLimitMs)
{
}

int CWaitThreadHelper::Run(uint32_t elapsedMs)
{
    if (m_Cancelled.load() != 0) {
        return 0;
    }
    const uint32_t before = m_AccumulatedMs.load();
    // Saturates: a wrapped sum would restart the limit.
    const uint32_t accumulated = before + elapsedMs < before ? UINT32_MAX : before + elapsedMs;
    m_AccumulatedMs = accumulated;
    // With a limit of 100, a sum of exactly 100 still updates; 90 + 20 = 110 ends the thread.
    if (accumulated <= m_TimeLimitMs) {
        OnUpdate(elapsedMs);
        return 1;
    }
    OnTimeLimit();
    return 0;
}

void CWaitThreadHelper::Cancel()
{
    m_Cancelled = 1;
    Stop(0);
}
