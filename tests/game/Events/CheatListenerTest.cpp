/*
 * Sends cheat events to the cheat listener of a hosted networked game and checks what they do to
 * map visibility, one unit and three players. Events arrive in two ways: a client event centre
 * posts them through a loopback transport and the host's queue must then be run, or a test
 * dispatches them straight to the listener and sees the effect as soon as the call returns. The
 * game context and the event centre are global, so the fixture installs its context before each
 * test and clears it afterwards.
 */
#include "game/Events/CheatListener.h"

#include "engine/Core/Event.h"
#include "engine/Core/Hash.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Events/CheatEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/WorldIntRecords.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/World/IGameContext.h"
#include "tests/game/Events/HostLoopbackTransport.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/World/WorldTestSupport.h"
#include "../../engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr int32_t CHEAT_CLIENT_PLAYER = 1;
constexpr int32_t CHEAT_UNIT_ID = 42;

// The world of a networked game hosted here: three players, a 16 x 16 world
// map, and unit 42 of player 1 at tile (2, 2).
class CheatListenerTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        m_Context.m_GameType = IGameContext::GAME_NETWORKED;
        m_Context.m_Host = true;
        SetGameContext(&m_Context);
        SetEventDispatchLimit(0);
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        // AddPlayer returns the new player's index. The check ties index 1 to CHEAT_CLIENT_PLAYER,
        // which the unit's owner and the expected results rely on.
        for (int32_t i = 0; i < 3; ++i) {
            ASSERT_EQ(m_World->AddPlayer(new CPlayer()), i);
        }
        m_World->LocalPlayerIndex = 0;
        m_Mapper = CreateWorldSectorMapper(100, 4, 4, 4);
        ASSERT_NE(m_Mapper, nullptr);
        m_Unit.reset(new CUnit(nullptr, nullptr, nullptr));
        m_Unit->SetOwner(CHEAT_CLIENT_PLAYER);
        m_Unit->SetObjectID(CHEAT_UNIT_ID);
        m_Unit->SetSectorMapper(m_Mapper);
        m_Unit->SetTilePosition(2, 2, 0.0f, 0.0f, false);
        m_World->AddUnit(m_Unit.get());
    }

    void TearDown() override
    {
        // Takes things down in the reverse order of SetUp: the unit was given the mapper and added
        // to the world, so it goes before either of them.
        m_Unit.reset();
        SetGameContext(nullptr);
        WorldTest::TearDown();
        DestroyWorldSectorMapper();
    }

    // The three cheats a client can send: reveal the map, waive player 1's
    // shard costs, teleport unit 42 to tile (7, 9).
    static std::vector<CEvent> ClientCheats()
    {
        // Built ahead of the list because unit IDs are added by separate calls, which must happen
        // before the event is posted.
        auto* teleport = new CEventData_CheatTeleport(750.0f, 950.0f, 0.0f);
        teleport->AddUnitID(CHEAT_UNIT_ID);
        return {
            CEvent(CEventData_CheatGeneric::EVENT_NAME,
                   new CEventData_CheatGeneric(CEventData_CheatGeneric::COMMAND_TOGGLE_REVEAL_MAP)),
            CEvent(CEventData_CheatPlayerGeneric::EVENT_NAME,
                   new CEventData_CheatPlayerGeneric(CHEAT_CLIENT_PLAYER,
                                                     CEventData_CheatPlayerGeneric::COMMAND_WAIVE_SHARD_COSTS)),
            CEvent(CEventData_CheatTeleport::EVENT_NAME, teleport),
        };
    }

    // Reads the flag from the mapper's visibility grid, so the tests see the effect on the map and
    // not merely that the listener was called.
    bool IsRevealed() const { return m_Mapper->GetVisibilityGrid()->IsRevealAll(); }

    CTestGameContext m_Context;
    COrvaneSectorMapper* m_Mapper = nullptr;
    UnitPtr<CUnit> m_Unit;
};

