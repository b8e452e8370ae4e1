#include "game/World/World.h"

#include "engine/Core/SmartPtr.h"
#include "engine/TerritoryGrid.h"
#include "engine/IEffectManager.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/engine/RecordingSceneSink.h"
#include "tests/engine/SectorMapperTestSupport.h"
#include "tests/game/Map/MapTestGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr int32_t TERRITORY_FOUNDER = 0;
constexpr int32_t TERRITORY_RIVAL = 1;
constexpr int32_t TERRITORY_WILDLANDS = 2;
constexpr int32_t TERRITORY_GRASSLAND = 2;

// The program's world on a 12 x 12 land map (environment 0 everywhere) with
// its sector mapper (sectors of 4 tiles), three players (the third the
// wildlands player), the grassland environment with its change effect, a
// recording effect manager and a recording scene sink, made before the map
// so the map's border nodes go first.
class WorldTerritoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Grid.Build(std::vector<std::string>(12, std::string(12, 'L')));
        for (uint32_t y = 0; y < 12; ++y) {
            for (uint32_t x = 0; x < 12; ++x) {
                m_Grid.Map().SetTileEnvironment(x, y, 0);
            }
        }
        CreateWorldObject();
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        m_Grid.Map().AddRef();
        m_World->MapData = &m_Grid.Map();
        m_Mapper = CreateWorldSectorMapper(100, 4, 3, 3);
        ASSERT_NE(m_Mapper, nullptr);
        for (int32_t index = 0; index < 3; ++index) {
            m_World->AddPlayer(new CPlayer());
        }
        m_World->LocalPlayerIndex = TERRITORY_FOUNDER;
        m_World->WildlandsPlayerIndex = TERRITORY_WILDLANDS;
        DeleteAllEnvironmentTypes();
        CEnvironmentType* grassland = FindOrCreateEnvironmentType("GrasslandEnvironment");
        grassland->SetField("EnvironmentChangeEffect", "Fx_Greening");
        grassland->Release();
        FinishEnvironmentTypes();
        SetEffectManager(&m_Effects.m_Effects);
    }

    void TearDown() override
    {
        SetEffectManager(nullptr);
        DeleteAllEnvironmentTypes();
        m_Sources.clear();
        DestroyWorldObject();
        DestroyWorldSectorMapper();
    }

    // What a city's tile brings to the territory: a registered object of
    // the city-tile kind exerting influence over radius tiles with the
    // city's environment.
    CTestMapObject* FoundCity(int32_t owner, int32_t x, int32_t y, int32_t radius, int32_t environment,
                              float strength = 1.0f)
    {
        SmartPtr<CTestMapObject> tile(new CTestMapObject());
        tile->SetKind(GAME_OBJECT_KIND_CITY_TILE);
        tile->SetSectorMapper(m_Mapper);
        tile->SetTilePosition(x, y, 0.0f, 0.0f, false);
        tile->SetRegistered(true);
        tile->SetExertsInfluence(true);
        tile->SetInfluenceStrength(strength);
        tile->SetInfluenceRadius(radius);
        tile->SetInfluenceSource(environment);
        tile->SetOwner(owner);   // lays the influence
        m_Sources.push_back(tile);
        return tile.Get();
    }

    // Every tile's owner and environment, row by row.
    std::vector<std::pair<int32_t, int32_t>> Territory() const
    {
        std::vector<std::pair<int32_t, int32_t>> tiles;
        const CTerritoryGrid* grid = m_Mapper->GetTerritoryGrid();
        for (int32_t y = 0; y < 12; ++y) {
            for (int32_t x = 0; x < 12; ++x) {
                tiles.emplace_back(grid->GetTileOwner(x, y), grid->GetTileEnvironment(x, y));
            }
        }
        return tiles;
    }

    int32_t Environment(int32_t x, int32_t y) const
    {
        return m_World->MapData->GetTileEnvironment(uint32_t(x), uint32_t(y));
    }

    CRecordingPresentation m_Effects;
    CScopedRecordingSceneSink m_Sink;
    CTestGrid m_Grid;
    CWorld* m_World = nullptr;
    COrvaneSectorMapper* m_Mapper = nullptr;
    std::vector<SmartPtr<CTestMapObject>> m_Sources;
};
} // namespace

