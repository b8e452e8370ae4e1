#include "WorldTestSupport.h"
#include "GameEndTestDoubles.h"
#include "TestTextTables.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Objects/ImprovementTestTypes.h"

#include "engine/Core/EventCenter.h"
#include "game/City/City.h"
#include "game/Events/GameEventCenter.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "engine/Core/SmartPtr.h"
#include "game/Triggers/GameTriggerKinds.h"
#include "game/Triggers/TriggerManager.h"
#include "game/Map/MapData.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Shell/MapSelection.h"
#include "game/Shell/RecordingPresentation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr int32_t KILL_TEST_HUMAN = 0;
constexpr int32_t KILL_TEST_RIVAL = 1;

// A trigger manager holding one faction-destroyed trigger that writes down
// each time it is offered an event.
class CKillTestTriggers
{
public:
    CKillTestTriggers()
    {
        CreateTriggerManager();
        SmartPtr<CSpy> spy;
        spy.Attach(new CSpy(m_Kinds));
        spy->SetTriggerID(0);
        spy->SetRepeatable(1);
        GetTriggerManager()->AddTrigger(spy.Get());
    }
    ~CKillTestTriggers() { DestroyTriggerManager(); }
    std::vector<int32_t> m_Kinds;

private:
    class CSpy : public CGameTrigger_FactionDestroyed
    {
    public:
        explicit CSpy(std::vector<int32_t>& kinds) : m_Out(kinds) { AddRef(); }
        int Fire(int32_t kind, const CEventData*, CPlayer*, CUnit*) override
        {
            m_Out.push_back(kind);
            return 1;
        }

    private:
        std::vector<int32_t>& m_Out;
    };
};

// Two major players on a 16 x 16 map: the local human (0) and a computer
// rival (1), each with its own listener.
class WorldKillPlayerTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        m_Mapper = CreateWorldSectorMapper(100, 8, 2, 2);
        ASSERT_NE(m_Mapper, nullptr);
        RegisterImprovementFactories();
        m_Types.Add("Outpost", 15, {{"IsCityHub", 1.0}});
        m_Defs = CreateGlobalDefs();
        ASSERT_NE(m_Defs, nullptr);
        m_Defs->MinDistancesBetweenCities_TinyMap = 2;
        ASSERT_NE(GetGameEventCenter(), nullptr);
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        for (int32_t kind : {CPlayer::CONTROLLER_HUMAN, CPlayer::CONTROLLER_AI}) {
            auto* player = new CPlayer();
            player->SetControllerKind(kind);
            ASSERT_NE(m_World->AddPlayer(player), -1);
            player->CreateListener();
        }
        m_World->LocalPlayerIndex = KILL_TEST_HUMAN;
        m_World->TurnNumber = 12;
    }

    void TearDown() override
    {
        m_World->Clear();
        WorldTest::TearDown();
        DestroyWorldSectorMapper();
        ResetGameObjectFactories();
        m_Defs->Release();
        ReleaseGlobalDefs();
    }

    CPlayer* Player(int32_t index) const { return m_World->GetPlayer(index); }

    // The world keeps the city; the caller's reference is dropped.
    CCity* Found(int32_t owner, int32_t x, int32_t y)
    {
        CCity* city = m_World->CreateCity(owner, "Town", -1, x, y, nullptr, 0, 0, 0, -1, 1, 1);
        if (city != nullptr) {
            city->Release();
        }
        return city;
    }

    // A unit of the owner on the tile, held by the world and its owner
    // (as one of its champions when asked).
    CUnit* Recruit(int32_t owner, int32_t id, int32_t x, int32_t y, bool champion = false)
    {
        auto* unit = new CUnit(nullptr, nullptr, nullptr);
        unit->SetKeepAlive(0);   // its holders' releases free it
        unit->SetObjectID(id);
        unit->SetOwner(owner);
        unit->SetPosition(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f);
        m_World->AddUnit(unit);
        if (champion) {
            Player(owner)->AddChampion(unit);
        } else {
            Player(owner)->AddUnit(unit);
        }
        return unit;
    }

    int32_t CitiesOf(int32_t owner) const
    {
        int32_t count = 0;
        for (CCity* city : m_World->Cities) {
            count += city->GetOwnerPlayerId() == owner ? 1 : 0;
        }
        return count;
    }

    CTestImprovementTypes m_Types;
    COrvaneSectorMapper* m_Mapper = nullptr;
    COrvaneDefs* m_Defs = nullptr;
};
} // namespace

