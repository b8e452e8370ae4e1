/*
 * Checks the world's event listener by handing it event records and then reading the state of the
 * world, its players and its units. A fixture builds a world with three players and a game context
 * whose flags decide whether the same process acts as a standard game, a networked host or a
 * client. Most tests call the listener directly through the event centre, while events posted as a
 * consequence wait until the queue is processed. A second fixture adds unit types for the spawn
 * tests. The replay tests run an event as host, encode the record the host has filled in, remove
 * the host's units, and then decode and run that record as a client in the same world.
 */
#include "game/Events/WorldListener.h"

#include "engine/Core/Event.h"
#include "engine/Core/Hash.h"
#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/Battle/PendingBattles.h"
#include "engine/Core/SmartPtr.h"
#include "game/Events/WorldArchiveRecords.h"
#include "game/Objects/GoodieHut.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/EncounterDef.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/SpawnEventRecords.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/OrvaneEventData.h"
#include "game/Events/WorldIntRecords.h"
#include "game/Events/WorldListRecords.h"
#include "game/Player/Player.h"
#include "game/World/IGameContext.h"
#include "tests/game/Events/EventRecordsTestSupport.h"
#include "tests/game/Player/PlayerTestDoubles.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Pins the listener's table: position i must give the same name and the same hashed type id as the
// list here. An event added to, dropped from or moved within the listener's table needs the same
// change in this list.
TEST(WorldListenerTable, HandlesItsEventsInTableOrder)
{
    // The names are compared and hashed as text, so they must agree letter for letter with the
    // table.
    const std::vector<std::string> expected = {
        "Event_CreatePlayer",
        "Event_KillPlayer",
        "Event_TurnZero",
        "Event_EndTurn",
        "Event_UpdateSpawnRating",
        "Event_GooditHutCleared",
        "Event_FactionPopulationChange",
        "Event_QuestLocationVisited",
        "Event_DestroyQuestLocation",
        "Event_UnitKilled",
        "Event_BattleFinished",
        "Event_EndOfGame",
        "Event_CreateDynastyMemberChild",
        "Event_CreateDynastyMemberSpouse",
        "Event_ChangeDynastyMemberChildName",
        "Event_SpawnUnit",
        "Event_SpawnUnit_TrainingCompleted",
        "Event_SpawnUnit_CityGuardian",
        "Event_SpawnUnit_GrowUpDynastyMemberChild",
        "Event_SpawnUnit_RespawnCaravan",
        "Event_SpawnUnit_SummonUnit",
        "Event_SpawnNPC",
        "Event_SpawnFreeNPCAdvisor",
        "Event_SpawnUnit_GoodieHut_Encounter",
        "Event_Goodie_Hut_Intersect",
        "Event_AttackUnit",
        "Event_AttackCity",
        "Event_SpawnResourceHoard",
        "Event_SpawnGoodieHut",
        "Event_BuildWildImprovement",
        "Event_GameInitializationComplete",
        "Event_StartTurn",
        "Event_ApplyTradeOffer",
        "Event_RenameObject",
        "Event_RenameCity",
        "Event_DestroyForest",
        "Event_DisperseUnitsAtTile",
        "Event_CreateTradeRouteForTreaty",
        "Event_RazeResourceHoard",
    };
    // An assertion, not an expectation: the loop indexes this list up to the listener's own count,
    // so a shorter list would be read past its end.
    ASSERT_EQ(int32_t(expected.size()), CWorldListener::HANDLED_EVENT_COUNT);
    const CWorldListener listener;
    for (int32_t i = 0; i < CWorldListener::HANDLED_EVENT_COUNT; ++i) {
        // Stops here on null, because the next check compares the name with a std::string, which
        // can't take a null pointer.
        ASSERT_NE(CWorldListener::GetHandledEventName(i), nullptr) << i;
        EXPECT_EQ(CWorldListener::GetHandledEventName(i), expected[size_t(i)]) << i;
        EXPECT_EQ(listener.GetHandledTypeID(i), MakeEventTypeID(expected[size_t(i)].c_str())) << i;
        EXPECT_GE(CGameEventCenter::FindEventIndex(expected[size_t(i)].c_str()), 0) << "not in the event table";
    }
    // One step outside either end of the table gives null, not a neighbouring entry.
    EXPECT_EQ(CWorldListener::GetHandledEventName(-1), nullptr);
    EXPECT_EQ(CWorldListener::GetHandledEventName(CWorldListener::HANDLED_EVENT_COUNT), nullptr);
}

