/*
 * Tests how the map generator turns shore tiles into coast terrain, on small maps drawn as rows of
 * letters. Some tests run the whole coast fill and compare the redrawn map. Others call the steps
 * beneath it directly: growing patches from a list of candidates, and queuing tiles that a commit
 * then paints or drops. The terrain types must be added before a map is built, since the letters
 * stand for them.
 */
#include "game/MapGen/MapGenerator.h"

#include "platform/os/CrtRandom.h"
#include "tests/game/MapGen/MapGenTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Sea W, grass G, dune D (may not touch water), peak M, and the two coast
// types: strand S (placed first) and tideflat T, both bound to water.
// Every type is base terrain, so any may replace any other.
void AddCoastFillTypes(CMapGenTestMap& test, const std::vector<CScopedTerrainTypes::SField>& tideflat)
{
    const CScopedTerrainTypes::SField base{"IsBaseTerrain", "1"};
    test.AddType('W', "Sea", {base, {"Category", "Water"}});
    test.AddType('G', "Grass", {base, {"Category", "Land"}});
    test.AddType('D', "Dune", {base, {"Category", "Land"}, {"CannotBorder", "Category:Water"}});
    test.AddType('M', "Peak", {base, {"Category", "Mountain"}});
    test.AddType('S', "Strand",
                 {base, {"Category", "Beach"}, {"MustBorder", "Category:Water"}, {"CannotBorder", "Category:Mountain"},
                  {"PlacementOrder", "1"}});
    std::vector<CScopedTerrainTypes::SField> fields = {
        base, {"Category", "Beach"}, {"MustBorder", "Category:Water"}, {"PlacementOrder", "2"}};
    // The caller's fields, such as the share and the patch limits, come after the fixed ones, so
    // each test can tune tideflat while the other types stay the same.
    fields.insert(fields.end(), tideflat.begin(), tideflat.end());
    test.AddType('T', "Tideflat", fields);
    // Closes the set once all six types are there, because the border rules refer to the
    // categories of other types.
    test.FinishTypes();
}

int32_t CountLetter(const std::vector<std::string>& rows, char letter)
{
    int32_t count = 0;
    for (const std::string& row : rows) {
        for (char c : row) {
            count += c == letter ? 1 : 0;
        }
    }
    return count;
}

// The coast types as the driver collects them: the types bound to water.
std::vector<CTerrainType*> CoastTypes(CMapGenTestMap& test, bool withTideflat)
{
    std::vector<CTerrainType*> types = {test.Type('S')};
    if (withTideflat) {
        types.insert(types.begin(), test.Type('T'));   // list order is not placement order
    }
    return types;
}
} // namespace

