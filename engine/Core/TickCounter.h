#pragma once

#include <cstdint>
#include <memory>

#include "platform/os/HResult.h"

#include "engine/Core/KVLinkedList.h"

class EventSem;

// Turns elapsed time into ticks at a fixed rate over the performance
// counter. In counting mode (the mode of every counter in the program) the
// ticks that fell due add to a pending count; in event mode they post an
// EventSem. Counters chain through KVLinkedList for UpdateTickCounters.
//
// Typical use: UpdateTickCounters, then when IsTickPending do the tick's
// work once and ClearPendingTicks; ticks that fell due within one frame are
// consumed by one piece of work.
//
// Threads: one thread drives a counter; in event mode other threads may wait
// on GetEvent().
class TickCounter : public KVLinkedList
{
public:
    // Measured rates below this are raised to it.
    static constexpr uint32_t MIN_MEASURED_RATE = 30;
    // Checks a rate-set countdown takes.
    static constexpr uint32_t COUNTDOWN_CHECKS = 150;

    // A new counter posts one tick on every update until a rate is set.
    explicit TickCounter(int useEvent = 0);
    ~TickCounter() override;

    void UseEvent(int useEvent);
    // Re-reads the counter frequency, restarts the schedule from now with a
    // period of 0 and clears the pending ticks.
    void Reset();

    // E_INVALIDARG for 0, with an "ERROR: " line; the counter is unchanged.
    HRESULT SetTickRate(uint32_t ticksPerSecond);
    // seconds 0 gives one tick on every update. E_INVALIDARG for a negative,
    // non-finite or out-of-range value, with an "ERROR: " line; the counter is
    // unchanged.
    HRESULT SetSecondsPerTick(float seconds);

    bool IsTickPending() const;
    void PostTick();
    void ClearPendingTicks();
    // Clears the pending ticks and schedules the next one a full period from now.
    void ResetPending();
    // The same from a given counter reading, for callers that keep their own clock.
    void ResetPendingAt(int64_t now);

    // Milliseconds since Reset by the system tick count.
    uint32_t QuerySystemTick() const;

    // Measures the rate at which CheckTickCountdown is called: the first check
    // marks the start, COUNTDOWN_CHECKS more set the rate to the mean rate
    // those calls came in at (at least MIN_MEASURED_RATE).
    void StartTickRateSetCountdown();
    void CancelTickRateSetCountdown();
    // millisecondsSinceReset: the caller's QuerySystemTick.
    void CheckTickCountdown(uint32_t millisecondsSinceReset);

    // Posts every tick that fell due by the counter reading now.
    void Update(int64_t now);

    uint32_t GetTickRate() const { return m_TickRate; }
    uint32_t GetPendingCount() const { return m_Pending; }
    int64_t GetPeriod() const { return m_Period; }
    int64_t GetNextTick() const { return m_NextTick; }
    // Null in counting mode.
    EventSem* GetEvent() const { return m_Event.get(); }
    TickCounter* GetNextCounter() const { return static_cast<TickCounter*>(GetNext()); }

    // The performance-counter frequency the counters share, read by every Reset.
    static int64_t GetFrequency();

private:
    static constexpr uint32_t FLAG_COUNTING = 1;

    uint32_t m_StartTick = 0;          // system tick count at Reset, in ms
    uint32_t m_TickRate = 30;          // ticks per second; 0 after SetSecondsPerTick
    uint32_t m_Countdown = 0;          // checks left; 0 when no countdown runs
    uint32_t m_CountdownStart = 0;     // ms since Reset of the first check
    bool m_CountdownStarted = false;   // the first check was made
    std::unique_ptr<EventSem> m_Event; // event mode only
    uint32_t m_Flags = 0;
    uint32_t m_Pending = 0;            // counting mode
    int64_t m_Period = 0;              // counter units per tick; 0: one tick each update
    int64_t m_NextTick = 0;            // counter reading at which the next tick falls due
};

// Updates first and every counter chained after it with one counter reading.
void UpdateTickCounters(TickCounter* first);
// The same at a given reading, for callers that already hold one.
void UpdateTickCountersAt(TickCounter* first, int64_t now);