// Passes the random number in as an argument, so the arithmetic can be checked without a
// generator. The rows with a maximum above 1 fit min + random % (max - min), with both bounds cut
// to integers, a spread of at least 1 and a result of at least 0. For 1..3, a draw of 5 gives 1 +
// 5 % 2 = 2.
TEST(WorldListenerTable, ExtraSpawnCountFollowsTheSpawnRange)
{
    struct SCase { const char* name; float minSpawn; float maxSpawn; int32_t random; int32_t extras; };
    // The first rows show that a maximum of 1 or less is a case of its own: the general formula
    // would give 1 + 7 % 1 = 1 for 1..1, but no extra is expected. In the fractions row 1.5 and
    // 4.9 become 1 and 4, so a draw of 2 gives 1 + 2 % 3 = 3. In the last row -4 + 0 % 6 = -4 is
    // raised to 0.
    const SCase cases[] = {
        {"max 1: the leader alone",        1.0f, 1.0f, 7,     0},
        {"max 0: the leader alone",        0.0f, 0.0f, 7,     0},
        {"1..3, even draw",                1.0f, 3.0f, 4,     1},
        {"1..3, odd draw",                 1.0f, 3.0f, 5,     2},
        {"2..3: spread 1",                 2.0f, 3.0f, 32767, 2},
        {"max below min: spread 1",        3.0f, 2.0f, 9,     3},
        {"fractions truncate",             1.5f, 4.9f, 2,     3},
        {"negative min never below 0",    -4.0f, 2.0f, 0,     0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CWorldListener::GetExtraSpawnCount(c.minSpawn, c.maxSpawn, c.random), c.extras);
    }
    // Every draw of the 1..3 range gives one or two extras.
    for (int32_t random = 0; random < 100; ++random) {
        // The maximum of 3 counts the leader too: one or two extras make a group of two or three,
        // so 3 extras must not turn up.
        const int32_t extras = CWorldListener::GetExtraSpawnCount(1.0f, 3.0f, random);
        EXPECT_TRUE(extras == 1 || extras == 2) << random;
    }
}

// Players: 0 the local human, 1 and 2 humans of other machines.
class WorldListenerTest : public WorldTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below work on its world and on the event
        // centre fetched after it.
        WorldTest::SetUp();
        SetGameContext(&m_Context);
        SetEventDispatchLimit(0);
        m_Center = GetGameEventCenter();
        ASSERT_NE(m_Center, nullptr);
        m_Center->SetMode(GAME_EVENTS_LOCAL, nullptr);
        // The returned index is asserted because the tests and their records name players by
        // number: 0 is local, 1 usually owns or pays, and 2 often plays the foreign sender.
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 0);
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 1);
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 2);
        m_World->LocalPlayerIndex = 0;
    }

    void TearDown() override
    {
        // Runs after tests that created no global definitions as well, so it has to accept that
        // state.
        ReleaseGlobalDefs();
        SetGameContext(nullptr);
        // The players hold references on the definitions: they go first.
        WorldTest::TearDown();
    }

    // Changes only the context's flags, so a test can switch roles halfway with the world left as
    // it is. Clearing m_Host afterwards, with the game type still networked, turns the same world
    // into a client's.
    void BeNetworkedHost()
    {
        m_Context.m_GameType = IGameContext::GAME_NETWORKED;
        m_Context.m_Host = true;
    }

    // Delivers at once to the world's listener; the record stays the test's.
    CEvent Deliver(const char* eventName, COrvaneEventData* record)
    {
        // Goes straight to the one listener and past the queue, so its effects can be checked as
        // soon as this returns. The event is handed back because a refusal shows only in its
        // HasFailed. The record may be null for events that carry no data.
        CEvent event(eventName, record);
        m_Center->DispatchToListener(static_cast<uint32_t>(m_World->GetListenerID()), event);
        return event;
    }

    CTestGameContext m_Context;
    CTestPlayerDefinitions m_Definitions;   // outlives the world's players
    CGameEventCenter* m_Center = nullptr;
};

