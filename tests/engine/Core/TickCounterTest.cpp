/*
 * Feeds TickCounter made-up clock values instead of waiting on the real clock. Most tests reset a
 * counter, read its scheduled next tick and pass UpdateTickCountersAt a time at a chosen offset
 * from it, then compare the pending count and the new schedule. The two countdown tests pass plain
 * millisecond readings to CheckTickCountdown instead. Reset comes before the first schedule read
 * in each test, because the offsets are relative to what it leaves behind.
 */
#include "engine/Core/TickCounter.h"

#include "engine/Core/EventSem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Counter units in a number of milliseconds at the shared frequency.
int64_t Ms(int64_t milliseconds)
{
    // Multiplying before dividing keeps the part below one second. At a frequency of 10,000,000,
    // Ms(20) is 200,000, the same as frequency / 50.
    return TickCounter::GetFrequency() * milliseconds / 1000;
}
} // namespace

TEST(TickCounter, WithoutARateEveryUpdatePostsExactlyOneTick)
{
    TickCounter counter;
    counter.Reset();
    const int64_t start = counter.GetNextTick();
    UpdateTickCountersAt(&counter, start + Ms(1000));
    UpdateTickCountersAt(&counter, start + Ms(100000));
    // The same time is passed twice on purpose: with no rate set, an update posts its tick without
    // any time having gone by.
    UpdateTickCountersAt(&counter, start + Ms(100000));
    EXPECT_EQ(counter.GetPendingCount(), 3u);
    EXPECT_TRUE(counter.IsTickPending());
    counter.ClearPendingTicks();
    EXPECT_FALSE(counter.IsTickPending());
}

TEST(TickCounter, CatchesUpEveryMissedTickAndSchedulesTheNext)
{
    struct SCase { const char* name; int64_t lateMs; uint32_t ticks; int64_t nextAfterNowMs; };
    // A tick is due only once the time is strictly past it. With a 20 ms period, 95 ms late covers
    // the ticks at 0, 20, 40, 60 and 80, so 5 are posted and the next, at 100, is 5 ms away. At
    // 100 ms late the tick at 100 is exactly now, so it stays scheduled and the count is still 5.
    const SCase cases[] = {
        {"exactly on the tick", 0, 0, 0},
        {"just past it", 1, 1, 19},
        {"95 ms late", 95, 5, 5},
        {"100 ms late", 100, 5, 0},
        {"a long stall", 60000, 3000, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        TickCounter counter;
        counter.Reset();
        ASSERT_EQ(counter.SetTickRate(50), S_OK);
        ASSERT_EQ(counter.GetPeriod(), Ms(20));
        const int64_t now = counter.GetNextTick() + Ms(c.lateMs);
        UpdateTickCountersAt(&counter, now);
        EXPECT_EQ(counter.GetPendingCount(), c.ticks);
        EXPECT_EQ(counter.GetNextTick(), now + Ms(c.nextAfterNowMs));
    }
}

TEST(TickCounter, OneUpdateDrivesTheWholeChain)
{
    TickCounter first;
    TickCounter second;
    first.Reset();
    second.Reset();
    second.SetTickRate(50);
    KVLinkedList* head = nullptr;
    first.AppendTo(&head);
    second.AppendTo(&head);
    // The cast down from the list node is valid because only TickCounters were appended. The first
    // counter has no rate and gets one tick; the second is 40 ms late and gets those at 0 and 20.
    UpdateTickCountersAt(static_cast<TickCounter*>(head), second.GetNextTick() + Ms(40));
    EXPECT_EQ(first.GetPendingCount(), 1u);
    EXPECT_EQ(second.GetPendingCount(), 2u);
}

TEST(TickCounter, ResetPendingWaitsAFullPeriod)
{
    TickCounter counter;
    counter.Reset();
    counter.SetTickRate(50);
    UpdateTickCountersAt(&counter, counter.GetNextTick() + Ms(5));
    ASSERT_TRUE(counter.IsTickPending());
    counter.ResetPending();
    EXPECT_FALSE(counter.IsTickPending());
    const int64_t next = counter.GetNextTick();
    // Landing exactly on the due time posts nothing; one counter unit later does.
    UpdateTickCountersAt(&counter, next);
    EXPECT_FALSE(counter.IsTickPending());
    UpdateTickCountersAt(&counter, next + 1);
    EXPECT_TRUE(counter.IsTickPending());
}

TEST(TickCounter, EventModePostsOnceForAnyNumberOfTicks)
{
    TickCounter counter(1);
    ASSERT_NE(counter.GetEvent(), nullptr);
    counter.Reset();
    counter.SetTickRate(50);
    UpdateTickCountersAt(&counter, counter.GetNextTick() + Ms(95));
    EXPECT_TRUE(counter.IsTickPending());
    EXPECT_EQ(counter.GetEvent()->WaitOn(0u), 1);
    // In event mode ticks are signalled through the event, so the pending count stays at 0 even
    // though about five periods went by.
    EXPECT_EQ(counter.GetPendingCount(), 0u);
    counter.ClearPendingTicks();
    EXPECT_FALSE(counter.IsTickPending());
    counter.UseEvent(0);
    EXPECT_EQ(counter.GetEvent(), nullptr);
    counter.PostTick();
    EXPECT_EQ(counter.GetPendingCount(), 1u);
}

TEST(TickCounter, BadRatesAreRefusedAndTheScheduleIsKept)
{
    TickCounter counter;
    counter.Reset();
    ASSERT_EQ(counter.SetTickRate(60), S_OK);
    const int64_t period = counter.GetPeriod();
    // This pending tick is a marker: refused calls must leave it, while the accepted one further
    // down clears it.
    counter.PostTick();

    EXPECT_EQ(counter.SetTickRate(0), E_INVALIDARG);
    // The last value is finite but too long to schedule: at 10,000,000 units a second it needs
    // 1e19 units, above the int64_t maximum of about 9.22e18.
    const float badSeconds[] = {-0.5f, std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity(), 1.0e12f};
    for (float seconds : badSeconds) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(counter.SetSecondsPerTick(seconds), E_INVALIDARG);
    }
    EXPECT_EQ(counter.GetPeriod(), period);
    EXPECT_EQ(counter.GetTickRate(), 60u);
    EXPECT_EQ(counter.GetPendingCount(), 1u);

    EXPECT_EQ(counter.SetSecondsPerTick(0.25f), S_OK);
    EXPECT_EQ(counter.GetPeriod(), Ms(250));
    EXPECT_EQ(counter.GetTickRate(), 0u);
    EXPECT_EQ(counter.GetPendingCount(), 0u);
}

