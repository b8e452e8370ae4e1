/*
 * Decides when a frame may be drawn, using a timer thread and the tick counter as fallback. The
 * first WaitForFrame call picks the period and starts the thread, which then sets m_EventSet at
 * each deadline. WaitForTimer consumes that flag; if it times out, a pending tick can still let
 * the frame through. The timer thread and the drawing thread share the flags under m_EventLock and
 * signal through m_EventChanged.
 */
#include "game/OrvaneFrameLimiter.h"

#include "platform/gfx/GfxRecords.h"
#include "platform/gfx/IGfxDevice.h"
#include "platform/os/Clock.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/TickCounter.h"
#include "engine/DrawManager.h"

#include <algorithm>
#include <chrono>

COrvaneFrameLimiter::~COrvaneFrameLimiter()
{
    StopTimer();
}

uint32_t COrvaneFrameLimiter::GetTimerPeriodMs(int32_t refreshHz)
{
    const int32_t rate = refreshHz <= 0 ? DEFAULT_REFRESH_HZ : std::clamp(refreshHz, MIN_REFRESH_HZ, MAX_REFRESH_HZ);
    // Integer division rounds down: 60 Hz gives 16 ms, 75 Hz gives 13 ms and 120 Hz gives 8 ms.
    return uint32_t(1000 / rate);
}

bool COrvaneFrameLimiter::WaitForFrame(TickCounter* ticks)
{
    if (!m_Started) {
        m_Started = true;
        m_PeriodMs = GetTimerPeriodMs(QueryRefreshRate());
        {
            std::lock_guard<std::mutex> hold(m_EventLock);
            m_EventSet = true;
        }
        StartTimer(m_PeriodMs);
    }
    if (!WaitForTimer(FRAME_WAIT_MS)) {
        if (ticks == nullptr) {
            return false;
        }
        UpdateTickCountersAt(ticks, ReadClock());
        if (!ticks->IsTickPending()) {
            return false;
        }
    }
    RestartTicks(ticks);
    return true;
}

void COrvaneFrameLimiter::RestartTicks(TickCounter* ticks)
{
    if (ticks != nullptr) {
        ticks->ResetPendingAt(ReadClock());
    }
}

int32_t COrvaneFrameLimiter::QueryRefreshRate()
{
    CDrawManager* drawManager = GetDrawManager();
    platform::IGfxDevice* device = drawManager != nullptr ? drawManager->GetD3DDevice() : nullptr;
    platform::D3DDISPLAYMODE mode;
    if (device == nullptr || FAILED(device->GetDisplayMode(0, &mode))) {
        return 0;
    }
    return int32_t(mode.RefreshRate);
}

int64_t COrvaneFrameLimiter::ReadClock()
{
    return platform::GetPerformanceCounter();
}

void COrvaneFrameLimiter::StartTimer(uint32_t periodMs)
{
    // Assigning to a std::thread that is still joinable terminates the program, so an earlier
    // timer is joined first.
    StopTimer();
    {
        std::lock_guard<std::mutex> hold(m_EventLock);
        m_TimerStopping = false;
    }
    // Deadlines a whole period apart, not sleeps of a period: a late wake
    // does not push every later tick back.
    m_Timer = std::thread([this, periodMs]() {
        const auto period = std::chrono::milliseconds(periodMs);
        auto next = std::chrono::steady_clock::now() + period;
        std::unique_lock<std::mutex> hold(m_EventLock);
        while (!m_TimerStopping) {
            if (m_EventChanged.wait_until(hold, next, [this]() { return m_TimerStopping; })) {
                break;
            }
            m_EventSet = true;
            m_EventChanged.notify_all();
            next += period;
            const auto now = std::chrono::steady_clock::now();
            // After a wake more than a period late, the missed deadlines are dropped instead of
            // firing in a burst.
            if (next < now) {
                next = now + period;
            }
        }
    });
}

bool COrvaneFrameLimiter::WaitForTimer(uint32_t waitMs)
{
    std::unique_lock<std::mutex> hold(m_EventLock);
    const bool set = m_EventChanged.wait_for(hold, std::chrono::milliseconds(waitMs),
                                             [this]() { return m_EventSet; });
    // Firings that pile up between two waits count as one, since the event is a single flag.
    m_EventSet = false;
    return set;
}

void COrvaneFrameLimiter::StopTimer()
{
    if (!m_Timer.joinable()) {
        return;
    }
    {
        std::lock_guard<std::mutex> hold(m_EventLock);
        m_TimerStopping = true;
    }
    m_EventChanged.notify_all();
    // The lock is released by now; the timer thread must retake it to leave its wait, so joining
    // while holding it would deadlock.
    m_Timer.join();
}
