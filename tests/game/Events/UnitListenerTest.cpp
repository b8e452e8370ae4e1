#include "game/Events/UnitListener.h"

#include "engine/Core/Event.h"
#include "engine/GameObjectPlayerQueries.h"
#include "engine/SectorMapper.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitCityEventRecords.h"
#include "game/Events/UnitMoveEventRecords.h"
#include "game/World/IGameContext.h"
#include "game/Objects/Unit.h"
#include "game/Objects/UnitListenerHook.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/World/World.h"
#include "../../engine/Core/TestLog.h"
#include "tests/game/Events/HostLoopbackTransport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr int32_t UNIT_OWNER = 0;
constexpr int32_t OTHER_PLAYER = 3;
constexpr int32_t UNIT_ID = 42;
// 8 x 8 tiles of 100 world units: the centre of tile (6, 5).
const SVector3 TILE_6_5{650.0f, 550.0f, 0.0f};
// The cost of a plain tile without a world's terrain.
constexpr int32_t PLAIN_TILE_COST = 8;

// A networked game; the host flag tells which side this machine plays.
class CNetworkedGameContext : public IGameContext
{
public:
    int32_t GetGameType() const override { return GAME_NETWORKED; }
    bool IsHost() const override { return m_Host; }
    bool m_Host = true;
};

// The machine's local player, as the world would answer it.
class CLocalPlayerQueries : public IGameObjectPlayerQueries
{
public:
    int32_t GetLocalPlayerIndex() const override { return m_Local; }
    bool IsHumanPlayer(int32_t player) const override { return player == m_Local; }
    bool IsLocalPlayer(int32_t player) const override { return player == m_Local; }
    int32_t m_Local = -1;
};

class UnitListenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_Mapper.Initialize(100, 100, 8, 8, 1, 1), S_OK);
        m_Mapper.SetPathCostFactors(10, 10, 8, 8, 8);
        ASSERT_EQ(m_Mapper.CreatePathFinders(2), S_OK);
        CreateGameEventCenter();
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        CUnitListener::InstallMaker();

        m_Unit = new CUnit(nullptr, nullptr, nullptr);
        m_Unit->SetOwner(UNIT_OWNER);
        m_Unit->SetSectorMapper(&m_Mapper);
        m_Unit->SetTilePosition(0, 5, 0.0f, 0.0f, false);
        m_Unit->SetMovesLeft(2);
        m_Unit->SetObjectID(UNIT_ID);
        ASSERT_EQ(m_Unit->CreateListener(), 1);
    }

    void TearDown() override
    {
        SetGameContext(nullptr);
        // The world's way of freeing a unit: keep-alive cleared, last
        // reference dropped.
        m_Unit->SetKeepAlive(0);
        m_Unit->AddRef();
        m_Unit->Release();
        SetUnitListenerMaker(nullptr);
        DestroyGameEventCenter();
    }

    // A move order to tile (6, 5) with the refund flag, whose moves-left
    // bonus shows how many times it was applied (the unit is owed a tile's
    // moves: the flag alone grants none).
    static CEvent MoveOrder()
    {
        return CEvent(CEventData_SetDestination::EVENT_NAME,
                      new CEventData_SetDestination(TILE_6_5, -1, 1, 1));
    }

    void ExpectMovedOnce()
    {
        EXPECT_EQ(m_Unit->GetDestination().m_X, 6);
        EXPECT_EQ(m_Unit->GetDestination().m_Y, 5);
        EXPECT_FALSE(m_Unit->GetPath().empty());
        EXPECT_EQ(m_Unit->GetMovesLeft(), 2 + PLAIN_TILE_COST);
    }

    // A unit for m_Unit to follow, listed by the world as every unit in play.
    CUnit* AddFollowedUnit()
    {
        CUnit* followed = new CUnit(nullptr, nullptr, nullptr);
        followed->SetOwner(UNIT_OWNER);
        followed->SetSectorMapper(&m_Mapper);
        followed->SetTilePosition(3, 5, 0.0f, 0.0f, false);
        followed->SetObjectID(UNIT_ID + 1);
        GetWorld()->AddUnit(followed);
        return followed;
    }

    // As a turn's purge: out of the world's list, then deleted.
    void PurgeFollowedUnit(CUnit* followed)
    {
        {
            CRecursiveLockGuard hold(GetWorld()->UnitLock);
            GetWorld()->Units.remove(followed);
        }
        followed->Release();   // the list's
        followed->SetKeepAlive(0);
        followed->AddRef();
        followed->Release();   // deleted
    }

    CSectorMapper m_Mapper;
    CUnit* m_Unit = nullptr;
};
} // namespace

