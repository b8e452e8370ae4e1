#include "game/City/City.h"

#include "engine/Core/EventCenter.h"
#include "engine/Core/SmartPtr.h"
#include "engine/TerritoryGrid.h"
#include "engine/TileVisibilityGrid.h"
#include "game/City/CityTileObject.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Events/GameEventCenter.h"
#include "game/Map/MapData.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"

#include "tests/engine/SectorMapperTestSupport.h"
#include "tests/game/Objects/ImprovementTestTypes.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr int32_t TERRITORY_HUMAN = 0;
constexpr int32_t TERRITORY_RIVAL = 1;

// The program's world on a 16 x 16 map with its sector mapper: the local
// human (0) and a computer rival (1), each with a listener, and a hub type
// whose zone of control has strength 1 and reach 2.
class CityTerritoryTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        auto* map = new CMapData();
        ASSERT_EQ(map->Initialize(16, 16, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
        map->AddRef();
        m_World->MapData = map;
        m_Mapper = CreateWorldSectorMapper(100, 4, 4, 4);
        ASSERT_NE(m_Mapper, nullptr);
        RegisterImprovementFactories();
        RegisterCityTileObjectFactory();
        m_Types.Add("Outpost", 15, {{"IsCityHub", 1.0}, {"ZOCPower", 1.0}, {"ZOCMinRadius", 2.0},
                                {"ZOCMaxRadius", 3.0}, {"ZOCRadiusTurnsBeforeUpdate", 0.0}});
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
        m_World->LocalPlayerIndex = TERRITORY_HUMAN;
        m_World->NoGameLoaded = 0;
        m_World->TurnNumber = 4;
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

    // The world keeps the city; the caller's reference is dropped.
    CCity* Found(int32_t owner, int32_t x, int32_t y)
    {
        CCity* city = m_World->CreateCity(owner, "Town", -1, x, y, nullptr, 0, 0, 0, -1, 1, 1);
        if (city != nullptr) {
            city->Release();
        }
        return city;
    }

    size_t QueuedEvents() const { return GetGameEventCenter()->GetQueuedCount(); }

    CTestImprovementTypes m_Types;
    COrvaneSectorMapper* m_Mapper = nullptr;
    COrvaneDefs* m_Defs = nullptr;
};
} // namespace

TEST_F(CityTerritoryTest, HubTileClaimsTheLandAroundTheHubAndRazingFreesIt)
{
    CCity* city = Found(TERRITORY_RIVAL, 5, 5);
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->GetTileObjectCount(), 1);
    EXPECT_TRUE(city->HasTileObjectAt(5, 5));
    // The hub takes its whole tile on the map; a tile beside it is free.
    CCityTileObject* hubTile = city->FindTileObject(5, 5);
    ASSERT_NE(hubTile, nullptr);
    EXPECT_EQ(hubTile->CountFreeSubTiles(), 0);
    hubTile->Release();
    CCityTileObject* beside = city->CreateTileObject(6, 5, 0);
    ASSERT_NE(beside, nullptr);
    EXPECT_EQ(beside->CountFreeSubTiles(), 4);
    // Without a built improvement it claims nothing.
    EXPECT_FLOAT_EQ(beside->GetInfluenceStrength(), 0.0f);
    beside->Release();

    m_World->RebuildTerritoryOwnership();
    // A reach of 2: the 5 x 5 square around the hub.
    EXPECT_EQ(m_World->CountTerritoryTiles(TERRITORY_RIVAL), 25);
    EXPECT_EQ(m_World->GetTileOwner(5, 5), TERRITORY_RIVAL);
    EXPECT_EQ(m_World->GetTileOwner(7, 3), TERRITORY_RIVAL);
    EXPECT_EQ(m_World->GetTileOwner(8, 5), -1);
    EXPECT_EQ(m_World->CountTerritoryTiles(TERRITORY_HUMAN), 0);

    city->Raze();
    m_World->UpdateTerritoryOwnership();
    EXPECT_EQ(m_World->GetNumCities(), 0);
    EXPECT_EQ(m_World->CountTerritoryTiles(TERRITORY_RIVAL), 0);
    EXPECT_EQ(m_World->GetTileOwner(5, 5), -1);
    EXPECT_EQ(m_World->GetTileOwner(7, 3), -1);
    EXPECT_EQ(m_World->CountTerritoryTiles(TERRITORY_HUMAN), 0) << "the freed land goes to nobody, not to slot 0";
}

