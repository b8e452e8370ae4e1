/*
 * Checks how the map reads a height between vertices, smooths heights and records what has
 * changed. Each vertex has a base height and a final height that smoothing derives from it, and
 * the vertex grid has two steps per tile. Changes are held as tile marks and as section marks for
 * roads, terrain, water and environment. Reading a terrain section mark first works off the
 * pending tile marks, so tests look at the tiles before the sections.
 */
#include "game/Map/MapData.h"

#include "MapTestGrid.h"

#include <gtest/gtest.h>

namespace
{
// Sets both heights, so that a test starts from level ground and every later difference comes from
// the values it writes itself.
void SetBaseHeights(CMapData& map, float height)
{
    for (uint32_t vy = 0; vy < map.GetVertexRows(); ++vy) {
        for (uint32_t vx = 0; vx < map.GetVertexColumns(); ++vx) {
            map.GetVertex(vx, vy)->m_BaseHeight = height;
            map.GetVertex(vx, vy)->m_FinalHeight = height;
        }
    }
}
} // namespace

TEST(MapDataHeights, HeightAtAPositionIsBilinearAndClampedAtTheFarEdge)
{
    CTestGrid grid;
    grid.Build({"LL", "LL"});   // 2 x 2 tiles, 5 x 5 vertices 50 units apart
    CMapData& map = grid.Map();
    ASSERT_EQ(map.GetVertexColumns(), 5u);
    ASSERT_FLOAT_EQ(map.GetVertexSpacingX(), 50.0f);
    for (uint32_t vy = 0; vy < 5; ++vy) {
        for (uint32_t vx = 0; vx < 5; ++vx) {
            // These heights form a plane rising 10 per column and 1 per row, so bilinear
            // interpolation is exact and can be worked out by hand. The base height of -1
            // everywhere reveals which of the two heights was read.
            map.GetVertex(vx, vy)->m_FinalHeight = float(vx * 10 + vy);
            map.GetVertex(vx, vy)->m_BaseHeight = -1.0f;
        }
    }
    struct SCase
    {
        const char* name;
        float x;
        float z;
        int32_t useBase;
        float expected;
    };
    // Dividing a position by the spacing of 50 gives vertex coordinates: (75, 125) is (1.5, 2.5),
    // hence 15 + 2.5 = 17.5, and (200, 25) is (4, 0.5), hence 40.5. Position 200 is the last
    // vertex and still belongs to the map, although no vertex follows it to interpolate with;
    // anything beyond it or below 0 gives 0.
    const SCase cases[] = {
        {"on a vertex", 50.0f, 100.0f, 0, 12.0f},
        {"between four vertices", 75.0f, 125.0f, 0, 17.5f},
        {"base heights", 75.0f, 125.0f, 1, -1.0f},
        {"on the far corner", 200.0f, 200.0f, 0, 44.0f},
        {"on the far edge", 200.0f, 25.0f, 0, 40.5f},
        {"past the edge", 200.5f, 0.0f, 0, 0.0f},
        {"before the start", -0.5f, 0.0f, 0, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(map.GetTerrainHeightAt(c.x, c.z, c.useBase), c.expected);
    }
    // A map that was never initialised has no vertices to read and answers 0.
    CMapData empty;
    EXPECT_FLOAT_EQ(empty.GetTerrainHeightAt(0.0f, 0.0f, 0), 0.0f);
}

TEST(MapDataHeights, SmoothingKeepsSharpEdgesAndLowersCities)
{
    CTestGrid grid;
    grid.Build({"LLLL", "LLLL", "LLCL", "TLLL"});
    CMapData& map = grid.Map();
    SetBaseHeights(map, 10.0f);

    // The first row averages the six vertices that exist, weights summing to 12.
    map.GetVertex(3, 0)->m_BaseHeight = 22.0f;
    // A cliff tile's corner keeps its base height (vertex (4, 4) is a corner of
    // tile (2, 2), the cliff).
    map.GetVertex(4, 4)->m_BaseHeight = 100.0f;
    // Near the city in the south-west corner: 70 is lowered to 55, 40 stays.
    map.GetVertex(0, 7)->m_BaseHeight = 70.0f;
    // City tile (0, 3) spans vertex columns 0 to 2 and rows 6 to 8, so (0, 7) lies on its west
    // edge and (1, 7) is its centre.
    map.GetVertex(1, 7)->m_BaseHeight = 40.0f;
    // A locked vertex keeps its base.
    map.GetVertex(6, 1)->m_BaseHeight = 30.0f;
    // Without the lock, averaging with the surrounding 10s would pull this vertex below 30.
    map.GetVertex(6, 1)->m_Locked = 1;

    // The bounds are counted in tiles, not vertices: a limit of 4 still reaches vertex row 7. At
    // (2, 0) the neighbour (3, 0) weighs 2 and the other five vertices share a weight of 10, which
    // gives (100 + 44) / 12 = 12.
    map.SmoothVertexHeights(0, 4, 0, 4);
    EXPECT_FLOAT_EQ(map.GetVertex(2, 0)->m_FinalHeight, (10.0f * 10 + 22.0f * 2) / 12.0f);
    EXPECT_FLOAT_EQ(map.GetVertex(4, 4)->m_FinalHeight, 100.0f);
    EXPECT_FLOAT_EQ(map.GetVertex(0, 7)->m_FinalHeight, 55.0f);
    EXPECT_FLOAT_EQ(map.GetVertex(1, 7)->m_FinalHeight, 40.0f);
    EXPECT_FLOAT_EQ(map.GetVertex(6, 1)->m_FinalHeight, 30.0f);
    EXPECT_EQ(map.GetVertex(2, 0)->m_Changed, 1);
    // With 1 as the last argument, every tile that shares the vertex is asked; with 0, only the
    // tile at half the vertex's indices, so (4, 4) belongs to tile (2, 2).
    EXPECT_EQ(map.IsVertexOnCliff(4, 4, 1), 1);
    EXPECT_EQ(map.IsVertexOnCliff(4, 4, 0), 1);
    EXPECT_EQ(map.IsVertexOnCliff(6, 6, 1), 1);    // corner shared with the cliff's south-east
    EXPECT_EQ(map.IsVertexOnCliff(6, 6, 0), 0);    // its own tile is (3, 3)
    // Vertex (3, 4) belongs to tile (1, 2), whose diagonal neighbour (0, 3) is the city. It
    // therefore counts as near only when neighbours are included.
    EXPECT_EQ(map.IsVertexNearCity(3, 4, 1), 1);
    EXPECT_EQ(map.IsVertexNearCity(3, 4, 0), 0);
    EXPECT_EQ(map.IsVertexOnCliff(99, 0, 1), 0);
    EXPECT_EQ(map.IsPositionOnCliff(200.0f, 200.0f), 1);
    EXPECT_EQ(map.IsPositionOnCliff(50.0f, 50.0f), 0);
    EXPECT_EQ(map.IsPositionOnCliff(-1.0f, 50.0f), 0);
}

TEST(MapDataHeights, HeightSettersMarkTilesAndSectionsUnlessInBulk)
{
    CTestGrid grid;
    grid.Build({"LLLLLL", "LLLLLL", "LLLLLL", "LLLLLL", "LLLLLL", "LLLLLL"}, 3);
    CMapData& map = grid.Map();
    map.ClearTileChanges();
    // A bulk edit stores the new height but sets no marks.
    map.SetBulkEdit(1);
    map.SetTileHeight(2, 2, 40.0f);
    EXPECT_FLOAT_EQ(map.GetTileHeight(2, 2), 40.0f);
    EXPECT_EQ(map.IsTileChanged(2, 2), 0);
    EXPECT_EQ(map.IsTerrainSectionChanged(0, 0), 0);

    map.SetBulkEdit(0);
    map.SetTileHeight(2, 2, 45.0f);
    // A height change marks the tile and its eight neighbours, here columns and rows 1 to 3. This
    // loop has to come before the section checks, because reading a terrain section mark uses up
    // the tile marks.
    for (uint32_t y = 0; y < 6; ++y) {
        for (uint32_t x = 0; x < 6; ++x) {
            const bool near = x >= 1 && x <= 3 && y >= 1 && y <= 3;
            EXPECT_EQ(map.IsTileChanged(x, y), near ? 1 : 0) << x << "," << y;
        }
    }
    EXPECT_EQ(map.IsChangePending(), 1);
    // Tile (2, 2) is in the last column and row of section (0, 0).
    EXPECT_EQ(map.IsTerrainSectionChanged(0, 0), 1);
    EXPECT_EQ(map.IsTerrainSectionChanged(1, 0), 1);
    EXPECT_EQ(map.IsTerrainSectionChanged(0, 1), 1);
    EXPECT_EQ(map.IsTerrainSectionChanged(1, 1), 1);
    EXPECT_EQ(map.IsWaterSectionChanged(1, 1), 1);
    EXPECT_EQ(map.IsRoadSectionChanged(0, 0), 0);
    // Unlike a road mark, a height change also starts the timer of each section it touches.
    EXPECT_EQ(map.IsSectionTimerActive(1, 1), 1);
    EXPECT_FLOAT_EQ(map.GetSectionTimerDuration(1, 1), 4.0f);
}

TEST(MapDataHeights, SectionMarksReachTheNeighboursNearAnEdge)
{
    struct SCase
    {
        const char* name;
        uint32_t x;
        uint32_t y;
        // Sections as (column, row); every section not listed must stay unmarked.
        std::vector<std::pair<uint32_t, uint32_t>> marked;
    };
    // Sections of 6 x 6 tiles, 3 x 3 of them: a tile within two of a
    // section's edge also marks the section beyond that edge.
    const SCase cases[] = {
        {"first tile", 0, 0, {{0, 0}}},
        {"middle of the middle section", 8, 8, {{1, 1}}},
        {"last column and row of the middle section", 11, 11, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}},
        {"first column and row of the middle section", 6, 6, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
        {"last column of the last section", 17, 8, {{2, 1}}},
        {"north edge of the middle section", 8, 7, {{1, 1}, {1, 0}}},
    };
    // Dividing by 6 gives a tile's section and the remainder its place inside. Tile (8, 7) has
    // remainders (2, 1), so only the section to the north is added, while (11, 11) has (5, 5) and
    // adds east, south and the diagonal between them. Tile (17, 8) is also in a last column, but
    // no section lies beyond it.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestGrid grid;
        grid.Build(std::vector<std::string>(18, std::string(18, 'L')), 6);
        CMapData& map = grid.Map();
        map.MarkSectionChanged(c.x, c.y, 1, 0, 0, 0);
        for (uint32_t sy = 0; sy < 3; ++sy) {
            for (uint32_t sx = 0; sx < 3; ++sx) {
                const bool expected = std::find(c.marked.begin(), c.marked.end(), std::make_pair(sx, sy)) !=
                                      c.marked.end();
                EXPECT_EQ(map.IsRoadSectionChanged(sx, sy), expected ? 1 : 0) << sx << "," << sy;
            }
        }
        EXPECT_EQ(map.IsSectionTimerActive(1, 1), 0);   // road marks start no fade
    }
}

