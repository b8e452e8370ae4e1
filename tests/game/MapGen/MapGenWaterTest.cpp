#include "game/MapGen/MapGenerator.h"

#include "tests/game/MapGen/MapGenTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Grass G, sea W, sand B (beach), rock C (cliff), dune D (beach that may
// not touch water), marsh K (land of the coastal supercategory), peak M.
// Grass and sand come first in their categories: they are the land and the
// beach the repair uses.
void AddCoastTypes(CMapGenTestMap& test, const char* sandChance, const char* rockChance)
{
    const CScopedTerrainTypes::SField base{"IsBaseTerrain", "1"};
    test.AddType('G', "Grass", {base, {"Category", "Land"}, {"MinHeight", "40"}, {"MaxHeight", "60"}});
    test.AddType('W', "Sea", {base, {"Category", "Water"}, {"MinHeight", "-30"}, {"MaxHeight", "-20"}});
    test.AddType('B', "Sand", {base, {"Category", "Beach"}, {"MapGenPlaceChance", sandChance}});
    test.AddType('C', "Rock", {base, {"Category", "Cliff"}, {"MapGenPlaceChance", rockChance}});
    test.AddType('D', "Dune", {base, {"Category", "Beach"}, {"CannotBorder", "Category:Water"}});
    test.AddType('K', "Marsh", {base, {"Category", "Land"}, {"SuperCategory", "Coastal"}});
    test.AddType('M', "Peak", {base, {"Category", "Mountain"}});
    test.FinishTypes();
}
} // namespace

TEST(MapGenWater, TheWaterLayerCoversTheMap)
{
    CMapGenTestMap test;
    AddCoastTypes(test, "10", "5");
    test.Build({"GGG", "GGG"});
    CMapGenerator& generator = test.Generator();

    generator.GenerateWaterLayer(nullptr);
    EXPECT_EQ(test.Draw(), (std::vector<std::string>{"GGG", "GGG"}));

    generator.GenerateWaterLayer(test.Type('W'));
    EXPECT_EQ(test.Draw(), (std::vector<std::string>{"WWW", "WWW"}));
    for (uint32_t x = 0; x < 3; ++x) {
        for (uint32_t y = 0; y < 2; ++y) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(test.Map().GetTileDirectionToSpawnPoint(x, y), 8);
            EXPECT_FLOAT_EQ(test.Map().GetTileDistanceFromSpawnPoint(x, y), 0.0f);
            EXPECT_EQ(test.Map().GetTileNameIndex(x, y), -1);
            EXPECT_GE(test.Map().GetTileHeight(x, y), -30.0f);
            EXPECT_LE(test.Map().GetTileHeight(x, y), -20.0f);
        }
    }
}

TEST(MapGenWater, BlockingReservesEveryWaterTileAndNothingElse)
{
    CMapGenTestMap test;
    AddCoastTypes(test, "10", "5");
    test.Build({"WGGW", "WWGB"});
    test.Generator().BlockWaterTiles();
    EXPECT_EQ(test.Mapper().GetReservedTileCount(), 4);
    EXPECT_TRUE(test.Mapper().IsTileReserved(0, 0));
    EXPECT_TRUE(test.Mapper().IsTileReserved(1, 1));
    EXPECT_FALSE(test.Mapper().IsTileReserved(1, 0));
    EXPECT_FALSE(test.Mapper().IsTileReserved(3, 1));
}

TEST(MapGenWater, CoastRepairOnAHandDrawnMap)
{
    CMapGenTestMap test;
    AddCoastTypes(test, "10", "5");
    test.Build({
        "WWWWWWWWWWWWWWWW",
        "WGGGWWWWWWWWWWWW",
        "WGKGWWWKWWWBBBWW",   // marsh inland; marsh in open water
        "WGGGWWWWWWWKDBWW",   // marsh between water and sand, a dune behind it
        "WDGGWWWWWWWBBBWW",   // a dune on the shore
        "WWWWWWWWWWWWWWWW",
        "WWGKWWWWWWWWWWWW",   // marsh on the shore beside grass
        "WWWWWWWWWWWWWWWW",
        "WWWWWWWWWWWWWWWW",
        "WWWWWWWWWWWWWWWW",
        "WWWWWWGGGWWWWWWD",   // a dune on the map's edge
        "WWWWWWWWWWWWWWWW",
        "WWWWMKWWWWWWWWWW",   // marsh beside a mountain
        "WWWWWWWWWWWWWWWW",
        "WWWWCKWWWWWWWWWW",   // marsh beside a cliff only
        "WWWWWWWWWWWWWWWW",
    });
    test.Generator().FixCoastTerrain(0, 0, 16, 16);
    const std::vector<std::string> expected = {
        "WWWWWWWWWWWWWWWW",
        "WGGGWWWWWWWWWWWW",
        "WGGGWWWWWWWBBBWW",   // inland marsh became grass, the lone marsh water
        "WGGGWWWWWWWWBBWW",   // the marsh became water, so the dune behind it became sand
        "WBGGWWWWWWWBBBWW",
        "WWWWWWWWWWWWWWWW",
        "WWGKWWWWWWWWWWWW",
        "WWWWWWWWWWWWWWWW",
        "WWWWWWWWWWWWWWWW",
        "WWWWWWWWWWWWWWWW",
        "WWWWWWGGGWWWWWWB",
        "WWWWWWWWWWWWWWWW",
        "WWWWMKWWWWWWWWWW",
        "WWWWWWWWWWWWWWWW",
        "WWWWCWWWWWWWWWWW",
        "WWWWWWWWWWWWWWWW",
    };
    EXPECT_EQ(test.Draw(), expected);
}

