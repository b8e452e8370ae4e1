/*
 * Checks how tile categories and heights become the base heights of the vertex grid. A test builds
 * a grid with a given number of vertices per tile side, sets tile heights, runs
 * CalculateTileVertexHeights for one tile and reads the vertices back. Neighbouring tiles share
 * their border vertices, so the order of calculation matters, and a lock on a vertex keeps a later
 * neighbour from overwriting it. Update drives the same calculation from the tiles marked as
 * changed, and also advances section timers and scroll offsets.
 */
#include "game/Map/MapData.h"

#include "MapTestGrid.h"
#include "platform/os/CrtRandom.h"

#include <gtest/gtest.h>

namespace
{
// The base heights of tile (x, y)'s 5 x 5 block, rows from the N side.
std::vector<std::vector<float>> BlockOf(CMapData& map, uint32_t x, uint32_t y)
{
    std::vector<std::vector<float>> block(5, std::vector<float>(5, 0.0f));
    for (uint32_t j = 0; j < 5; ++j) {
        for (uint32_t i = 0; i < 5; ++i) {
            // Tiles lie four vertices apart, so column 4 of one block is column 0 of the next. The
            // factor fits only grids built with 5 vertices per tile side.
            block[j][i] = map.GetVertex(x * 4 + i, y * 4 + j)->m_BaseHeight;
        }
    }
    return block;
}

// Changes the tile heights only; the vertices follow once CalculateTileVertexHeights or Update
// runs.
void SetAllTileHeights(CMapData& map, float height)
{
    for (uint32_t y = 0; y < map.GetHeight(); ++y) {
        for (uint32_t x = 0; x < map.GetWidth(); ++x) {
            map.SetTileHeight(x, y, height);
        }
    }
}
} // namespace

TEST(MapDataVertexHeights, FlatRulesByCategory)
{
    struct SCase
    {
        const char* name;
        std::vector<std::string> rows;
        bool river;
        float expected;
    };
    // The middle tile is the one examined. The city and coastal cases put it in open water, which
    // shows that the surrounding water does not pull it down to WATER_HEIGHT.
    const SCase cases[] = {
        {"open water whatever its height", {"WWW", "WWW", "WWW"}, false, CMapData::WATER_HEIGHT},
        {"land beside a cliff", {"LLC", "LLL", "LLL"}, false, CMapData::LAND_HEIGHT},
        {"land with a river", {"LLL", "LLL", "LLL"}, true, CMapData::LAND_HEIGHT},
        {"a city", {"WWW", "WTW", "WWW"}, false, CMapData::LAND_HEIGHT},
        {"a chasm", {"HHH", "HHH", "HHH"}, false, CMapData::CHASM_HEIGHT},
        {"coastal terrain", {"WWW", "WKW", "WWW"}, false, CMapData::LAND_HEIGHT},
        {"no terrain", {"LLL", "L.L", "LLL"}, false, CMapData::LAND_HEIGHT},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestGrid grid;
        grid.Build(c.rows, 1, 5);
        CMapData& map = grid.Map();
        // A height of 12 on every tile would show up in the block if the tile's own height were
        // used instead of the fixed one for its category.
        SetAllTileHeights(map, 12.0f);
        if (c.river) {
            map.SetTileRiver(1, 1, 1, 0);
        }
        map.CalculateTileVertexHeights(1, 1);
        for (const std::vector<float>& row : BlockOf(map, 1, 1)) {
            for (float height : row) {
                EXPECT_FLOAT_EQ(height, c.expected);
            }
        }
    }
}

TEST(MapDataVertexHeights, LandInterpolatesBetweenControlHeights)
{
    CTestGrid grid;
    grid.Build({"LLL", "LLL", "LLL"}, 1, 5);
    CMapData& map = grid.Map();
    SetAllTileHeights(map, 10.0f);
    // Worked through: the NW corner is (10 + 10 + 30 + 10) / 4 = 15 and the N edge (10 + 30) / 2 =
    // 20. The vertex between them is then 17.5, and the one amid 15, 20, 10 and 10 is 13.75.
    map.SetTileHeight(1, 0, 30.0f);   // the N neighbour
    map.CalculateTileVertexHeights(1, 1);
    const std::vector<std::vector<float>> block = BlockOf(map, 1, 1);
    // Corners average the tile and the three tiles around them, edges the tile
    // and the one across, the centre is the tile's own height.
    EXPECT_FLOAT_EQ(block[0][0], 15.0f);
    EXPECT_FLOAT_EQ(block[0][2], 20.0f);
    EXPECT_FLOAT_EQ(block[0][4], 15.0f);
    EXPECT_FLOAT_EQ(block[2][2], 10.0f);
    EXPECT_FLOAT_EQ(block[4][4], 10.0f);
    // Between two control points their average; in the middle of four theirs.
    EXPECT_FLOAT_EQ(block[0][1], 17.5f);
    EXPECT_FLOAT_EQ(block[1][2], 15.0f);
    EXPECT_FLOAT_EQ(block[1][1], (15.0f + 20.0f + 10.0f + 10.0f) / 4.0f);
}

