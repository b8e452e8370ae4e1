/*
 * Checks the two ways the map hands out places: random tiles drawn from shuffled lists by terrain
 * category, and start locations kept in the order they were added. The category lists must be
 * prepared before a direct take; a pass then gives out each tile once and ends with an answer of
 * 0. Start locations are added under optional checks and can be marked as taken when handed out,
 * which influences later random choices. The draws use the CRT random generator, so tests seed it
 * where the outcome depends on it.
 */
#include "MapTestGrid.h"
#include "../../engine/Core/TestLog.h"

#include "platform/os/CrtRandom.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Tile = std::pair<int32_t, int32_t>;

// Takes from the category until a take answers 0; the tiles handed out.
std::vector<Tile> TakePass(CMapData& map, uint32_t category)
{
    // The take that answers 0 is part of the pass, so calling this again starts the next one.
    std::vector<Tile> tiles;
    int32_t x = 0;
    int32_t y = 0;
    while (map.TakeRandomTileOfCategory(category, x, y) == 1) {
        tiles.emplace_back(x, y);
        // Stops a pass that never ends. The coordinates then still hold a tile, so the checks for
        // -1 below fail as well.
        if (tiles.size() > 100) {
            break;
        }
    }
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    return tiles;
}

// Drops the random order for comparison. It also hides repeats, so where those matter the size of
// the vector is checked separately.
std::set<Tile> AsSet(const std::vector<Tile>& tiles)
{
    return std::set<Tile>(tiles.begin(), tiles.end());
}
} // namespace

TEST(MapDataRandomTiles, EveryTileOncePerPassThenANewPass)
{
    CTestGrid grid;
    grid.Build({"LLLW", "LLLW"});
    CMapData& map = grid.Map();
    platform::CrtSrand(7);
    // Takes do not prepare the lists themselves.
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_EQ(map.TakeRandomTileOfCategory(0, x, y), 0);
    map.PrepareRandomTileLists(0);
    const std::set<Tile> land = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    const std::vector<Tile> first = TakePass(map, 0);
    EXPECT_EQ(first.size(), 6u);
    EXPECT_EQ(AsSet(first), land);
    // The second pass starts without preparing the lists again.
    const std::vector<Tile> second = TakePass(map, 0);
    EXPECT_EQ(second.size(), 6u);
    EXPECT_EQ(AsSet(second), land);
    // Categories beyond the ten and empty lists hand out nothing.
    EXPECT_EQ(map.TakeRandomTileOfCategory(10, x, y), 0);
    EXPECT_EQ(map.TakeRandomTileOfCategory(2, x, y), 0);
    EXPECT_EQ(x, -1);
    // Both water tiles are in column 3, so x is known although the draw is random.
    EXPECT_EQ(map.TakeRandomWaterTile(x, y, 0), 1);
    EXPECT_EQ(x, 3);
}

TEST(MapDataRandomTiles, ShoreTilesCanBeKeptOutOfTheirCategory)
{
    CTestGrid grid;
    grid.Build({"LLLW", "LLLW"});
    CMapData& map = grid.Map();
    map.ResetWaterBodyIDs();
    map.GenerateWaterBodyIDs();
    // With 1, shore tiles are left out of their category: six land tiles minus the two in column 2
    // that touch water make 4. With 0, further down, they appear in both lists.
    map.PrepareRandomTileLists(1);
    EXPECT_EQ(map.GetNumLandTiles(), 4u);
    EXPECT_EQ(map.GetNumWaterTiles(), 2u);
    EXPECT_EQ(map.GetNumShoreTiles(), 2u);
    EXPECT_EQ(map.GetShoreTile(0), CGridPoint(2, 0));
    EXPECT_EQ(map.GetShoreTile(1), CGridPoint(2, 1));
    // The starting 99 shows that the call really writes the id, even when there is none to report.
    int32_t waterBody = 99;
    EXPECT_EQ(map.IsShoreTile(2, 1, &waterBody), 1);
    EXPECT_EQ(waterBody, -1);   // the shore tile's own id: land has none

    map.PrepareRandomTileLists(0);
    EXPECT_EQ(map.GetNumLandTiles(), 6u);
    EXPECT_EQ(map.GetNumShoreTiles(), 2u);
    int32_t x = 0;
    int32_t y = 0;
    // The third argument asks for a shore tile, and both of those are in column 2.
    ASSERT_EQ(map.TakeRandomStartingPoint(x, y, 1, 0), 1);
    EXPECT_EQ(x, 2);
}

