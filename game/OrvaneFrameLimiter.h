#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class TickCounter;

// Paces the game's frames to the display. A periodic timer sets an
// auto-reset event ("OrvaneFrameLimit") once every refresh period; a frame
// to the screen waits for it at most FRAME_WAIT_MS. When the wait times out
// the frame is still drawn if the draw manager's 1/60 s tick counter has a
// tick due, so a display whose timer runs slow never stalls the game below
// 60 frames a second; otherwise the frame is skipped.
//
// The clock, the refresh-rate query, the timer and the wait are virtual so
// that tests step them by hand.
//
// Threads: WaitForFrame on the drawing thread; the timer's own thread only
// sets the event, guarded by m_EventLock.
class COrvaneFrameLimiter
{
public:
    // The longest a frame that is not due waits before it gives up.
    static constexpr uint32_t FRAME_WAIT_MS = 7;
    // The tick counter's rate: a frame is drawn at least this often.
    static constexpr uint32_t FALLBACK_TICKS_PER_SECOND = 60;
    static constexpr int32_t DEFAULT_REFRESH_HZ = 60;
    static constexpr int32_t MIN_REFRESH_HZ = 50;
    static constexpr int32_t MAX_REFRESH_HZ = 120;

    COrvaneFrameLimiter() = default;
    // Stops the timer.
    virtual ~COrvaneFrameLimiter();
    COrvaneFrameLimiter(const COrvaneFrameLimiter&) = delete;
    COrvaneFrameLimiter& operator=(const COrvaneFrameLimiter&) = delete;

    // The timer's period in ms: 60 Hz for a display that reports 0 (or
    // less), else the rate clamped to 50..120 Hz; 1000 / rate, whole ms.
    static uint32_t GetTimerPeriodMs(int32_t refreshHz);

    // One frame's pacing. The first call starts the timer at the display's
    // period with the event set, so the first frame is drawn at once. True
    // when the frame is due: the timer fired since the last due frame, or
    // ticks (may be null: then only the timer counts) has a tick pending
    // after it was advanced to now. A due frame restarts the tick
    // schedule: pending ticks cleared, the next one a period from now.
    bool WaitForFrame(TickCounter* ticks);
    // A frame drawn without waiting (into a texture) restarts the tick
    // schedule too. Null is ignored.
    void RestartTicks(TickCounter* ticks);

    bool IsStarted() const { return m_Started; }
    uint32_t GetPeriodMs() const { return m_PeriodMs; }

protected:
    // The display's vertical refresh rate in Hz, 0 when it does not say:
    // the draw manager's device's display mode.
    virtual int32_t QueryRefreshRate();
    // A performance-counter reading (platform::GetPerformanceCounter units).
    virtual int64_t ReadClock();
    // Starts the periodic timer that sets the event every periodMs.
    virtual void StartTimer(uint32_t periodMs);
    // True when the event was set within waitMs; the wait clears it.
    virtual bool WaitForTimer(uint32_t waitMs);

private:
    void StopTimer();

    bool m_Started = false;
    uint32_t m_PeriodMs = 0;
    std::mutex m_EventLock;
    std::condition_variable m_EventChanged;
    bool m_EventSet = false;      // guarded by m_EventLock
    bool m_TimerStopping = false; // guarded by m_EventLock
    std::thread m_Timer;
};
