#include "game/Objects/Unit.h"

#include "engine/Core/SmartPtr.h"
#include "game/AI/AICreature.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitListener.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/UnitListenerHook.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerRelationsType.h"
#include "tests/engine/TerritoryTestSupport.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr int32_t FOLLOW_HUNTER = 10;
constexpr int32_t FOLLOW_PREY = 11;
constexpr int32_t FOLLOW_LEADER = 12;

// 16 x 16 plain tiles; the hunter of player 0 on (1, 1), the prey of
// player 1 on (5, 1), a leader of player 1 on (9, 9); orders delivered by the
// world's event centre.
class UnitDestinationOrdersTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        CreateGameEventCenter();
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        SetEventDispatchLimit(0);
        ASSERT_NE(CreateWorldSectorMapper(100, 4, 4, 4), nullptr);
        CUnitListener::InstallMaker();
        m_World->AddPlayer(new CPlayer());
        m_World->AddPlayer(new CPlayer());
        m_Hunter = AddUnit(FOLLOW_HUNTER, 0, 1, 1);
        m_Prey = AddUnit(FOLLOW_PREY, 1, 5, 1);
        m_Leader = AddUnit(FOLLOW_LEADER, 1, 9, 9);
    }

    void TearDown() override
    {
        m_World->Clear();
        SetUnitListenerMaker(nullptr);
        DestroyWorldSectorMapper();
        WorldTest::TearDown();
    }

    CUnit* AddUnit(int32_t id, int32_t owner, int32_t x, int32_t y)
    {
        auto* unit = new CUnit(nullptr, nullptr, nullptr);
        unit->SetKeepAlive(0);
        unit->SetObjectID(id);
        unit->SetOwner(owner);
        unit->SetSectorMapper(GetWorldSectorMapper());
        unit->SetTilePosition(x, y, 0.0f, 0.0f, false);
        EXPECT_EQ(unit->CreateListener(), 1);
        m_World->AddUnit(unit);
        return unit;
    }

    void ExpectHeadingFor(int32_t x, int32_t y)
    {
        EXPECT_EQ(m_Hunter->GetDestination(), CGridPoint(x, y));
    }

    CUnit* m_Hunter = nullptr;   // the world's
    CUnit* m_Prey = nullptr;
    CUnit* m_Leader = nullptr;
};
} // namespace

// A follower heads for the followed unit, re-plans through a new order once
// it moved away, and keeps still while it stays.
TEST_F(UnitDestinationOrdersTest, FollowerReplansWhenTheFollowedUnitMoves)
{
    m_Hunter->FollowUnit(FOLLOW_HUNTER);
    EXPECT_EQ(m_Hunter->GetFollowedUnitId(), -1) << "nobody follows himself";

    m_Hunter->FollowUnit(FOLLOW_PREY);
    EXPECT_EQ(m_Hunter->GetFollowedUnitId(), FOLLOW_PREY);
    EXPECT_EQ(m_Prey->GetFollower(), m_Hunter);
    ExpectHeadingFor(5, 1);
    EXPECT_FALSE(m_Hunter->UpdateFollowTarget()) << "the prey stands where the hunter heads";

    m_Prey->SetTilePosition(8, 3, 0.0f, 0.0f, false);
    EXPECT_TRUE(m_Hunter->UpdateFollowTarget());
    EXPECT_FALSE(m_Hunter->HasDestination()) << "the old move stops; the new one comes as an order";
    GetGameEventCenter()->ProcessQueue();
    ExpectHeadingFor(8, 3);
    EXPECT_EQ(m_Hunter->GetFollowedUnitId(), FOLLOW_PREY);
}

