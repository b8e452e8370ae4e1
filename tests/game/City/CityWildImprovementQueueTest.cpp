// A wild improvement under construction is built by the production queue of
// its owner's nearest city: queued there by the owner, handed on when that
// city's queue is cleared, taken out again when the improvement goes, and
// destroyed on request when its owner has no city at all.
#include "tests/game/City/CityImprovementWorld.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/CityBuildingManager.h"
#include "game/Events/GameEventCenter.h"
#include "game/Shell/MapSelection.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

namespace
{
constexpr int32_t OWNER = 0;
constexpr int32_t CITYLESS = 1;

// Town (5, 5) and Village (12, 12) of player 0, who watches; player 1 has
// no city. "Watchtower" takes 5 labour.
class CityWildImprovementQueueTest : public CityImprovementWorld
{
protected:
    void SetUp() override
    {
        CityImprovementWorld::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_Types.Add("Watchtower", 15, {{"LaborToBuild", 5.0}});
        m_Village = Found(12, 12, "Village");
        ASSERT_NE(m_Village, nullptr);
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), CITYLESS);
        m_World->LocalPlayerIndex = OWNER;
        SetEventDispatchLimit(0);
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        for (int32_t index : {OWNER, CITYLESS}) {
            ASSERT_EQ(m_World->GetPlayer(index)->CreateListener(), 1);
        }
    }

    // The owner's unfinished tower on the tile, borrowed (the world keeps it).
    CImprovement* BuildTower(int32_t owner, int32_t x, int32_t y)
    {
        CImprovementBuildInfo request(owner, "Watchtower");
        request.SetTile(x, y, SubTileData(15), 0);
        request.CostsPaid = 1;
        request.Facing = 0;
        if (m_World->GetPlayer(owner)->BuildWildImprovement(request) == 0) {
            return nullptr;
        }
        CImprovement* tower = m_World->GetImprovementAtTile(x, y);
        if (tower != nullptr) {
            tower->Release();
        }
        return tower;
    }

    static int32_t Queued(const CCity& city) { return city.GetBuildingManager()->GetQueuedImprovementCount(); }

    CCity* m_Village = nullptr;
};
} // namespace

TEST_F(CityWildImprovementQueueTest, TheNearestCityBuildsItAndHandsItToItsOwner)
{
    CImprovement* tower = BuildTower(OWNER, 8, 7);
    ASSERT_NE(tower, nullptr);
    ASSERT_FALSE(tower->IsConstructionComplete());
    EXPECT_EQ(tower->GetQueuedInCityID(), m_City->GetCityID());
    EXPECT_EQ(Queued(*m_City), 1);
    EXPECT_EQ(Queued(*m_Village), 0);
    EXPECT_EQ(m_Owner->GetNumSecondaryImprovements(), 1u);
    // The local player's screen follows it to the city that builds it.
    SmartPtr<CImprovement> hub;
    hub.Attach(m_City->GetCityHub());
    EXPECT_EQ(GetSelectedObjectID(), hub->GetObjectID());

    ASSERT_EQ(m_City->GetBuildingManager()->RushCurrent(), 1);
    EXPECT_TRUE(tower->IsConstructionComplete());
    EXPECT_EQ(Queued(*m_City), 0);
    EXPECT_EQ(m_Owner->GetNumSecondaryImprovements(), 0u);
    EXPECT_EQ(m_Owner->GetNumImprovements(), 1u) << "finished, among the owner's own, not the city's";
    EXPECT_EQ(tower->GetOwnerCityID(), -1);
}

TEST_F(CityWildImprovementQueueTest, AClearedQueueHandsItToTheNextCityAndRemovalTakesItOut)
{
    CImprovement* tower = BuildTower(OWNER, 8, 7);
    ASSERT_NE(tower, nullptr);
    ASSERT_EQ(Queued(*m_City), 1);

    m_City->GetBuildingManager()->ClearQueue();
    EXPECT_EQ(Queued(*m_City), 0);
    EXPECT_EQ(Queued(*m_Village), 1) << "the cleared city is passed over";
    EXPECT_EQ(tower->GetQueuedInCityID(), m_Village->GetCityID());
    EXPECT_FALSE(tower->IsDestroyed());

    m_Owner->RemoveWildImprovement(tower, 0);
    EXPECT_EQ(Queued(*m_Village), 0);
    EXPECT_EQ(m_Owner->GetNumSecondaryImprovements(), 0u);
}

TEST_F(CityWildImprovementQueueTest, WithoutACityItsDestructionIsRequested)
{
    CTestLog log;
    CImprovement* tower = BuildTower(CITYLESS, 8, 7);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(log.Count("AddWildImprovementToBestCityQueue failed to find a city, wild improvement being destroyed "
                        "instead"),
              1u);
    EXPECT_EQ(tower->GetQueuedInCityID(), -1);
    EXPECT_EQ(Queued(*m_City) + Queued(*m_Village), 0) << "another player's cities never take it";
    SmartPtr<CImprovement> held(tower);
    GetGameEventCenter()->ProcessQueue();
    EXPECT_TRUE(tower->IsDestroyed());
    EXPECT_EQ(m_World->GetPlayer(CITYLESS)->GetNumSecondaryImprovements(), 0u);
}

// An upgrade still being built for an outpost leaves the outpost's list
// when it goes; the outpost keeps standing.
TEST_F(CityWildImprovementQueueTest, ARemovedUpgradeLeavesItsOutpost)
{
    m_Types.Add("Outpost", 15, {{"LaborToBuild", -1.0}});
    m_Types.Add("Palisade", 15, {{"LaborToBuild", 5.0}, {"IsOutpostUpgrade", 1.0}});
    CImprovementBuildInfo request(OWNER, "Outpost");
    request.SetTile(9, 2, SubTileData(15), 0);
    request.CostsPaid = 1;
    request.Facing = 0;
    ASSERT_EQ(m_Owner->BuildWildImprovement(request), 1);
    SmartPtr<CImprovement> outpost;
    outpost.Attach(m_World->GetImprovementAtTile(9, 2));
    ASSERT_TRUE(outpost);
    ASSERT_TRUE(outpost->IsStandaloneOutpost());

    CImprovementBuildInfo upgrade(OWNER, "Palisade");
    upgrade.SetTile(9, 2, SubTileData(15), 0);
    upgrade.CostsPaid = 1;
    upgrade.Facing = 0;
    ASSERT_EQ(m_Owner->BuildWildImprovement(upgrade), 1);
    ASSERT_EQ(outpost->GetNumAttachedUpgrades(), 1u);
    std::vector<CImprovement*> attached;
    outpost->CollectAttachedUpgrades(attached, 0);
    ASSERT_EQ(attached.size(), 1u);
    SmartPtr<CImprovement> palisade;
    palisade.Attach(attached.front());
    ASSERT_EQ(Queued(*m_City), 1);

    const int32_t before = palisade->GetRefCount();
    m_Owner->RemoveWildImprovement(palisade.Get(), 0);
    EXPECT_EQ(outpost->GetNumAttachedUpgrades(), 0u);
    EXPECT_EQ(Queued(*m_City), 0);
    // The secondary list's, the queue's and the outpost's references went.
    EXPECT_EQ(palisade->GetRefCount(), before - 3);
    EXPECT_FALSE(outpost->IsDestroyed());
}
