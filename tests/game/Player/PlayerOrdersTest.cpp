#include "game/Player/Player.h"

#include "engine/Core/Event.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/Hash.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/IGameEventTransport.h"
#include "game/Events/PlayerEventRecords.h"
#include "game/Objects/Unit.h"
#include "game/Shell/GameGlobals.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Shell/MapSelection.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/World/IGameContext.h"
#include "tests/game/World/WorldTestSupport.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "../../engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
constexpr const char* AUTO_MOVE = "Event_PlayerRequestAutoMoveUnits";
constexpr const char* DONE_MOVING = "Event_PlayerDoneMoving";
constexpr const char* NEW_TURN = "Event_PlayerRequestNewTurn";
constexpr const char* READY = "Event_PlayerReadyForAutoTurn";
constexpr const char* AUTO_TURN = "Event_PlayerRequestAutoTurn";
constexpr const char* RESOURCE_LEVEL = "Event_PlayerResourceLevelChanged";

// A unit that walks to its destination in a fixed number of frames: it can
// move, and has somewhere to go, while steps are left.
class CWalkingUnit : public CUnit
{
public:
    CWalkingUnit(int32_t id, int32_t owner, int32_t steps) : CUnit(nullptr, nullptr, nullptr), m_Steps(steps)
    {
        SetKeepAlive(0);
        SetObjectID(id);
        SetOwner(owner);
        SetPosition(250.0f, 250.0f, 0.0f);
        SetRegistered(true);
    }

    bool HasDestination() const override { return m_Steps > 0; }
    bool IsAtDestination() const override { return m_Steps == 0; }
    bool CanMove() const override { return m_Steps > 0; }
    bool IsMovingAlongPath() const override { return false; }
    int UpdateMovement(float /*elapsedSeconds*/) override
    {
        if (m_Steps > 0) {
            --m_Steps;
        }
        return 1;
    }

    int32_t m_Steps;
};

// A caravan walks its route on its own: never the next unit to select.
class CWalkingCaravan : public CWalkingUnit
{
public:
    using CWalkingUnit::CWalkingUnit;
    bool IsCaravan() const override { return true; }
};

// Stands in for the network: every event the centre would send to the host
// is noted by name (of those the tests look for), and, when a host centre is
// given, reaches it as coming from the sender player.
class CRecordingTransport : public IGameEventTransport
{
public:
    HRESULT SendEventToHost(uint32_t targetID, const uint8_t* bytes, uint32_t length) override
    {
        const uint32_t type = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                              uint32_t(bytes[3]) << 24;
        std::string name = "?";
        for (const char* known : {AUTO_MOVE, DONE_MOVING, NEW_TURN, READY, AUTO_TURN, RESOURCE_LEVEL}) {
            if (HashFNV1(known) == type) {
                name = known;
            }
        }
        m_Sent.push_back(name);
        if (m_Host != nullptr) {
            return m_Host->ReceiveNetworkEvent(m_Sender, targetID, bytes, length) != 0 ? S_OK : E_FAIL;
        }
        return S_OK;
    }
    // These tests play no host: nothing goes on to other players.
    HRESULT ForwardEventToPlayers(uint32_t, const uint8_t*, uint32_t) override { return S_FALSE; }

    std::vector<std::string> m_Sent;
    CGameEventCenter* m_Host = nullptr;
    int32_t m_Sender = -1;
};

class CComputerPlayer : public CPlayer
{
public:
    bool IsAI() const override { return true; }
};

