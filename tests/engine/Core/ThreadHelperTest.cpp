/*
 * Drives the helper classes through small subclasses that count their calls. A helper's thread
 * calls Run, or OnUpdate and OnTimeLimit, while the test watches the atomic counters. Waits are
 * bounded: IsRunning(5000) answers 0 once the thread has ended, and WaitUntil watches a condition.
 */
#include "engine/Core/ThreadHelper.h"

#include "tests/engine/Core/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
// Ends itself after a number of runs.
class CCountingHelper : public CThreadHelper
{
public:
    CCountingHelper(uint32_t runsBeforeEnd, int withWaitForEvent, uint32_t intervalMs)
        : CThreadHelper(0, 1, withWaitForEvent, intervalMs), m_RunsBeforeEnd(runsBeforeEnd)
    {
        Resume();   // only now is Run safe to call
    }

    int Run(uint32_t elapsedMs) override
    {
        if (m_Runs.load() == 0) {
            m_FirstElapsed = elapsedMs;
        }
        // Counts first, then compares: with 3 runs asked for, the first two answer 1 and the third
        // 0, which ends the thread.
        return ++m_Runs < m_RunsBeforeEnd ? 1 : 0;
    }

    std::atomic<uint32_t> m_Runs{0};
    // Starts at a value that no test expects, so a pass with 0 elapsed can be told from no pass.
    std::atomic<uint32_t> m_FirstElapsed{0xFFFFFFFFu};
    uint32_t m_RunsBeforeEnd;
};

// Counts both callbacks. Like the class above, it starts its thread in the constructor body.
class CLimitedHelper : public CWaitThreadHelper
{
public:
    CLimitedHelper(uint32_t limitMs, uint32_t intervalMs) : CWaitThreadHelper(limitMs, 1, 0, intervalMs)
    {
        Resume();
    }

    void OnUpdate(uint32_t elapsedMs) override { ++m_Updates; }
    void OnTimeLimit() override { ++m_TimeLimits; }

    std::atomic<uint32_t> m_Updates{0};
    std::atomic<uint32_t> m_TimeLimits{0};
};
} // namespace

TEST(ThreadHelper, RunsUntilRunAnswersZero)
{
    CCountingHelper helper(3, 0, 1);
    ASSERT_EQ(helper.IsRunning(5000), 0);
    EXPECT_EQ(helper.m_Runs.load(), 3u);
    EXPECT_EQ(helper.getExitCode(), 0u);
}

TEST(ThreadHelper, IntervalZeroPassesNoElapsedTime)
{
    CCountingHelper helper(2, 0, 0);
    ASSERT_EQ(helper.IsRunning(5000), 0);
    EXPECT_EQ(helper.m_FirstElapsed.load(), 0u);
}

TEST(ThreadHelper, AutoResetWaitForEventRunsOncePerSignal)
{
    CCountingHelper helper(1000, 1, 0);
    helper.SetAutoResetWaitForEvent(1);
    EXPECT_EQ(helper.m_Runs.load(), 0u);
    helper.SetWaitForEvent();
    ASSERT_TRUE(WaitUntil([&] { return helper.m_Runs.load() >= 1; }));
    // Given after the first run is seen, so that two signals cannot fall together into one pass.
    helper.SetWaitForEvent();
    ASSERT_TRUE(WaitUntil([&] { return helper.m_Runs.load() >= 2; }));
    ASSERT_EQ(helper.Stop(1), 1);
    EXPECT_EQ(helper.m_Runs.load(), 2u);
}

namespace
{
// A helper that signals itself during its first pass, as another thread
// might while Run works.
class CSelfSignallingHelper : public CCountingHelper
{
public:
    // The event holds the first pass back until the test signals, by which time the object is
    // complete.
    CSelfSignallingHelper() : CCountingHelper(1000, 1, 0) {}

    int Run(uint32_t elapsedMs) override
    {
        if (m_Runs.load() == 0) {
            // Signals in the first pass alone; the second run must come from this signal, and no
            // third follows.
            SetWaitForEvent();
        }
        return CCountingHelper::Run(elapsedMs);
    }
};
} // namespace

TEST(ThreadHelper, AutoResetKeepsASignalGivenDuringAPass)
{
    CSelfSignallingHelper helper;
    helper.SetAutoResetWaitForEvent(1);
    helper.SetWaitForEvent();
    EXPECT_TRUE(WaitUntil([&] { return helper.m_Runs.load() >= 2; }));
    ASSERT_EQ(helper.Stop(1), 1);
    EXPECT_EQ(helper.m_Runs.load(), 2u);
}

TEST(ThreadHelper, PausesAndStopsByTheThreadProtocol)
{
    CCountingHelper helper(1u << 30, 0, 1);
    ASSERT_TRUE(WaitUntil([&] { return helper.m_Runs.load() > 0; }));
    ASSERT_EQ(helper.Pause(), 1);
    const uint32_t runs = helper.m_Runs.load();
    helper.Resume();
    EXPECT_TRUE(WaitUntil([&] { return helper.m_Runs.load() > runs; }));
    EXPECT_EQ(helper.Stop(1), 1);
    EXPECT_EQ(helper.IsRunning(0), 0);
}

TEST(WaitThreadHelper, CallsOnTimeLimitOnceAndEnds)
{
    // Elapsed time adds up over the passes, and the sum has to go past 40, not just meet it.
    CLimitedHelper helper(40, 5);
    ASSERT_EQ(helper.IsRunning(5000), 0);
    EXPECT_EQ(helper.m_TimeLimits.load(), 1u);
    EXPECT_GT(helper.GetAccumulated(), 40u);
    EXPECT_GE(helper.m_Updates.load(), 1u);
}

TEST(WaitThreadHelper, IntervalZeroNeverReachesTheLimitAndCancelEndsIt)
{
    // With interval 0 a pass adds 0, and a sum of 0 is not above the limit of 0, so Cancel has to
    // end it.
    CLimitedHelper helper(0, 0);
    ASSERT_TRUE(WaitUntil([&] { return helper.m_Updates.load() >= 20; }));
    EXPECT_EQ(helper.GetAccumulated(), 0u);
    helper.Cancel();
    EXPECT_EQ(helper.IsCancelled(), 1);
    EXPECT_EQ(helper.IsRunning(5000), 0);
    EXPECT_EQ(helper.m_TimeLimits.load(), 0u);
}