TEST_F(WorldTerritoryTest, TerritoryFollowsACityFoundedAndRazed)
{
    EXPECT_EQ(m_World->UpdateTerritoryOwnership(), 0);   // nothing pending

    m_World->MapData->SetTileEnvironment(5, 5, TERRITORY_GRASSLAND);
    CTestMapObject* city = FoundCity(TERRITORY_FOUNDER, 5, 5, 2, TERRITORY_GRASSLAND);
    EXPECT_TRUE(m_Mapper->NeedsTerritoryRedraw());
    EXPECT_EQ(m_World->UpdateTerritoryOwnership(), 1);
    EXPECT_FALSE(m_Mapper->NeedsTerritoryRedraw());
    EXPECT_TRUE(m_Mapper->GetTerritoryGrid()->GetChangedCells().empty());
    EXPECT_EQ(m_World->CountTerritoryTiles(TERRITORY_FOUNDER), 25);
    EXPECT_EQ(m_World->GetTileOwner(3, 7), TERRITORY_FOUNDER);
    EXPECT_EQ(m_World->GetTileOwner(2, 5), -1);
    // The land takes the founder's environment; the rest keeps its own.
    EXPECT_EQ(Environment(7, 3), TERRITORY_GRASSLAND);
    EXPECT_EQ(Environment(8, 5), 0);
    // Its change effect plays on every tile but the one already green.
    EXPECT_EQ(m_Effects.Count("StartEffect"), 24u);
    EXPECT_EQ(m_Effects.m_Calls[0].rfind("StartEffect Fx_Greening|", 0), 0u);
    // The founder's border is drawn; the map sections around are marked.
    ASSERT_EQ(m_World->MapData->GetTerritoryOutlines(TERRITORY_FOUNDER)->size(), 1u);
    EXPECT_EQ(m_World->MapData->IsBorderSectionChanged(5, 5), 1);
    // The zone-of-control graphics see the same through the world.
    EXPECT_EQ(m_World->IsSectorZOCChanged(5, 5), 1);
    EXPECT_EQ(m_World->IsZOCChangedEverywhere(), 1);
    ASSERT_NE(m_World->GetZOCBorders(TERRITORY_FOUNDER), nullptr);
    EXPECT_EQ(m_World->GetZOCBorders(TERRITORY_FOUNDER)->size(), 1u);
    EXPECT_EQ(m_World->GetZOCBorders(m_World->GetNumPlayers()), nullptr);
    EXPECT_EQ(m_World->UpdateTerritoryOwnership(), 0);   // applied once

    // A rival's city next door takes the tiles where it is stronger.
    FoundCity(TERRITORY_RIVAL, 8, 5, 2, 1);
    EXPECT_EQ(m_World->UpdateTerritoryOwnership(), 1);
    EXPECT_EQ(m_World->GetTileOwner(9, 5), TERRITORY_RIVAL);
    EXPECT_EQ(m_World->GetTileOwner(4, 5), TERRITORY_FOUNDER);
    EXPECT_EQ(m_World->MapData->GetTerritoryOutlines(TERRITORY_RIVAL)->size(), 1u);

    // Razed: the founder's land goes back to nobody and its border goes.
    city->SetDestroyed(true, true);
    EXPECT_EQ(m_World->UpdateTerritoryOwnership(), 1);
    EXPECT_EQ(m_World->CountTerritoryTiles(TERRITORY_FOUNDER), 0);
    EXPECT_EQ(m_World->GetTileOwner(4, 5), -1);
    EXPECT_TRUE(m_World->MapData->GetTerritoryOutlines(TERRITORY_FOUNDER)->empty());
    EXPECT_EQ(m_World->GetZOCBorders(TERRITORY_RIVAL)->size(), 1u);
    // The borders reach the scene only through the zone-of-control graphics.
    EXPECT_EQ(m_Sink.m_Sink.GetLiveNodeCount(), 0);
}