TEST_F(WorldListenerTest, TheWorldRegistersOneListenerNamedWorld)
{
    // This pointer isn't used again once the listener has been made anew below, since the object
    // it points to has been replaced by then.
    auto* listener = dynamic_cast<CWorldListener*>(m_World->Listener);
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->GetListenerID(), HashFNV1("world"));
    EXPECT_EQ(m_Center->FindListener(listener->GetListenerID()), listener);

    // Making it again replaces it rather than adding a second one.
    ASSERT_EQ(m_World->CreateWorldListener(), 1);
    EXPECT_NE(m_World->Listener, nullptr);
    EXPECT_EQ(m_Center->FindListener(HashFNV1("world")), m_World->Listener);
}

TEST_F(WorldListenerTest, HostRefusesTurnEventsSentByAClient)
{
    BeNetworkedHost();
    const int32_t turn = m_World->TurnNumber;
    // Set to 1 so that a StartTurn that got through would show: starting a turn puts this flag
    // back to 0, as the turn test below checks.
    m_World->EndTurnPosted = 1;
    for (const char* name : {"Event_EndTurn", "Event_StartTurn", "Event_TurnZero"}) {
        SCOPED_TRACE(name);
        COrvaneEventData fromClient(name);
        // Player 2 is not the local player 0, which makes the host see the record as a client's
        // request.
        fromClient.SetSenderPlayer(2);
        EXPECT_TRUE(Deliver(name, &fromClient).HasFailed());
    }
    EXPECT_EQ(m_World->TurnNumber, turn);
    EXPECT_EQ(m_World->EndTurnPosted.load(), 1) << "a refused StartTurn must not start the turn";
}

// The records name player 1 as the payer. Sent by player 2 the event must fail and leave the gold
// alone; sent by player 1 it costs 25 gold and brings 4 materials. The refused record goes first,
// so the single starting amount serves both checks.
TEST_F(WorldListenerTest, ForestClearingIsPaidOnlyByItsSender)
{
    BeNetworkedHost();
    m_Definitions.AddResource("Gold", {1, 0});
    m_Definitions.AddResource("Materials", {});
    COrvaneDefs* defs = CreateGlobalDefs();
    ASSERT_NE(defs, nullptr);
    defs->CostToClearForest = 25.0f;
    defs->MaterialsForClearingForest = 4.0f;
    // Drops only the reference this test was given. The definitions must stay in place for the
    // deliveries below and are let go in TearDown.
    defs->Release();
    CPlayer* payer = m_World->GetPlayer(1);
    const float goldBefore = payer->GetResourceAmount("Gold");

    CEventData_DestroyForest foreign(3, 4, 1, 0);
    foreign.SetSenderPlayer(2);
    EXPECT_TRUE(Deliver(CEventData_DestroyForest::EVENT_NAME, &foreign).HasFailed());
    EXPECT_FLOAT_EQ(payer->GetResourceAmount("Gold"), goldBefore);

    CEventData_DestroyForest own(3, 4, 1, 0);
    own.SetSenderPlayer(1);
    EXPECT_FALSE(Deliver(CEventData_DestroyForest::EVENT_NAME, &own).HasFailed());
    EXPECT_FLOAT_EQ(payer->GetResourceAmount("Gold"), goldBefore - 25.0f);
    EXPECT_FLOAT_EQ(payer->GetResourceAmount("Materials"), 4.0f);
}

