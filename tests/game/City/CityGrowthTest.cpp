#include "game/City/City.h"

#include "engine/Core/Event.h"
#include "game/Events/CityEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/Improvement.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/City/CityEventsTestWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace
{
// The event world with a stored "Population" and the "Food" and "Prestige"
// a city's modifiers can yield.
class CityGrowthTest : public CityEventsTest
{
protected:
    void SetUp() override
    {
        CityEventsTest::SetUp();
        m_Definitions.AddResource("Population", {});
        m_Definitions.AddResource("Food", {0, 0});
        m_Definitions.AddResource("Prestige", {0, 0});
        m_Defs->FoodReqPerCityPopulation = 1.0f;
        m_Defs->CityGrowthCalcCapitalBonus = 0.0f;
    }

    // Sets the city's population outright, no event.
    static void SetPopulation(CCity* city, float population)
    {
        city->SetStoredResource("Population", population);
        city->GetPopulation();
    }
};

TEST_F(CityGrowthTest, PopulationChangesStayWithinZeroAndTheCap)
{
    struct SCase { float start; int32_t delta; int32_t cap; float expected; };
    const SCase cases[] = {
        {3.0f, -10, -1, 0.0f},   // never below 0
        {5.0f, 4, -1, 9.0f},
        {5.0f, 4, 7, 7.0f},      // up to the cap only
        {12.0f, 0, 10, 10.0f},   // above the cap falls back to it
        {2.0f, 0, -1, 2.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.start);
        SetPopulation(m_HostCity, c.start);
        m_HostCity->AdjustPopulation(c.delta, 0, c.cap);
        EXPECT_FLOAT_EQ(m_HostCity->GetPopulation(), c.expected);
    }
}

TEST_F(CityGrowthTest, PrestigeGrowsThePopulationCarryingTheFraction)
{
    SetPopulation(m_HostCity, 1.0f);
    m_HostCity->AddStartingTileYields({{"Prestige", 2.5f}, {"Food", 100.0f}});
    // Whatever the city's growth factors make of the yield, a fraction is
    // left that the next turn takes up.
    const float prestige = m_HostCity->GetResourceValue("Prestige", nullptr);
    ASSERT_GT(prestige - float(int32_t(prestige)), 0.0f);
    m_HostCity->UpdatePrestigeGrowth();
    EXPECT_FLOAT_EQ(m_HostCity->GetPopulation(), 1.0f + float(int32_t(prestige)));
    m_HostCity->UpdatePrestigeGrowth();
    EXPECT_FLOAT_EQ(m_HostCity->GetPopulation(), 1.0f + float(int32_t(2.0f * prestige)));
}

TEST_F(CityGrowthTest, ACityAboveWhatItsFoodFeedsShrinksToItInOneTurn)
{
    m_HostCity->AddStartingTileYields({{"Food", 10.0f}});
    SetPopulation(m_HostCity, 12.0f);
    ASSERT_EQ(m_HostCity->GetFoodSupportedPopulation(), 10);
    m_HostCity->UpdatePrestigeGrowth();
    EXPECT_FLOAT_EQ(m_HostCity->GetPopulation(), 10.0f);
}

// A computer player's growth bonus feeds no one it cannot feed: it grows
// the city up to what its food supports and leaves a city at or above that
// as it is (it used to push a city two people past its food every turn).
TEST_F(CityGrowthTest, AComputerPlayersGrowthBonusStopsAtWhatTheFoodFeeds)
{
    m_HostCity->AddStartingTileYields({{"Food", 10.0f}});
    ASSERT_EQ(m_HostCity->GetFoodSupportedPopulation(), 10);
    struct SCase { float start; int32_t amount; float expected; };
    const SCase cases[] = {
        {5.0f, 2, 7.0f},
        {9.0f, 2, 10.0f},    // up to the food's cap
        {10.0f, 2, 10.0f},   // at it: nothing
        {12.0f, 1, 12.0f},   // above it: the bonus takes no one away
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.start);
        SetPopulation(m_HostCity, c.start);
        ASSERT_EQ(m_HostCity->RequestGrowPopulation(c.amount), 1);
        RunHost();
        EXPECT_FLOAT_EQ(m_HostCity->GetPopulation(), c.expected);
    }
}