TEST_F(CheatListenerTest, TheGameHasOneListenerNamedCheatListenerForTheThreeCheats)
{
    const uint32_t id = GetCheatListenerID();
    EXPECT_EQ(id, HashFNV1("CheatListener"));
    // The cast fails if another class is registered under this ID, so a listener of the wrong type
    // is caught as well as a missing one.
    auto* listener = dynamic_cast<CCheatListener*>(GetGameEventCenter()->FindListener(id));
    ASSERT_NE(listener, nullptr);
    // The order matters: position i must match both the name and the type ID that the listener
    // reports for index i.
    const char* const names[] = {"Event_CheatTeleport", "Event_CheatPlayerGeneric", "Event_CheatGeneric"};
    for (int32_t i = 0; i < CCheatListener::HANDLED_EVENT_COUNT; ++i) {
        EXPECT_STREQ(CCheatListener::GetHandledEventName(i), names[i]);
        EXPECT_EQ(listener->GetHandledTypeID(i), MakeEventTypeID(names[i]));
    }

    // Made again, it replaces the old one; destroyed, posters find nobody.
    ASSERT_EQ(CreateCheatListener(), 1);
    // The ID is a hash of the name, so the value read before the listener was made again still
    // finds the new one.
    EXPECT_NE(GetGameEventCenter()->FindListener(id), nullptr);
    DestroyCheatListener();
    EXPECT_EQ(GetCheatListenerID(), INVALID_LISTENER_ID);
    EXPECT_EQ(GetGameEventCenter()->FindListener(id), nullptr);
}

TEST_F(CheatListenerTest, AClientsCheatsAreRefusedWhateverTheHostsSwitch)
{
    // One player's cheat would change every player's game: a networked game
    // takes none, even on a host started with cheats on.
    for (const bool cheats : {false, true}) {
        SCOPED_TRACE(cheats ? "cheats on" : "cheats off");
        m_Context.m_Cheats = cheats;
        // A fresh transport for each pass starts its count at zero, so three sent events are
        // expected both times. It is built for player 1, the sender whose cheats the host has to
        // refuse.
        CHostLoopbackTransport loopback(CHEAT_CLIENT_PLAYER);
        CGameEventCenter client;
        client.SetMode(GAME_EVENTS_CLIENT, &loopback);
        for (const CEvent& cheat : ClientCheats()) {
            client.PostTo(GetCheatListenerID(), cheat);
        }
        EXPECT_EQ(loopback.GetSentCount(), 3);

        // Opened after the posting, so it counts only what the host logs while it works through
        // its queue.
        CTestLog log;
        GetGameEventCenter()->ProcessQueue();
        // The second run would show a cheat that is handled again: exactly three errors are
        // allowed, one for each cheat.
        GetGameEventCenter()->ProcessQueue();
        EXPECT_EQ(log.Count("ERROR: cheat world event"), 3u);
        EXPECT_FALSE(IsRevealed());
        EXPECT_EQ(m_World->GetPlayer(CHEAT_CLIENT_PLAYER)->IsShardCostWaived(), 0);
        EXPECT_EQ(m_Unit->GetTileX(), 2);
        EXPECT_EQ(m_Unit->GetTileY(), 2);
    }
}

