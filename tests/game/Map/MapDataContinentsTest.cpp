/*
 * Checks how a map numbers its connected areas of land (continents) and water (water bodies), and
 * how it then lists the water bodies by id, size and tile. Number clears and regenerates both sets
 * of ids; PrepareRandomTileLists follows it in the tests that read the water body list. Most maps
 * are a single row, where the height is 1 and an area's id is simply the x of its first tile.
 */
#include "MapTestGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using IdRows = std::vector<std::vector<int32_t>>;

// The ids of every tile, row y first, as the rows of the map are drawn.
IdRows ReadIds(const CMapData& map, bool continents)
{
    // Indexed [y][x] to match the drawn rows, although the ids themselves grow down each column
    // first.
    IdRows rows(map.GetHeight(), std::vector<int32_t>(map.GetWidth()));
    for (uint32_t y = 0; y < map.GetHeight(); ++y) {
        for (uint32_t x = 0; x < map.GetWidth(); ++x) {
            rows[y][x] = continents ? map.GetTileContinentID(x, y) : map.GetTileWaterBodyID(x, y);
        }
    }
    return rows;
}

void Number(CMapData& map)
{
    // The reset has to come first: a tile that already has an id is not numbered again and blocks
    // the spread of its neighbours' ids.
    map.ResetContinentIDs();
    map.GenerateContinentIDs();
    map.ResetWaterBodyIDs();
    map.GenerateWaterBodyIDs();
}
} // namespace

