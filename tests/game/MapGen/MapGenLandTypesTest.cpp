/*
 * Checks two helpers of the generator that work on land: the choice of the base land type from a
 * list, and the search for the tiles where a region meets another terrain. The choice is tested on
 * pairs of types that differ in chosen keys, the search on a small drawn map. Both are also given
 * null pointers.
 */
#include "game/MapGen/MapGenerator.h"

#include "tests/game/MapGen/MapGenTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(MapGenLandTypes, TheBaseLandTypeFollowsTheFiveKeys)
{
    using SFields = std::vector<CScopedTerrainTypes::SField>;
    struct SCase
    {
        const char* name;
        SFields first, second;
        // The index into the list, not the type itself.
        int32_t chosen;
    };
    // The better type stands second in all but the last case, so an answer of 1 cannot come from
    // list order. Where it can, the loser is better on a later key: a feature with no order set
    // still loses to plain terrain of order 9.
    const SCase cases[] = {
        {"base terrain before a lower placement order",
         {{"IsBaseTerrain", "0"}, {"PlacementOrder", "1"}},
         {{"IsBaseTerrain", "1"}, {"PlacementOrder", "5"}}, 1},
        {"plain terrain before a feature",
         {{"IsBaseTerrain", "1"}, {"IsTerrainFeature", "1"}},
         {{"IsBaseTerrain", "1"}, {"IsTerrainFeature", "0"}, {"PlacementOrder", "9"}}, 1},
        {"plain terrain before border terrain",
         {{"IsBaseTerrain", "1"}, {"IsBorderTerrain", "1"}},
         {{"IsBaseTerrain", "1"}, {"PlacementOrder", "9"}}, 1},
        {"the lower placement order",
         {{"IsBaseTerrain", "1"}, {"PlacementOrder", "4"}},
         {{"IsBaseTerrain", "1"}, {"PlacementOrder", "2"}}, 1},
        // Compared unsigned: -1 is the largest order of all.
        {"a negative placement order comes last",
         {{"IsBaseTerrain", "1"}, {"PlacementOrder", "-1"}},
         {{"IsBaseTerrain", "1"}, {"PlacementOrder", "7"}}, 1},
        {"the same order: the higher place chance",
         {{"IsBaseTerrain", "1"}, {"PlacementOrder", "3"}, {"MapGenPlaceChance", "10"}},
         {{"IsBaseTerrain", "1"}, {"PlacementOrder", "3"}, {"MapGenPlaceChance", "40"}}, 1},
        {"equal on every key keeps the list order",
         {{"IsBaseTerrain", "1"}, {"MapGenPlaceChance", "10"}},
         {{"IsBaseTerrain", "1"}, {"MapGenPlaceChance", "10"}}, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list for each case, so First and Second never meet the types of the case before.
        CScopedTerrainTypes types;
        SFields first = c.first;
        SFields second = c.second;
        first.emplace_back("Category", "Land");
        second.emplace_back("Category", "Land");
        std::vector<CTerrainType*> list = {types.Add("First", first), types.Add("Second", second)};
        types.Finish();
        EXPECT_EQ(CMapGenerator::ChooseBaseLandType(list), c.chosen);
    }
}

TEST(MapGenLandTypes, ShortListsAndMissingTypes)
{
    CScopedTerrainTypes types;
    CTerrainType* plain = types.Add("Plain", {{"Category", "Land"}});
    types.Finish();
    // An empty list also answers 0, so a caller has to check for that before using the index.
    EXPECT_EQ(CMapGenerator::ChooseBaseLandType({}), 0);
    EXPECT_EQ(CMapGenerator::ChooseBaseLandType({plain}), 0);
    // A missing type ranks behind any real one, here moving the choice to index 1.
    EXPECT_EQ(CMapGenerator::ChooseBaseLandType({nullptr, plain}), 1);
    EXPECT_FALSE(CMapGenerator::CompareLandTerrainTypes(nullptr, plain));
    EXPECT_TRUE(CMapGenerator::CompareLandTerrainTypes(plain, nullptr));
    // A type does not come before itself, which a comparison used for sorting must guarantee.
    EXPECT_FALSE(CMapGenerator::CompareLandTerrainTypes(plain, plain));
}

TEST(MapGenLandTypes, EdgeTilesHaveAnotherTerrainAround)
{
    CMapGenTestMap test;
    CTerrainType* grass = test.AddType('G', "Grass", {{"Category", "Land"}});
    test.AddType('W', "Sea", {{"Category", "Water"}});
    test.FinishTypes();
    test.Build({"GGGW",
                "GGGW",
                "GGGG",
                "WGGG"});
    STerrainRegion region(0, 0);
    // The corner (0, 0) has only grass on the map; (1, 1) too; (2, 1)
    // touches the sea twice but is listed once; (0, 2) touches the sea below.
    region.m_Tiles = {CGridPoint(0, 0), CGridPoint(1, 1), CGridPoint(2, 1), CGridPoint(0, 2), CGridPoint(3, 3)};
    // Positions beyond the map do not count as other terrain, so the corner tiles (0, 0) and (3,
    // 3) stay out of the list.
    CMapGenerator::CollectRegionEdgeTiles(region, grass, &test.Map());
    // Compared in order: the edge tiles keep the sequence they have in m_Tiles.
    const std::vector<CGridPoint> expected = {CGridPoint(2, 1), CGridPoint(0, 2)};
    EXPECT_EQ(region.m_EdgeTiles, expected);

    // (2, 1) was an edge tile above, so an empty list here is due to the missing type or map
    // alone.
    STerrainRegion untouched(0, 0);
    untouched.m_Tiles = {CGridPoint(2, 1)};
    CMapGenerator::CollectRegionEdgeTiles(untouched, nullptr, &test.Map());
    CMapGenerator::CollectRegionEdgeTiles(untouched, grass, nullptr);
    EXPECT_TRUE(untouched.m_EdgeTiles.empty());
}