// Sender 1 isn't the local player, yet the event must not fail here: the check on senders belongs
// to the host. Accepting it still starts no turn, so both the posted flag and the started count
// keep their values.
TEST_F(WorldListenerTest, AClientReplaysTheHostsEventsWithoutJudgingThem)
{
    m_Context.m_GameType = IGameContext::GAME_NETWORKED;
    m_Context.m_Host = false;
    m_World->EndTurnPosted = 1;
    const uint32_t started = m_World->GetStartedTurnCount();
    COrvaneEventData fromHost("Event_StartTurn");
    fromHost.SetSenderPlayer(1);
    EXPECT_FALSE(Deliver("Event_StartTurn", &fromHost).HasFailed());
    // A client's turns begin with the host's state of them, not by its own steps.
    EXPECT_EQ(m_World->EndTurnPosted.load(), 1);
    EXPECT_EQ(m_World->GetStartedTurnCount(), started);
}

TEST_F(WorldListenerTest, EndTurnAndStartTurnRunTheWorldsTurn)
{
    // Has the between-turns work done within the call, so the test needs no waiting or polling
    // before it looks at the turn number and the queue.
    m_World->SetInlineTurnProcessing(true);
    const int32_t turn = m_World->TurnNumber;
    const uint32_t started = m_World->GetStartedTurnCount();
    m_World->EndTurnPosted = 1;

    // Ending a turn only moves the number on. The started count, the ready flag and the cleared
    // posted flag come with the StartTurn event, which sits in the queue until ProcessQueue
    // delivers it.
    Deliver("Event_EndTurn", nullptr);
    EXPECT_EQ(m_World->TurnNumber, turn + 1);

    // The between-turns work posts "Event_StartTurn" back to the listener.
    m_Center->ProcessQueue();
    EXPECT_EQ(m_World->GetStartedTurnCount(), started + 1);
    EXPECT_EQ(m_World->WorldReady.load(), 1);
    EXPECT_EQ(m_World->EndTurnPosted.load(), 0);
}

TEST_F(WorldListenerTest, InitialisationCompleteSwitchesForwardingOnForTheRestOfTheGame)
{
    EXPECT_EQ(m_Center->IsForwarding(), 0) << "a new game's centre starts with it off";
    EXPECT_FALSE(Deliver("Event_GameInitializationComplete", nullptr).HasFailed());
    EXPECT_EQ(m_Center->IsForwarding(), 1);

    // The next game's world comes with a new centre.
    DestroyWorldObject();
    CreateWorldObject();
    // The fixture's world pointer must be renewed, because TearDown and the base class go on using
    // it. m_Center still refers to the old world's centre, so the check below asks for the current
    // one instead.
    m_World = GetWorld();
    ASSERT_NE(GetGameEventCenter(), nullptr);
    EXPECT_EQ(GetGameEventCenter()->IsForwarding(), 0);
}

TEST_F(WorldListenerTest, EndOfGameSetsTheLocalOutcomeExceptOnTheHost)
{
    CEventData_EndOfGame record(2);
    // Player 0 gets score 120 and victory type 3, player 1 gets 80 and 0. The world's end state
    // must become 3, the local player's type and not the other player's.
    record.AddPlayer(0, 120, 3);
    record.AddPlayer(1, 80, 0);
    Deliver(CEventData_EndOfGame::EVENT_NAME, &record);
    EXPECT_EQ(m_World->GetPlayer(0)->GetScore(), 120);
    EXPECT_EQ(m_World->GetPlayer(1)->GetVictoryType(), 0);
    EXPECT_EQ(m_World->GameEndState.load(), 3);

    BeNetworkedHost();
    m_World->GameEndState = -1;
    CEventData_EndOfGame later(1);
    // A score of 999 can't be mistaken for the 120 already stored, so an unchanged 120 proves that
    // the host ignored the record's value.
    later.AddPlayer(0, 999, 1);
    Deliver(CEventData_EndOfGame::EVENT_NAME, &later);
    EXPECT_EQ(m_World->GetPlayer(0)->GetScore(), 120) << "the host keeps the scores it computed";
}

}   // namespace