// Ids are the scan position x * height + y of an area's first tile.
TEST(MapDataContinents, NumbersLandAndWaterAreas)
{
    struct SCase
    {
        const char* name;
        std::vector<std::string> rows;
        int32_t continentCount;
        IdRows continents;
        IdRows waterBodies;
    };
    // Land spreads across corners, water only across edges. In the first case the land at (1, 1)
    // gets 1 * 3 + 1 = 4 and hands it on to (2, 2); in the second the water at (1, 1) isn't
    // reached from (0, 0) and gets its own 1 * 2 + 1 = 3. Tiles outside an area's kind read -1.
    const SCase cases[] = {
        {"land touching at a corner is one continent",
         {"WWW",
          "WLW",
          "WWL"},
         1,
         {{-1, -1, -1}, {-1, 4, -1}, {-1, -1, 4}},
         {{0, 0, 0}, {0, -1, 0}, {0, 0, -1}}},
        {"water touching at a corner is two bodies",
         {"WL",
          "LW"},
         1,
         {{-1, 1}, {1, -1}},
         {{0, -1}, {-1, 3}}},
        {"a water column splits the land",
         {"LWLL", "LWLL", "LWLL", "LWLL"},
         2,
         {{0, -1, 8, 8}, {0, -1, 8, 8}, {0, -1, 8, 8}, {0, -1, 8, 8}},
         {{-1, 4, -1, -1}, {-1, 4, -1, -1}, {-1, 4, -1, -1}, {-1, 4, -1, -1}}},
        {"a tile without terrain belongs to both",
         {"L.W"},
         1,
         {{0, 0, -1}},
         {{-1, 1, 1}}},
        {"mountains and forests are land",
         {"MFW",
          "WWW",
          "BWT"},
         3,
         {{0, 0, -1}, {-1, -1, -1}, {2, -1, 8}},
         {{-1, -1, 1}, {1, 1, 1}, {-1, 1, -1}}},
        {"no land", {"WW"}, 0, {{-1, -1}}, {{0, 0}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestGrid grid;
        grid.Build(c.rows);
        Number(grid.Map());
        EXPECT_EQ(grid.Map().GetNumContinents(), c.continentCount);
        EXPECT_EQ(ReadIds(grid.Map(), true), c.continents);
        EXPECT_EQ(ReadIds(grid.Map(), false), c.waterBodies);
    }
}

TEST(MapDataContinents, NumberedTilesAreWallsUntilReset)
{
    CTestGrid grid;
    grid.Build({"LLL"});
    CMapData& map = grid.Map();
    map.SetTileContinentID(1, 0, 77);
    map.GenerateContinentIDs();
    // The tile numbered before cuts the row in two.
    EXPECT_EQ(map.GetTileContinentID(0, 0), 0);
    EXPECT_EQ(map.GetTileContinentID(1, 0), 77);
    EXPECT_EQ(map.GetTileContinentID(2, 0), 2);
    // Only areas numbered by this run count, 0 and 2; the 77 set by hand is kept but not counted.
    EXPECT_EQ(map.GetNumContinents(), 2);

    map.ResetContinentIDs();
    map.GenerateContinentIDs();
    EXPECT_EQ(map.GetTileContinentID(2, 0), 0);
    EXPECT_EQ(map.GetNumContinents(), 1);
}

TEST(MapDataContinents, EmptyOrClearedGridsAreLeftAlone)
{
    CMapData* map = new CMapData();
    // The map is reference counted; this reference keeps it alive until the Release at the end.
    map->AddRef();
    // Numbering a map that was never initialized must do nothing and leave the count at 0.
    Number(*map);
    EXPECT_EQ(map->GetNumContinents(), 0);
    // Clear keeps the sizes but frees the tiles: nothing may walk them.
    ASSERT_EQ(map->Initialize(4, 4, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
    Number(*map);
    EXPECT_EQ(map->GetNumContinents(), 1);   // tiles without terrain are land
    map->Clear();
    EXPECT_EQ(map->GetNumContinents(), 0);
    Number(*map);
    EXPECT_EQ(map->GetNumContinents(), 0);
    // With the tiles freed, reading an id gives -1, the same as for a tile in no water body.
    EXPECT_EQ(map->GetTileWaterBodyID(0, 0), -1);
    map->Release();
}

TEST(MapDataContinents, WaterBodyIndexRanksBodiesBySize)
{
    struct SCase
    {
        const char* name;
        std::string row;
        std::vector<int32_t> ids;
        int32_t largest;
        std::vector<int32_t> bySize;
    };
    // The largest body is given as an id, but bySize holds positions in the list. In the first
    // case the bodies have 5, 9 and 9 tiles: positions 1 and 2 tie and keep their order, then
    // comes 0, while the largest id is 6.
    const SCase cases[] = {
        {"counts 5, 9, 9: the first of the tie", "WWWWWLWWWWWWWWWLWWWWWWWWW", {0, 6, 16}, 6, {1, 2, 0}},
        {"counts 3, 7, 3: ties keep list order", "WWWLWWWWWWWLWWW", {0, 4, 12}, 4, {1, 0, 2}},
        {"one body", "LWWL", {1}, 1, {0}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestGrid grid;
        grid.Build({c.row});
        CMapData& map = grid.Map();
        Number(map);
        map.PrepareRandomTileLists(0);
        ASSERT_EQ(map.GetNumWaterBodies(), c.ids.size());
        for (uint32_t i = 0; i < c.ids.size(); ++i) {
            EXPECT_EQ(map.GetWaterBodyID(i), c.ids[i]);
        }
        // A position just past the end gives -1.
        EXPECT_EQ(map.GetWaterBodyID(uint32_t(c.ids.size())), -1);
        EXPECT_EQ(map.GetLargestWaterBodyID(), c.largest);
        // The 42 must vanish: on success this list is replaced, unlike the tile list in the next
        // test, which grows.
        std::vector<int32_t> bySize = {42};
        EXPECT_EQ(map.GetWaterBodyIndicesBySize(bySize), 1);
        EXPECT_EQ(bySize, c.bySize);
    }
}

TEST(MapDataContinents, WaterBodyTilesAreAppended)
{
    CTestGrid grid;
    grid.Build({"WWLW"});
    CMapData& map = grid.Map();
    Number(map);
    map.PrepareRandomTileLists(0);
    std::vector<CGridPoint> tiles = {CGridPoint(9, 9)};
    // The result is the list's new total, not the number added: one tile already there plus two
    // from body 0 make 3.
    EXPECT_EQ(map.GetWaterBodyTiles(0, tiles), 3);
    EXPECT_EQ(tiles, (std::vector<CGridPoint>{{9, 9}, {0, 0}, {1, 0}}));
    EXPECT_EQ(map.GetWaterBodyTiles(5, tiles), 3);   // no such body
    // Bodies are looked up by id, not by position: there are only two, and 3 is the id of the
    // single water tile at x = 3.
    EXPECT_EQ(map.GetWaterBodyTiles(3, tiles), 4);
}

TEST(MapDataContinents, NoWaterLeavesTheIndexEmpty)
{
    CTestGrid grid;
    grid.Build({"LL"});
    CMapData& map = grid.Map();
    Number(map);
    map.PrepareRandomTileLists(0);
    EXPECT_EQ(map.GetNumWaterBodies(), 0u);
    EXPECT_EQ(map.GetLargestWaterBodyID(), -1);
    std::vector<int32_t> untouched = {7};
    // With no water bodies the call returns 0 and leaves the caller's list as it was, so the
    // result must be checked before the list is used.
    EXPECT_EQ(map.GetWaterBodyIndicesBySize(untouched), 0);
    EXPECT_EQ(untouched, std::vector<int32_t>{7});
}