TEST_F(WorldKillPlayerTest, KilledPlayerLosesCitiesAndUnitsAndTheGameEnds)
{
    CTestLog log;
    CKillTestTriggers triggers;
    CScopedRecordingPresentation presentation;
    Found(KILL_TEST_HUMAN, 2, 2);
    CCity* first = Found(KILL_TEST_RIVAL, 10, 2);
    Found(KILL_TEST_RIVAL, 10, 10);
    ASSERT_NE(first, nullptr);
    CUnit* leader = Recruit(KILL_TEST_RIVAL, 40, 12, 12);
    CUnit* member = Recruit(KILL_TEST_RIVAL, 41, 12, 12);
    leader->AddToGroup(member);
    member->SetArmy(leader);
    CUnit* mine = Recruit(KILL_TEST_HUMAN, 42, 3, 3);
    CUnit* sovereign = Recruit(KILL_TEST_RIVAL, 43, 11, 11, true);

    EXPECT_EQ(m_World->KillPlayer(KILL_TEST_RIVAL, nullptr, 1), 1);

    EXPECT_EQ(log.Count("Killing Player 1"), 1u);
    EXPECT_NE(Player(KILL_TEST_RIVAL)->IsDead(), 0);
    EXPECT_EQ(Player(KILL_TEST_RIVAL)->GetDeathTurn(), 12);
    EXPECT_EQ(CitiesOf(KILL_TEST_RIVAL), 0);
    EXPECT_EQ(Player(KILL_TEST_RIVAL)->GetNumCities(), 0u);
    EXPECT_EQ(CitiesOf(KILL_TEST_HUMAN), 1);
    EXPECT_TRUE(leader->IsDestroyed());
    EXPECT_TRUE(member->IsDestroyed());
    EXPECT_TRUE(sovereign->IsDestroyed()) << "a champion leaves the map with its owner";
    EXPECT_FALSE(mine->IsDestroyed());
    // Its lists let go of them at once: the last economy step of the dead
    // player finds no destroyed unit still listed.
    EXPECT_EQ(Player(KILL_TEST_RIVAL)->GetNumUnits(), 0u);
    EXPECT_EQ(log.Count("is marked as destroyed but still in its list"), 0u);
    // The rival's own listener hears of its defeat and hands it to the triggers.
    GetGameEventCenter()->ProcessQueue();
    EXPECT_EQ(triggers.m_Kinds, std::vector<int32_t>({8}));
    // The notice goes to the local player, filed under category 4.
    ASSERT_EQ(presentation.m_Presentation.Count("ShowReportItem"), 1u);
    EXPECT_EQ(presentation.m_Presentation.Count("ClearSelection"), 0u);
    // Nobody did the killing: the defeat message and the other-player cue,
    // whose name carries no trailing blank.
    const std::vector<std::string>& calls = presentation.m_Presentation.m_Calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "PlaySound Cue_AnotherPlayerKilled_1|1|1"), calls.end());

    // The end of the turn drops what the rival left behind.
    m_World->PurgeDestroyedObjects();
    ASSERT_EQ(m_World->Units.size(), 1u);
    EXPECT_EQ(m_World->Units.front(), mine);
    EXPECT_EQ(Player(KILL_TEST_RIVAL)->GetNumUnits(), 0u);
    EXPECT_EQ(Player(KILL_TEST_RIVAL)->GetNumChampions(), 0u);
    EXPECT_EQ(Player(KILL_TEST_HUMAN)->GetNumUnits(), 1u);

    // The game-over check sees the local player alone.
    EXPECT_EQ(m_World->CheckGameOver(), 1);
    EXPECT_EQ(m_World->GameEndState, CWorld::OUTCOME_CONQUEST);
}

