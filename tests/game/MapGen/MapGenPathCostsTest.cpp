/*
 * Checks what entering a tile costs for the land, inland and shore searches, and what the
 * generator's path searches make of those costs. Maps are drawn as rows of letters, x counted
 * along a row and y down the rows, once the terrain types behind the letters are registered. The
 * first test calls the cost functions directly with the generator as context; the others go
 * through HasLandPath and FindShorePath.
 */
#include "game/MapGen/MapGenPathCosts.h"

#include "game/MapGen/MapGenerator.h"
#include "tests/game/MapGen/MapGenTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Grass G (passable), rock C (impassable cliff), sea W, marsh K (impassable,
// coastal supercategory), '.' no terrain.
void AddPathTypes(CMapGenTestMap& test)
{
    const CScopedTerrainTypes::SField base{"IsBaseTerrain", "1"};
    test.AddType('G', "Grass", {base, {"Category", "Land"}, {"PassableByLandUnits", "1"}});
    test.AddType('C', "Rock", {base, {"Category", "Cliff"}});
    test.AddType('W', "Sea", {base, {"Category", "Water"}});
    test.AddType('K', "Marsh", {base, {"Category", "Land"}, {"SuperCategory", "Coastal"}});
    test.FinishTypes();
}
} // namespace

TEST(MapGenPathCosts, TheThreeCostsOfEnteringATile)
{
    CMapGenTestMap test;
    AddPathTypes(test);
    test.Build({"GGGGG",
                "GGGWW",
                "CGK.G"});
    test.Map().SetTileBlocked(4, 2, 1);
    void* context = &test.Generator();
    struct SCase
    {
        const char* name;
        int32_t x, y;
        // A cost of 31 means the tile is refused, so a search can use it only as its goal. The
        // shore cost prices water at 120 and coastal marsh at 90 instead of refusing them, far
        // above grass at 20.
        uint32_t land, inland, shore;
    };
    const SCase cases[] = {
        {"grass away from water", 0, 0, 20, 20, 20},
        {"grass beside water", 2, 1, 20, 31, 20},
        {"water", 3, 1, 31, 31, 120},
        {"coastal marsh", 2, 2, 31, 31, 90},
        {"cliff", 0, 2, 31, 31, 31},
        {"no terrain", 3, 2, 31, 31, 31},
        {"blocked grass", 4, 2, 31, 31, 31},
        {"off the map", 7, 0, 31, 31, 31},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LandPathCost(context, nullptr, 0, 0, c.x, c.y, 0, 0, nullptr), c.land);
        EXPECT_EQ(InlandPathCost(context, nullptr, 0, 0, c.x, c.y, 0, 0, nullptr), c.inland);
        EXPECT_EQ(ShorePathCost(context, nullptr, 0, 0, c.x, c.y, 0, 0, nullptr), c.shore);
        // Without a generator as context there is no map to ask, so even open grass costs 31.
        EXPECT_EQ(LandPathCost(nullptr, nullptr, 0, 0, c.x, c.y, 0, 0, nullptr), 31u);
        EXPECT_EQ(InlandPathCost(nullptr, nullptr, 0, 0, c.x, c.y, 0, 0, nullptr), 31u);
        EXPECT_EQ(ShorePathCost(nullptr, nullptr, 0, 0, c.x, c.y, 0, 0, nullptr), 31u);
    }
}

TEST(MapGenPathCosts, SearchesEndOnTheGoalWhateverItIs)
{
    CMapGenTestMap test;
    AddPathTypes(test);
    test.Build({"GGGGGW",
                "GCCCGG",
                "GCWCGG",
                "GCCCGG",
                "GGGGGG"});
    CMapGenerator& generator = test.Generator();
    // The land search enters the sea only as its goal; the inland search not
    // at all; around the cliffs both find a way.
    EXPECT_TRUE(generator.HasLandPath(0, 0, 5, 0, nullptr));
    // The grass beside the sea at (5,0) costs 31 inland, so the search cannot get next to the goal
    // to step onto it.
    EXPECT_FALSE(generator.HasLandPath(0, 0, 5, 0, &InlandPathCost));
    EXPECT_TRUE(generator.HasLandPath(0, 4, 5, 4, &InlandPathCost));
    // A goal may be refused terrain, but it still needs an open neighbour, and the eight tiles
    // around (2,2) are cliff.
    EXPECT_TRUE(generator.HasLandPath(0, 0, 2, 2, nullptr) == false);
    // Walled in by cliffs, the sea in the middle is reached by no path.
    std::vector<CGridPoint> path;
    EXPECT_FALSE(generator.FindShorePath(0, 0, 2, 2, path));
    EXPECT_TRUE(path.empty());
    ASSERT_TRUE(generator.FindShorePath(0, 0, 5, 4, path));
    EXPECT_EQ(path.front(), CGridPoint(0, 0));
    EXPECT_EQ(path.back(), CGridPoint(5, 4));

    // Without a sector mapper every test passes and no path is made.
    generator.SetSectorMapper(nullptr);
    EXPECT_TRUE(generator.HasLandPath(0, 0, 2, 2, nullptr));
    EXPECT_TRUE(generator.FindShorePath(0, 0, 2, 2, path));
    // The path still held the route to (5,4), so this shows that a call without a mapper clears it
    // too.
    EXPECT_TRUE(path.empty());
}

TEST(MapGenPathCosts, AShorePathCrossesWaterOnlyWhenLandDoesNotReach)
{
    CMapGenTestMap test;
    AddPathTypes(test);
    test.Build({"GGWGG",
                "GGWGG",
                "GGWGG"});
    std::vector<CGridPoint> path;
    ASSERT_TRUE(test.Generator().FindShorePath(0, 1, 4, 1, path));
    size_t water = 0;
    for (const CGridPoint& point : path) {
        water += test.Map().GetTileTerrainCategory(point.m_X, point.m_Y) == 1 ? 1 : 0;
    }
    // One water tile at 120 is enough to cross the column; a second would only add cost, as grass
    // is 20.
    EXPECT_EQ(water, 1u);
    EXPECT_FALSE(test.Generator().HasLandPath(0, 1, 4, 1, nullptr));
}