// Players 0 and 1 are human, player 2 a computer player; each has its
// listener.
class PlayerOrdersTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        SetGameContext(&m_Context);
        SetEventDispatchLimit(0);
        for (int32_t i = 0; i < 3; ++i) {
            ASSERT_EQ(m_World->AddPlayer(i == 2 ? new CComputerPlayer() : new CPlayer()), i);
            ASSERT_EQ(m_World->GetPlayer(i)->CreateListener(), 1);
        }
        // Where the selection of the next unit is kept.
        ASSERT_NE(CreateWorldSectorMapper(100, 8, 2, 2), nullptr);
    }

    void TearDown() override
    {
        if (CGameEventCenter* centre = GetGameEventCenter()) {
            centre->SetMode(GAME_EVENTS_LOCAL, nullptr);
        }
        SetGameContext(nullptr);
        DestroyWorldSectorMapper();
        WorldTest::TearDown();
    }

    // A walking unit of the player; the player's list holds it.
    CWalkingUnit* GiveUnit(CPlayer& player, int32_t id, int32_t steps)
    {
        auto* unit = new CWalkingUnit(id, player.GetPlayerIndex(), steps);
        player.AddUnit(unit);
        return unit;
    }

    // The frames of a turn's end, up to the one where the turn is ended.
    int32_t RunFrames(CPlayer& player, int32_t maxFrames)
    {
        for (int32_t frame = 1; frame <= maxFrames; ++frame) {
            player.ProcessUnitOrders(0.1f);
            if (player.IsTurnEnded() != 0) {
                return frame;
            }
        }
        return -1;
    }

    CTestGameContext m_Context;
};
}

// The end of a turn as the frames see it: the end-turn action sends the units
// on (AutoMove), the frames walk the units on standing orders to their
// destinations, and once none is left the player asks for the next turn
// ("Event_PlayerRequestNewTurn") and its turn is marked ended. A human's
// units walk their standing orders; a computer player's units all await
// orders, which the first pass after the end-turn action lets go.
TEST_F(PlayerOrdersTest, EndTurnFrameLoopPostsRequestNewTurn)
{
    struct SCase
    {
        const char* name;
        int32_t gameType;
        bool host;
        bool computer;
        int32_t stepsLeft;
        int32_t endFrame;
        std::vector<std::string> posted;
    };
    const SCase cases[] = {
        {"single player", IGameContext::GAME_STANDARD, false, false, 0, 4, {AUTO_MOVE, NEW_TURN}},
        {"client", IGameContext::GAME_NETWORKED, false, false, 0, 4, {AUTO_MOVE, READY, NEW_TURN, AUTO_TURN}},
        {"host, computer player", IGameContext::GAME_NETWORKED, true, true, 3, 2,
         {AUTO_MOVE, DONE_MOVING, NEW_TURN}},
    };
    int32_t unitId = 100;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Context.m_GameType = c.gameType;
        m_Context.m_Host = c.host;
        CPlayer& player = *m_World->GetPlayer(c.computer ? 2 : 1);
        m_World->LocalPlayerIndex = 1;
        player.ResetTurnOrders();
        player.SetTurnEnded(0);
        CWalkingUnit* unit = GiveUnit(player, ++unitId, 3);
        player.RebuildUnitOrderLists();
        EXPECT_EQ(player.GetStandingOrdersCount(), c.computer ? 0u : 1u);
        EXPECT_EQ(player.GetAwaitingOrdersCount(), c.computer ? 1u : 0u);

        CRecordingTransport transport;
        GetGameEventCenter()->SetMode(GAME_EVENTS_CLIENT, &transport);
        EXPECT_EQ(player.RequestAutoMoveUnits(), 1);
        EXPECT_EQ(player.AreUnitsAutoMoved(), 1);
        EXPECT_EQ(RunFrames(player, 10), c.endFrame);
        EXPECT_EQ(unit->m_Steps, c.stepsLeft);
        EXPECT_EQ(player.IsDoneMoving(), 1);
        EXPECT_EQ(transport.m_Sent, c.posted);
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        unit->SetDestroyed(true, false);
        player.ResetTurnOrders();
        player.PurgeDestroyedObjects();
    }
}

