/*
 * Checks which world positions a land unit can stand on, depending on terrain, blocked tiles and
 * the map's bounds.
 */
#include "game/Map/MapData.h"

#include "tests/game/Map/MapTestTerrain.h"

#include <gtest/gtest.h>

#include <limits>

TEST(MapDataPassablePoints, LandUnitsStandOnOpenUnblockedGround)
{
    CScopedTerrainTypes types;
    types.AddOnePerCategory();
    types.Finish();
    CMapData map;
    map.SetKeepAlive(1);
    // Before Initialize the map has no tiles, so no point is passable.
    EXPECT_EQ(map.IsPointPassable(50.0f, 50.0f), 0);
    ASSERT_EQ(map.Initialize(4, 4, 3, 3, 100.0f, 100.0f, 4, 4, 400.0f, 400.0f), 1);
    const char* row[] = {"Land", "Water", "Mountain", "Forest"};
    for (uint32_t x = 0; x < 4; ++x) {
        ASSERT_EQ(map.ApplyTerrainTypeToTile(x, 0, CScopedTerrainTypes::Get(row[x]), 0, nullptr), 1);
        ASSERT_EQ(map.ApplyTerrainTypeToTile(x, 1, CScopedTerrainTypes::Get("Land"), 0, nullptr), 1);
    }
    ASSERT_EQ(map.ApplyTerrainTypeToTile(0, 3, CScopedTerrainTypes::Get("ChasmEdge"), 0, nullptr), 1);
    map.SetTileBlocked(1, 1, 1);

    struct SCase { const char* name; float x; float z; int32_t passable; };
    // Tiles are 100 units wide: (399, 99) is still tile (3, 0), while 400 would be column 4 and is
    // outside. Tile (2, 2) was never given a terrain and counts as open ground. NaN compares false
    // with every bound, so it must be turned away before it becomes a tile index.
    const SCase cases[] = {
        {"land", 50.0f, 50.0f, 1},
        {"water", 150.0f, 50.0f, 0},
        {"mountain", 250.0f, 50.0f, 0},
        {"forest", 399.0f, 99.0f, 1},
        {"blocked land", 150.0f, 150.0f, 0},
        {"chasm edge", 50.0f, 350.0f, 0},
        {"no terrain type", 250.0f, 250.0f, 1},
        {"west of the map", -0.5f, 50.0f, 0},
        {"on the far edge", 400.0f, 50.0f, 0},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 50.0f, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(map.IsPointPassable(c.x, c.z), c.passable);
    }
}
