/*
 * Checks what CMapData derives from a laid-out terrain grid: coast answers, colours by slot,
 * change marks and the finished vertex pass. Each test builds its own small grid from rows of
 * letters, a string being a row (y) and a character a column (x), and then works on the map the
 * grid holds. The vertex test runs per-tile steps over the whole grid first and the area-wide
 * finishing last, and reads the vertices only after both.
 */
#include "game/Map/MapData.h"

#include "MapTestGrid.h"
#include "platform/os/CrtRandom.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(MapDataGeneration, MixedCoastNeedsWaterAndGroundAround)
{
    struct SCase
    {
        const char* name;
        std::vector<std::string> rows;
        int32_t expected;
    };
    // The tested tile is the centre, (1, 1), so all eight neighbours are on the map. The answer is
    // 1 only when water and at least one land, mountain or city tile are among them; beaches,
    // cliffs, coastal and chasm tiles do not count as ground.
    const SCase cases[] = {
        {"water and land", {"WWW", "WKW", "WWL"}, 1},
        {"water and a mountain", {"MWW", "WKW", "WWW"}, 1},
        {"water and a city", {"WWW", "WKW", "WTW"}, 1},
        {"water and beaches only", {"BBB", "WKW", "WWW"}, 0},
        {"water, cliffs, coastal and chasms", {"CKH", "WKE", "WW."}, 0},
        {"land only", {"LLL", "LKL", "LLL"}, 0},
        {"water only", {"WWW", "WKW", "WWW"}, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestGrid grid;
        grid.Build(c.rows);
        EXPECT_EQ(grid.Map().IsTileOnMixedCoast(1, 1, 0), c.expected);
    }
    CTestGrid grid;
    // Tile (0, 0) is water itself, but its single neighbour is land. Its own water does not count,
    // so the pair is incomplete and the answer is 0.
    grid.Build({"WL"});
    // Only the neighbours on the map count.
    EXPECT_EQ(grid.Map().IsTileOnMixedCoast(0, 0, 0), 0);
    EXPECT_EQ(grid.Map().IsTileOnMixedCoast(2, 0, 0), 0);
}

TEST(MapDataGeneration, WaterAndMapColoursBySlot)
{
    CTestGrid grid;
    grid.Build({"LLL"});
    CMapData& map = grid.Map();
    const float deep[4] = {0.1f, 0.2f, 0.3f, 1.0f};
    map.SetWaterColor(1, deep);
    map.SetWaterColor(3, deep);   // ignored
    EXPECT_EQ(map.GetWaterColor(3), nullptr);
    map.SetTileWaterColor(2, 0, 1);
    map.SetTileWaterColor(1, 0, 3);   // ignored
    map.SetTileWaterColor(9, 0, 1);   // outside
    EXPECT_FLOAT_EQ(map.GetTileWaterColor(2, 0)[2], 0.3f);
    EXPECT_FLOAT_EQ(map.GetTileWaterColor(1, 0)[2], 0.0f);
    EXPECT_EQ(map.GetTileWaterColor(9, 0), nullptr);

    map.SetEnvironmentSnowLevel(2, 80.0f);
    map.SetEnvironmentSnowLevel(5, 10.0f);
    EXPECT_FLOAT_EQ(map.GetEnvironmentSnowLevel(2), 80.0f);
    EXPECT_FLOAT_EQ(map.GetEnvironmentSnowLevel(5), 0.0f);

    const float stone[4] = {120.0f / 255.0f, 105.0f / 255.0f, 88.0f / 255.0f, 1.0f};
    map.SetMapColor1(stone);
    // Null is accepted here and leaves a colour whose fourth component reads 0.
    map.SetMapColor2(nullptr);
    EXPECT_FLOAT_EQ(map.GetMapColor1()[1], 105.0f / 255.0f);
    EXPECT_FLOAT_EQ(map.GetMapColor2()[3], 0.0f);
}

TEST(MapDataGeneration, CoastalTilesAreLandTouchingWater)
{
    CTestGrid grid;
    grid.Build({"LLLL", "LLWL", "LLLL", "MLLL"});
    CMapData& map = grid.Map();
    // The eight tiles around the water tile.
    EXPECT_EQ(map.GetCoastalTileCount(), 8u);
    for (uint32_t i = 0; i < 8; ++i) {
        const CGridPoint& tile = map.GetCoastalTile(i);
        EXPECT_LE(std::abs(tile.m_X - 2), 1);
        EXPECT_LE(std::abs(tile.m_Y - 1), 1);
    }
    // Index 8 is one past the last entry and yields the unset point.
    EXPECT_TRUE(map.GetCoastalTile(8).IsUnset());
}

TEST(MapDataGeneration, MarkAllDirtyKeepsOrMarksTheTiles)
{
    CTestGrid grid;
    grid.Build({"LLLL", "LLLL"}, 2);
    CMapData& map = grid.Map();
    map.ClearEnvironmentSectionChanged(1, 0);
    map.ClearTileByteBuffer();
    // The marks are cleared beforehand, so whatever is set now comes from this call. With 1 it
    // marks the sections and leaves the tiles alone; with 0, further down, the tiles are marked as
    // well.
    map.MarkAllDirty(1);
    EXPECT_EQ(map.IsChangePending(), 0);
    EXPECT_EQ(map.IsTileChanged(3, 1), 0);
    EXPECT_EQ(map.IsRoadSectionChanged(1, 0), 1);
    EXPECT_EQ(map.IsEnvironmentSectionChanged(1, 0), 1);
    map.MarkAllDirty(0);
    EXPECT_EQ(map.IsTileChanged(3, 1), 1);
    EXPECT_EQ(map.IsChangePending(), 1);
    map.ClearTileByteBuffer();
    EXPECT_EQ(map.IsTileChanged(3, 1), 0);
}

TEST(MapDataGeneration, TheVertexPassLeavesHeightsNormalsAndBlends)
{
    CTestGrid grid;
    grid.Build({"WWWW", "WLLW", "WLMW", "WWWW"});
    CMapData& map = grid.Map();
    // Every tile starts at 60, so a height difference between terrains can only come from the
    // vertex pass. A tile is two vertices wide, which puts the centre of tile (x, y) at vertex (2x
    // + 1, 2y + 1): (5, 5) is the mountain at (2, 2) and (3, 3) the land at (1, 1).
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 4; ++x) {
            map.SetTileHeight(x, y, 60.0f);
        }
    }
    map.SetEnvironmentLayer(0, CScopedTerrainTypes::Get("Land")->GetTerrainIndex(), "Grass", 1.0f);
    map.SetEnvironmentLayer(0, CScopedTerrainTypes::Get("Water")->GetTerrainIndex(), "Sand", 1.0f);
    map.SetEnvironmentSnowLevel(0, 500.0f);
    platform::CrtSrand(11);
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 4; ++x) {
            map.ComputeTileVertexHeights(x, y);
            map.RefineTileVertices(x, y);
        }
    }
    map.FinishVertexArea(0, 4, 0, 4);
    map.FinishVertexTerrainArea(0, 4, 0, 4);
    map.SetVertexDataReady(1);
    map.ClearTileByteBuffer();

    // The mountain's centre stands above the land's.
    EXPECT_GT(map.GetVertex(5, 5)->m_FinalHeight, map.GetVertex(3, 3)->m_FinalHeight);
    for (uint32_t vy = 0; vy < map.GetVertexRows(); ++vy) {
        for (uint32_t vx = 0; vx < map.GetVertexColumns(); ++vx) {
            const SMapVertex* vertex = map.GetVertex(vx, vy);
            EXPECT_GT(vertex->m_Normal[1], 0.0f);
            EXPECT_GT(vertex->m_BlendCount, 0);
        }
    }
    // Clearing the tile marks leaves the ready flag set above untouched.
    EXPECT_EQ(map.IsVertexDataReady(), 1);
    EXPECT_EQ(map.IsTileChanged(1, 1), 0);
}