TEST(MapDataHeights, WholeMapMarksAndDisplaySwitch)
{
    CTestGrid grid;
    grid.Build({"LLLL", "LLLL"}, 2);
    CMapData& map = grid.Map();
    // Every section is built once after allocation.
    EXPECT_EQ(map.IsEnvironmentSectionChanged(1, 0), 1);
    map.ClearEnvironmentSectionChanged(1, 0);
    map.ClearTileChanges();
    // With 1 only the environment sections are marked; with 0 the tiles and terrain sections
    // follow.
    map.MarkAllChanged(1);
    EXPECT_EQ(map.IsEnvironmentSectionChanged(1, 0), 1);
    EXPECT_EQ(map.IsTerrainSectionChanged(1, 0), 0);
    EXPECT_EQ(map.IsTileChanged(3, 1), 0);
    map.MarkAllChanged(0);
    EXPECT_EQ(map.IsTileChanged(3, 1), 1);
    EXPECT_EQ(map.IsTerrainSectionChanged(1, 0), 1);
    // Reading a section map first gives the changed tiles their heights.
    EXPECT_EQ(map.IsTileChanged(3, 1), 0);
    EXPECT_EQ(map.IsChangePending(), 0);
    map.ClearTerrainSectionChanged(1, 0);
    EXPECT_EQ(map.IsTerrainSectionChanged(1, 0), 0);
    map.ClearTerrainSectionChanged(9, 9);
    EXPECT_EQ(map.IsTerrainSectionChanged(9, 9), 0);

    // The terrain mark was cleared just above, so finding it set again shows that changing the
    // display value redraws every section's marks. Editor mode then turns the display switch off.
    map.SetDisplayValue(3);
    EXPECT_EQ(map.IsTerrainSectionChanged(1, 0), 1);
    EXPECT_EQ(map.GetDisplaySwitch(), 1);
    map.SetMapEditorMode(1);
    EXPECT_EQ(map.GetDisplaySwitch(), 0);

    map.SetSectionByte(1, 0, 7);
    EXPECT_EQ(map.GetSectionByte(1, 0), 7);
    map.ClearSectionByte(1, 0);
    EXPECT_EQ(map.GetSectionByte(1, 0), 0);
    // Four tiles in sections of two make two columns, so column 2 is outside and reads 0.
    EXPECT_EQ(map.GetSectionByte(2, 0), 0);
}