TEST_F(UnitListenerTest, MakerGivesUnitsThisListenerForEveryHandledName)
{
    auto* listener = dynamic_cast<CUnitListener*>(GetGameEventCenter()->FindListener(m_Unit->GetListenerId()));
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->GetUnit(), m_Unit);
    for (int32_t i = 0; i < CUnitListener::HANDLED_EVENT_COUNT; ++i) {
        EXPECT_EQ(listener->GetHandledTypeID(i), MakeEventTypeID(CUnitListener::GetHandledEventName(i))) << i;
    }
    EXPECT_STREQ(CUnitListener::GetHandledEventName(CUnitListener::EVENT_SET_DESTINATION), "Event_SetDestination");
    EXPECT_STREQ(CUnitListener::GetHandledEventName(CUnitListener::EVENT_UNIT_UPDATE_BATTLE), "Event_UnitUpdateBattle");
    EXPECT_EQ(CUnitListener::GetHandledEventName(CUnitListener::HANDLED_EVENT_COUNT), nullptr);
}

TEST_F(UnitListenerTest, LocalMoveOrderIsAppliedOnceOnTheNextTick)
{
    m_Unit->NoteMoveRefundDue(PLAIN_TILE_COST);
    GetGameEventCenter()->PostTo(m_Unit->GetListenerId(), MoveOrder());
    EXPECT_FALSE(m_Unit->HasDestination()) << "nothing happens before the tick";

    GetGameEventCenter()->ProcessQueue();
    ExpectMovedOnce();

    GetGameEventCenter()->ProcessQueue();
    ExpectMovedOnce();
}

TEST_F(UnitListenerTest, MoveOrderRefusedByTheHostOnlyCancelsTheMove)
{
    ASSERT_EQ(m_Unit->SetDestinationTile(3, 5), 1);
    CEventData_SetDestination record(TILE_6_5, -1, 1, 1);
    CEvent refused(MakeEventTypeID(CEventData_SetDestination::EVENT_NAME), CEvent::RESULT_FAILED, &record);
    GetGameEventCenter()->DispatchToListener(m_Unit->GetListenerId(), refused);

    EXPECT_FALSE(m_Unit->HasDestination());
    EXPECT_TRUE(m_Unit->GetPath().empty());
    EXPECT_EQ(m_Unit->GetMovesLeft(), 2) << "the refund belongs to an applied order only";
}