// Every change at the barrier asks for the level-up again; the city takes
// one and drops the repeats, so it climbs one level per barrier.
TEST_F(CityGrowthTest, GrowingAcrossTheBarrierLevelsUpOnce)
{
    const int32_t level = m_HostCity->GetLevel();
    SetPopulation(m_HostCity, 3.0f);
    m_HostCity->AdjustPopulation(1, 0);
    m_HostCity->AdjustPopulation(0, 0);
    m_HostCity->AdjustPopulation(1, 0);
    EXPECT_EQ(m_HostCity->GetLevel(), level);   // applied by the listener, later
    CTestLog log;
    RunHost();
    EXPECT_EQ(m_HostCity->GetLevel(), level + 1);
    EXPECT_STREQ(m_HostCity->GetHubTypeInternalName(), "Town");
    EXPECT_EQ(log.Count("dropped"), 2u);
    EXPECT_EQ(m_HostCity->HasPendingLevelUp(), 1);   // the local player's city

    // The new hub has no barrier: further growth asks for nothing.
    m_HostCity->AdjustPopulation(3, 0);
    RunHost();
    EXPECT_EQ(m_HostCity->GetLevel(), level + 1);
    EXPECT_EQ(m_HostCity->LevelUp("Town"), 0);
}

// A level-up request is an event the save does not carry: a city loaded with
// its population at or over the barrier asks again, one under it does not.
TEST_F(CityGrowthTest, ACityLoadedOverItsBarrierAsksForTheLevelUpAgain)
{
    const int32_t level = m_HostCity->GetLevel();
    const struct {
        float population;
        int32_t levelsGained;
    } cases[] = {{3.0f, 0}, {4.0f, 1}};
    for (const auto& c : cases) {
        SetPopulation(m_HostCity, c.population);   // as read back: no request posted
        RunHost();
        EXPECT_EQ(m_HostCity->GetLevel(), level) << c.population;
        m_HostCity->RequestLevelUpAtBarrier();
        RunHost();
        EXPECT_EQ(m_HostCity->GetLevel(), level + c.levelsGained) << c.population;
    }
    EXPECT_STREQ(m_HostCity->GetHubTypeInternalName(), "Town");
}

TEST_F(CityGrowthTest, ForcedLevelUpsFollowTheBarrierChain)
{
    m_Types.Add("Castle", 15, {{"IsCityHub", 1.0}});
    AddLevelBarrier("Town", 8.0f, "Castle");
    const int32_t level = m_HostCity->GetLevel();
    EXPECT_EQ(m_HostCity->ForceLevelUp(), 0);
    EXPECT_EQ(m_HostCity->ForceLevelUp(), 0);
    RunHost();
    EXPECT_EQ(m_HostCity->GetLevel(), level + 2);
    EXPECT_STREQ(m_HostCity->GetHubTypeInternalName(), "Castle");
    EXPECT_FLOAT_EQ(m_HostCity->GetNextLevelPopulation(), 0.0f);
}

// The city's list of the hoards around its hub only borrows them: a level-up
// that gathers them again leaves every hoard's count where it was, so the
// world's last release still frees it.
TEST_F(CityGrowthTest, LevelUpsGatherTheNearbyHoardsWithoutKeepingAReference)
{
    m_Types.Add("Castle", 15, {{"IsCityHub", 1.0}, {"BuildRadius", 2.0}});
    AddLevelBarrier("Town", 8.0f, "Castle");
    CResourceHoard* hoard = m_World->CreateResourceHoard(nullptr, 11, 11, m_Gold, 0, CWorld::NO_ID);
    ASSERT_NE(hoard, nullptr);
    const int32_t held = hoard->GetRefCount();
    EXPECT_EQ(m_HostCity->ForceLevelUp(), 0);
    EXPECT_EQ(m_HostCity->ForceLevelUp(), 0);
    RunHost();
    ASSERT_STREQ(m_HostCity->GetHubTypeInternalName(), "Castle");
    EXPECT_EQ(hoard->GetRefCount(), held);
    hoard->Release();
}

TEST_F(CityGrowthTest, TheTurnCountsOccupationAndRunsWithoutAHubQuietly)
{
    const int32_t since = m_HostCity->GetTurnsSinceOwnerChange();
    const int32_t occupied = m_HostCity->GetTurnsOccupied();
    CTestLog log;
    m_HostCity->UpdateTurn();
    EXPECT_EQ(m_HostCity->GetTurnsSinceOwnerChange(), since + 1);
    EXPECT_EQ(m_HostCity->GetTurnsOccupied(), occupied);   // the founder holds it
    EXPECT_EQ(log.Count("ERROR: "), 0u);

    CCity empty(99);
    empty.UpdateTurn();
    EXPECT_EQ(empty.GetTurnsSinceOwnerChange(), 0);
}
} // namespace
