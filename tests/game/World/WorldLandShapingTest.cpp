/*
 * Exercises the world's raising and lowering of land, one tile at a time or over a block, and the
 * refresh list that such edits fill. Each shaping call takes a tile and a vector that gathers the
 * units standing there, and the tests then read back the terrain name, the marked tiles and the
 * mountain objects. Mountains are read only after RebuildTileObjects has run, and the cliff test
 * hands its marked tile to ProcessRefreshTiles. The last test covers lookups at and past the map's
 * edge and the release of the cached terrain types.
 */
#include "game/World/World.h"

#include "tests/game/World/TerrainWorldFixture.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Map/MapData.h"
#include "game/Objects/Mountain.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using LandShapingWorld = TerrainWorld;

// Gives up one reference per entry, so each unit in the list must carry one of its own. Emptying
// the list afterwards keeps a second call from releasing the same units again.
void ReleaseUnits(std::vector<CUnit*>& units)
{
    for (CUnit* unit : units) {
        unit->Release();
    }
    units.clear();
}
} // namespace

TEST_F(LandShapingWorld, EachStepTurnsTheTileAsItsCategorySays)
{
    using Step = int32_t (CWorld::*)(int32_t, int32_t, std::vector<CUnit*>&);
    struct SCase
    {
        const char* before;
        Step step;
        const char* after;
    };
    // Single steps climb Submerged, Land, HillsTerrain, MountainRange and come down the same way.
    // Forest rises straight to hills, as Land does. The greater steps jump to the end of the
    // scale, except that a MountainRange stays when greatly lowered.
    const SCase cases[] = {
        {"Submerged", &CWorld::RaiseLandAt, "Land"},
        {"Land", &CWorld::RaiseLandAt, "HillsTerrain"},
        {"HillsTerrain", &CWorld::RaiseLandAt, "MountainRange"},
        {"Forest", &CWorld::RaiseLandAt, "HillsTerrain"},
        {"Beach", &CWorld::RaiseLandAt, "Land"},
        {"MountainRange", &CWorld::RaiseLandAt, "MountainRange"},
        {"MountainRange", &CWorld::LowerLandAt, "HillsTerrain"},
        {"HillsTerrain", &CWorld::LowerLandAt, "Land"},
        {"Submerged", &CWorld::LowerLandAt, "Submerged"},
        {"Submerged", &CWorld::GreaterRaiseLandAt, "MountainRange"},
        {"Land", &CWorld::GreaterRaiseLandAt, "MountainRange"},
        {"Forest", &CWorld::GreaterLowerLandAt, "Submerged"},
        {"MountainRange", &CWorld::GreaterLowerLandAt, "MountainRange"},
    };
    std::vector<CUnit*> units;
    for (const SCase& test : cases) {
        SCOPED_TRACE(std::string(test.before) + " -> " + test.after);
        // The tile is filled anew for each row, so no row depends on what the one before it left.
        Fill(5, 5, 5, 5, test.before);
        // The result is 1 even where before and after are the same, as for a raised MountainRange:
        // it does not tell whether the terrain changed.
        EXPECT_EQ((m_World->*test.step)(5, 5, units), 1);
        EXPECT_EQ(TerrainAt(5, 5), test.after);
    }
}

TEST_F(LandShapingWorld, WaterRaisedThriceBecomesAMountainBlockOfItsOwn)
{
    Fill(4, 4, 6, 6, "Submerged");
    std::vector<CUnit*> units;
    // The whole block finishes one step before the next begins. The 27 calls mark nine tiles each,
    // but their squares together only cover 3 to 7 on both axes.
    for (const char* expected : {"Land", "HillsTerrain", "MountainRange"}) {
        for (int32_t y = 4; y <= 6; ++y) {
            for (int32_t x = 4; x <= 6; ++x) {
                ASSERT_EQ(m_World->RaiseLandAt(x, y, units), 1);
                ASSERT_EQ(TerrainAt(x, y), expected);
            }
        }
    }
    // Raising marks each tile's 3 x 3 square once: 5 x 5 tiles.
    EXPECT_EQ(m_World->TilesToRefresh.size(), 25u);
    // One call at the corner is enough for the whole block: nine mountains, one per tile, with the
    // corner's as the master that carries the 3 x 3 size and the others linked to it.
    m_World->RebuildTileObjects(4, 4);
    EXPECT_EQ(m_World->CountMountains(), 9);
    CMountain* master = m_World->GetMountainAtTile(4, 4);
    CMountain* linked = m_World->GetMountainAtTile(6, 6);
    ASSERT_NE(master, nullptr);
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(master->GetWidth(), 3);
    EXPECT_EQ(master->GetHeight(), 3);
    EXPECT_EQ(master->PeekParentMountain(), nullptr);
    EXPECT_EQ(linked->PeekParentMountain(), master);
    master->Release();
    linked->Release();
}