TEST_F(WorldKillPlayerTest, CapturedCityStaysAndASecondKillChangesNothing)
{
    CCity* captured = Found(KILL_TEST_RIVAL, 10, 2);
    Found(KILL_TEST_RIVAL, 10, 10);
    ASSERT_NE(captured, nullptr);
    EXPECT_EQ(m_World->KillPlayer(KILL_TEST_RIVAL, captured, 0), 1);
    ASSERT_EQ(m_World->GetNumCities(), 1);
    EXPECT_EQ(m_World->Cities.front(), captured);

    m_World->TurnNumber = 20;
    CTestLog log;
    EXPECT_EQ(m_World->KillPlayer(KILL_TEST_RIVAL, nullptr, 0), 1);
    EXPECT_EQ(log.Count("Killing Player 1"), 1u);
    EXPECT_EQ(Player(KILL_TEST_RIVAL)->GetDeathTurn(), 12) << "the first death stands";
    EXPECT_EQ(m_World->GetNumCities(), 1);

    EXPECT_EQ(m_World->KillPlayer(CWorld::MAX_PLAYERS, nullptr, 0), 0);
    EXPECT_EQ(m_World->KillPlayer(-1, nullptr, 0), 0);
    EXPECT_EQ(m_World->KillPlayer(5, nullptr, 0), 1) << "an empty slot";
}

TEST_F(WorldKillPlayerTest, NoticeGoesOnlyToOthersAndItsTextIsChecked)
{
    const struct
    {
        const char* name;
        int32_t killed;
        int32_t clearing;
        size_t selectionsCleared;
        size_t reports;
    } cases[] = {
        {"a rival", KILL_TEST_RIVAL, 0, 0, 1},
        {"the local player clears the selection, no notice", KILL_TEST_HUMAN, 0, 1, 0},
        {"while the world is cleared", KILL_TEST_RIVAL, 1, 0, 0},
    };
    // Something selected, for the local player's death to clear.
    CUnit* watched = Recruit(KILL_TEST_HUMAN, 50, 3, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player(c.killed)->SetDead(0);
        SetSelectedObject(watched);
        ASSERT_TRUE(watched->IsSelected());
        CScopedRecordingPresentation presentation;
        m_World->IsClearing = c.clearing;
        m_World->KillPlayer(c.killed, nullptr, 0);
        m_World->IsClearing = 0;
        EXPECT_EQ(presentation.m_Presentation.Count("ClearSelection"), c.selectionsCleared);
        EXPECT_EQ(presentation.m_Presentation.Count("ShowReportItem"), c.reports);
    }

    // A data text that asks for a number where the faction's name goes is
    // refused and our own wording is shown.
    Player(KILL_TEST_RIVAL)->SetDead(0);
    CTestTextTables texts;
    texts.Set("ReportItem", "PlayerDestroyed", "%d has fallen");
    CTestLog log;
    CScopedRecordingPresentation presentation;
    m_World->KillPlayer(KILL_TEST_RIVAL, nullptr, 0);
    EXPECT_EQ(log.Count("ERROR: player destroyed report"), 1u);
    ASSERT_EQ(presentation.m_Presentation.m_Calls.size() >= 1, true);
    EXPECT_EQ(presentation.m_Presentation.Count("ShowReportItem"), 1u);
    for (const std::string& call : presentation.m_Presentation.m_Calls) {
        if (call.rfind("ShowReportItem", 0) == 0) {
            EXPECT_EQ(call, "ShowReportItem  was destroyed.|4|Event_PlayerDied.png|1");
        }
    }
}

// The event is how a surrender kills: the razed cities' land is given back
// with the kill, not left to the dead player until the turn ends.
TEST_F(WorldKillPlayerTest, KillPlayerEventReachesTheWorldAndTakesItsLand)
{
    ASSERT_NE(Found(KILL_TEST_RIVAL, 8, 8), nullptr);
    ASSERT_EQ(m_World->RebuildTerritoryOwnership(), 1);
    ASSERT_GT(m_World->CountTerritoryTiles(KILL_TEST_RIVAL), 0);
    ASSERT_EQ(m_World->CreateWorldListener(), 1);
    ASSERT_EQ(m_World->PostKillPlayer(KILL_TEST_RIVAL), 1);
    GetGameEventCenter()->ProcessQueue();
    EXPECT_NE(Player(KILL_TEST_RIVAL)->IsDead(), 0);
    EXPECT_EQ(m_World->CountTerritoryTiles(KILL_TEST_RIVAL), 0);
}