// A city lost between two computer players, neither of them the local one,
// gives up its land at once: a city taken after the turn's territory pass
// must not leave its tiles to the old owner for the rest of the turn.
TEST_F(CityTerritoryTest, ALandLostBetweenComputerPlayersChangesHandsAtOnce)
{
    auto* taker = new CPlayer();
    taker->SetControllerKind(CPlayer::CONTROLLER_AI);
    const int32_t takerIndex = m_World->AddPlayer(taker);
    ASSERT_NE(takerIndex, -1);
    taker->CreateListener();

    struct SLoss
    {
        const char* what;
        int32_t x;
        int32_t y;
        bool razed;
        int32_t newOwner;   // of the city's 25 tiles afterwards
    };
    const SLoss losses[] = {
        {"taken", 4, 4, false, takerIndex},
        {"razed", 11, 11, true, -1},
    };
    for (const SLoss& loss : losses) {
        SCOPED_TRACE(loss.what);
        CCity* city = Found(TERRITORY_RIVAL, loss.x, loss.y);
        ASSERT_NE(city, nullptr);
        m_World->RebuildTerritoryOwnership();
        ASSERT_EQ(m_World->CountTerritoryTiles(TERRITORY_RIVAL), 25);
        const int32_t takerBefore = m_World->CountTerritoryTiles(takerIndex);

        if (loss.razed) {
            city->Raze();
        } else {
            city->ChangeOwnerByConquest(takerIndex);
            ASSERT_EQ(city->GetOwnerPlayerId(), takerIndex);
        }
        // No territory pass in between: the grid is read as the turn goes on.
        EXPECT_EQ(m_World->GetTileOwner(loss.x, loss.y), loss.newOwner);
        EXPECT_EQ(m_World->GetTileOwner(loss.x + 2, loss.y - 2), loss.newOwner);
        EXPECT_EQ(m_World->CountTerritoryTiles(TERRITORY_RIVAL), 0);
        EXPECT_EQ(m_World->CountTerritoryTiles(takerIndex), takerBefore + (loss.razed ? 0 : 25));
        EXPECT_EQ(m_World->CountTerritoryTiles(TERRITORY_HUMAN), 0);
    }
}

TEST_F(CityTerritoryTest, AGrownZoneOfControlReachesFurtherAtTheTurnsInfluenceStep)
{
    CCity* city = Found(TERRITORY_RIVAL, 8, 8);
    ASSERT_NE(city, nullptr);
    m_World->RebuildTerritoryOwnership();
    EXPECT_EQ(m_World->CountTerritoryTiles(TERRITORY_RIVAL), 25);

    CImprovement* hub = city->GetCityHub();
    auto* improvement = dynamic_cast<CImprovement*>(hub->GetGameObject());
    ASSERT_NE(improvement, nullptr);
    // The hub's zone grows a tile; the city hears of it.
    improvement->GrowZoneOfControl();
    hub->GetGameObject()->Release();
    EXPECT_EQ(improvement->GetZOCRadius(), 3);
    m_World->UpdateCityTerritory();
    m_World->UpdateTerritoryOwnership();
    EXPECT_EQ(m_World->CountTerritoryTiles(TERRITORY_RIVAL), 49);
}

TEST_F(CityTerritoryTest, TerritoryOnExploredLandMeetsItsOwnerOnce)
{
    // The human sees around (2, 2) only.
    m_Mapper->GetVisibilityGrid()->AddSightSource(2, 2, 3.0f, TERRITORY_HUMAN, 900);
    ASSERT_TRUE(m_World->IsExploredByLocalPlayer(4, 4));
    ASSERT_FALSE(m_World->IsExploredByLocalPlayer(12, 12));

    // Territory the human has not explored meets nobody.
    ASSERT_NE(Found(TERRITORY_RIVAL, 12, 12), nullptr);
    const size_t before = QueuedEvents();
    m_World->RebuildTerritoryOwnership();
    EXPECT_EQ(QueuedEvents(), before);

    // Land on explored tiles: one request each way, however many tiles.
    // The founding itself queues one more: its finished hub's build notice.
    ASSERT_NE(Found(TERRITORY_RIVAL, 6, 6), nullptr);
    m_World->RebuildTerritoryOwnership();
    EXPECT_EQ(QueuedEvents(), before + 1 + 2);
    GetGameEventCenter()->ProcessQueue();
    EXPECT_NE(m_World->GetPlayer(TERRITORY_HUMAN)->GetRelationLevelWith(TERRITORY_RIVAL), 0.0f);
    EXPECT_NE(m_World->GetPlayer(TERRITORY_RIVAL)->GetRelationLevelWith(TERRITORY_HUMAN), 0.0f);

    // Met: no further request.
    const size_t after = QueuedEvents();
    m_World->RebuildTerritoryOwnership();
    EXPECT_EQ(QueuedEvents(), after);
}

TEST_F(CityTerritoryTest, TheSpecialPlayersLandMeetsNobody)
{
    auto* wildlands = new CPlayer();
    wildlands->SetControllerKind(CPlayer::CONTROLLER_AI);
    const int32_t index = m_World->AddPlayer(wildlands);
    ASSERT_NE(index, -1);
    wildlands->CreateListener();
    m_World->WildlandsPlayerIndex = index;
    m_Mapper->GetVisibilityGrid()->AddSightSource(2, 2, 3.0f, TERRITORY_HUMAN, 900);

    const size_t before = QueuedEvents();
    // A tile of the wildlands player's exerting influence on explored land.
    SmartPtr<CTestMapObject> tile(new CTestMapObject());
    tile->SetKind(GAME_OBJECT_KIND_CITY_TILE);
    tile->SetSectorMapper(m_Mapper);
    tile->SetTilePosition(2, 3, 0.0f, 0.0f, false);
    tile->SetRegistered(true);
    tile->SetExertsInfluence(true);
    tile->SetInfluenceStrength(1000.0f);
    tile->SetInfluenceRadius(1);
    tile->SetOwner(index);
    EXPECT_EQ(m_World->UpdateTerritoryOwnership(), 1);
    EXPECT_EQ(m_World->GetTileOwner(2, 3), index);
    EXPECT_EQ(QueuedEvents(), before);
    tile->SetDestroyed(true, true);
}