TEST(MapDataVertexHeights, MountainsRiseAboveTheirHeight)
{
    struct SCase
    {
        float height;
        float effective;
    };
    // The first two heights rise by 22.5. The third would reach 112.5 by that rule but is held at
    // 95.
    const SCase cases[] = {{60.0f, 82.5f}, {70.0f, 92.5f}, {90.0f, 95.0f}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.height);
        CTestGrid grid;
        grid.Build({"MMM", "MMM", "MMM"}, 1, 5);
        CMapData& map = grid.Map();
        SetAllTileHeights(map, c.height);
        map.CalculateTileVertexHeights(1, 1);
        // Without ground around, the centre is the effective height; a
        // mountain neighbour at the same height pulls the edges up by a third
        // of its height above 50.
        EXPECT_FLOAT_EQ(map.GetVertex(6, 6)->m_BaseHeight, c.effective);
        // For height 60 the neighbour counts as 82.5 + 10 / 3, about 85.83, and the edge is the
        // average of that and 82.5, about 84.17.
        const float edge = (c.effective + c.effective + (c.height - 50.0f) / 3.0f) / 2.0f;
        EXPECT_FLOAT_EQ(map.GetVertex(6, 4)->m_BaseHeight, edge);
        // With mountains on every side no vertex is pinned, so neighbours remain free to
        // recalculate the shared ones.
        EXPECT_EQ(map.GetVertex(6, 6)->m_Locked, 0);
    }
}

TEST(MapDataVertexHeights, MountainRimFacingLowGroundIsPinned)
{
    CTestGrid grid;
    grid.Build({"MMM", "LMM", "MMM"}, 1, 5);
    CMapData& map = grid.Map();
    SetAllTileHeights(map, 60.0f);
    // The rim heights are drawn at random. A fixed seed makes the run repeatable, and the checks
    // below accept a range instead of one value.
    platform::CrtSrand(7);
    map.CalculateTileVertexHeights(1, 1);
    for (uint32_t j = 1; j <= 3; ++j) {
        SCOPED_TRACE(j);
        // Tile (1, 1) begins at vertex (4, 4), so column 4 is the border shared with the land to
        // the W and column 5 the first one inside the mountain. The border drops to LAND_HEIGHT
        // while the rim stays high, which makes a steep face.
        const SMapVertex* border = map.GetVertex(4, 4 + j);
        EXPECT_FLOAT_EQ(border->m_BaseHeight, CMapData::LAND_HEIGHT);
        EXPECT_EQ(border->m_Locked, 1);
        const SMapVertex* rim = map.GetVertex(5, 4 + j);
        EXPECT_GE(rim->m_BaseHeight, 63.25f);
        EXPECT_LE(rim->m_BaseHeight, 65.25f);
        EXPECT_EQ(rim->m_Locked, 1);
    }
    // The corners face mountains across their diagonals and are interpolated.
    EXPECT_EQ(map.GetVertex(4, 4)->m_Locked, 0);
    EXPECT_EQ(map.GetVertex(6, 6)->m_Locked, 0);

    // A later run of the neighbour leaves the pinned vertices alone.
    map.GetVertex(4, 5)->m_BaseHeight = 61.0f;
    map.CalculateTileVertexHeights(0, 1);
    EXPECT_FLOAT_EQ(map.GetVertex(4, 5)->m_BaseHeight, 61.0f);

    // A battle map has no rims.
    map.SetTactical(1);
    for (uint32_t vy = 0; vy < map.GetVertexRows(); ++vy) {
        for (uint32_t vx = 0; vx < map.GetVertexColumns(); ++vx) {
            // Locks outlast a calculation. Without clearing them by hand the vertices pinned above
            // would be skipped and still show the rim.
            map.GetVertex(vx, vy)->m_Locked = 0;
        }
    }
    map.CalculateTileVertexHeights(1, 1);
    EXPECT_EQ(map.GetVertex(5, 6)->m_Locked, 0);
    // The W edge: half the land's height, half the mountain's effective one.
    EXPECT_FLOAT_EQ(map.GetVertex(4, 6)->m_BaseHeight, 0.5f * 60.0f + 0.5f * 82.5f);
}

