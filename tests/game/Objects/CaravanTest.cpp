// A caravan on its trade route: when its walk halts, what it does at each
// city it reaches, and how its end lets the route send a new one.
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/City/CityWorldFixture.h"
#include "tests/game/Defs/ScopedResourceTypes.h"
#include "tests/game/Map/MapTestGrid.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/Player/ScopedAbilityTypes.h"

#include "engine/Core/Event.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/CityTileObject.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Events/EventRoad.h"
#include "game/Events/UnitListener.h"
#include "game/Events/UnitCityEventRecords.h"
#include "game/Objects/Caravan.h"
#include "game/Objects/Road.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Players 0 and 1; Home (2, 2) and Hamlet (2, 10) of player 0, Market
// (10, 2) of player 1. The caravan belongs to player 0 and lives at Home.
class CaravanTest : public CityMapWorldTest
{
protected:
    void SetUp() override
    {
        CityMapWorldTest::SetUp();
        ASSERT_EQ(AddPlayer(), 0);
        ASSERT_EQ(AddPlayer(), 1);
        m_Home = Found(0, 2, 2, "Home");
        m_Hamlet = Found(0, 2, 10, "Hamlet");
        m_Market = Found(1, 10, 2, "Market");
        ASSERT_NE(m_Home, nullptr);
        ASSERT_NE(m_Hamlet, nullptr);
        ASSERT_NE(m_Market, nullptr);
        m_Caravan.reset(new CCaravan(nullptr, nullptr, nullptr));
        m_Caravan->SetOwner(0);
        m_Caravan->SetObjectID(CARAVAN_ID);
        m_Caravan->SetTilePosition(m_Home->GetHubTileX(), m_Home->GetHubTileY(), 0.0f, 0.0f, false);
        m_Caravan->SetHomeCityId(m_Home->GetCityID());
    }

    void TearDown() override
    {
        m_Caravan.reset();
        CityMapWorldTest::TearDown();
        // The world let its map go: the grid's terrain types may go now.
        m_Grid.reset();
    }

    // Land everywhere: the world finds cities on their tiles.
    void UseLandMap()
    {
        m_Grid = std::make_unique<CTestGrid>();
        m_Grid->Build(std::vector<std::string>(16, std::string(16, 'L')));
        m_Grid->Map().AddRef();
        m_World->MapData = &m_Grid->Map();
    }

