// What a unit does when it meets other units, leaves its city, or deserts,
// in a live headless game.
#include "tests/game/Objects/ArmyTestWorld.h"

#include "engine/Core/Event.h"
#include "game/AI/AIUnitBehavior.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Battle/BattleEntry.h"
#include "game/Events/UnitBattleEventRecords.h"
#include "game/Objects/Dungeon.h"
#include "game/Player/Player.h"
#include "game/Shell/RecordingPresentation.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/TestLog.h"

#include <cstdint>
#include <string>

namespace
{
class UnitContactsTest : public CArmyTestWorld
{
protected:
    void SetUp() override
    {
        CArmyTestWorld::SetUp();
        ASSERT_NE(GetGlobalDefs(), nullptr);
        m_SavedMinTurns = GetGlobalDefs()->MinTurnsBeforeUnitsDesert;
    }
    void TearDown() override
    {
        if (GetGlobalDefs() != nullptr) {
            GetGlobalDefs()->MinTurnsBeforeUnitsDesert = m_SavedMinTurns;
        }
        CArmyTestWorld::TearDown();
    }

    // Walks the unit towards the tile for a bounded number of frames.
    static void Walk(CUnit& unit, int32_t x, int32_t y)
    {
        unit.SetMovesLeft(1000);
        if (unit.SetDestinationTile(x, y) != 1) {
            return;
        }
        for (int32_t frame = 0; frame < 30 && unit.HasDestination(); ++frame) {
            unit.UpdateMovement(1.0f);
        }
    }

    void PostDesertion(CUnit& unit, int32_t turns)
    {
        GetGameEventCenter()->PostTo(
            unit.GetListenerId(),
            CEvent(CEventData_DisbandUnit::DESERTION_EVENT_NAME,
                   new CEventData_DisbandUnit(CEventData_DisbandUnit::DESERTION_EVENT_NAME, turns, 0)));
    }

    int32_t m_SavedMinTurns = 3;
};
} // namespace

TEST(UnitDesertion, DesertsOnlyOnANonZeroMultipleOfTheMinimum)
{
    struct SCase { const char* name; int32_t turns; int32_t minTurns; int32_t draw; int32_t deserts; };
    const SCase cases[] = {
        {"too few turns", 2, 3, 5, 0},
        {"remainder 3", 7, 3, 10, 1},
        {"remainder 6", 7, 3, 6, 1},
        {"remainder 0 never", 7, 3, 14, 0},
        {"remainder 4", 7, 3, 4, 0},
        {"no turns, minimum 0", 0, 0, 5, 0},
        {"minimum 0 counts as 1", 4, 0, 5, 1},
        {"negative minimum counts as 1", 4, -2, 6, 1},
        {"no turns", 0, 3, 5, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CUnit::IsDesertionDraw(c.turns, c.minTurns, c.draw), c.deserts);
    }
    // Over seven turns: exactly the draws that leave 3 or 6.
    for (int32_t draw = 0; draw < 70; ++draw) {
        EXPECT_EQ(CUnit::IsDesertionDraw(7, 3, draw), draw % 7 == 3 || draw % 7 == 6 ? 1 : 0) << draw;
    }
}

// The draw is the next one of the game's seeded sequence, so a seed decides
// it the same way every time; a desertion disbands the unit.
TEST_F(UnitContactsTest, DesertionFollowsTheSeededSequence)
{
    GetGlobalDefs()->MinTurnsBeforeUnitsDesert = 3;
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    int32_t deserted = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        platform::CCrtRandomStream stream(seed);
        const int32_t expected = CUnit::IsDesertionDraw(7, 3, stream.Next());
        UnitRef unit = MakeUnit(0, x, y);
        ASSERT_TRUE(unit);
        platform::CrtSrand(seed);
        PostDesertion(*unit, 7);
        DeliverEvents();
        EXPECT_EQ(unit->IsDestroyed(), expected == 1);
        deserted += expected;
        if (!unit->IsDestroyed()) {
            unit->Destroy(1, 1);
        }
    }
    EXPECT_GT(deserted, 0);
    EXPECT_LT(deserted, 12);
}

TEST_F(UnitContactsTest, ADesertionCheckWithAZeroMinimumOrNoTurnsIsSafe)
{
    GetGlobalDefs()->MinTurnsBeforeUnitsDesert = 0;
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef unit = MakeUnit(0, x, y);
    ASSERT_TRUE(unit);
    PostDesertion(*unit, 0);
    DeliverEvents();
    EXPECT_FALSE(unit->IsDestroyed());
    EXPECT_EQ(unit->CheckDesertion(-5), 0);
}

