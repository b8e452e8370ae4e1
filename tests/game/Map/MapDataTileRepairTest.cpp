/*
 * Checks the two repairs that replace a tile's terrain according to its neighbours: a cliff turns
 * into water or land or stays, and land beside water turns into shore. Each call handles one tile
 * and changes the map at once, so a later call on the same grid sees the earlier results. The
 * returned code tells what was done, and the terrain name read back afterwards confirms it.
 */
#include "game/Map/MapData.h"

#include "MapTestGrid.h"

#include <gtest/gtest.h>

TEST(MapDataTileRepair, CliffsFollowTheWaterAndLandAround)
{
    struct SCase
    {
        const char* name;
        std::vector<std::string> rows;
        int32_t result;
        const char* terrain;   // of the middle tile afterwards
    };
    // The middle C is the tile under repair. Result 1 means it became water, 0 that it became
    // land, 5 that it stayed a cliff. In the first case N, W and E are water and S is land, so it
    // turns into water.
    const SCase cases[] = {
        {"three water sides", {"LWL", "WCW", "LLL"}, 1, "Water"},
        {"water and cliffs all round", {"CWC", "WCW", "CWC"}, 1, "Water"},
        {"no water at all", {"LLL", "LCL", "LLL"}, 0, "Land"},
        {"water to the N and S", {"LWL", "LCL", "LWL"}, 1, "Water"},
        {"a mountain side with land", {"LMW", "LCL", "LLL"}, 0, "Land"},
        {"a mountain side with water", {"LML", "WCL", "LLL"}, 1, "Water"},
        {"a mountain side without land", {"WMW", "CCC", "WWW"}, 1, "Water"},
        {"between cliffs N and S, land W and E", {"WCL", "LCL", "LCL"}, 0, "Land"},
        {"land N and S, cliffs W and E", {"WLL", "CCC", "LLL"}, 0, "Land"},
        {"a cliff beside it stays", {"LWL", "CCL", "LLL"}, 5, "Cliff"},
        {"beaches W and E, water N", {"LWL", "BCB", "LLL"}, 1, "Water"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestGrid grid;
        grid.Build(c.rows);
        CMapData& map = grid.Map();
        EXPECT_EQ(map.RepairCliffTile(1, 1, CTestGrid::TypeOfLetter('W'), CTestGrid::TypeOfLetter('L')), c.result);
        EXPECT_STREQ(map.GetTileTerrainTypeName(1, 1), c.terrain);
    }
    CTestGrid grid;
    grid.Build({"LF"});
    // A tile that is no cliff gives 3 and a position off the map gives -1. No terrain is assigned
    // in either case, so null types do here.
    EXPECT_EQ(grid.Map().RepairCliffTile(1, 0, nullptr, nullptr), 3);
    EXPECT_EQ(grid.Map().RepairCliffTile(2, 0, nullptr, nullptr), -1);
}

TEST(MapDataTileRepair, LandBesideWaterBecomesShore)
{
    CTestGrid grid;
    grid.Build({"WFL", "LLM", "WLW"});
    CMapData& map = grid.Map();
    CTerrainType* beach = CTestGrid::TypeOfLetter('B');
    EXPECT_EQ(map.RepairShoreTile(1, 0, beach), 1);   // Forest, water to the W
    EXPECT_STREQ(map.GetTileTerrainTypeName(1, 0), "Beach");
    EXPECT_EQ(map.RepairShoreTile(1, 1, beach), 0);   // water only across corners
    EXPECT_STREQ(map.GetTileTerrainTypeName(1, 1), "Land");
    EXPECT_EQ(map.RepairShoreTile(2, 1, beach), 0);   // a mountain is no shore
    // Water lies to the W and E of this land tile, so only the missing shore type keeps it
    // unchanged.
    EXPECT_EQ(map.RepairShoreTile(1, 2, nullptr), 0);
    // Water lies to the N and S.
    EXPECT_EQ(map.RepairShoreTile(0, 1, beach), 1);
    EXPECT_EQ(map.RepairShoreTile(5, 5, beach), 0);
}