    // A road of the tiles eastward from one city's hub, the caller's
    // reference; read from a record as a saved game or a peer gives it.
    static SmartPtr<CRoad> MakeRoad(const CCity* from, const CCity* to, int32_t tiles)
    {
        CSaveArchive out("road", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
        for (int32_t value : {CRoad::GetNextRoadID(), -1, from->GetCityID(), to->GetCityID(), 0}) {
            out.WriteInt32(value);
        }
        out.WriteFloat(0.0f);
        out.WriteInt32(tiles);
        for (int32_t i = 0; i < tiles; ++i) {
            out.WriteInt32(from->GetHubTileX() + i);
            out.WriteInt32(from->GetHubTileY());
        }
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        EXPECT_EQ(out.GetBuffer(&bytes, &length), 1);
        CSaveArchive in("road", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
        EXPECT_EQ(in.OpenFromMemory(bytes, length, 0, 1), 1);
        SmartPtr<CRoad> road(new CRoad());
        EXPECT_EQ(road->Load(&in), 1);
        return road;
    }

    // The caravan reaches the city, the road (when given) carried in the
    // hit as a peer would carry it.
    int32_t Hit(CCity* city, CRoad* road = nullptr)
    {
        CEventData_CaravanCityHit record(city);
        if (road != nullptr) {
            SmartPtr<IEventEmbeddedObject> carried(new CEventRoad(road));
            record.SetRoad(carried.Get());
        }
        return m_Caravan->OnCityHit(&record);
    }

    // Home and Market trade along a road of nine tiles, this caravan
    // serving the route.
    void OpenRouteToMarket()
    {
        SmartPtr<CRoad> road = MakeRoad(m_Home, m_Market, 9);
        ASSERT_EQ(Hit(m_Market, road.Get()), 1);
        ASSERT_EQ(m_Caravan->GetTradeCityId(), m_Market->GetCityID());
    }

    static constexpr int32_t CARAVAN_ID = 300;
    CScopedAbilityTypes m_Abilities{"A_Caravan_DiplomaticCapital", "A_RoadMaking"};
    CScopedResourceTypes m_Resources{"DiplomaticCapital"};
    CCity* m_Home = nullptr;     // the world's
    CCity* m_Hamlet = nullptr;   // the world's
    CCity* m_Market = nullptr;   // the world's
    UnitPtr<CCaravan> m_Caravan;
    std::unique_ptr<CTestGrid> m_Grid;
};
} // namespace

TEST_F(CaravanTest, TheFirstCityReachedBecomesThePartnerAndTheRoadIsShared)
{
    EXPECT_EQ(Hit(m_Home), 1) << "home before any trip: nothing to do";
    EXPECT_EQ(m_Caravan->GetTargetCityId(), CCaravan::NO_CITY);

    SmartPtr<CRoad> road = MakeRoad(m_Home, m_Market, 9);
    CEventData_CaravanCityHit record(m_Market);
    // Without a land map no road can be planned: the partner is refused.
    EXPECT_EQ(m_Caravan->OnCityHit(&record), 0);
    EXPECT_EQ(m_Caravan->GetTradeCityId(), CCaravan::NO_CITY);
    EXPECT_FALSE(m_Home->HasTradeRoadTo(m_Market));

    EXPECT_EQ(Hit(m_Market, road.Get()), 1);
    EXPECT_EQ(m_Caravan->GetTradeCityId(), m_Market->GetCityID());
    EXPECT_EQ(m_Caravan->GetTargetCityId(), m_Home->GetCityID());
    EXPECT_TRUE(m_Home->HasTradeRoadTo(m_Market));
    EXPECT_TRUE(m_Market->HasTradeRoadTo(m_Home));
    EXPECT_EQ(m_Home->GetTradeRouteWith(m_Market->GetCityID()), 1);
    EXPECT_EQ(road->GetRoadLevel(), 0);
    // It walks the road back home, from the partner's end.
    EXPECT_EQ(m_Caravan->GetMoveModeCode(), CMobileGameObject::MOVE_MODE_FOLLOW_ROUTE);
    ASSERT_FALSE(m_Caravan->GetRoute().empty());
    EXPECT_EQ(m_Caravan->GetRoute().back().m_X, m_Home->GetHubTileX());

    // A third city once it has a partner is passed by.
    EXPECT_EQ(Hit(m_Hamlet), 1);
    EXPECT_EQ(m_Caravan->GetTradeCityId(), m_Market->GetCityID());
    EXPECT_FALSE(m_Home->HasTradeRoadTo(m_Hamlet));
}

TEST_F(CaravanTest, EachArrivalTurnsTheCaravanRoundAndPaysDiplomaticCapital)
{
    OpenRouteToMarket();
    CPlayer* owner = m_World->GetPlayer(0);
    owner->AdjustAbility("A_Caravan_DiplomaticCapital", 2.0f);
    owner->AdjustAbility("A_RoadMaking", 100.0f);
    m_Caravan->SetTradedAmount("Gold", 5.0f);

    EXPECT_EQ(Hit(m_Home), 1);
    EXPECT_EQ(m_Caravan->GetTargetCityId(), m_Market->GetCityID());
    EXPECT_FLOAT_EQ(m_Caravan->GetTradedAmount("Gold"), 0.0f) << "the trip's goods are delivered";
    EXPECT_EQ(m_Home->GetRoadCyclesTo(m_Market->GetCityID()), 2) << "the road grows on each return";
    EXPECT_FLOAT_EQ(owner->GetResourceAmount("DiplomaticCapital"), 2.0f);
    ASSERT_FALSE(m_Caravan->GetRoute().empty());
    EXPECT_EQ(m_Caravan->GetRoute().back().m_X, m_Market->GetHubTileX()) << "out to the partner";

    EXPECT_EQ(Hit(m_Market), 1);
    EXPECT_EQ(m_Caravan->GetTargetCityId(), m_Home->GetCityID());
    EXPECT_FLOAT_EQ(owner->GetResourceAmount("DiplomaticCapital"), 4.0f) << "paid at either end";
    EXPECT_EQ(m_Home->GetRoadCyclesTo(m_Market->GetCityID()), 2) << "only a return home builds";
}

TEST_F(CaravanTest, TheWalkHaltsWhileTheRouteIsInterrupted)
{
    EXPECT_EQ(m_Caravan->IsTradeRouteInterrupted(), 1) << "no partner yet";
    OpenRouteToMarket();
    struct SCase { const char* name; CCity* besieged; bool war; int32_t interrupted; };
    const SCase cases[] = {
        {"open", nullptr, false, 0},
        {"partner besieged", m_Market, false, 1},
        {"home besieged", m_Home, false, 1},
        {"the owners at war", nullptr, true, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.besieged != nullptr) {
            c.besieged->SetUnderSiege(1);
        }
        if (c.war) {
            ASSERT_EQ(m_World->GetPlayer(0)->RequestDeclareWarOn(1, 0), 1);
        }
        EXPECT_EQ(m_Caravan->IsTradeRouteInterrupted(), c.interrupted);
        EXPECT_EQ(m_Caravan->ShouldHaltAutomatedOrder(), c.interrupted);
        if (c.besieged != nullptr) {
            c.besieged->SetUnderSiege(0);
        }
    }
    // At war it may no longer enter the partner; its own cities stay open.
    EXPECT_EQ(m_Caravan->CanEnterCity(m_Market), 0);
    EXPECT_EQ(m_Caravan->CanEnterCity(m_Hamlet), 1);
}

TEST_F(CaravanTest, ACaravanKilledMakesItsRouteWaitOneRemovedByItsRouteDoesNot)
{
    m_Defs->TurnsToRespawnCaravan = 3;
    OpenRouteToMarket();
    const int32_t market = m_Market->GetCityID();
    m_Home->AddCaravan(1);
    int32_t turns = 0;

    // Caught by an enemy: the route waits for a new one.
    UnitPtr<CUnit> raider(new CUnit(nullptr, nullptr, nullptr));
    raider->SetOwner(1);
    m_Caravan->SetMovementPaused(true);
    raider->KillCaravan(m_Caravan.get());
    EXPECT_TRUE(m_Caravan->IsDestroyed());
    EXPECT_FALSE(m_Caravan->IsMovementPaused());
    EXPECT_EQ(m_Home->GetRespawnTurnsTo(market, turns), 1);
    EXPECT_EQ(turns, 3);
    EXPECT_EQ(m_Home->GetCaravanCount(), 0);
    m_Caravan->Disband(1, 1);
    EXPECT_EQ(m_Home->GetCaravanCount(), 0) << "counted off once";

    // The route taking its own caravan away frees the route.
    UnitPtr<CCaravan> second(new CCaravan(nullptr, nullptr, nullptr));
    second->SetOwner(0);
    second->SetObjectID(CARAVAN_ID + 1);
    second->SetHomeCityId(m_Home->GetCityID());
    second->OnRespawn(m_Market);
    EXPECT_EQ(second->GetTradeCityId(), market) << "the new caravan takes up the route";
    second->Destroy(1, 0);
    EXPECT_EQ(m_Home->GetRespawnTurnsTo(market, turns), 0);
    EXPECT_EQ(m_Home->GetTradeRouteWith(market), 0);
}

TEST_F(CaravanTest, TheTurnEndsACaravanWhoseCityIsGone)
{
    m_Caravan->UpdateTurn();
    EXPECT_FALSE(m_Caravan->IsDestroyed()) << "a caravan not yet sent out waits";
    OpenRouteToMarket();
    m_Caravan->UpdateTurn();
    EXPECT_FALSE(m_Caravan->IsDestroyed());
    m_Caravan->SetHomeCityId(9999);
    m_Caravan->UpdateTurn();
    EXPECT_TRUE(m_Caravan->IsDestroyed());
}

TEST_F(CaravanTest, ALoneCaravanArrivingInACityOnItsWayHitsIt)
{
    // The city's tile object under the caravan at Market's hub.
    std::vector<CBasicGameObject*> objects;
    m_Mapper->CollectObjectsAtTile(m_Market->GetHubTileX(), m_Market->GetHubTileY(), GAME_OBJECT_KIND_CITY_TILE,
                                   objects);
    ASSERT_FALSE(objects.empty());
    CBasicGameObject* tile = objects.front();
    m_Caravan->SetTilePosition(m_Market->GetHubTileX(), m_Market->GetHubTileY(), 0.0f, 0.0f, false);
    SmartPtr<CRoad> road = MakeRoad(m_Home, m_Market, 9);
    m_Home->SetTradeRoad(m_Market, road.Get());
    m_Market->SetTradeRoad(m_Home, road.Get());

    // Heading elsewhere: the city is passed through.
    m_Caravan->SetDestinationTile(12, 12);
    EXPECT_EQ(m_Caravan->OnMeetCityTile(tile, tile->GetPosition(), CMobileGameObject::COLLISION_ARRIVAL), 1);
    EXPECT_EQ(m_Caravan->GetTradeCityId(), CCaravan::NO_CITY);
    // Its route ends in the city: the city becomes its partner.
    std::deque<CGridPoint> route = {{m_Market->GetHubTileX(), m_Market->GetHubTileY()}};
    m_Caravan->SetRoute(route);
    EXPECT_EQ(m_Caravan->OnMeetCityTile(tile, tile->GetPosition(), CMobileGameObject::COLLISION_ARRIVAL), 1);
    EXPECT_EQ(m_Caravan->GetTradeCityId(), m_Market->GetCityID());
    for (CBasicGameObject* object : objects) {
        object->Release();
    }
}

TEST_F(CaravanTest, TheRoadOfANewPartnerTravelsInTheHitForTheOtherMachines)
{
    SetEventEmbeddedObjectFactory(ROAD_ARCHIVE, &CEventRoad::Make);
    SmartPtr<CRoad> road = MakeRoad(m_Home, m_Market, 9);
    CEventData_CaravanCityHit sent(m_Market);
    ASSERT_EQ(m_Caravan->OnCityHit(&sent), 0) << "no land map: the deciding machine refuses to plan";
    SmartPtr<IEventEmbeddedObject> carried(new CEventRoad(road.Get()));
    sent.SetRoad(carried.Get());
    sent.SetValue(1);

    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(sent.Serialize(&bytes, &length), 1);
    CEventData_CaravanCityHit received;
    EXPECT_EQ(received.Deserialize(bytes, length), 1);
    EXPECT_EQ(received.Deserialize(bytes, length - 1), 0) << "a record cut short";
    sent.FreeSerialized(bytes);
    ASSERT_EQ(received.GetCity(), m_Market);
    SmartPtr<IEventEmbeddedObject> read;
    read.Attach(received.GetRoad());
    const auto* readRoad = dynamic_cast<const CEventRoad*>(read.Get());
    ASSERT_NE(readRoad, nullptr);
    ASSERT_NE(readRoad->PeekRoad(), nullptr);
    EXPECT_EQ(readRoad->PeekRoad()->GetPath(), road->GetPath());

    // Another machine replays the hit with the road it carries.
    EXPECT_EQ(m_Caravan->OnCityHit(&received), 1);
    EXPECT_EQ(m_Caravan->GetTradeCityId(), m_Market->GetCityID());
    EXPECT_TRUE(m_Home->HasTradeRoadTo(m_Market));
    SetEventEmbeddedObjectFactory(ROAD_ARCHIVE, nullptr);
}

TEST_F(CaravanTest, ACaravanMadeInARunningGameTakesTheCityItStandsOnAsHome)
{
    RegisterUnitFactories();
    UseLandMap();
    const int32_t noGame = m_World->NoGameLoaded;
    m_World->NoGameLoaded = 0;   // a game runs
    struct SCase { const char* name; int32_t loading; int32_t x, y; int32_t home; };
    const SCase cases[] = {
        {"on a city's hub", 0, 2, 2, 0},
        {"off any city", 0, 6, 6, CCaravan::NO_CITY},
        // A caravan read from a saved game brings its home in its record.
        {"while a game loads", 1, 2, 2, CCaravan::NO_CITY},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_World->IsLoadingGame = c.loading;
        SmartPtr<CWorldUnit> made;
        made.Attach(m_World->CreateCaravan(0, "Made", c.x, c.y, nullptr, 1, -1));
        auto* caravan = dynamic_cast<CCaravan*>(made.Get());
        ASSERT_NE(caravan, nullptr);
        EXPECT_EQ(caravan->GetHomeCityId(), c.home == 0 ? m_Home->GetCityID() : c.home);
    }
    m_World->IsLoadingGame = 0;
    m_World->NoGameLoaded = noGame;
}

TEST_F(CaravanTest, OverLandTheCaravanPlansTheRoadToItsNewPartnerItself)
{
    UseLandMap();
    CEventData_CaravanCityHit record(m_Market);
    EXPECT_EQ(m_Caravan->OnCityHit(&record), 1);
    EXPECT_EQ(m_Caravan->GetTradeCityId(), m_Market->GetCityID());
    SmartPtr<CRoad> road;
    road.Attach(m_Home->GetTradeRoadTo(m_Market->GetCityID()));
    ASSERT_NE(road.Get(), nullptr);
    EXPECT_EQ(road->GetPath().size(), 9u) << "hub to hub, (2, 2) to (10, 2)";
    EXPECT_EQ(m_World->AreCitiesConnected(m_Home, m_Market), 1);
    // The record now carries the road for the other machines.
    SmartPtr<IEventEmbeddedObject> carried;
    carried.Attach(record.GetRoad());
    const auto* carriedRoad = dynamic_cast<const CEventRoad*>(carried.Get());
    ASSERT_NE(carriedRoad, nullptr);
    EXPECT_EQ(carriedRoad->PeekRoad(), road.Get());
}

TEST_F(CaravanTest, AReceivedCityHitIsReplayedOnlyWhereTheHostDidNotDecideIt)
{
    SmartPtr<CRoad> road = MakeRoad(m_Home, m_Market, 9);
    SmartPtr<IEventEmbeddedObject> carried(new CEventRoad(road.Get()));
    CUnitListener listener(m_Caravan.get(), "Listener");
    const auto deliver = [&](int32_t value) {
        CEventData_CaravanCityHit record(m_Market);
        record.SetRoad(carried.Get());
        record.SetValue(value);
        record.SetSenderPlayer(0);
        CEvent event(CEventData_CaravanCityHit::EVENT_NAME, &record);
        listener.OnEvent(event);
    };
    // The deciding machine handled the hit as it posted it: a hit arriving
    // from a client, even the caravan owner's, changes nothing.
    deliver(1);
    EXPECT_EQ(m_Caravan->GetTradeCityId(), CCaravan::NO_CITY);

    CTestGameContext client;
    client.m_GameType = IGameContext::GAME_NETWORKED;
    SetGameContext(&client);
    deliver(0);
    EXPECT_EQ(m_Caravan->GetTradeCityId(), CCaravan::NO_CITY) << "a hit the host refused";
    deliver(1);
    EXPECT_EQ(m_Caravan->GetTradeCityId(), m_Market->GetCityID());
    EXPECT_TRUE(m_Home->HasTradeRoadTo(m_Market)) << "with the host's road";
    SetGameContext(nullptr);
}

// A city at war turning the caravan away is told to the caravan's owner
// on its own machine only, with the city that shut its gates.
TEST_F(CaravanTest, ACaravanTurnedAwayAtWarIsToldToItsLocalOwnerOnly)
{
    CRecordingPresentation presentation;
    SetGamePresentation(&presentation);
    CUnitListener listener(m_Caravan.get(), "Listener");
    for (int32_t local : {0, 1}) {
        SCOPED_TRACE(local);
        m_World->LocalPlayerIndex = local;
        presentation.m_Calls.clear();
        CEventData_CaravanCityRejectedAtWar record;
        record.SetCity(m_Market);
        CEvent event(CEventData_CaravanCityRejectedAtWar::EVENT_NAME, &record);
        listener.OnEvent(event);
        const std::vector<std::string> expected =
            local == 0 ? std::vector<std::string>{"ShowCaravanRejectedAtWar " + std::to_string(m_Market->GetCityID())}
                       : std::vector<std::string>{};
        EXPECT_EQ(presentation.m_Calls, expected);
    }
    m_World->LocalPlayerIndex = 0;
    SetGamePresentation(nullptr);
}

TEST_F(CaravanTest, RoadWorkIsRefusedToAUnitThatCannotBuildRoads)
{
    CTestLog log;
    CUnitListener listener(m_Caravan.get(), "Listener");
    CEvent event("Event_BuildRoad", nullptr);
    listener.OnEvent(event);
    EXPECT_EQ(event.GetResult(), CEvent::RESULT_FAILED);
    EXPECT_EQ(log.Count("ERROR: "), 1u);
    EXPECT_EQ(m_Caravan->GetWorkOrder(), CUnit::WORK_NONE);
}
