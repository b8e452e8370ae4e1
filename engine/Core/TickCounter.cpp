/*
 * Turns performance counter readings into ticks that are either counted or signalled through an
 * event. Update compares the given time with m_NextTick, posts what has fallen due and moves
 * m_NextTick on by whole periods. The period comes from a rate, a length in seconds or the
 * countdown, each scaled by the shared frequency. Reset clears the period, so a rate has to be set
 * after it, not before.
 */
#include "engine/Core/TickCounter.h"

#include "platform/os/Clock.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/EventSem.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace
{
// Shared by every counter; 0 until the first Reset or GetFrequency.
std::atomic<int64_t> g_Frequency{0};
} // namespace

TickCounter::TickCounter(int useEvent)
{
    UseEvent(useEvent);
}

TickCounter::~TickCounter() = default;

void TickCounter::UseEvent(int useEvent)
{
    if (useEvent != 0) {
        m_Flags &= ~FLAG_COUNTING;
        if (!m_Event) {
            m_Event = std::make_unique<EventSem>();
        }
    } else {
        m_Flags |= FLAG_COUNTING;
        m_Event.reset();
    }
}

void TickCounter::Reset()
{
    const int64_t frequency = platform::GetPerformanceFrequency();
    if (frequency <= 0) {
        DebugMessage("*** QueryPerformanceFrequency returned FALSE ***");
    } else {
        g_Frequency = frequency;
    }
    m_NextTick = platform::GetPerformanceCounter();
    // With period 0 each Update posts one tick, until a rate or length is set.
    m_Period = 0;
    m_StartTick = platform::GetTickCount();
    m_Pending = 0;
}

HRESULT TickCounter::SetTickRate(uint32_t ticksPerSecond)
{
    if (ticksPerSecond == 0) {
        EchoDebugMessage("ERROR: TickCounter::SetTickRate: rate 0 refused, rate stays %u", m_TickRate);
        return E_INVALIDARG;
    }
    m_TickRate = ticksPerSecond;
    // Whole counts only: a frequency of 10000000 at 60 ticks gives 166666, the remainder dropped.
    // A rate above the frequency gives period 0.
    m_Period = GetFrequency() / int64_t(ticksPerSecond);
    m_Pending = 0;
    return S_OK;
}

HRESULT TickCounter::SetSecondsPerTick(float seconds)
{
    // Worked out in double, so that an oversized length can be refused below before the conversion
    // to int64_t would overflow.
    const double period = double(GetFrequency()) * double(seconds);
    // A negative period would never catch up with the clock.
    if (!std::isfinite(seconds) || seconds < 0.0f || period >= 9.0e18) {
        EchoDebugMessage("ERROR: TickCounter::SetSecondsPerTick: %g seconds refused, period unchanged",
                         double(seconds));
        return E_INVALIDARG;
    }
    m_Period = int64_t(period);
    m_Pending = 0;
    m_TickRate = 0;
    return S_OK;
}

bool TickCounter::IsTickPending() const
{
    if (m_Event) {
        return m_Event->IsPosted() != 0;
    }
    return m_Pending != 0;
}

void TickCounter::PostTick()
{
    if (m_Event) {
        m_Event->Post();
    } else if (m_Pending != std::numeric_limits<uint32_t>::max()) {
        ++m_Pending;
    }
}

void TickCounter::ClearPendingTicks()
{
    if (m_Event) {
        m_Event->Reset();
    } else {
        m_Pending = 0;
    }
}

void TickCounter::ResetPending()
{
    ResetPendingAt(platform::GetPerformanceCounter());
}

void TickCounter::ResetPendingAt(int64_t now)
{
    ClearPendingTicks();
    // The next tick falls due one full period after now, whatever was owed before.
    m_NextTick = now + m_Period;
}

uint32_t TickCounter::QuerySystemTick() const
{
    return platform::GetTickCount() - m_StartTick;
}

void TickCounter::StartTickRateSetCountdown()
{
    m_Countdown = COUNTDOWN_CHECKS;
    m_CountdownStart = 0;
    m_CountdownStarted = false;
}

void TickCounter::CancelTickRateSetCountdown()
{
    m_Countdown = 0;
}

void TickCounter::CheckTickCountdown(uint32_t millisecondsSinceReset)
{
    if (m_Countdown == 0) {
        return;
    }
    // A flag, not a start of 0, marks the first check: the first check may
    // well come in the very millisecond of the Reset.
    if (!m_CountdownStarted) {
        // This check only records the start and leaves m_Countdown alone, so the new period is set
        // COUNTDOWN_CHECKS calls later.
        m_CountdownStart = QuerySystemTick();
        m_CountdownStarted = true;
        return;
    }
    --m_Countdown;
    if (m_Countdown != 0) {
        return;
    }
    uint32_t rate = (millisecondsSinceReset - m_CountdownStart) / COUNTDOWN_CHECKS;
    if (rate < MIN_MEASURED_RATE) {
        rate = MIN_MEASURED_RATE;
    }
    m_TickRate = rate;
    m_Period = GetFrequency() / int64_t(rate);
    m_Pending = 0;
}

void TickCounter::Update(int64_t now)
{
    if (m_Period <= 0) {
        // Keeps m_NextTick level with the clock, so that a period set later does not find a long
        // gap and post a burst of ticks.
        m_NextTick = now;
        PostTick();
        return;
    }
    if (now <= m_NextTick) {
        return;
    }
    // As many periods as it takes for the next tick to be no earlier than now,
    // counted in one step: a counter left alone for long must not loop per tick.
    const uint64_t gap = uint64_t(now) - uint64_t(m_NextTick);
    const uint64_t period = uint64_t(m_Period);
    // Rounds up: with the next tick at 100, period 30 and now 170, the gap of 70 gives 2 + 1 = 3
    // ticks and the next at 190. At now 160 it gives 2 and the next at 160, which is not posted
    // until the clock has passed it.
    const uint64_t missed = gap / period + (gap % period != 0 ? 1 : 0);
    m_NextTick = int64_t(uint64_t(m_NextTick) + missed * period);
    if (m_Event) {
        // One post stands for however many periods were missed; only counting mode keeps their
        // number.
        m_Event->Post();
        return;
    }
    // Summed in 64 bits so that a count too large for m_Pending stops at its maximum instead of
    // wrapping to a small one.
    const uint64_t pending = uint64_t(m_Pending) + missed;
    m_Pending = pending > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                                 : uint32_t(pending);
}

int64_t TickCounter::GetFrequency()
{
    if (g_Frequency.load() == 0) {
        const int64_t frequency = platform::GetPerformanceFrequency();
        // A failed query leaves 0, so the next call asks again.
        g_Frequency = frequency > 0 ? frequency : 0;
    }
    return g_Frequency.load();
}

void UpdateTickCounters(TickCounter* first)
{
    // The clock is read once, so all counters in the list are measured against the same moment.
    UpdateTickCountersAt(first, platform::GetPerformanceCounter());
}

void UpdateTickCountersAt(TickCounter* first, int64_t now)
{
    for (TickCounter* counter = first; counter != nullptr; counter = counter->GetNextCounter()) {
        counter->Update(now);
    }
}
