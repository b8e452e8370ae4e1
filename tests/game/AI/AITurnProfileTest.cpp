#include "game/AI/AITurnProfile.h"

#include "platform/os/Clock.h"

#include <gtest/gtest.h>

namespace
{
// Busy until the counter has moved on by that many milliseconds: a phase
// that surely took time, without sleeping.
void SpinFor(double milliseconds)
{
    const int64_t ticks = int64_t(milliseconds * double(platform::GetPerformanceFrequency()) / 1000.0);
    const int64_t start = platform::GetPerformanceCounter();
    while (platform::GetPerformanceCounter() - start < ticks) {
    }
}

class AITurnProfileTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetAITurnProfile(); }
    void TearDown() override
    {
        EnableAITurnProfile(false);
        ResetAITurnProfile();
    }
};
} // namespace

TEST_F(AITurnProfileTest, CountsNothingWhileOff)
{
    ASSERT_FALSE(IsAITurnProfileEnabled());
    {
        CAITurnPhaseTimer diplomacy(EAITurnPhase::Diplomacy);
        CAITurnPhaseTimer research(EAITurnPhase::Research);
        SpinFor(1.0);
    }
    for (int32_t phase = 0; phase <= int32_t(EAITurnPhase::Count); ++phase) {
        EXPECT_EQ(GetAITurnPhaseMs(EAITurnPhase(phase)), 0.0) << GetAITurnPhaseName(EAITurnPhase(phase));
    }
}

TEST_F(AITurnProfileTest, InnerPhaseIsNotCountedForTheOuterOne)
{
    EnableAITurnProfile(true);
    const int64_t start = platform::GetPerformanceCounter();
    {
        CAITurnPhaseTimer orders(EAITurnPhase::UnitOrders);
        {
            CAITurnPhaseTimer research(EAITurnPhase::Research);
            SpinFor(5.0);
        }
        // The outer phase runs on once the inner one has ended.
        SpinFor(1.0);
    }
    const double whole =
        double(platform::GetPerformanceCounter() - start) * 1000.0 / double(platform::GetPerformanceFrequency());
    const double research = GetAITurnPhaseMs(EAITurnPhase::Research);
    const double orders = GetAITurnPhaseMs(EAITurnPhase::UnitOrders);
    EXPECT_GE(research, 5.0);
    EXPECT_GE(orders, 1.0);
    // Counted twice, the orders would hold the research's 5 ms as well. The
    // bound is taken from the clock around both, so a busy machine that
    // stretches either spin cannot tip it.
    EXPECT_LE(orders, whole - research + 0.25);
    EXPECT_EQ(GetAITurnPhaseMs(EAITurnPhase::Diplomacy), 0.0);

    // The sums go on until a reset.
    {
        CAITurnPhaseTimer research2(EAITurnPhase::Research);
        SpinFor(1.0);
    }
    EXPECT_GE(GetAITurnPhaseMs(EAITurnPhase::Research), research + 1.0);
    ResetAITurnProfile();
    EXPECT_EQ(GetAITurnPhaseMs(EAITurnPhase::Research), 0.0);
}

TEST_F(AITurnProfileTest, ATimerOfCountPausesTheOuterPhaseAndCountsNothing)
{
    EnableAITurnProfile(true);
    const int64_t start = platform::GetPerformanceCounter();
    int64_t pauseTicks = 0;
    {
        CAITurnPhaseTimer events(EAITurnPhase::Events);
        {
            const int64_t pauseStart = platform::GetPerformanceCounter();
            {
                CAITurnPhaseTimer elsewhere(EAITurnPhase::Count);
                {
                    // A phase inside the pause counts as ever.
                    CAITurnPhaseTimer research(EAITurnPhase::Research);
                    SpinFor(2.0);
                }
                SpinFor(10.0);
            }
            pauseTicks = platform::GetPerformanceCounter() - pauseStart;
        }
        SpinFor(1.0);
    }
    const double toMs = 1000.0 / double(platform::GetPerformanceFrequency());
    const double whole = double(platform::GetPerformanceCounter() - start) * toMs;
    const double pause = double(pauseTicks) * toMs;
    const double events = GetAITurnPhaseMs(EAITurnPhase::Events);
    EXPECT_GE(GetAITurnPhaseMs(EAITurnPhase::Research), 2.0);
    EXPECT_GE(events, 1.0);
    // Without the pause the events would hold its 12 ms and more; the bound
    // comes from the clock around it, so a busy machine cannot tip it.
    EXPECT_LE(events, whole - pause + 0.25);
    EXPECT_EQ(GetAITurnPhaseMs(EAITurnPhase::Count), 0.0);
}