TEST(MapDataVertexHeights, CliffAndChasmEdgePatterns)
{
    const float L = CMapData::LAND_HEIGHT;
    const float W = CMapData::WATER_HEIGHT;
    const float H = CMapData::CHASM_HEIGHT;
    const float T = 12.0f;   // the tile's own height
    struct SCase
    {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::vector<float>> block;
    };
    // Land takes up two of the five vertices on a cliff and three on a chasm edge, so the middle
    // vertex falls to the water in the first kind and to the land in the second. For land to the N
    // that means rows 0 and 1 against rows 0 to 2; land across a corner fills a 2 x 2 or 3 x 3
    // square there.
    const SCase cases[] = {
        {"cliff with land to the N and E",
         {"LLL", "WCL", "WWW"},
         {{L, L, L, L, L}, {L, L, L, L, L}, {W, W, W, L, L}, {W, W, W, L, L}, {W, W, W, L, L}}},
        {"cliff with land only across a corner",
         {"WWL", "WCW", "WWW"},
         {{W, W, W, L, L}, {W, W, W, L, L}, {W, W, W, W, W}, {W, W, W, W, W}, {W, W, W, W, W}}},
        {"chasm edge with land to the N",
         {"HLH", "HEH", "HHH"},
         {{L, L, L, L, L}, {L, L, L, L, L}, {L, L, L, L, L}, {H, H, H, H, H}, {H, H, H, H, H}}},
        {"chasm edge with land to the E",
         {"HHH", "HEL", "HHH"},
         {{H, H, L, L, L}, {H, H, L, L, L}, {H, H, L, L, L}, {H, H, L, L, L}, {H, H, L, L, L}}},
        {"chasm edge in a land corner",
         {"LLH", "LEH", "HHH"},
         {{L, L, L, L, L}, {L, L, L, L, L}, {L, L, L, L, L}, {L, L, L, H, H}, {L, L, L, H, H}}},
        {"chasm edge with land across a corner",
         {"HHH", "HEH", "LHH"},
         {{H, H, H, H, H}, {H, H, H, H, H}, {L, L, L, H, H}, {L, L, L, H, H}, {L, L, L, H, H}}},
        {"chasm edge without land keeps its height",
         {"HHH", "HEH", "HHH"},
         {{T, T, T, T, T}, {T, T, T, T, T}, {T, T, T, T, T}, {T, T, T, T, T}, {T, T, T, T, T}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestGrid grid;
        grid.Build(c.rows, 1, 5);
        CMapData& map = grid.Map();
        SetAllTileHeights(map, T);
        map.CalculateTileVertexHeights(1, 1);
        // Every expected entry is one of the four constants above, unaveraged, so an exact
        // comparison works.
        EXPECT_EQ(BlockOf(map, 1, 1), c.block);
    }
}

TEST(MapDataVertexHeights, LastColumnAndRowAreNeverWritten)
{
    CTestGrid grid;
    // With 3 vertices per side tiles lie two apart, and two tiles give columns and rows 0 to 4.
    grid.Build({"LL", "LL"}, 1, 3);
    CMapData& map = grid.Map();
    SetAllTileHeights(map, 20.0f);
    for (uint32_t vy = 0; vy < 5; ++vy) {
        for (uint32_t vx = 0; vx < 5; ++vx) {
            // -1 cannot come from averaging heights of 20, so a vertex still holding it was not
            // written.
            map.GetVertex(vx, vy)->m_BaseHeight = -1.0f;
        }
    }
    map.CalculateTileVertexHeights(1, 1);
    map.CalculateTileVertexHeights(5, 0);   // outside: nothing
    for (uint32_t k = 0; k < 5; ++k) {
        // Tile (1, 1) covers vertices 2 to 4 both ways, yet the outermost column and row of the
        // map are left out.
        EXPECT_FLOAT_EQ(map.GetVertex(4, k)->m_BaseHeight, -1.0f);
        EXPECT_FLOAT_EQ(map.GetVertex(k, 4)->m_BaseHeight, -1.0f);
    }
    EXPECT_FLOAT_EQ(map.GetVertex(3, 3)->m_BaseHeight, 20.0f);
    EXPECT_FLOAT_EQ(map.GetVertex(2, 2)->m_BaseHeight, 20.0f);
}

TEST(MapDataVertexHeights, ShadesAreDrawnUntilTheTerrainIsFinished)
{
    CTestGrid grid;
    grid.Build({"LL", "LL"}, 1, 3);
    CMapData& map = grid.Map();
    // Shades are random too. The count below asks only for some non-zero shade among the nine
    // vertices, so it does not depend on particular draws.
    platform::CrtSrand(3);
    map.CalculateTileVertexHeights(0, 0);
    int32_t shaded = 0;
    for (uint32_t vy = 0; vy < 3; ++vy) {
        for (uint32_t vx = 0; vx < 3; ++vx) {
            shaded += map.GetVertex(vx, vy)->m_Shade != 0 ? 1 : 0;
            // Overwritten once counted, so that the second calculation can be seen to leave the
            // shade alone.
            map.GetVertex(vx, vy)->m_Shade = 255;
        }
    }
    EXPECT_GT(shaded, 0);
    map.SetTerrainFinished(1);
    map.CalculateTileVertexHeights(0, 0);
    EXPECT_EQ(map.GetVertex(1, 1)->m_Shade, 255);
}

TEST(MapDataVertexHeights, UpdateRebuildsChangedTilesAndAdvancesTimers)
{
    CTestGrid grid;
    grid.Build({"LLLL", "LLLL"}, 2, 3);
    CMapData& map = grid.Map();
    // Drops the marks left from building, so that the next height change is the only one Update
    // has to handle.
    map.ClearTileChanges();
    map.SetTileHeight(1, 0, 40.0f);   // marks the 3 x 3 block around it
    ASSERT_EQ(map.IsChangePending(), 1);
    map.Update(0.0f);
    EXPECT_EQ(map.IsChangePending(), 0);
    EXPECT_EQ(map.IsTileChanged(1, 0), 0);
    // Vertex (3, 1) is the centre of tile (1, 0), which takes the tile's own height. The marked
    // block covers columns 0 to 2, so tile (3, 1) with its centre at (7, 3) is left out.
    EXPECT_FLOAT_EQ(map.GetVertex(3, 1)->m_BaseHeight, 40.0f);
    // Tile (3, 1) was not marked and keeps its zero heights.
    EXPECT_FLOAT_EQ(map.GetVertex(7, 3)->m_BaseHeight, 0.0f);

    // A fade of 1 second after a delay of 0.1: frames of at most 0.2 s count.
    map.ResetSectionTimer(1, 0, 0.1f, 1.0f);
    map.Update(5.0f);
    // The timer starts at minus the delay, and the frame of 5 seconds counts as 0.2: -0.1 + 0.2 =
    // 0.1.
    EXPECT_FLOAT_EQ(map.GetSectionTimerElapsed(1, 0), 0.1f);
    EXPECT_EQ(map.IsSectionTimerActive(1, 0), 1);
    for (int frame = 0; frame < 4; ++frame) {
        map.Update(0.2f);
    }
    EXPECT_NEAR(map.GetSectionTimerElapsed(1, 0), 0.9f, 1e-5f);
    // Takes the elapsed time from 0.9 to 1.1, past the fade of 1 second, so the timer stops.
    map.Update(0.2f);
    EXPECT_EQ(map.IsSectionTimerActive(1, 0), 0);

    // Scroll offsets wrap within -1..1 and the phase within 0..1.
    map.Update(200.0f);
    // After 206 seconds in all: -1.545 loses its integer part.
    EXPECT_NEAR(map.GetScrollOffset(0), -0.545f, 1e-4f);
    EXPECT_NEAR(map.GetScrollOffset(3), 0.545f, 1e-4f);
    EXPECT_FLOAT_EQ(map.GetScrollOffset(2), 0.0f);
    EXPECT_NEAR(map.GetScrollPhase(), 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(map.GetScrollOffset(6), 0.0f);
}