// A computer player's unit on its way walks in the first frame of a turn
// because the frames between turns counted it busy; a loaded game recounts
// that, or its first turn would let the unit go a turn late.
TEST_F(PlayerOrdersTest, AUnitOnItsWayWalksInTheFirstFrameOfALoadedTurn)
{
    enum EStart { BETWEEN_TURN_FRAME, RECOUNT_AFTER_LOAD, NOTHING_COUNTED };
    struct SCase
    {
        const char* name;
        EStart start;
        int32_t busy;
        int32_t stepsLeft;
    };
    const SCase cases[] = {
        {"a frame between turns", BETWEEN_TURN_FRAME, 1, 2},
        {"recounted after a load", RECOUNT_AFTER_LOAD, 1, 2},
        {"not counted", NOTHING_COUNTED, 0, 3},
    };
    CPlayer& player = *m_World->GetPlayer(2);
    int32_t unitId = 200;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        player.ResetTurnOrders();
        CWalkingUnit* unit = GiveUnit(player, ++unitId, 3);
        unit->SetMovesLeft(8);
        CWalkingUnit* idle = GiveUnit(player, ++unitId, 0);   // nowhere to go: never busy
        player.RebuildUnitOrderLists();
        if (c.start == BETWEEN_TURN_FRAME) {
            player.MarkTurnEnded();
            m_World->WorldReady = 0;
            player.ProcessUnitOrders(0.1f);
            m_World->WorldReady = 1;
        } else if (c.start == RECOUNT_AFTER_LOAD) {
            player.RecountBusyUnits();
        }
        EXPECT_EQ(player.GetBusyCount(), c.busy);
        EXPECT_EQ(unit->m_Steps, 3) << "nothing walks before the turn";

        player.SetTurnEnded(0);
        ASSERT_EQ(player.RequestAutoMoveUnits(), 1);
        player.ProcessUnitOrders(0.1f);
        EXPECT_EQ(unit->m_Steps, c.stepsLeft);
        unit->SetDestroyed(true, false);
        idle->SetDestroyed(true, false);
        player.ResetTurnOrders();
        player.PurgeDestroyedObjects();
    }
}