namespace
{
// Adds a small set of registered unit types to the world fixture: a plain one, one with a party
// and one with a spawn range. Records name types by text, so a type must be registered before the
// event is delivered.
class WorldListenerSpawnTest : public WorldListenerTest
{
protected:
    void SetUp() override
    {
        WorldListenerTest::SetUp();
        AddUnitType("Ogre", {{"DisplayName", "Ogre"}});
        AddUnitType("Goblin", {{"DisplayName", "Goblin"}});
        // The third party member names a type that is never registered and must be skipped without
        // spoiling the rest. One Warlord therefore makes 1 + 2 = 3 units, not 4.
        AddUnitType("Warlord", {{"DisplayName", "Warlord"}, {"NPCPartyMember", "Goblin"},
                                {"NPCPartyMember", "Goblin"}, {"NPCPartyMember", "Missing"}});
        AddUnitType("Wolf", {{"DisplayName", "Wolf"}, {"MinSpawn", "1"}, {"MaxSpawn", "3"}});
    }

    void TearDown() override
    {
        // The world and its units go first, because the units were made from these types; only
        // then are the types taken out of the registry, so that the next test can register the
        // same names.
        WorldListenerTest::TearDown();
        for (CUnitType* type : m_Types) {
            RemoveUnitType(type);
        }
    }

    // Takes a list of pairs and not a map, because a field may be given several times and each one
    // counts: Warlord has three NPCPartyMember entries, two of them equal.
    void AddUnitType(const char* name, const std::vector<std::pair<const char*, const char*>>& fields)
    {
        CUnitType* type = new CUnitType();
        type->SetInternalName(name, 1);
        for (const auto& field : fields) {
            type->SetField(field.first, field.second);
        }
        EXPECT_EQ(RegisterUnitType(type), 1);
        m_Types.push_back(type);
    }

    // Places the spawn on tile column 2, row 3 for player 1. Tests that put a building, hut or
    // champion on the same tile depend on these numbers.
    static SSpawnUnitFields Fields(const char* typeName, int32_t count, int32_t creationMode = 0)
    {
        SSpawnUnitFields fields;
        fields.owner = 1;
        fields.column = 2;
        fields.row = 3;
        fields.unitTypeName = typeName;
        fields.creationMode = creationMode;
        fields.count = count;
        return fields;
    }

    // The units the world lists, the leader first.
    std::vector<CUnit*> ListedUnits() const
    {
        std::vector<CUnit*> units;
        for (CWorldUnit* unit : m_World->Units) {
            // A unit that is no CUnit would stay in the result as null, which keeps the positions
            // the same as in the world's own list.
            units.push_back(dynamic_cast<CUnit*>(unit));
        }
        return units;
    }