// Arriving where an own unit stands at the destination joins its army,
// unless the arriving unit follows a scenario's order that the other does
// not carry.
TEST_F(UnitContactsTest, ArrivingOnAnOwnUnitJoinsItsArmy)
{
    SmartPtr<CAIUnitBehavior> wave;
    wave.Attach(CreateAIUnitBehavior(CAIUnitBehavior_WaveTowardsTarget::TAG));
    ASSERT_TRUE(wave);
    wave->SetField("TargetPlayerID", "1");
    struct SCase
    {
        const char* what;
        bool moverOrdered;
        bool hostOrdered;
        bool joined;
    };
    const SCase cases[] = {
        {"neither under orders", false, false, true},
        {"both under the same order", true, true, true},
        {"only the arriving unit under orders", true, false, false},
        {"only the unit met under orders", false, true, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindOpenRow(x, y));
        UnitRef mover = MakeUnit(0, x, y);
        UnitRef host = MakeUnit(0, x + 2, y);
        ASSERT_TRUE(mover);
        ASSERT_TRUE(host);
        mover->SetAIUnitBehavior(c.moverOrdered ? wave.Get() : nullptr);
        host->SetAIUnitBehavior(c.hostOrdered ? wave.Get() : nullptr);
        DeliverEvents();
        Walk(*mover, x + 2, y);
        DeliverEvents();
        const bool joined = mover->GetArmy() == host.Get() || host->GetArmy() == mover.Get();
        EXPECT_EQ(joined, c.joined);
        EXPECT_EQ(mover->GetTileX(), x + 2);
        mover->Destroy(1, 0);
        host->Destroy(1, 0);
    }
}

// The leader's order moves the whole army: its members end on the tile it
// walks to, not on the one it left.
TEST_F(UnitContactsTest, AnArmyWalksWithItsLeader)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef leader = MakeUnit(0, x, y);
    UnitRef member = MakeUnit(0, x, y);
    ASSERT_TRUE(leader && member);
    ASSERT_EQ(leader->AddArmyMember(member.Get(), 1), 1);
    leader->SetMovesLeft(1000);
    ASSERT_EQ(leader->MoveOrder(x + 2, y, SVector3()), 1);
    for (int32_t frame = 0; frame < 30 && leader->HasDestination(); ++frame) {
        leader->UpdateMovement(1.0f);
    }
    DeliverEvents();
    EXPECT_EQ(leader->GetTileX(), x + 2);
    EXPECT_EQ(member->GetTileX(), x + 2);
    EXPECT_EQ(member->GetTileY(), y);
    EXPECT_EQ(member->GetArmy(), leader.Get());
}

// How a move ends: a stop keeps the follow order unless told to drop it; a
// cancel drops it too, except while the unit plans its own path, when only
// the destination goes.
TEST_F(UnitContactsTest, StoppingOrCancellingAFollowersMove)
{
    enum EHow { STOP_KEEPING_FOLLOW, STOP_CLEARING_FOLLOW, CANCEL };
    struct SCase
    {
        const char* what;
        EHow how;
        int32_t planningOwnPath;
        bool followKept;
        int32_t animation;
    };
    const SCase cases[] = {
        {"a stop keeping the follow order", STOP_KEEPING_FOLLOW, 0, true, CUnit::ANIMATION_IDLE},
        {"a stop dropping the follow order", STOP_CLEARING_FOLLOW, 0, false, CUnit::ANIMATION_IDLE},
        {"a cancel", CANCEL, 0, false, CUnit::ANIMATION_IDLE},
        {"a cancel while the unit plans its own path", CANCEL, 1, true, CUnit::ANIMATION_MOVING},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindOpenRow(x, y));
        UnitRef follower = MakeUnit(0, x, y);
        UnitRef followed = MakeUnit(0, x + 2, y);
        ASSERT_TRUE(follower && followed);
        follower->SetMovesLeft(64);
        follower->FollowUnitObject(followed.Get());
        ASSERT_TRUE(follower->HasDestination());
        follower->SetAnimationStatus(CUnit::ANIMATION_MOVING);

        follower->SetSettingDestinationInternally(c.planningOwnPath);
        if (c.how == CANCEL) {
            follower->CancelDestination();
        } else {
            follower->StopMove(c.how == STOP_CLEARING_FOLLOW ? 1 : 0);
        }
        follower->SetSettingDestinationInternally(0);

        EXPECT_FALSE(follower->HasDestination());
        EXPECT_EQ(follower->GetFollowedUnitId() == followed->GetObjectID(), c.followKept);
        EXPECT_EQ(followed->GetFollower() == follower.Get(), c.followKept) << "both sides of the link";
        EXPECT_EQ(follower->GetAnimationStatus(), c.animation);
        EXPECT_EQ(follower->GetTileX(), x);
    }
}