TEST(MapDataRandomTiles, AMapWithoutWaterHasNoShore)
{
    CTestGrid grid;
    grid.Build({"LLM", "FLL"});
    CMapData& map = grid.Map();
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_EQ(map.TakeRandomStartingPoint(x, y, 1, 0), 0);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    EXPECT_EQ(map.GetNumShoreTiles(), 0u);
    EXPECT_EQ(map.GetNumWaterTiles(), 0u);
    // The third argument no longer asks for a shore, so one of the four land tiles is found,
    // although this test never calls PrepareRandomTileLists. The mountain and forest tiles must
    // not be chosen.
    EXPECT_EQ(map.TakeRandomStartingPoint(x, y, 0, 1), 1);
    EXPECT_EQ(map.GetTileTerrainCategory(x, y), 0);
}

TEST(MapDataRandomTiles, EntriesOutOfRangeAreTheUnsetPoint)
{
    CTestGrid grid;
    grid.Build({"LWM"});
    CMapData& map = grid.Map();
    // Categories run from 0 to 9, so 10 has no list. The grid has one tile per terrain, which
    // makes index 0 the only valid entry in each of its lists.
    EXPECT_TRUE(map.GetTileOfCategory(10, 0).IsUnset());
    EXPECT_TRUE(map.GetTileOfCategory(0, 1).IsUnset());
    EXPECT_TRUE(map.GetWaterTile(5).IsUnset());
    EXPECT_TRUE(map.GetShoreTile(9).IsUnset());
    EXPECT_EQ(map.GetWaterTile(0), CGridPoint(1, 0));
    EXPECT_EQ(map.GetNumMountainTiles(0), 1u);
    EXPECT_EQ(map.GetMountainTile(0), CGridPoint(2, 0));
    EXPECT_EQ(map.GetNumTilesOfCategory(10), 0u);
}

TEST(MapDataRandomTiles, ATileThatChangedCategoryLeavesItsOldList)
{
    CTestGrid grid;
    grid.Build({"LLL"});
    CMapData& map = grid.Map();
    map.PrepareRandomTileLists(0);
    map.ApplyTerrainTypeToTile(0, 0, CTestGrid::TypeOfLetter('F'), 0, nullptr);
    // The Forest list grew past its order: refused until reshuffled.
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_EQ(map.TakeRandomTileOfCategory(3, x, y), 0);
    const std::set<Tile> rest = {{1, 0}, {2, 0}};
    EXPECT_EQ(AsSet(TakePass(map, 0)), rest);
    // When the changed tile's entry came last in the order, the pass ends
    // with the take after it.
    if (map.GetNumLandTiles() == 3u) {
        // A count of 3 means the changed tile's entry is still listed. The next draw meets it
        // first and answers 0, so this pass hands out nothing.
        EXPECT_TRUE(TakePass(map, 0).empty());
    }
    // The pass that follows no longer holds the changed tile at all.
    EXPECT_EQ(map.GetNumLandTiles(), 2u);
    EXPECT_EQ(AsSet(TakePass(map, 0)), rest);
    // Reshuffling brings the order up to the length of the Forest list, whose only tile is (0, 0).
    map.ReshuffleRandomTiles(3);
    ASSERT_EQ(map.TakeRandomTileOfCategory(3, x, y), 1);
    EXPECT_EQ(x, 0);
}