    std::vector<CUnitType*> m_Types;
};

// The cases share one world and units pile up from row to row, so a row is judged by what it adds.
// Where a spawn makes several units, the first is the leader and the others must name it as their
// army.
TEST_F(WorldListenerSpawnTest, SpawnCreatesTheCountedUnitsInTheLeadersArmy)
{
    struct SCase
    {
        const char* name;
        const char* eventName;
        SSpawnUnitFields fields;
        int32_t minUnits;
        int32_t maxUnits;
    };
    // The bounds differ only for Wolf, whose extras come from a draw the test doesn't control: 1
    // leader plus 1 or 2. In the second row creation mode 2 makes one unit although the count says
    // 5.
    const SCase cases[] = {
        {"three of a plain type", "Event_SpawnUnit", Fields("Ogre", 3), 3, 3},
        {"single mode ignores the count", "Event_SpawnUnit", Fields("Ogre", 5, 2), 1, 1},
        {"the party comes along", "Event_SpawnUnit", Fields("Warlord", 1), 3, 3},
        {"a 1..3 spawn adds one or two", "Event_SpawnUnit", Fields("Wolf", 1), 2, 3},
        {"an unknown type makes nothing", "Event_SpawnUnit", Fields("Nobody", 1), 0, 0},
        {"a guardian comes without party", "Event_SpawnUnit_CityGuardian", Fields("Warlord", 1), 1, 1},
        {"only the plain spawn has extras", "Event_SpawnUnit_CityGuardian", Fields("Wolf", 1), 1, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t before = m_World->GetNumUnits();
        std::unique_ptr<CEventData_SpawnUnit> record;
        // Compared as std::string because two char pointers would be compared by address. Any name
        // other than the plain spawn gets a guardian record, so a row for a third event needs a
        // branch of its own.
        if (std::string(c.eventName) == "Event_SpawnUnit") {
            record = std::make_unique<CEventData_SpawnUnit>(c.fields);
        }
        else {
            record = std::make_unique<CEventData_SpawnUnit_CityGuardian>(-1, "", c.fields, 0);
        }
        Deliver(c.eventName, record.get());
        const int32_t made = m_World->GetNumUnits() - before;
        EXPECT_GE(made, c.minUnits);
        EXPECT_LE(made, c.maxUnits);
        const std::vector<CUnit*> units = ListedUnits();
        if (made > 1) {
            // New units are added at the end of the list, so the old count is the index of the
            // leader. After the first two rows there are 3 + 1 = 4 units, so the Warlord is at 4
            // and its goblins at 5 and 6.
            CUnit* leader = units[size_t(before)];
            for (size_t i = size_t(before) + 1; i < units.size(); ++i) {
                EXPECT_EQ(units[i]->GetArmy(), leader) << "unit " << i << " is not in the leader's army";
            }
        }
    }
}

TEST_F(WorldListenerSpawnTest, ALimitedUnitSpawnedAtACityBuildingEntersThatCity)
{
    AddUnitType("Drake", {{"DisplayName", "Drake"}, {"IsLimitedUnitType", "1"}});
    // The mapper has to exist before the spawn, since it is what ties the farm to a tile. With 100
    // units to a tile, the farm's position of 250, 350 falls on column 2, row 3, the tile that
    // Fields uses.
    CSectorMapper* mapper = CreateWorldSectorMapper(100, 4, 4, 4);
    ASSERT_NE(mapper, nullptr);
    CCity* city = new CCity(5);
    city->SetFoundingInfo(1, 1);
    m_World->AddCity(city);
    // A farm of the city, not its hub, stands on the tile.
    CImprovement* farm = MakeImprovement(9);
    farm->SetSectorMapper(mapper);
    mapper->AddObject(farm);
    farm->SetPosition(250.0f, 350.0f, 0.0f);
    farm->SetRegistered(true);
    // The number matches the city's id above. It is the link that leads from the tile to the city,
    // as the building standing there is not the city's hub.
    farm->SetOwnerCity(5);
    m_World->AddImprovement(farm);

    // One of the owner's units waits on the tile: without the city the
    // spawned unit would join its army.
    CEventData_SpawnUnit ogre(Fields("Ogre", 1));
    Deliver(CEventData_SpawnUnit::EVENT_NAME, &ogre);
    CEventData_SpawnUnit drake(Fields("Drake", 1));
    Deliver(CEventData_SpawnUnit::EVENT_NAME, &drake);

    const std::vector<CUnit*> units = ListedUnits();
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[1]->GetCity(), city);
    // The ogre was delivered first and is at 0, the drake at 1. Being in the city must also keep
    // the drake out of the ogre's army.
    EXPECT_NE(units[1]->GetArmy(), units[0]);
}

TEST_F(WorldListenerSpawnTest, OnlyTheFirstUnitTakesTheRecordsId)
{
    SSpawnUnitFields fields = Fields("Ogre", 2);
    // The id applies to one object, while the count asks for two units; the second must get an id
    // of its own, or both would answer to 50.
    fields.objectId = 50;
    CEventData_SpawnUnit record(fields);
    Deliver(CEventData_SpawnUnit::EVENT_NAME, &record);
    const std::vector<CUnit*> units = ListedUnits();
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0]->GetObjectID(), 50);
    EXPECT_NE(units[1]->GetObjectID(), 50);
}