// A computer player's override is held while it stands and let go when
// replaced; the move planned before it is cancelled.
TEST_F(UnitContactsTest, AnAIOverrideIsHeldAndCancelsThePlannedMove)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef unit = MakeUnit(0, x, y);
    ASSERT_TRUE(unit);
    unit->SetMovesLeft(64);
    ASSERT_EQ(unit->SetDestinationTile(x + 2, y), 1);
    SmartPtr<CCoreRefCount> aiOverride(new CCoreRefCount());
    const int32_t held = aiOverride->GetRefCount();

    unit->SetAIOverride(aiOverride.Get());
    EXPECT_TRUE(unit->HasAIOverride());
    EXPECT_EQ(aiOverride->GetRefCount(), held + 1);
    DeliverEvents();
    EXPECT_FALSE(unit->HasDestination());

    unit->SetAIOverride(nullptr);
    EXPECT_FALSE(unit->HasAIOverride());
    EXPECT_EQ(aiOverride->GetRefCount(), held);
}

TEST_F(UnitContactsTest, AForeignUnitOnTheWayStopsThePath)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef mover = MakeUnit(0, x, y);
    UnitRef blocker = MakeUnit(1, x + 2, y);
    ASSERT_TRUE(mover);
    ASSERT_TRUE(blocker);
    Walk(*mover, x + 4, y);
    DeliverEvents();
    EXPECT_NE(mover->GetTileX(), x + 4);
    EXPECT_FALSE(mover->IsDestroyed());
    EXPECT_FALSE(blocker->IsDestroyed()) << "players at peace do not fight";
}

// Leaving: the unit stands on a tile next to the hub with the first step's
// moves given back; sent onto its own city it waits inside the exit tile.
TEST_F(UnitContactsTest, LeavingACityPutsTheUnitNextToTheHub)
{
    SmartPtr<CCity> city = MakeCity(0, "Gatehold");
    ASSERT_TRUE(city);
    const int32_t hubX = city->GetHubTileX();
    const int32_t hubY = city->GetHubTileY();
    struct SCase { const char* name; int32_t toX; int32_t toY; };
    const SCase cases[] = {
        {"towards open land", hubX + 3, hubY},
        {"onto its own city", hubX, hubY},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitRef unit = MakeUnit(0, hubX + 1, hubY);
        ASSERT_EQ(city->StationUnit(unit.Get()), 1);
        unit->SetMovesLeft(16);
        int32_t exitX = -1;
        int32_t exitY = -1;
        EXPECT_EQ(unit->LeaveCity(c.toX, c.toY, &exitX, &exitY), 1);
        EXPECT_FALSE(unit->IsInCity());
        EXPECT_EQ(CBasicGameObject::ComputeTileDistance(exitX, exitY, hubX, hubY, CBasicGameObject::METRIC_CHEBYSHEV),
                  1);
        EXPECT_EQ(unit->GetTileX(), exitX);
        EXPECT_EQ(unit->GetTileY(), exitY);
        EXPECT_EQ(unit->GetMovesLeft(), 16) << "the step out is free";
        DeliverEvents();
        unit->Destroy(1, 1);
    }
    // Nowhere to go: a closed exit tile is refused with its warning.
    UnitRef stuck = MakeUnit(0, hubX + 1, hubY);
    ASSERT_EQ(city->StationUnit(stuck.Get()), 1);
    int32_t closedX = -5;
    int32_t closedY = -5;
    CTestLog log;
    EXPECT_EQ(stuck->LeaveCity(-1, -1, &closedX, &closedY), 0);
    EXPECT_EQ(log.Count("WARNING: LeaveCity couldn't find a perimeter tile to send unit"), 1u);
    EXPECT_TRUE(stuck->IsInThisCity(city.Get()));
}