TEST(MapGenWater, TheShoreIsCliffOnlyWhenCliffIsLikelier)
{
    struct SCase
    {
        const char* name;
        const char* sandChance;
        const char* rockChance;
        const char* shore;
    };
    const SCase cases[] = {
        {"beach likelier", "10", "5", "WBW"},
        {"a tie gives beach", "10", "10", "WBW"},
        {"cliff likelier", "10", "20", "WCW"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMapGenTestMap test;
        AddCoastTypes(test, c.sandChance, c.rockChance);
        test.Build({"WWW", "WDW", "WWW"});
        test.Generator().FixCoastTerrain(0, 0, 3, 3);
        EXPECT_EQ(test.Draw()[1], c.shore);
    }
}

TEST(MapGenWater, TheRepairReachesOneTileBeyondItsCornersOnly)
{
    CMapGenTestMap test;
    AddCoastTypes(test, "10", "5");
    test.Build({"KGGGGK", "GGGGGG", "GGGGGG", "KGGGGK"});
    test.Generator().FixCoastTerrain(1, 1, 1, 1);
    // Tiles 0..2 on both axes are repaired; the other marshes stay.
    EXPECT_EQ(test.Draw(), (std::vector<std::string>{"GGGGGK", "GGGGGG", "GGGGGG", "KGGGGK"}));
}

TEST(MapGenWater, WithoutOneOfTheFourTypesNothingIsRepaired)
{
    CMapGenTestMap test;
    test.AddType('G', "Grass", {{"Category", "Land"}});
    test.AddType('W', "Sea", {{"Category", "Water"}});
    test.AddType('D', "Dune", {{"Category", "Beach"}, {"CannotBorder", "Category:Water"}});
    test.AddType('K', "Marsh", {{"Category", "Land"}, {"SuperCategory", "Coastal"}});
    test.FinishTypes();
    test.Build({"WDW", "GKG"});
    test.Generator().FixCoastTerrain(0, 0, 3, 2);
    EXPECT_EQ(test.Draw(), (std::vector<std::string>{"WDW", "GKG"}));
}

TEST(MapGenWater, TileTestsForLandGeneration)
{
    CMapGenTestMap test;
    AddCoastTypes(test, "10", "5");
    test.Build({"WKGM", "GGGG"});
    CMapGenerator& generator = test.Generator();
    EXPECT_TRUE(generator.IsWaterOrCoastalTile(0, 0, nullptr));
    EXPECT_TRUE(generator.IsWaterOrCoastalTile(1, 0, test.Type('G')));
    EXPECT_FALSE(generator.IsWaterOrCoastalTile(2, 0, nullptr));
    EXPECT_FALSE(generator.IsWaterOrCoastalTile(9, 9, nullptr));

    // No default type yet: a null type places nothing.
    EXPECT_FALSE(generator.CanPlaceTerrainAt(1, 1, nullptr));
    generator.SetDefaultTerrainType(test.Type('G'));
    EXPECT_TRUE(generator.CanPlaceTerrainAt(1, 1, nullptr));
    EXPECT_FALSE(generator.CanPlaceTerrainAt(-1, 1, nullptr));
    EXPECT_FALSE(generator.CanPlaceTerrainAt(4, 1, nullptr));
    // The dune's border rule keeps it away from the sea.
    EXPECT_FALSE(generator.CanPlaceTerrainAt(1, 1, test.Type('D')));
    EXPECT_TRUE(generator.CanPlaceTerrainAt(3, 1, test.Type('D')));
    test.Mapper().ReserveTiles(1, 1, 0);
    EXPECT_FALSE(generator.CanPlaceTerrainAt(1, 1, nullptr));
}