// The host sends the leader's whole army: a client makes the same units,
// with the host's ids, the second spawned unit and every party member in
// the leader's army.
TEST_F(WorldListenerSpawnTest, AClientMakesTheHostsWholeArmy)
{
    BeNetworkedHost();
    CEventData_SpawnUnit sent(Fields("Warlord", 2));
    Deliver(CEventData_SpawnUnit::EVENT_NAME, &sent);
    const std::vector<CUnit*> hostUnits = ListedUnits();
    ASSERT_EQ(hostUnits.size(), 6u);   // two warlords, each with two goblins
    // The ids are copied now because the units are purged below and their pointers can't be read
    // after that.
    std::vector<int32_t> hostIds;
    for (CUnit* unit : hostUnits) {
        hostIds.push_back(unit->GetObjectID());
    }
    // Encoded only after the delivery, since it is the host's handling that writes the army it
    // made into the record. Encoding it earlier would leave the client without the units' ids.
    const RecordBytes bytes = Encode(sent);
    // The client's world has none of the host's units yet.
    // Their listeners go too: the client's units take the same ids.
    for (CUnit* unit : hostUnits) {
        GetGameEventCenter()->UnregisterListener(unit->GetListenerId());
        unit->SetDestroyed(true, false);
        unit->RemoveFromWorld();
    }
    m_World->PurgeDestroyedObjects();
    ASSERT_EQ(m_World->GetNumUnits(), 0);

    m_Context.m_Host = false;
    std::unique_ptr<CEventData> received = MakeBlank(CEventData_SpawnUnit::EVENT_NAME);
    ASSERT_NE(received, nullptr);
    ASSERT_EQ(Decode(*received, bytes), 1);
    Deliver(CEventData_SpawnUnit::EVENT_NAME, dynamic_cast<COrvaneEventData*>(received.get()));
    const std::vector<CUnit*> units = ListedUnits();
    ASSERT_EQ(units.size(), 6u);
    std::vector<int32_t> ids;
    for (CUnit* unit : units) {
        ids.push_back(unit->GetObjectID());
        EXPECT_EQ(unit->GetOwner(), 1);
    }
    // Compares the order as well as the values: the client has to make the units in the same
    // sequence as the host, with the leader first.
    EXPECT_EQ(ids, hostIds);
    for (size_t i = 1; i < units.size(); ++i) {
        EXPECT_EQ(units[i]->GetArmy(), units[0]) << "unit " << i;
    }
}