TEST(MapGenCoast, CoastFillOnHandDrawnMaps)
{
    struct SCase
    {
        const char* name;
        std::vector<std::string> rows;
        bool withTideflat;
        std::vector<std::string> expected;
    };
    // In the second case the dune in the lower right touches water, which a dune may not, and lies
    // below the peak, which strand may not border. Neither type fits, so it turns into water. In
    // the third case strand would take the dunes first, and tideflat then covers all of it, while
    // the grass beside the sea stays.
    const std::vector<SCase> cases = {
        {"no coastal tiles changes nothing", {"DDDD", "DGGD", "DDDD"}, true, {"DDDD", "DGGD", "DDDD"}},
        {"dunes become strand, the dune by the peak water, grass and peak stay",
         {"WWWWWWW", "WDDGGMW", "WDGGGDW", "WWWWWWW"},
         false,
         {"WWWWWWW", "WSSGGMW", "WSGGGWW", "WWWWWWW"}},
        {"a further type covers the strand but never the grass fit for the shore",
         {"WWWWWWW", "WDDGGDW", "WDGGDDW", "WWWWWWW"},
         true,
         {"WWWWWWW", "WTTGGTW", "WTGGTTW", "WWWWWWW"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fixed seed makes the random choices repeat from run to run.
        platform::CrtSrand(7);
        CMapGenTestMap test;
        // A full share, a minimum of one tile and no maximum let tideflat cover every strand tile,
        // so the result can be compared exactly.
        AddCoastFillTypes(test, {{"MapGenPlaceChance", "100"}, {"MinTilesPerSplat", "1"}});
        test.Build(c.rows);
        test.Generator().FillCoastTerrain(CoastTypes(test, c.withTideflat), {test.Type('W')});
        EXPECT_EQ(test.Draw(), c.expected);
    }
}

TEST(MapGenCoast, TilesFitForTheShoreAreReservedAndNoCandidates)
{
    platform::CrtSrand(3);
    CMapGenTestMap test;
    AddCoastFillTypes(test, {{"MapGenPlaceChance", "100"}, {"MinTilesPerSplat", "1"}});
    test.Build({"WWWW", "WGDW", "WWWW"});
    test.Generator().FillCoastTerrain(CoastTypes(test, false), {test.Type('W')});
    // Coordinates are x, then y. The grass at (1, 1) may lie by the sea as it is, so it is
    // reserved and kept. The dune at (2, 1) may not, so it is not reserved and becomes strand.
    EXPECT_TRUE(test.Mapper().IsTileReserved(1, 1));
    EXPECT_FALSE(test.Mapper().IsTileReserved(2, 1));
    EXPECT_EQ(test.Draw()[1], "WGSW");
}

TEST(MapGenCoast, PatchLimits)
{
    // A strip of strand along the sea, every tile a candidate.
    const std::vector<std::string> strip = {"WWWWWWWWWWWW", "WSSSSSSSSSSW", "WWWWWWWWWWWW"};
    std::vector<CGridPoint> candidates;
    // Ten candidates, x from 1 to 10 on row 1, which is the number the shares and minimums below
    // are measured against.
    for (int32_t x = 1; x <= 10; ++x) {
        candidates.emplace_back(x, 1);
    }
    struct SCase
    {
        const char* name;
        std::vector<CScopedTerrainTypes::SField> fields;
        // Growth is random, so most cases give a range for the number of painted tiles and not an
        // exact count.
        int32_t minPainted;
        int32_t maxPainted;
        int32_t maxRegion;   // 0: no region may remain
    };
    // With a maximum of 3 and a minimum of 4 no patch can ever be large enough, so all are
    // dropped. A minimum of 11 exceeds the ten candidates. A share of 0 yields two tiles, which a
    // minimum of 3 rejects. Half of ten is 5, and the upper bound of 7 leaves room for one more
    // patch of 2.
    const std::vector<SCase> cases = {
        {"patches stop at MaxTilesPerSplat",
         {{"MapGenPlaceChance", "100"}, {"MinTilesPerSplat", "1"}, {"MaxTilesPerSplat", "3"}}, 4, 10, 3},
        {"a patch below MinTilesPerSplat is dropped",
         {{"MapGenPlaceChance", "100"}, {"MinTilesPerSplat", "4"}, {"MaxTilesPerSplat", "3"}}, 0, 0, 0},
        {"fewer candidates than MinTilesPerSplat paints nothing",
         {{"MapGenPlaceChance", "100"}, {"MinTilesPerSplat", "11"}}, 0, 0, 0},
        {"a share of 0 still paints the seed and one neighbour",
         {{"MapGenPlaceChance", "0"}, {"MinTilesPerSplat", "1"}}, 2, 2, 2},
        {"a share of 0 with a patch below the minimum paints nothing",
         {{"MapGenPlaceChance", "0"}, {"MinTilesPerSplat", "3"}}, 0, 0, 0},
        {"half the strip", {{"MapGenPlaceChance", "50"}, {"MinTilesPerSplat", "1"}, {"MaxTilesPerSplat", "2"}}, 5, 7,
         2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::CrtSrand(11);
        CMapGenTestMap test;
        AddCoastFillTypes(test, c.fields);
        test.Build(strip);
        // Patches are grown directly here, without FillCoastTerrain, so the test prepares the
        // starting points itself before growing.
        test.Map().PrepareRandomStartingPoints(0);
        CTerrainType* tideflat = test.Type('T');
        test.Generator().GrowTerrainPatches(tideflat, candidates);

        const int32_t painted = CountLetter(test.Draw(), 'T');
        EXPECT_GE(painted, c.minPainted);
        EXPECT_LE(painted, c.maxPainted);
        const std::vector<STerrainRegion>& regions = test.Generator().GetTerrainRegions(tideflat->GetTerrainIndex());
        // Dropped patches must leave no region behind, not even an empty one.
        if (c.maxRegion == 0) {
            EXPECT_TRUE(regions.empty());
        }
        for (const STerrainRegion& region : regions) {
            EXPECT_GE(int32_t(region.m_Tiles.size()), 1);
            EXPECT_LE(int32_t(region.m_Tiles.size()), c.maxRegion);
        }
        // Water is never a candidate, so never painted.
        EXPECT_EQ(test.Draw()[0], strip[0]);
        // The queue must be empty after dropped patches as well as painted ones, or leftover tiles
        // would count towards the next patch.
        EXPECT_TRUE(test.Generator().GetPendingTiles().empty());
    }
}

TEST(MapGenCoast, CommitPaintsOnlyWhenTheMinimumWaits)
{
    CMapGenTestMap test;
    // No patch limits are set on the type, because the minimum is passed to CommitPendingTiles
    // itself.
    AddCoastFillTypes(test, {});
    test.Build({"WWWW", "WSSW", "WWWW"});
    test.Map().PrepareRandomStartingPoints(0);
    CMapGenerator& generator = test.Generator();
    CTerrainType* tideflat = test.Type('T');
    const int32_t index = tideflat->GetTerrainIndex();

    generator.BeginTerrainRegion(tideflat, 1, 1);
    ASSERT_EQ(generator.QueuePendingTile(tideflat, 1, 1, 8, 0.0f, 1, -1, -1), 1);
    ASSERT_EQ(generator.QueuePendingTile(tideflat, 2, 1, 2, 1.0f, 1, -1, -1), 1);
    // Two tiles wait and three are asked for, so the commit returns 0. The tiles are discarded and
    // not kept for later, which is why the region is begun and both tiles are queued again below.
    EXPECT_EQ(generator.CommitPendingTiles(tideflat, 3), 0);
    EXPECT_TRUE(generator.GetTerrainRegions(index).empty());
    EXPECT_TRUE(generator.GetPendingTiles().empty());
    EXPECT_EQ(test.Draw()[1], "WSSW");

    generator.BeginTerrainRegion(tideflat, 1, 1);
    ASSERT_EQ(generator.QueuePendingTile(tideflat, 1, 1, 8, 0.0f, 1, -1, -1), 1);
    ASSERT_EQ(generator.QueuePendingTile(tideflat, 2, 1, 2, 1.0f, 1, -1, -1), 1);
    // The minimum is inclusive: two waiting tiles satisfy a minimum of 2.
    EXPECT_EQ(generator.CommitPendingTiles(tideflat, 2), 1);
    EXPECT_EQ(test.Draw()[1], "WTTW");
    ASSERT_EQ(generator.GetTerrainRegions(index).size(), 1u);
    // Both tiles touch the sea: both are edge tiles of the region.
    EXPECT_EQ(generator.GetTerrainRegions(index)[0].m_EdgeTiles.size(), 2u);
    // Painting also reserves the tile, and its direction to the spawn point equals the 2 passed as
    // fourth argument when (2, 1) was queued.
    EXPECT_TRUE(test.Mapper().IsTileReserved(2, 1));
    EXPECT_EQ(test.Map().GetTileDirectionToSpawnPoint(2, 1), 2);
}
