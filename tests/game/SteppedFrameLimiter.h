#pragma once

#include "engine/Core/TickCounter.h"
#include "game/OrvaneFrameLimiter.h"

#include <cstdint>
#include <vector>

// A frame limiter whose timer, clock and display the test steps by hand:
// the timer fires only when told, the clock stands until advanced.
class CSteppedFrameLimiter : public COrvaneFrameLimiter
{
public:
    int32_t refreshHz = 60;
    int64_t now = 0;                 // performance-counter units
    bool timerFired = true;          // the event starts set, as the real one does
    uint32_t startedPeriodMs = 0;    // 0 until the timer was started
    std::vector<uint32_t> waitsMs;   // every wait asked for

    void AdvanceMs(int64_t ms) { now += ms * TickCounter::GetFrequency() / 1000; }

protected:
    int32_t QueryRefreshRate() override { return refreshHz; }
    int64_t ReadClock() override { return now; }
    void StartTimer(uint32_t periodMs) override { startedPeriodMs = periodMs; }
    bool WaitForTimer(uint32_t waitMs) override
    {
        waitsMs.push_back(waitMs);
        const bool fired = timerFired;
        timerFired = false;
        return fired;
    }
};