TEST(MapDataStartLocations, AddingRefusesTilesOutsideRepeatsAndCrowding)
{
    CTestGrid grid;
    grid.Build({std::string(24, 'L')});
    CMapData& map = grid.Map();
    // The bounds on the spacing keep both columns used below, spacing - 1 and spacing, on the map
    // and away from column 0.
    const int32_t spacing = map.GetMinDistanceBetweenStartingPoints();
    ASSERT_GT(spacing, 1);
    ASSERT_LT(spacing, 24);
    EXPECT_EQ(map.AddStartLocation(24, 0, 0, 1, 0, 0), 0);
    EXPECT_EQ(map.AddStartLocation(0, 1, 0, 1, 0, 0), 0);
    EXPECT_EQ(map.AddStartLocation(0, 0, 0, 1, 0, 0), 1);
    EXPECT_EQ(map.AddStartLocation(0, 0, 1, 1, 0, 0), 0);
    EXPECT_EQ(map.AddStartLocation(0, 0, 1, 0, 0, 0), 1);   // same tile allowed without the check
    // The fifth argument turns on the distance check. One tile short of the spacing is refused,
    // while a distance of exactly the spacing is accepted.
    EXPECT_EQ(map.AddStartLocation(uint32_t(spacing - 1), 0, 2, 0, 1, 0), 0);
    EXPECT_EQ(map.AddStartLocation(uint32_t(spacing), 0, 2, 0, 1, 1), 1);
    EXPECT_EQ(map.GetNumStartLocations(), 3);
    int32_t x = 0;
    int32_t y = 0;
    int32_t player = 0;
    int32_t taken = 1;
    EXPECT_EQ(map.GetStartLocation(2, x, y, &player, &taken), 1);
    EXPECT_EQ(x, spacing);
    EXPECT_EQ(player, 2);
    EXPECT_EQ(taken, 0);

    // Two locations share (0, 0), one for player 0 and one for player 1. Only the first is
    // removed, and the second moves up to index 0.
    map.RemoveStartLocation(0, 0);
    EXPECT_EQ(map.GetNumStartLocations(), 2);
    EXPECT_EQ(map.GetStartLocation(0, x, y, &player, nullptr), 1);
    EXPECT_EQ(player, 1);
}

TEST(MapDataStartLocations, GetStartLocationChecksItsIndex)
{
    CTestLog log;
    CTestGrid grid;
    grid.Build({"LLLL"});
    CMapData& map = grid.Map();
    ASSERT_EQ(map.AddStartLocation(1, 0, 3, 1, 0, 0), 1);
    // Tries the first index past the end and one far beyond it. Each failure overwrites all four
    // outputs and logs one error, so the caller never keeps stale values.
    for (uint32_t index : {1u, 1000000u}) {
        SCOPED_TRACE(index);
        int32_t x = 5;
        int32_t y = 5;
        int32_t player = 5;
        int32_t taken = 5;
        EXPECT_EQ(map.GetStartLocation(index, x, y, &player, &taken), 0);
        EXPECT_EQ(x, -1);
        EXPECT_EQ(y, -1);
        EXPECT_EQ(player, -1);
        EXPECT_EQ(taken, 0);
    }
    EXPECT_EQ(log.Count("ERROR: CMapData::GetStartLocation: index"), 2u);
    // The record is still there.
    int32_t x = 0;
    int32_t y = 0;
    // Player and taken are optional and may be null.
    EXPECT_EQ(map.GetStartLocation(0, x, y, nullptr, nullptr), 1);
    EXPECT_EQ(x, 1);
}

TEST(MapDataStartLocations, APlayerTakesItsOwnLocationsInOrder)
{
    CTestGrid grid;
    grid.Build({"LLLLLL"});
    CMapData& map = grid.Map();
    map.AddStartLocation(0, 0, 1, 1, 0, 0);
    map.AddStartLocation(2, 0, 2, 1, 0, 0);
    map.AddStartLocation(4, 0, 1, 1, 0, 0);
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_EQ(map.TakeStartLocationOfPlayer(x, y, 1, 0x101), 1);
    EXPECT_EQ(x, 0);
    int32_t taken = 0;
    map.GetStartLocation(0, x, y, nullptr, &taken);
    EXPECT_EQ(taken, 1);   // the low byte
    // The location at x = 2 belongs to player 2 and is passed over. Once both of its own are
    // taken, player 1 gets nothing rather than another player's location.
    EXPECT_EQ(map.TakeStartLocationOfPlayer(x, y, 1, 1), 1);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(map.TakeStartLocationOfPlayer(x, y, 1, 1), 0);
    EXPECT_EQ(map.TakeStartLocationOfPlayer(x, y, 7, 1), 0);
}