TEST_F(WorldTerritoryTest, WildlandsKeepTheirLandAndTheFirstTurnRebuildsFromEverySource)
{
    FoundCity(TERRITORY_WILDLANDS, 1, 1, 1, 1);
    EXPECT_EQ(m_World->UpdateTerritoryOwnership(), 1);
    EXPECT_EQ(m_World->GetTileOwner(1, 1), TERRITORY_WILDLANDS);
    EXPECT_EQ(m_Mapper->GetTerritoryGrid()->GetTileEnvironment(1, 1), 1);
    EXPECT_EQ(Environment(1, 1), 0);

    // The mapper passes over a source of radius 0 as it is laid; the full
    // rebuild of the first turn gives it its own tile.
    FoundCity(TERRITORY_FOUNDER, 9, 9, 0, TERRITORY_GRASSLAND);
    EXPECT_EQ(m_World->UpdateTerritoryOwnership(), 0);
    EXPECT_EQ(m_World->RebuildTerritoryOwnership(), 1);
    EXPECT_EQ(m_World->CountTerritoryTiles(TERRITORY_FOUNDER), 1);
    EXPECT_EQ(Environment(9, 9), TERRITORY_GRASSLAND);
}

// A source taken back and laid again (as a city's tile does whenever the
// city's influence is worked out) where a stronger neighbour holds its tile
// used to take the neighbour's influence away as well, each time: the
// neighbour's land drained until the weak source held it.
TEST_F(WorldTerritoryTest, ASourceLaidAgainUnderAStrongerNeighbourLeavesTheNeighboursLandAlone)
{
    FoundCity(TERRITORY_RIVAL, 8, 5, 6, 1, 10.0f);
    CTestMapObject* weak = FoundCity(TERRITORY_FOUNDER, 5, 5, 2, TERRITORY_GRASSLAND);
    EXPECT_EQ(m_World->UpdateTerritoryOwnership(), 1);
    EXPECT_EQ(m_World->GetTileOwner(5, 5), TERRITORY_FOUNDER);   // its own tile
    EXPECT_EQ(m_World->GetTileOwner(6, 5), TERRITORY_RIVAL);
    const auto before = Territory();
    const int32_t rivalTiles = m_World->CountTerritoryTiles(TERRITORY_RIVAL);
    for (int turn = 0; turn < 10; ++turn) {
        weak->ApplyInfluence(true);
        weak->ApplyInfluence(false);
        m_World->UpdateTerritoryOwnership();
    }
    EXPECT_EQ(m_World->GetTileOwner(5, 5), TERRITORY_FOUNDER);
    EXPECT_EQ(m_World->CountTerritoryTiles(TERRITORY_RIVAL), rivalTiles);
    EXPECT_EQ(Territory(), before);
}