// The busy count travels with the saved player as the last frame between
// turns left it. That frame ran before the computer player sent its unit
// off: a count worked out at the load would see the unit on its way and
// let it walk in the first frame, where the game played through ended the
// player's turn and the unit walked a turn later. A record older than the
// count reads none; the loaded world counts it again.
TEST_F(PlayerOrdersTest, TheBusyCountComesBackAsTheFramesLeftIt)
{
    CPlayer& player = *m_World->GetPlayer(2);
    player.ResetTurnOrders();
    CWalkingUnit* unit = GiveUnit(player, 300, 3);
    player.RebuildUnitOrderLists();
    player.MarkTurnEnded();
    m_World->WorldReady = 0;
    player.ProcessUnitOrders(0.1f);
    m_World->WorldReady = 1;
    ASSERT_EQ(player.GetBusyCount(), 0) << "no moves left: not on its way yet";
    unit->SetMovesLeft(8);

    const struct
    {
        int32_t version;
        int32_t busy;
    } cases[] = {
        {GAME_SAVE_VERSION, 0},
        {CPlayer::BUSY_COUNT_SAVE_VERSION - 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const std::vector<uint8_t> bytes = SaveToBytes(player, c.version);
        CComputerPlayer loaded;
        loaded.Initialize();
        ASSERT_EQ(LoadFromBytes(loaded, bytes), 1);
        EXPECT_EQ(loaded.GetBusyCount(), c.busy);
    }
    player.RecountBusyUnits();
    EXPECT_EQ(player.GetBusyCount(), 1) << "a count at the load would differ";

    // A count of one comes back as one.
    {
        CComputerPlayer loaded;
        loaded.Initialize();
        ASSERT_EQ(LoadFromBytes(loaded, SaveToBytes(player, GAME_SAVE_VERSION)), 1);
        EXPECT_EQ(loaded.GetBusyCount(), 1);
    }
    unit->SetDestroyed(true, false);
    player.ResetTurnOrders();
    player.PurgeDestroyedObjects();
}

// On the host a remote human's turn is the client's to end: its end-turn
// action and its request arrive as events from the client's player. The
// host walks the player's standing orders, marks it done moving and, once
// the request comes, the turn requested. A client sending the same request
// for another player's turn is refused. The host's own player ends its
// turn as on any machine.
TEST_F(PlayerOrdersTest, HostEndsRemoteTurnOnlyAtItsOwnersRequest)
{
    m_Context.m_GameType = IGameContext::GAME_NETWORKED;
    m_Context.m_Host = true;
    m_World->LocalPlayerIndex = 0;
    GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
    CPlayer& remote = *m_World->GetPlayer(1);
    CWalkingUnit* unit = GiveUnit(remote, 7, 2);
    remote.RebuildUnitOrderLists();
    ASSERT_EQ(remote.GetStandingOrdersCount(), 1u);
    EXPECT_EQ(remote.RequestAutoMoveUnits(), 0) << "a human's end-turn action is his client's";
    EXPECT_EQ(m_World->GetPlayer(0)->RequestAutoMoveUnits(), 1) << "the host's own player ends its own turn";

    CRecordingTransport fromClient;
    fromClient.m_Host = GetGameEventCenter();
    fromClient.m_Sender = 1;
    CGameEventCenter client;
    client.SetMode(GAME_EVENTS_CLIENT, &fromClient);
    client.PostTo(remote.GetListenerId(), CEvent(AUTO_MOVE, nullptr));
    GetGameEventCenter()->ProcessQueue();
    EXPECT_EQ(remote.AreUnitsAutoMoved(), 1);

    for (int32_t frame = 0; frame < 5; ++frame) {
        remote.ProcessUnitOrders(0.1f);
        GetGameEventCenter()->ProcessQueue();
    }
    EXPECT_EQ(unit->m_Steps, 0);
    EXPECT_EQ(remote.IsDoneMoving(), 1);
    EXPECT_EQ(remote.IsTurnEnded(), 0) << "the host does not end a connected human's turn";

    CTestLog log;
    fromClient.m_Sender = 2;
    client.PostTo(remote.GetListenerId(), CEvent(NEW_TURN, new CEventData_PlayerRequestNewTurn(1)));
    GetGameEventCenter()->ProcessQueue();
    EXPECT_EQ(remote.IsTurnEnded(), 0);
    EXPECT_EQ(log.Count("ERROR: "), 1u);

    fromClient.m_Sender = 1;
    client.PostTo(remote.GetListenerId(), CEvent(NEW_TURN, new CEventData_PlayerRequestNewTurn(1)));
    GetGameEventCenter()->ProcessQueue();
    EXPECT_EQ(remote.IsTurnEnded(), 1);
    EXPECT_EQ(log.Count("ERROR: "), 1u);
}

// A unit that stops after its player ended the turn waits for the next
// turn; one already awaiting orders is not listed twice.
TEST_F(PlayerOrdersTest, UnitsStoppingAfterTheTurnWaitForTheNext)
{
    CPlayer& player = *m_World->GetPlayer(0);
    CWalkingUnit* unit = GiveUnit(player, 9, 1);
    player.UpdateUnitAwaitingOrders(unit);
    player.SetReadyForAutoTurn(1);
    player.UpdateUnitAwaitingOrders(unit);
    EXPECT_EQ(player.GetAwaitingOrdersCount(), 1u);
    EXPECT_EQ(player.IsReadyForAutoTurn(), 1) << "a second listing changes nothing";

    player.ResetTurnOrders();
    player.MarkTurnEnded();
    player.UpdateUnitAwaitingOrders(unit);
    EXPECT_EQ(player.GetAwaitingOrdersCount(), 0u);
    EXPECT_EQ(player.GetDeferredOrdersCount(), 1u);
    player.FlushDeferredUnitOrders();
    EXPECT_EQ(player.GetDeferredOrdersCount(), 1u) << "kept while the turn is ended";

    player.SetTurnEnded(0);
    player.FlushDeferredUnitOrders();
    EXPECT_EQ(player.GetDeferredOrdersCount(), 0u);
    EXPECT_EQ(player.GetAwaitingOrdersCount(), 1u);
}

// A resource level change is posted only when the amounts differ; a NaN on
// either side is a change. A networked guest posts none: its resources change
// by the host's decisions, whose notices the host posted.
TEST_F(PlayerOrdersTest, ResourceLevelChangePostedOnlyForAChange)
{
    struct SCase { const char* name; float newAmount; float oldAmount; int32_t gameType; bool host; int posted; };
    const SCase cases[] = {
        {"equal", 5.0f, 5.0f, IGameContext::GAME_STANDARD, false, 0},
        {"changed", 6.0f, 5.0f, IGameContext::GAME_STANDARD, false, 1},
        {"new NaN", std::nanf(""), 5.0f, IGameContext::GAME_STANDARD, false, 1},
        {"both NaN", std::nanf(""), std::nanf(""), IGameContext::GAME_STANDARD, false, 1},
        {"networked host", 6.0f, 5.0f, IGameContext::GAME_NETWORKED, true, 1},
        {"networked guest", 6.0f, 5.0f, IGameContext::GAME_NETWORKED, false, 0},
    };
    CPlayer& player = *m_World->GetPlayer(0);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Context.m_GameType = c.gameType;
        m_Context.m_Host = c.host;
        CRecordingTransport transport;
        GetGameEventCenter()->SetMode(GAME_EVENTS_CLIENT, &transport);
        EXPECT_EQ(player.RequestResourceLevelChanged("Gold", c.newAmount, c.oldAmount), c.posted);
        EXPECT_EQ(transport.m_Sent.size(), size_t(c.posted));
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
    }
}