TEST(MapDataStartLocations, RandomLocationsGoFarFromTakenOnes)
{
    CTestGrid grid;
    grid.Build({std::string(16, 'L')});
    CMapData& map = grid.Map();
    map.AddStartLocation(0, 0, -1, 1, 0, 0);
    map.AddStartLocation(2, 0, -1, 1, 0, 0);
    map.AddStartLocation(7, 0, -1, 1, 0, 0);
    // Puts a second location on the same tile, which works because the repeat check is off.
    map.AddStartLocation(7, 0, -1, 0, 0, 0);
    int32_t x = 0;
    int32_t y = 0;
    // Player -1 stands for unassigned, so this takes the first unassigned location. From here on,
    // a random take rates each candidate by the distance to its nearest taken location and picks
    // from those with the highest value.
    ASSERT_EQ(map.TakeStartLocationOfPlayer(x, y, -1, 1), 1);   // (0, 0) is taken
    // Candidates at distances 2, 7 and 7: one of the two farthest.
    ASSERT_EQ(map.TakeRandomStartLocation(x, y, 1, 0, 0), 1);
    EXPECT_EQ(x, 7);
    // Now (2, 0) is 2 from every taken location, the other (7, 0) 0.
    ASSERT_EQ(map.TakeRandomStartLocation(x, y, 1, 0, 0), 1);
    EXPECT_EQ(x, 2);
    ASSERT_EQ(map.TakeRandomStartLocation(x, y, 1, 0, 0), 1);
    EXPECT_EQ(x, 7);
    // The log starts here, so it holds only what the last call writes, when all four locations are
    // taken.
    CTestLog log;
    EXPECT_EQ(map.TakeRandomStartLocation(x, y, 1, 0, 0), 0);
    EXPECT_EQ(log.Count("WARNING: Out of random starting points"), 1u);
}

TEST(MapDataStartLocations, WithNothingTakenTheDrawDecides)
{
    CTestGrid grid;
    grid.Build({std::string(12, 'L')});
    CMapData& map = grid.Map();
    for (uint32_t x : {1u, 5u, 9u}) {
        map.AddStartLocation(x, 0, -1, 1, 0, 0);
    }
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        platform::CrtSrand(seed);
        // The first random number modulo the three candidates picks the list index, and index i
        // lies at x = 1 + 4 * i. Seeding again makes the map draw that same number; another draw
        // before the choice would break the match.
        const int32_t expected = 1 + 4 * (platform::CrtRand() % 3);
        platform::CrtSrand(seed);
        int32_t x = 0;
        int32_t y = 0;
        // The 0 after the coordinates leaves the location free, so each seed starts with nothing
        // taken.
        ASSERT_EQ(map.TakeRandomStartLocation(x, y, 0, 0, 0), 1);
        EXPECT_EQ(x, expected);
    }
}

TEST(MapDataStartLocations, FiltersLeaveOutAssignedAndGeneratedLocations)
{
    struct SCase
    {
        const char* name;
        int32_t onlyFree;
        int32_t skipGenerated;
        int32_t result;
        // The expected column, or -2 where either location may be drawn.
        int32_t x;
    };
    const SCase cases[] = {
        {"any", 0, 0, 1, -2},
        {"only free", 1, 0, 1, 6},
        {"not generated", 0, 1, 1, 0},
        {"free and not generated", 1, 1, 0, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        CTestGrid grid;
        grid.Build({std::string(8, 'L')});
        CMapData& map = grid.Map();
        map.AddStartLocation(0, 0, 3, 1, 0, 0);    // assigned to player 3
        map.AddStartLocation(6, 0, -1, 1, 0, 1);   // free, picked by the generator
        int32_t x = -1;
        int32_t y = -1;
        // The location at 0 fails the first filter and the one at 6 the second. With both filters
        // on nothing is left, which gives the answer 0, x = -1 and one warning.
        EXPECT_EQ(map.TakeRandomStartLocation(x, y, 1, c.onlyFree, c.skipGenerated), c.result);
        if (c.x != -2) {
            EXPECT_EQ(x, c.x);
        }
        EXPECT_EQ(log.Count("WARNING: Out of random starting points"), c.result == 0 ? 1u : 0u);
    }
    // An empty list answers 0 without a word.
    CTestLog log;
    CTestGrid grid;
    grid.Build({"LL"});
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_EQ(grid.Map().TakeRandomStartLocation(x, y, 1, 0, 0), 0);
    EXPECT_EQ(log.Read(), "");
}