TEST_F(WorldKillPlayerTest, FirstContactIsRecordedOnce)
{
    CPlayer* rival = Player(KILL_TEST_RIVAL);
    ASSERT_EQ(rival->RequestFirstContact(KILL_TEST_HUMAN, 7), 1);
    ASSERT_EQ(rival->RequestFirstContact(KILL_TEST_HUMAN, 9), 1);
    GetGameEventCenter()->ProcessQueue();
    GetGameEventCenter()->ProcessQueue();
    EXPECT_EQ(rival->GetNumRelations(), 1u);
    EXPECT_FLOAT_EQ(rival->GetRelationLevelWith(KILL_TEST_HUMAN), 6.0f);
    EXPECT_EQ(rival->HasRelationWith(KILL_TEST_HUMAN), 1);
    // Met once, asked again (a unit coming upon the other's city after a
    // load): nothing is posted to hold a place among the frame's deliveries.
    const size_t queued = GetGameEventCenter()->GetQueuedCount();
    EXPECT_EQ(rival->RequestFirstContact(KILL_TEST_HUMAN, 11), 1);
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), queued);
    // The other side has met nobody: contact is recorded per player.
    EXPECT_EQ(Player(KILL_TEST_HUMAN)->HasRelationWith(KILL_TEST_RIVAL), 0);
    EXPECT_FLOAT_EQ(Player(KILL_TEST_HUMAN)->GetRelationLevelWith(KILL_TEST_RIVAL), 0.0f);
    EXPECT_FLOAT_EQ(Player(KILL_TEST_HUMAN)->GetRelationLevelWith(KILL_TEST_HUMAN), 11.0f);

    // Nobody meets itself, -1, or a dead player.
    EXPECT_FLOAT_EQ(rival->MeetPlayer(KILL_TEST_RIVAL, 7, 0), 11.0f);
    EXPECT_FLOAT_EQ(rival->MeetPlayer(-1, 7, 0), 0.0f);
    Player(KILL_TEST_HUMAN)->SetDead(1);
    EXPECT_FLOAT_EQ(Player(KILL_TEST_HUMAN)->MeetPlayer(KILL_TEST_RIVAL, 7, 0), 0.0f);
    EXPECT_EQ(Player(KILL_TEST_HUMAN)->GetNumRelations(), 0u);
}

TEST_F(WorldKillPlayerTest, ClearingAHubTileRemovesItsWholeCity)
{
    auto* map = new CMapData();
    ASSERT_EQ(map->Initialize(16, 16, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
    map->AddRef();
    m_World->MapData = map;
    CCity* city = Found(KILL_TEST_RIVAL, 10, 2);
    ASSERT_NE(city, nullptr);
    city->AddRef();
    CTestLog log;

    EXPECT_EQ(m_World->ClearTileObjects(10, 2, false, false, false, false, false, false, true, false, false, false),
              1);
    EXPECT_EQ(log.Count("is left standing"), 0u);
    EXPECT_EQ(m_World->GetNumCities(), 0);
    EXPECT_EQ(Player(KILL_TEST_RIVAL)->GetNumCities(), 0u);
    EXPECT_TRUE(city->IsBeingRemoved());
    // Besides the test's, the one reference left is the queued build notice
    // of the city's finished hub, posted when the city was founded.
    EXPECT_EQ(city->GetRefCount(), 2) << "only the test's and the queued notice's references are left";
    // Removing it again, or nothing, changes nothing.
    m_World->RemoveCity(city, 0);
    m_World->RemoveCity(nullptr, -1);
    EXPECT_EQ(city->GetRefCount(), 2);
    city->Release();
}