// A finished unit of the local player leaves the awaiting list and, with
// "AutoSelectNextUnit" on, the entry after it is selected (the head after
// the last entry); a caravan there means no selection, even when a later
// entry could be selected.
TEST_F(PlayerOrdersTest, FinishedUnitSelectsTheEntryAfterIt)
{
    struct SCase
    {
        const char* name;
        bool option;
        std::vector<int32_t> steps;   // per entry; 0 finishes, -1 a walking caravan
        int32_t selected;             // the unit id selected, -1 for none
    };
    const SCase cases[] = {
        {"option off", false, {5, 0, 5}, -1},
        {"next entry", true, {5, 0, 5}, 3},
        {"last entry wraps", true, {5, 5, 0}, 1},
        {"caravan next", true, {5, 0, -1, 5}, -1},
    };
    const std::string prefsPath =
        (std::filesystem::temp_directory_path() / ("sundermoor_orders_" + std::to_string(::getpid()) + ".ini"))
            .string();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetPrefs(std::make_unique<CPrefs>(prefsPath, 0));
        GetPrefs()->SetInt("GameOptions", "AutoSelectNextUnit", c.option ? 1 : 0);
        CScopedRecordingPresentation presentation;
        CPlayer& player = *m_World->GetPlayer(1);
        m_World->LocalPlayerIndex = 1;
        player.ResetTurnOrders();
        player.SetTurnEnded(0);
        std::vector<CWalkingUnit*> units;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const int32_t id = int32_t(i) + 1;
            CWalkingUnit* unit = c.steps[i] < 0 ? new CWalkingCaravan(id, 1, 5) : new CWalkingUnit(id, 1, c.steps[i]);
            player.AddUnit(unit);
            units.push_back(unit);
            player.UpdateUnitAwaitingOrders(unit);
        }
        player.ProcessUnitOrders(0.1f);
        EXPECT_EQ(GetSelectedObjectID(), c.selected);
        EXPECT_EQ(presentation.m_Presentation.Count("SelectObjectOnMap"), c.selected >= 0 ? 1u : 0u);
        SetSelectedObject(nullptr);
        for (CWalkingUnit* unit : units) {
            unit->SetDestroyed(true, false);
        }
        player.ResetTurnOrders();
        player.PurgeDestroyedObjects();
        SetPrefs(nullptr);
    }
    std::error_code ignored;
    std::filesystem::remove(prefsPath, ignored);
}

// The next movable unit after the given one, wrapping: none when the given
// unit is the only one that can move.
TEST_F(PlayerOrdersTest, SelectNextMovableUnitSkipsTheGivenUnit)
{
    // Moves left and no destination: a unit waiting for its orders.
    class CIdleUnit : public CUnit
    {
    public:
        CIdleUnit(int32_t id, bool canMove) : CUnit(nullptr, nullptr, nullptr), m_CanMove(canMove)
        {
            SetKeepAlive(0);
            SetObjectID(id);
        }
        bool CanMove() const override { return m_CanMove; }
        bool HasDestination() const override { return false; }
        bool m_CanMove;
    };
    CScopedRecordingPresentation presentation;
    CPlayer& player = *m_World->GetPlayer(0);
    CIdleUnit* movable = new CIdleUnit(1, true);
    CIdleUnit* spent = new CIdleUnit(2, false);
    player.AddUnit(movable);
    player.AddUnit(spent);
    EXPECT_EQ(player.SelectNextMovableUnit(movable), 0);
    EXPECT_TRUE(presentation.m_Presentation.m_Calls.empty());
    EXPECT_EQ(player.SelectNextMovableUnit(spent), 1);
    EXPECT_EQ(GetSelectedObjectID(), 1);
    EXPECT_EQ(presentation.m_Presentation.m_Calls,
              (std::vector<std::string>{"SelectObjectOnMap 1|0|0|0", "CentreMainMapView 0|0"}));
}