TEST(TickCounter, CountdownMeasuresTheCallRateWithAFloor)
{
    struct SCase { const char* name; uint32_t spacingMs; uint32_t rate; };
    const SCase cases[] = {
        {"10 ms apart is raised to 30", 10, 30},
        {"40 ms apart", 40, 40},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        TickCounter counter;
        counter.Reset();
        counter.StartTickRateSetCountdown();
        // The first check marks the start (at about 0 ms since the Reset).
        counter.CheckTickCountdown(0);
        for (uint32_t i = 1; i <= TickCounter::COUNTDOWN_CHECKS; ++i) {
            // Read before each check, so the rate must still be 30 right up to the last one.
            EXPECT_EQ(counter.GetTickRate(), 30u);
            counter.CheckTickCountdown(i * c.spacingMs + 5);
        }
        EXPECT_EQ(counter.GetTickRate(), c.rate);
        EXPECT_EQ(counter.GetPeriod(), TickCounter::GetFrequency() / c.rate);
        // Finished: further checks change nothing.
        counter.CheckTickCountdown(1000000);
        EXPECT_EQ(counter.GetTickRate(), c.rate);
    }
}

TEST(TickCounter, CancelledCountdownNeverSetsARate)
{
    TickCounter counter;
    counter.Reset();
    counter.StartTickRateSetCountdown();
    counter.CheckTickCountdown(0);
    counter.CancelTickRateSetCountdown();
    for (uint32_t i = 1; i <= 200; ++i) {
        counter.CheckTickCountdown(i * 100);
    }
    EXPECT_EQ(counter.GetTickRate(), 30u);
    // The reported 30 does not mean a schedule is in force; the zero period shows that none was
    // set.
    EXPECT_EQ(counter.GetPeriod(), 0);
}
