#include "game/OrvaneFrameLimiter.h"

#include "engine/Core/TickCounter.h"
#include "tests/game/SteppedFrameLimiter.h"

#include <gtest/gtest.h>

TEST(OrvaneFrameLimiter, TimerPeriodFollowsTheClampedRefreshRate)
{
    struct SCase { int32_t refreshHz; uint32_t periodMs; };
    const SCase cases[] = {
        {0, 16},     // the display does not say: 60 Hz
        {-1, 16},
        {45, 20},    // raised to 50 Hz
        {50, 20},
        {60, 16},
        {75, 13},
        {120, 8},
        {144, 8},    // lowered to 120 Hz
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.refreshHz);
        EXPECT_EQ(COrvaneFrameLimiter::GetTimerPeriodMs(c.refreshHz), c.periodMs);
    }
}

TEST(OrvaneFrameLimiter, FrameIsDueOnTheTimerOrAfterASixtiethOfASecond)
{
    TickCounter ticks(0);
    ticks.Reset();
    ticks.SetTickRate(COrvaneFrameLimiter::FALLBACK_TICKS_PER_SECOND);
    CSteppedFrameLimiter limiter;
    limiter.refreshHz = 144;

    // The first frame starts the timer and finds its event set.
    EXPECT_TRUE(limiter.WaitForFrame(&ticks));
    EXPECT_EQ(limiter.startedPeriodMs, 8u);

    // Within the same period, less than 1/60 s on: waits 7 ms and skips.
    limiter.AdvanceMs(5);
    EXPECT_FALSE(limiter.WaitForFrame(&ticks));
    ASSERT_EQ(limiter.waitsMs.size(), 2u);
    EXPECT_EQ(limiter.waitsMs.back(), COrvaneFrameLimiter::FRAME_WAIT_MS);
    EXPECT_EQ(COrvaneFrameLimiter::FRAME_WAIT_MS, 7u);

    // No timer, but 1/60 s has passed since the last drawn frame.
    limiter.AdvanceMs(12);
    EXPECT_TRUE(limiter.WaitForFrame(&ticks));
    // That frame restarted the schedule: 5 ms later nothing is due again.
    limiter.AdvanceMs(5);
    EXPECT_FALSE(limiter.WaitForFrame(&ticks));

    // The timer fired: due at once, whatever the clock says.
    limiter.timerFired = true;
    EXPECT_TRUE(limiter.WaitForFrame(&ticks));

    // Without a tick counter only the timer counts.
    limiter.AdvanceMs(100);
    EXPECT_FALSE(limiter.WaitForFrame(nullptr));
    EXPECT_EQ(limiter.startedPeriodMs, 8u);   // started once
}