TEST_F(UnitListenerTest, ClientForwardsAndHostAppliesOnlyTheOwnersOrders)
{
    struct SCase
    {
        const char* label;
        int32_t sender;
        bool applied;
    };
    const SCase cases[] = {
        {"the owner's order", UNIT_OWNER, true},
        {"another player's order", OTHER_PLAYER, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        m_Unit->CancelMove();
        m_Unit->SetMovesLeft(2);
        m_Unit->NoteMoveRefundDue(PLAIN_TILE_COST);

        CNetworkedGameContext context;
        SetGameContext(&context);
        CHostLoopbackTransport loopback(c.sender);
        CGameEventCenter client;
        client.SetMode(GAME_EVENTS_CLIENT, &loopback);

        client.PostTo(m_Unit->GetListenerId(), MoveOrder());
        EXPECT_EQ(loopback.GetSentCount(), 1);
        EXPECT_EQ(client.GetQueuedCount(), 0u) << "a client applies nothing of its own";
        EXPECT_FALSE(m_Unit->HasDestination());

        CTestLog log;
        GetGameEventCenter()->ProcessQueue();
        if (c.applied) {
            ExpectMovedOnce();
            EXPECT_EQ(log.Count("ERROR: "), 0u);
        }
        else {
            EXPECT_FALSE(m_Unit->HasDestination());
            EXPECT_EQ(m_Unit->GetMovesLeft(), 2);
            EXPECT_EQ(log.Count("ERROR: CUnitListener"), 1u);
        }
        SetGameContext(nullptr);
    }
}

TEST_F(UnitListenerTest, ClientReplaysTheHostsOrderWithoutJudgingTheSender)
{
    // On a client the host's result arrives with the host as sender: it is
    // not a foreign order, and the client takes the host's move status
    // rather than planning its own.
    CNetworkedGameContext context;
    context.m_Host = false;
    SetGameContext(&context);
    CEventData_SetDestination record(TILE_6_5, -1, 1, 0);
    record.SetSenderPlayer(OTHER_PLAYER);
    CEvent fromHost(MakeEventTypeID(CEventData_SetDestination::EVENT_NAME), CEvent::RESULT_SUCCEEDED, &record);

    CTestLog log;
    GetGameEventCenter()->DispatchToListener(m_Unit->GetListenerId(), fromHost);
    EXPECT_EQ(fromHost.GetResult(), CEvent::RESULT_SUCCEEDED);
    EXPECT_EQ(log.Count("ERROR: "), 0u);
    EXPECT_FALSE(m_Unit->HasDestination()) << "without the host's status nothing is planned here";
}

TEST_F(UnitListenerTest, CancelDestinationHonoursItsFlags)
{
    // The unit follows another one (which plans its destination) and keeps
    // an order; each flag of the record takes away one of them.
    CUnit* followed = new CUnit(nullptr, nullptr, nullptr);
    followed->SetOwner(UNIT_OWNER);
    followed->SetSectorMapper(&m_Mapper);
    followed->SetTilePosition(3, 5, 0.0f, 0.0f, false);
    followed->SetObjectID(UNIT_ID + 1);
    struct SCase
    {
        const char* label;
        int32_t reset;
        int32_t clearOrder;
        int32_t appliedHere;
        int32_t zeroMoves;
        bool cancelled;
        bool stillFollows;
        bool orderKept;
        int32_t movesLeft;
    };
    const SCase cases[] = {
        {"plain cancel keeps the follow order", 0, 0, 0, 0, true, true, true, 2},
        {"a reset ends the follow order", 1, 0, 0, 0, true, false, true, 2},
        {"the order goes too", 0, 1, 0, 0, true, true, false, 2},
        {"cancel and end the turn's moves", 0, 0, 0, 1, true, true, true, 0},
        {"already cancelled by this machine", 1, 1, 1, 1, false, true, true, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        m_Unit->SetOrderState(CMobileGameObject::ORDER_KEEPS_MOVES);
        m_Unit->SetMovesLeft(2);
        m_Unit->FollowUnitObject(followed);
        ASSERT_TRUE(m_Unit->HasDestination());
        CEventData_CancelDestination record(c.reset, c.clearOrder);
        record.SetAppliedHere(c.appliedHere);
        record.SetThirdOption(c.zeroMoves);
        CEvent event(CEventData_CancelDestination::EVENT_NAME, &record);
        GetGameEventCenter()->DispatchToListener(m_Unit->GetListenerId(), event);
        EXPECT_EQ(m_Unit->HasDestination(), !c.cancelled);
        EXPECT_EQ(m_Unit->GetFollowedUnitId(), c.stillFollows ? UNIT_ID + 1 : -1);
        EXPECT_EQ(followed->GetFollower(), c.stillFollows ? m_Unit : nullptr) << "both ends of the link go";
        EXPECT_EQ(m_Unit->GetOrderState(),
                  c.orderKept ? CMobileGameObject::ORDER_KEEPS_MOVES : CMobileGameObject::ORDER_NONE);
        EXPECT_EQ(m_Unit->GetMovesLeft(), c.movesLeft);
    }
    m_Unit->ClearFollowTarget();
    followed->SetKeepAlive(0);
    followed->AddRef();
    followed->Release();
}

// The follow link holds no reference: once the followed unit has left the
// world's list and been deleted (a turn's purge), ending the follow order
// must not reach it (the sanitize build reads the freed memory otherwise).
TEST_F(UnitListenerTest, EndingAFollowOrderLeavesADeletedFollowedUnitAlone)
{
    CreateWorldObject();
    CUnit* followed = AddFollowedUnit();
    m_Unit->FollowUnitObject(followed);
    ASSERT_EQ(m_Unit->GetFollowedUnit(), followed);
    PurgeFollowedUnit(followed);
    m_Unit->ClearFollowTarget();
    EXPECT_EQ(m_Unit->GetFollowedUnit(), nullptr);
    EXPECT_EQ(m_Unit->GetFollowedUnitId(), -1);
    DestroyWorldObject();
}

TEST_F(UnitListenerTest, ADestroyedFollowerNoLongerLinksTheFollowedUnit)
{
    // The followed unit is later carried off (a defeated champion cancels
    // its follower's move): it must not reach a follower that a purge
    // deleted.
    CreateWorldObject();
    CUnit* followed = AddFollowedUnit();
    m_Unit->FollowUnitObject(followed);
    ASSERT_EQ(followed->GetFollower(), m_Unit);
    m_Unit->Destroy(1, 0);
    EXPECT_EQ(followed->GetFollower(), nullptr);
    EXPECT_EQ(m_Unit->GetFollowedUnitId(), -1);
    PurgeFollowedUnit(followed);
    DestroyWorldObject();
}

TEST_F(UnitListenerTest, JoinArmyFindsTheLeaderOrWarns)
{
    // A world that lists the leader, as it lists every unit in play. The
    // world starts empty and drops the listeners of the units before it, so
    // the joining unit and its listener come after it.
    CreateWorldObject();
    CUnit* leader = new CUnit(nullptr, nullptr, nullptr);
    leader->SetOwner(UNIT_OWNER);
    leader->SetObjectID(77);
    GetWorld()->AddUnit(leader);
    CUnit* joiner = new CUnit(nullptr, nullptr, nullptr);
    joiner->SetOwner(UNIT_OWNER);
    joiner->SetObjectID(43);
    ASSERT_EQ(joiner->CreateListener(), 1);
    {
        struct SCase
        {
            int32_t leaderId;
            bool joins;
        };
        const SCase cases[] = {{76, false}, {77, true}};
        for (const SCase& c : cases) {
            SCOPED_TRACE(c.leaderId);
            CEventData_JoinArmy record(c.leaderId);
            CEvent event(CEventData_JoinArmy::EVENT_NAME, &record);
            CTestLog log;
            GetGameEventCenter()->DispatchToListener(joiner->GetListenerId(), event);
            EXPECT_EQ(joiner->GetArmy(), c.joins ? leader : nullptr);
            EXPECT_EQ(leader->GetGroupedObjectCount(), c.joins ? 1u : 0u);
            EXPECT_EQ(log.Count("WARNING: Unit 43 received \"JoinArmy\" message with leader unit ID 76, but can't find this unit"),
                      c.joins ? 0u : 1u);
        }
        joiner->LeaveArmy();
        EXPECT_EQ(leader->GetGroupedObjectCount(), 0u);
    }
    {
        CRecursiveLockGuard hold(GetWorld()->UnitLock);
        GetWorld()->Units.remove(leader);
    }
    leader->Release();   // the list's
    DestroyWorldObject();
    EXPECT_EQ(leader->GetRefCount(), 0) << "every lookup's reference is given back";
    for (CUnit* unit : {leader, joiner}) {
        unit->SetKeepAlive(0);
        unit->AddRef();
        unit->Release();
    }
}

// The host resolves the owner's step onto the next tile and its arrival on
// its own tile (an empty tile stops nothing); a request for any other tile
// or for another reason to look at a tile is refused with an error.
TEST_F(UnitListenerTest, TheHostResolvesOnlyTheOwnersNextStepOrArrival)
{
    CNetworkedGameContext context;
    SetGameContext(&context);
    struct SCase
    {
        const char* label;
        int32_t code;
        int32_t x;
        bool applied;
    };
    const SCase cases[] = {
        {"a step onto the next tile", CMobileGameObject::COLLISION_BEFORE_STEP, 1, true},
        {"the arrival on its own tile", CMobileGameObject::COLLISION_ARRIVAL, 0, true},
        {"a step onto a tile further off", CMobileGameObject::COLLISION_BEFORE_STEP, 3, false},
        {"an arrival on another tile", CMobileGameObject::COLLISION_ARRIVAL, 1, false},
        {"a path search's look at a tile", CMobileGameObject::COLLISION_PATH_SEARCH, 0, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        CEventData_UnitCollisionDetection record(c.code, c.x, 5);
        record.SetIssuingPlayer(UNIT_OWNER);
        record.SetSenderPlayer(UNIT_OWNER);
        CEvent event(MakeEventTypeID(CEventData_UnitCollisionDetection::EVENT_NAME), CEvent::RESULT_PENDING, &record);
        CTestLog log;
        GetGameEventCenter()->DispatchToListener(m_Unit->GetListenerId(), event);
        EXPECT_EQ(event.GetResult(), c.applied ? CEvent::RESULT_SUCCEEDED : CEvent::RESULT_FAILED);
        EXPECT_EQ(log.Count("ERROR: CUnitListener: collision"), c.applied ? 0u : 1u);
        EXPECT_EQ(m_Unit->GetTileX(), 0) << "resolving a step does not take it";
    }
}

// The count a move status adds is whatever number the sender wrote: the
// sum is held at the 32-bit limit, never wrapped into a debt of moves.
TEST_F(UnitListenerTest, AMoveStatusCountAtTheLimitHoldsTheMovesThere)
{
    CEventData_UnitUpdateMoveStatus record(CEventData_UnitUpdateMoveStatus::EVENT_NAME, nullptr, INT32_MAX);
    CEvent event(MakeEventTypeID(CEventData_UnitUpdateMoveStatus::EVENT_NAME), CEvent::RESULT_PENDING, &record);
    GetGameEventCenter()->DispatchToListener(m_Unit->GetListenerId(), event);
    EXPECT_EQ(m_Unit->GetMovesLeft(), INT32_MAX);
}

// The territory's owner speaks to the local player whose unit entered; a
// unit of another player, or a record without a territory owner, is left.
TEST_F(UnitListenerTest, CrossingForeignTerritoryOpensTheOwnersTalk)
{
    CScopedRecordingPresentation recording;
    CLocalPlayerQueries players;
    SetGameObjectPlayerQueries(&players);
    struct SCase
    {
        const char* label;
        int32_t local;
        int32_t territoryOwner;
        std::vector<std::string> calls;
    };
    const SCase cases[] = {
        {"the local player's unit", UNIT_OWNER, OTHER_PLAYER, {"OpenConversationPopup Talk_EnteringForeignTerritory|3|0"}},
        {"another player's unit", OTHER_PLAYER, OTHER_PLAYER, {}},
        {"no territory owner", UNIT_OWNER, -1, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        players.m_Local = c.local;
        recording.m_Presentation.m_Calls.clear();
        CEventData_UnitCrossForeignTerritory record(c.territoryOwner);
        CEvent event(MakeEventTypeID(CEventData_UnitCrossForeignTerritory::EVENT_NAME), CEvent::RESULT_PENDING,
                     &record);
        GetGameEventCenter()->DispatchToListener(m_Unit->GetListenerId(), event);
        EXPECT_EQ(recording.m_Presentation.m_Calls, c.calls);
    }
    SetGameObjectPlayerQueries(nullptr);
}