TEST_F(CheatListenerTest, RevealTogglesAndTeleportMovesOnlyKnownUnitsOntoTheMap)
{
    CEventData_CheatGeneric reveal(CEventData_CheatGeneric::COMMAND_TOGGLE_REVEAL_MAP);
    CEventData_CheatGeneric unknown(7);
    // Skips the queue and the transport, so the caller can check the result on the next line. The
    // records live on the test's stack and outlast the event made here.
    const auto deliver = [](const char* name, CEventData* record) {
        CEvent event(name, record);
        GetGameEventCenter()->DispatchToListener(GetCheatListenerID(), event);
    };
    deliver(CEventData_CheatGeneric::EVENT_NAME, &reveal);
    EXPECT_TRUE(IsRevealed());
    deliver(CEventData_CheatGeneric::EVENT_NAME, &unknown);
    EXPECT_TRUE(IsRevealed()) << "only command 1 toggles";
    deliver(CEventData_CheatGeneric::EVENT_NAME, &reveal);
    EXPECT_FALSE(IsRevealed()) << "twice leaves the map as it was";

    // A record of another class under a cheat name is ignored.
    CEventData_KillPlayer wrongClass(CHEAT_CLIENT_PLAYER);
    // The event name says nothing certain about the record behind it, so the listener has to check
    // the record's class before reading any fields.
    deliver(CEventData_CheatGeneric::EVENT_NAME, &wrongClass);
    EXPECT_FALSE(IsRevealed());

    // Gives the unit a move order first. Without one, the later check that it has no destination
    // would pass even if the teleport cancelled nothing.
    ASSERT_EQ(m_Unit->SetDestinationTile(5, 2), 1);
    // A tile is 100 units wide, so 350 and 450 fall in tiles 3 and 4.
    CEventData_CheatTeleport teleport(350.0f, 450.0f, 0.0f);
    teleport.AddUnitID(999);   // no such unit: passed over
    teleport.AddUnitID(CHEAT_UNIT_ID);
    deliver(CEventData_CheatTeleport::EVENT_NAME, &teleport);
    EXPECT_EQ(m_Unit->GetTileX(), 3);
    EXPECT_EQ(m_Unit->GetTileY(), 4);
    EXPECT_FALSE(m_Unit->HasDestination()) << "the move order is cancelled";

    // A peer's position off the map, or not a number, moves nobody.
    CTestLog log;
    // The map is 16 tiles of 100 units a side, so valid coordinates run from 0 to 1600 and both of
    // these lie outside.
    CEventData_CheatTeleport offMap(-250.0f, 99999.0f, 0.0f);
    offMap.AddUnitID(CHEAT_UNIT_ID);
    deliver(CEventData_CheatTeleport::EVENT_NAME, &offMap);
    // NaN compares false with every number, so a test for "below the minimum or above the maximum"
    // alone would let it through.
    CEventData_CheatTeleport notANumber(std::nanf(""), 450.0f, 0.0f);
    notANumber.AddUnitID(CHEAT_UNIT_ID);
    deliver(CEventData_CheatTeleport::EVENT_NAME, &notANumber);
    EXPECT_EQ(m_Unit->GetTileX(), 3);
    EXPECT_EQ(m_Unit->GetTileY(), 4);
    EXPECT_EQ(log.Count("ERROR: CCheatListener: teleport"), 2u);

    // The waiver for a player index that names nobody does nothing.
    CEventData_CheatPlayerGeneric nobody;
    deliver(CEventData_CheatPlayerGeneric::EVENT_NAME, &nobody);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(m_World->GetPlayer(i)->IsShardCostWaived(), 0);
    }
}

TEST_F(CheatListenerTest, WinAndLoseKillThePlayersThroughTheWorld)
{
    // In order: the kills stay, so the win finds player 1 already dead.
    struct SCase { const char* name; int32_t command; int32_t player; std::vector<int32_t> dead; };
    // Each dead list holds the IsDead values of players 0, 1 and 2 after the case. Player 1's loss
    // gives {0, 1, 0}; the win of player 2 then adds player 0 and leaves {1, 1, 0}. Changing the
    // order of the rows changes the expected lists.
    const SCase cases[] = {
        {"an unknown command", 4, 1, {0, 0, 0}},
        {"a player index naming nobody", CEventData_CheatPlayerGeneric::COMMAND_LOSE, 7, {0, 0, 0}},
        {"player 1 loses", CEventData_CheatPlayerGeneric::COMMAND_LOSE, 1, {0, 1, 0}},
        {"player 2 wins: every other player", CEventData_CheatPlayerGeneric::COMMAND_WIN, 2, {1, 1, 0}},
    };
    CGameEventCenter* center = GetGameEventCenter();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CEventData_CheatPlayerGeneric record(c.player, c.command);
        CEvent event(CEventData_CheatPlayerGeneric::EVENT_NAME, &record);
        center->DispatchToListener(GetCheatListenerID(), event);
        // Runs whatever the listener queued for the world, so that the flags below are read after
        // the kills and not before them.
        center->ProcessQueue();
        std::vector<int32_t> dead;
        for (int32_t index = 0; index < 3; ++index) {
            dead.push_back(m_World->GetPlayer(index)->IsDead());
        }
        EXPECT_EQ(dead, c.dead);
    }
}
} // namespace