// A followed unit that joins an army is followed as that army; one that is
// destroyed ends the order.
TEST_F(UnitDestinationOrdersTest, FollowOrderMovesToTheArmyAndEndsWithTheUnit)
{
    m_Hunter->FollowUnit(FOLLOW_PREY);
    m_Prey->SetArmy(m_Leader);
    EXPECT_FALSE(m_Hunter->UpdateFollowTarget());
    EXPECT_EQ(m_Hunter->GetFollowedUnitId(), FOLLOW_LEADER);
    m_Prey->SetArmy(nullptr);

    m_Leader->SetDestroyed(true, false);
    EXPECT_TRUE(m_Hunter->UpdateFollowTarget());
    EXPECT_EQ(m_Hunter->GetFollowedUnitId(), -1);
    EXPECT_FALSE(m_Hunter->HasDestination());
    GetGameEventCenter()->ProcessQueue();
    EXPECT_FALSE(m_Hunter->UpdateFollowTarget()) << "no order left";
}

// The local player's unit meets the owners of the land it sees, both ways,
// once; another player's unit meets nobody for the local player.
TEST_F(UnitDestinationOrdersTest, LocalUnitMeetsTheOwnersOfTheLandItSees)
{
    m_World->LocalPlayerIndex = 0;
    ClaimTiles(*GetWorldSectorMapper()->GetTerritoryGrid(), 1, {CGridPoint(3, 1)});
    struct SCase
    {
        const char* name;
        CUnit* unit;
        size_t posted;
    };
    for (const SCase& c : {SCase{"the local player's unit", m_Hunter, 2}, SCase{"another player's unit", m_Prey, 0}}) {
        SCOPED_TRACE(c.name);
        c.unit->SetSightRadius(2);
        const size_t queued = GetGameEventCenter()->GetQueuedCount();
        c.unit->UpdateSightAndFirstContact();
        EXPECT_EQ(GetGameEventCenter()->GetQueuedCount() - queued, c.posted);
    }
}

// The nearest unit of another player among those the owner knows, by tile
// distance; the war filter leaves out players at peace.
TEST_F(UnitDestinationOrdersTest, NearestKnownForeignUnitIsTheClosestByTiles)
{
    CPlayer* owner = m_World->GetPlayer(0);
    for (CUnit* known : {m_Leader, m_Hunter, m_Prey}) {
        owner->AddKnownObject(known);
    }
    uint32_t distance = 0;
    SmartPtr<CUnit> nearest;
    nearest.Attach(m_Hunter->FindNearestKnownForeignUnit(distance, 0));
    EXPECT_EQ(nearest.Get(), m_Prey) << "4 tiles off, before the leader's 8; the own unit is left out";
    EXPECT_EQ(distance, 4u);
    nearest.Attach(m_Hunter->FindNearestKnownForeignUnit(distance, 1));
    EXPECT_EQ(nearest.Get(), nullptr);
    EXPECT_EQ(distance, UINT32_MAX);
    nearest.Attach(nullptr);
    owner->PurgeKnownObjects();
}

// A wild creature's chase is its owner's to call off: within its roam
// radius of home it goes on; beyond it the follow ends and the move home
// comes as the one order, with no cancel after it.
TEST_F(UnitDestinationOrdersTest, CreatureOwnerCallsTheChaseOffBeyondItsRoamRadius)
{
    auto* creatures = new CAICreature();
    ASSERT_EQ(m_World->AddPlayer(creatures), 2);
    m_World->WildCreaturesPlayerIndex = 2;
    creatures->SetRelationLevel(1, CPlayerRelationsType::LEVEL_WAR);
    m_Hunter->SetOwner(2);
    m_Hunter->SetRoamAreaFields(1, 1, 1);
    m_Hunter->FollowUnit(FOLLOW_PREY);
    EXPECT_FALSE(m_Hunter->UpdateFollowTarget()) << "at home: the chase goes on";
    EXPECT_EQ(m_Hunter->GetFollowedUnitId(), FOLLOW_PREY);

    m_Hunter->SetTilePosition(3, 1, 0.0f, 0.0f, false);
    const size_t queued = GetGameEventCenter()->GetQueuedCount();
    EXPECT_TRUE(m_Hunter->UpdateFollowTarget());
    EXPECT_EQ(m_Hunter->GetFollowedUnitId(), -1);
    EXPECT_EQ(m_Prey->GetFollower(), nullptr);
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount() - queued, 1u) << "the move home only";
    GetGameEventCenter()->ProcessQueue();
    ExpectHeadingFor(1, 1);
}