// Sent out of its city by the order's event, a unit is one of its player's
// movers again: listed at once, it walks on in the same turn, as the lists a
// loaded game rebuilds have it.
TEST_F(UnitContactsTest, AUnitSentOutOfItsCityIsListedToWalkOn)
{
    SmartPtr<CCity> city = MakeCity(0, "Gatehold");
    ASSERT_TRUE(city);
    CPlayer* owner = m_World->GetPlayer(0);
    ASSERT_NE(owner, nullptr);
    const int32_t hubX = city->GetHubTileX();
    const int32_t hubY = city->GetHubTileY();
    UnitRef unit = MakeUnit(0, hubX + 1, hubY);
    ASSERT_EQ(city->StationUnit(unit.Get()), 1);
    unit->SetMovesLeft(16);
    owner->SetTurnEnded(0);
    owner->ResetTurnOrders();
    unit->RequestLeaveCitySetDestination(hubX + 4, hubY, nullptr, 0, std::deque<CGridPoint>());
    DeliverEvents();
    EXPECT_FALSE(unit->IsInCity());
    EXPECT_TRUE(unit->HasDestination());
    EXPECT_EQ(owner->GetAwaitingOrdersCount(), 1u);
    unit->Destroy(1, 1);
}

// Outside a dungeon, with no strength or no name nothing is explored; an
// encounter without its dungeon or definition is refused with its line.
TEST_F(UnitContactsTest, ExploringNeedsADungeonAndStrength)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef unit = MakeUnit(0, x, y);
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->ExploreDungeon("", 5), 0);
    EXPECT_EQ(unit->ExploreDungeon(nullptr, 5), 0);
    EXPECT_EQ(unit->ExploreDungeon("Somewhere", 0), 0);
    EXPECT_EQ(unit->ExploreDungeon("Somewhere", 5), 0);
    CTestLog log;
    EXPECT_EQ(unit->StartDungeonEncounter(nullptr, nullptr), nullptr);
    EXPECT_EQ(log.Count("DungeonEncounter ABORTED because dungeon("), 1u);
}

// Inside the sample map's dungeon the owner's exploration of the next room
// moves on.
TEST_F(UnitContactsTest, ExploringTheDungeonAdvancesTheOwnersProgress)
{
    ASSERT_GT(m_World->GetNumDungeons(), 0);
    SmartPtr<CDungeon> dungeon;
    dungeon.Attach(m_World->GetDungeon(0));
    ASSERT_TRUE(dungeon);
    UnitRef unit = MakeUnit(0, dungeon->GetTileX(), dungeon->GetTileY());
    ASSERT_TRUE(unit);
    ASSERT_EQ(unit->EnterDungeonByName(dungeon->GetName().c_str()), 1);
    const int32_t before = dungeon->GetExplorationProgress(0);
    EXPECT_EQ(unit->ExploreDungeon("Elsewhere", 5), 0) << "only the dungeon the unit is in";
    EXPECT_EQ(unit->ExploreDungeon(dungeon->GetName().c_str(), 5), 1);
    EXPECT_GE(unit->GetDungeonRoomIndex(), 0);
    EXPECT_GT(dungeon->GetExplorationProgress(0), before);
    // The explorer and its dungeon hold each other until it comes out.
    EXPECT_EQ(unit->LeaveDungeon(dungeon->GetName().c_str(), SVector3()), 1);
}

// A besieging unit holds its place with the siege message; released from
// the siege it takes the same order.
TEST_F(UnitContactsTest, ABesiegerRefusesMoveOrdersUntilTheSiegeIsBroken)
{
    CRecordingPresentation presentation;
    SetGamePresentation(&presentation);
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef unit = MakeUnit(0, x, y);
    ASSERT_TRUE(unit);
    unit->SetMovesLeft(64);
    unit->SetBesieging(1);
    EXPECT_EQ(unit->MoveOrder(x + 2, y, SVector3()), 0);
    EXPECT_FALSE(unit->HasDestination());
    ASSERT_EQ(presentation.Count("ShowMessageBox"), 1u);
    EXPECT_NE(presentation.m_Calls.back().find("You must break the siege before moving this unit."),
              std::string::npos);
    EXPECT_EQ(unit->MoveOrder(-1, y, SVector3()), 0) << "off the map";

    unit->SetBesieging(0);
    EXPECT_EQ(unit->MoveOrder(x + 2, y, SVector3()), 1);
    EXPECT_TRUE(unit->HasDestination());
    SetGamePresentation(nullptr);
}