// A champion clearing a hut meets its on-clear encounter: the monsters,
// named by the encounter's battle identifier, spring up and the champion
// attacks them. In a networked game the host writes the army into the
// visit's record and a client makes the same army from it.
TEST_F(WorldListenerSpawnTest, AClearedHutsEncounterFightsTheChampionAndTravelsInTheVisit)
{
    SmartPtr<CEncounterDef> encounter;
    encounter.Attach(NewOwnedDefChild<CEncounterDef>());
    encounter->SetField("SpawnOnClear", "1");
    encounter->SetField("Liklihood", "100");
    encounter->SetField("BattleIdentifier", "HutAmbush");
    SmartPtr<CDataDefObject> instance;
    instance.Attach(encounter->CreateChild("UnitInstance", "Brute"));
    ASSERT_TRUE(instance);
    instance->SetField("UnitType", "Ogre");
    ASSERT_EQ(encounter->AddChild(instance.Get()), 1);
    SmartPtr<CGoodieHutType> type;
    type.Attach(NewOwnedDefChild<CGoodieHutType>());
    type->SetInternalName("Site", 1);
    ASSERT_EQ(type->AddChild(encounter.Get()), 1);
    // Called by hand after the children are added, as no loader runs here. The count checked next
    // shows that the type has taken up its encounter before any hut is built from it.
    type->OnEndLoadData();
    ASSERT_EQ(type->GetSpawnOnClearEncounterCount(), 1);

    SmartPtr<CUnitType> heroType;
    heroType.Attach(FindUnitTypeByName("Goblin"));
    ASSERT_TRUE(heroType);
    SmartPtr<CWorldUnit> made;
    made.Attach(m_World->CreateUnitByClass(CWorld::UNIT_CLASS_CODE_CHAMPION, 0, "Hero", 2, 3, heroType.Get(), 1, 1,
                                           -1, CWorld::NO_ID, -1));
    CUnit* hero = dynamic_cast<CUnit*>(made.Get());
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(hero->IsChampion());
    // Leaves out the champion, which stays in the world through both halves of the test, so that
    // what remains is the encounter's army alone.
    const auto monsters = [&] {
        std::vector<CUnit*> found;
        for (CUnit* unit : ListedUnits()) {
            if (unit != hero) {
                found.push_back(unit);
            }
        }
        return found;
    };

    // The monsters belong to this player. Index 2 sets them apart from the champion's owner 0, and
    // the client's army is checked for it at the end.
    m_World->WildCreaturesPlayerIndex = 2;
    BeNetworkedHost();
    SmartPtr<CGoodieHut> hut(new CGoodieHut(type.Get()));
    hut->SetPosition(250.0f, 350.0f, 0.0f);
    m_Center->SetMode(GAME_EVENTS_LOCAL, nullptr);
    const size_t queued = m_Center->GetQueuedCount();
    CEventData_GoodieHutIntersect visit(hut->GetObjectID(), hero->GetObjectID());
    // Entering the hut as host does two things: it makes the army, and it fills the visit with the
    // encounter's kind and the units' data. The checks below look at both, because the client has
    // nothing but the record to work from.
    hut->OnEnter(hero, &visit);
    std::vector<CUnit*> army = monsters();
    ASSERT_EQ(army.size(), 1u);
    EXPECT_EQ(army[0]->GetBattleIdentifier(), "HutAmbush");
    EXPECT_EQ(hut->IsClearEncounterDone(), 1);
    ASSERT_NE(visit.GetEncounter(), nullptr);
    EXPECT_EQ(visit.GetEncounter()->kind, CGoodieHut::ENCOUNTER_ON_CLEAR);
    EXPECT_TRUE(visit.GetEncounterUnitInfo().IsPresent());
    EXPECT_GE(m_Center->GetQueuedCount(), queued + 2) << "the cleared event and the champion's attack";
    // Kept as a number because the monster itself is purged before the client's army is compared
    // with it.
    const int32_t hostArmyId = army[0]->GetObjectID();

    // The client has none of the host's monsters and replays the visit.
    const RecordBytes bytes = Encode(visit);
    GetGameEventCenter()->UnregisterListener(army[0]->GetListenerId());
    army[0]->SetDestroyed(true, false);
    army[0]->RemoveFromWorld();
    m_World->PurgeDestroyedObjects();
    m_Context.m_Host = false;
    std::unique_ptr<CEventData> received = MakeBlank(CEventData_GoodieHutIntersect::EVENT_NAME);
    ASSERT_NE(received, nullptr);
    ASSERT_EQ(Decode(*received, bytes), 1);
    // A second hut is needed because the first already has its clear encounter marked as done; the
    // client's hut has to reach that state through the replay.
    SmartPtr<CGoodieHut> clientHut(new CGoodieHut(type.Get()));
    clientHut->SetPosition(250.0f, 350.0f, 0.0f);
    clientHut->OnEnter(hero, dynamic_cast<CEventData_GoodieHutIntersect*>(received.get()));
    army = monsters();
    ASSERT_EQ(army.size(), 1u);
    EXPECT_EQ(army[0]->GetObjectID(), hostArmyId);
    EXPECT_EQ(army[0]->GetOwner(), 2);
    EXPECT_EQ(army[0]->GetBattleIdentifier(), "HutAmbush");
    EXPECT_EQ(clientHut->IsClearEncounterDone(), 1);
    // The events posted by the two visits are still in the queue. They are run under the standard
    // game's rules while the huts and the champion are still held here, and the battles they leave
    // pending are cleared so that none reaches the next test.
    m_Context.m_GameType = IGameContext::GAME_STANDARD;
    m_Center->ProcessQueue();
    ClearPendingBattles();
}

}   // namespace