TEST_F(LandShapingWorld, AShardHoldsItsTileAndUnitsAreCollectedWithoutClearingTheList)
{
    CCountedHoard* shard = new CCountedHoard(40, 3, 3, GAME_OBJECT_KIND_ORVANE_SHARD);
    shard->SetSectorMapper(GetWorldSectorMapper());
    // Tiles are 100 units wide, so 350 is the middle of tile 3, and 850 below is the middle of
    // tile 8.
    shard->SetPosition(350.0f, 350.0f, 0.0f);
    m_World->AddShard(shard);
    std::vector<CUnit*> units;
    // A refused edit returns 0 and leaves no trace, neither in the terrain nor in the refresh
    // list.
    EXPECT_EQ(m_World->GreaterLowerLandAt(3, 3, units), 0);
    EXPECT_EQ(TerrainAt(3, 3), "Land");
    EXPECT_TRUE(m_World->TilesToRefresh.empty());

    CUnit* standing = new CUnit(nullptr, nullptr, nullptr);
    standing->SetKeepAlive(0);
    standing->SetPosition(850.0f, 850.0f, 0.0f);
    m_World->AddUnit(standing);
    CUnit* elsewhere = new CUnit(nullptr, nullptr, nullptr);
    elsewhere->SetKeepAlive(0);
    // This reference belongs to the list entry; ReleaseUnits drops it at the end.
    elsewhere->AddRef();
    units.push_back(elsewhere);
    // The unit found is appended behind the entry already there, so a caller can gather units from
    // several tiles in one list.
    EXPECT_EQ(m_World->GreaterLowerLandAt(8, 8, units), 1);
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0], elsewhere);
    EXPECT_EQ(units[1], standing);
    ReleaseUnits(units);
}

TEST_F(LandShapingWorld, TheRefreshListKeepsEachTileOnceAndWorksOffTilesMarkedOnTheWay)
{
    m_World->MarkTileForRefresh(2, 2);
    m_World->MarkTileForRefresh(2, 2);
    m_World->MarkTileForRefresh(-1, 3);
    // A radius of 1 around (0, 0) spans -1 to 1 on both axes; five of those nine tiles are off the
    // map and are dropped.
    m_World->MarkTilesForRefresh(0, 0, 1);
    EXPECT_EQ(m_World->TilesToRefresh.size(), 5u) << "(2, 2) once, and the four tiles of the corner on the map";

    // A row of cliffs with no water near: each gives way to land, and the
    // neighbours it marks are worked off in the same pass.
    m_World->TilesToRefresh.clear();
    CTerrainType* cliff = FindFirstTerrainTypeOfCategory(TERRAIN_CATEGORY_CLIFF);
    ASSERT_NE(cliff, nullptr);
    for (uint32_t x = 5; x <= 9; ++x) {
        m_World->MapData->ApplyTerrainTypeToTile(x, 8, cliff, 0, nullptr);
    }
    cliff->Release();
    // Only the first tile of the row is marked by hand. A pass over a fixed copy of the list would
    // leave the cliffs further along standing.
    m_World->MarkTileForRefresh(5, 8);
    m_World->ProcessRefreshTiles(nullptr);
    for (int32_t x = 5; x <= 9; ++x) {
        EXPECT_EQ(m_World->MapData->GetTileTerrainCategory(x, 8), TERRAIN_CATEGORY_LAND) << x;
    }
    EXPECT_TRUE(m_World->TilesToRefresh.empty());
    EXPECT_EQ(m_World->MapData->GetTileContinentID(0, 0), m_World->MapData->GetTileContinentID(15, 15));
}

TEST_F(LandShapingWorld, ThinReadsFallBackOffTheMapAndCachedTypesAllGo)
{
    EXPECT_EQ(m_World->GetTileRiverEdge(3, 3, 4), -1);
    EXPECT_EQ(m_World->GetTileRiverEdge(3, 3, 0), -1) << "no river on the tile";
    EXPECT_EQ(m_World->SetTileHeight(-1, 0, 5.0f), 0);
    EXPECT_EQ(m_World->GetMapTile(16, 0), nullptr);
    // This reads through the cached ForestTerrain, so it has to come before the cache is released.
    EXPECT_EQ(m_World->GetForestTerrainIndex(),
              static_cast<CTerrainType*>(m_World->ForestTerrain)->GetTerrainIndex());
    m_World->ReleaseCachedTerrainTypes();
    EXPECT_EQ(m_World->BeachTerrain, nullptr);
    EXPECT_EQ(m_World->RiverTerrain, nullptr);
    EXPECT_EQ(m_World->LandTerrain, nullptr);
    EXPECT_GE(m_World->GetRiverTerrainIndex(), 0) << "looked up by name once nothing is cached";
}