// An enemy's unit is hostile unless that enemy has pacified the unit's
// type: then neither the hostility test nor a meeting on the map starts a
// fight.
TEST_F(UnitContactsTest, APacifiedUnitTypeIsNoEnemyOfItsPacifier)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef mover = MakeUnit(0, x, y);
    UnitRef met = MakeUnit(1, x + 1, y);
    ASSERT_TRUE(mover && met);
    ASSERT_EQ(m_World->GetPlayer(0)->RequestDeclareWarOn(1, 0), 1);
    EXPECT_EQ(mover->IsHostileTo(met.Get(), 0), 1);

    CPlayer* pacifier = m_World->GetPlayer(1);
    pacifier->AddUnitAttackImmunity(mover->GetUnitType()->GetInternalName(), 1);
    EXPECT_EQ(mover->IsHostileTo(met.Get(), 0), 0);
    mover->SetMovesLeft(1000);
    ASSERT_EQ(mover->SetDestinationTile(x + 1, y), 1);
    EXPECT_EQ(mover->OnMeetUnit(met.Get(), met->GetPosition(), CMobileGameObject::COLLISION_BEFORE_STEP), 1);
    EXPECT_FALSE(mover->HasDestination()) << "the move ends beside the pacifier's unit";
    EXPECT_FALSE(met->IsDestroyed());

    pacifier->AddUnitAttackImmunity(mover->GetUnitType()->GetInternalName(), -1);
    EXPECT_EQ(mover->IsHostileTo(met.Get(), 0), 1) << "a count back at 0 pacifies no more";
}

// A battle that names no map of its own is fought on the map the defender's
// encounter asks for; a map named by the attack wins over it.
TEST_F(UnitContactsTest, ABattleTakesTheDefendersMapWhenItNamesNone)
{
    struct SCase
    {
        const char* asked;
        const char* defenderMap;
        const char* fought;
    };
    const SCase cases[] = {
        {"", "T_Bog", "T_Bog"},
        {nullptr, "T_Bog", "T_Bog"},
        {"T_Pass", "T_Bog", "T_Pass"},
        {"", "", ""},
    };
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.fought);
        ClearPendingBattles();
        UnitRef attacker = MakeUnit(0, x, y);
        UnitRef defender = MakeUnit(1, x + 1, y);
        defender->SetTacticalMapName(c.defenderMap);
        ASSERT_EQ(attacker->RequestInitiateBattle(defender.Get(), nullptr, -1, -1, 0, c.asked, 0), 1);
        DeliverEvents();
        SmartPtr<CBattleEntry> entry;
        entry.Attach(GetPendingBattle(0));
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->GetTacticalMapName(), c.fought);
        ClearPendingBattles();
        attacker->Destroy(1, 0);
        defender->Destroy(1, 0);
    }
}

// A move to a world position goes to the tile under it; a computer player's
// unit ordered within its own tile stays there, its turn over, and a position
// off the map orders nothing.
TEST_F(UnitContactsTest, AMoveToAPositionGoesToTheTileUnderIt)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef unit = MakeUnit(0, x, y);
    ASSERT_TRUE(unit);
    const CSectorMapper* mapper = unit->GetSectorMapper();
    ASSERT_NE(mapper, nullptr);
    unit->SetMovesLeft(64);
    auto inside = [&](int32_t tileX, int32_t tileY) {
        // A quarter tile off the centre.
        const float quarter = float(mapper->TileXToWorld(1, false) - mapper->TileXToWorld(0, false)) / 4.0f;
        return SVector3{float(mapper->TileXToWorld(tileX, true)) + quarter,
                        float(mapper->TileYToWorld(tileY, true)) + quarter, 0.0f};
    };

    EXPECT_EQ(unit->MoveToPosition(inside(x + 2, y), 0), 1);
    EXPECT_EQ(unit->GetDestination(), CGridPoint(x + 2, y));

    // The live world's players are computer players: one ordering a unit
    // within its own tile ends the unit's turn there.
    ASSERT_TRUE(m_World->GetPlayer(0) != nullptr && m_World->GetPlayer(0)->IsAI());
    EXPECT_EQ(unit->MoveToPosition(inside(x, y), 0), 0);
    EXPECT_FALSE(unit->HasDestination());
    EXPECT_EQ(unit->GetMovesLeft(), 0);
    unit->SetMovesLeft(64);

    EXPECT_EQ(unit->MoveToPosition(inside(-3, y), 0), 0);
    EXPECT_FALSE(unit->HasDestination());
}