// The territory is one computation: after cities grew, changed hands and
// went, the owners are those a loaded game lays from the same objects, filed
// in another order.
TEST_F(WorldTerritoryTest, OwnersAfterChangesInPlayAreThoseOfARebuildFromTheSameObjects)
{
    struct SSource { int32_t owner; int32_t x; int32_t y; int32_t radius; int32_t environment; float strength; };
    std::vector<SSource> sources = {{TERRITORY_FOUNDER, 2, 2, 3, TERRITORY_GRASSLAND, 2.0f},
                                    {TERRITORY_RIVAL, 8, 3, 4, 1, 1.5f},
                                    {TERRITORY_FOUNDER, 5, 9, 2, TERRITORY_GRASSLAND, 3.0f},
                                    {TERRITORY_RIVAL, 9, 9, 3, 1, 2.0f},
                                    // Equal sums on the tiles between them.
                                    {TERRITORY_RIVAL, 0, 6, 2, 1, 1.0f},
                                    {TERRITORY_FOUNDER, 4, 6, 2, TERRITORY_GRASSLAND, 1.0f}};
    std::vector<CTestMapObject*> tiles;
    for (const SSource& source : sources) {
        tiles.push_back(FoundCity(source.owner, source.x, source.y, source.radius, source.environment,
                                  source.strength));
        m_World->UpdateTerritoryOwnership();
    }
    // A city grows stronger, one wider; one changes hands; one is razed.
    tiles[1]->ApplyInfluence(true);
    tiles[1]->SetInfluenceStrength(4.0f);
    tiles[1]->ApplyInfluence(false);
    m_World->UpdateTerritoryOwnership();
    tiles[0]->ApplyInfluence(true);
    tiles[0]->SetInfluenceRadius(5);
    tiles[0]->ApplyInfluence(false);
    m_World->UpdateTerritoryOwnership();
    tiles[2]->SetInfluenceSource(1);
    tiles[2]->SetOwner(TERRITORY_RIVAL);
    m_World->UpdateTerritoryOwnership();
    tiles[3]->SetDestroyed(true, true);
    EXPECT_EQ(m_World->UpdateTerritoryOwnership(), 1);
    const auto played = Territory();
    EXPECT_GT(m_World->CountTerritoryTiles(TERRITORY_FOUNDER), 0);
    EXPECT_GT(m_World->CountTerritoryTiles(TERRITORY_RIVAL), 0);

    m_World->RebuildTerritoryOwnership();
    EXPECT_EQ(Territory(), played);

    // The same live objects made again in the opposite order, as a load
    // files them.
    sources[1].strength = 4.0f;
    sources[0].radius = 5;
    sources[2].owner = TERRITORY_RIVAL;
    sources[2].environment = 1;
    sources.erase(sources.begin() + 3);
    for (CTestMapObject* tile : tiles) {
        tile->SetDestroyed(true, true);
    }
    for (auto it = sources.rbegin(); it != sources.rend(); ++it) {
        FoundCity(it->owner, it->x, it->y, it->radius, it->environment, it->strength);
    }
    m_World->RebuildTerritoryOwnership();
    EXPECT_EQ(Territory(), played);
}

// A grown city (many tiles, each spreading a strong influence) beside a
// small one used to take the small city's tiles as well: every owned tile
// must lie within the reach of a source of its owner, and every city's own
// tiles stay its owner's, turn after turn of re-laying.
TEST_F(WorldTerritoryTest, AGrownCityLeavesASmallerNeighbourItsOwnTiles)
{
    for (int32_t x = 6; x <= 9; ++x) {
        for (int32_t y = 6; y <= 9; ++y) {
            FoundCity(TERRITORY_RIVAL, x, y, 3, 1, 50.0f);
        }
    }
    std::vector<CTestMapObject*> small = {FoundCity(TERRITORY_FOUNDER, 3, 3, 2, TERRITORY_GRASSLAND),
                                          FoundCity(TERRITORY_FOUNDER, 4, 4, 2, TERRITORY_GRASSLAND)};
    for (int turn = 0; turn < 3; ++turn) {
        for (CTestMapObject* tile : small) {
            tile->ApplyInfluence(true);
            tile->ApplyInfluence(false);
        }
        m_World->RebuildTerritoryOwnership();
    }
    for (const SmartPtr<CTestMapObject>& source : m_Sources) {
        EXPECT_EQ(m_World->GetTileOwner(source->GetTileX(), source->GetTileY()), source->GetOwner());
    }
    EXPECT_GT(m_World->CountTerritoryTiles(TERRITORY_FOUNDER), 2);
    for (int32_t x = 0; x < 12; ++x) {
        for (int32_t y = 0; y < 12; ++y) {
            const int32_t owner = m_World->GetTileOwner(x, y);
            if (owner == -1) {
                continue;
            }
            const bool reached = std::any_of(m_Sources.begin(), m_Sources.end(), [&](const auto& source) {
                return source->GetOwner() == owner &&
                       std::max(std::abs(source->GetTileX() - x), std::abs(source->GetTileY() - y)) <=
                           source->GetInfluenceRadius();
            });
            EXPECT_TRUE(reached) << "tile " << x << "," << y << " owner " << owner;
        }
    }
}