TEST(MapDataHeights, VertexLocksAreClearedOnlyInTheEditor)
{
    CTestGrid grid;
    grid.Build({"LL", "LL"});
    CMapData& map = grid.Map();
    for (uint32_t vy = 0; vy < 5; ++vy) {
        for (uint32_t vx = 0; vx < 5; ++vx) {
            map.GetVertex(vx, vy)->m_Locked = 1;
        }
    }
    // Outside editor mode the call leaves every lock in place.
    map.ClearTileVertexLocks(1, 1);
    EXPECT_EQ(map.GetVertex(3, 3)->m_Locked, 1);
    map.SetMapEditorMode(1);
    map.ClearTileVertexLocks(1, 1);
    // Tile (1, 1) touches vertex columns and rows 2 to 4. Those at 2 and 3 are unlocked, while
    // vertex (1, 1) belongs to tile (0, 0) and keeps its lock.
    EXPECT_EQ(map.GetVertex(2, 2)->m_Locked, 0);
    EXPECT_EQ(map.GetVertex(3, 3)->m_Locked, 0);
    // The grid's last column and row stay as they were.
    EXPECT_EQ(map.GetVertex(4, 3)->m_Locked, 1);
    EXPECT_EQ(map.GetVertex(3, 4)->m_Locked, 1);
    EXPECT_EQ(map.GetVertex(1, 1)->m_Locked, 1);
    map.ClearTileVertexLocks(50, 50);
}
