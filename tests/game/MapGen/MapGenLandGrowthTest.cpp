#include "game/MapGen/MapGenerator.h"

#include "engine/Core/SmartPtr.h"
#include "game/Map/MapTypeStyleData.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/MapGen/MapGenTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A 20 x 20 sea with a square of grass of the given side at its middle.
std::vector<std::string> GrowthSeaWithIsland(int32_t side)
{
    std::vector<std::string> rows(20, std::string(20, 'W'));
    const int32_t first = 10 - side / 2;
    for (int32_t y = first; y < first + side; ++y) {
        for (int32_t x = first; x < first + side; ++x) {
            rows[size_t(y)][size_t(x)] = 'G';
        }
    }
    return rows;
}

int32_t CountGrowthTiles(const std::vector<std::string>& rows, char letter)
{
    int32_t count = 0;
    for (const std::string& row : rows) {
        for (char c : row) {
            count += c == letter ? 1 : 0;
        }
    }
    return count;
}
} // namespace

TEST(MapGenLandGrowth, LandGrowsFromTheShoreToTheStylesWaterShare)
{
    struct SCase
    {
        const char* name;
        int32_t islandSide;
        float waterPercentage;   // < 0: no style
        bool tactical;
        // Water tiles of 400 afterwards: the share's, less the few tiles
        // of the small ponds the growth left and filled.
        int32_t waterMin, waterMax;
    };
    const SCase cases[] = {
        {"down to the share", 2, 60.0f, false, 230, 240},
        {"from the middle of a map without land", 0, 75.0f, false, 290, 300},
        // 14 x 14 tiles lie inside the edge ring of 3: no more land fits.
        {"the edge ring stays sea", 2, 0.0f, false, 400 - 196, 400 - 196},
        {"a map drier than asked is left alone", 10, 80.0f, false, 300, 300},
        {"without a style nothing grows", 2, -1.0f, false, 396, 396},
        {"a battle map is left alone", 2, 60.0f, true, 396, 396},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMapGenTestMap test;
        test.AddType('W', "Sea", {{"Category", "Water"}});
        test.AddType('G', "Grass", {{"Category", "Land"}});
        test.FinishTypes();
        test.Build(GrowthSeaWithIsland(c.islandSide), 10);
        const std::vector<std::string> before = test.Draw();
        SmartPtr<CMapTypeStyleData> style(new CMapTypeStyleData());
        style->SetWaterPercentageRange(c.waterPercentage, c.waterPercentage);
        if (c.waterPercentage >= 0.0f) {
            test.Generator().SetMapStyle(style.Get());
        }
        test.Generator().SetTactical(c.tactical ? 1 : 0);
        test.Generator().InitSectorQuotas(CMapGenerator::DRAW_WATER_PERCENTAGE);
        platform::CrtSrand(31);

        const int32_t painted = test.Generator().GrowLandToWaterShare(test.Type('G'));

        const std::vector<std::string> after = test.Draw();
        const int32_t water = CountGrowthTiles(after, 'W');
        EXPECT_GE(water, c.waterMin);
        EXPECT_LE(water, c.waterMax);
        EXPECT_EQ(CMapGenerator::CountWaterTiles(test.Map()), water);
        EXPECT_EQ(painted, CountGrowthTiles(before, 'W') - water);
        for (size_t y = 0; y < after.size(); ++y) {
            for (size_t x = 0; x < after[y].size(); ++x) {
                // Land never turns to water, and the ring along the edge
                // keeps its sea.
                if (before[y][x] == 'G') {
                    EXPECT_EQ(after[y][x], 'G') << x << "," << y;
                }
                const bool ring = x < 3 || y < 3 || x >= 17 || y >= 17;
                if (ring) {
                    EXPECT_EQ(after[y][x], 'W') << x << "," << y;
                }
            }
        }
    }
}

// Grown land takes the environment of the land it grows from: the island
// is grassland (2) on a map whose tiles default to 0, and every grown tile
// must be grassland too, or no city founded on it would find grain.
TEST(MapGenLandGrowth, GrownLandTakesTheEnvironmentItGrowsFrom)
{
    CMapGenTestMap test;
    test.AddType('W', "Sea", {{"Category", "Water"}});
    test.AddType('G', "Grass", {{"Category", "Land"}});
    test.FinishTypes();
    test.Build(GrowthSeaWithIsland(2), 10);
    constexpr int32_t GRASSLAND = 2;
    for (uint32_t y = 9; y <= 10; ++y) {
        for (uint32_t x = 9; x <= 10; ++x) {
            test.Map().SetTileEnvironment(x, y, GRASSLAND);
        }
    }
    SmartPtr<CMapTypeStyleData> style(new CMapTypeStyleData());
    style->SetWaterPercentageRange(60.0f, 60.0f);
    test.Generator().SetMapStyle(style.Get());
    test.Generator().InitSectorQuotas(CMapGenerator::DRAW_WATER_PERCENTAGE);
    platform::CrtSrand(31);
    ASSERT_GT(test.Generator().GrowLandToWaterShare(test.Type('G')), 0);
    const std::vector<std::string> after = test.Draw();
    int32_t grown = 0;
    for (uint32_t y = 0; y < after.size(); ++y) {
        for (uint32_t x = 0; x < after[y].size(); ++x) {
            if (after[y][x] == 'G') {
                ++grown;
                EXPECT_EQ(test.Map().GetTileEnvironment(x, y), GRASSLAND) << x << "," << y;
            }
        }
    }
    EXPECT_GT(grown, 100);
}

TEST(MapGenLandGrowth, ReservedTilesAreNotGrownOver)
{
    CMapGenTestMap test;
    test.AddType('W', "Sea", {{"Category", "Water"}});
    test.AddType('G', "Grass", {{"Category", "Land"}});
    test.FinishTypes();
    test.Build(GrowthSeaWithIsland(2), 10);
    // A wall of reserved sea around the island: nothing can grow past it.
    for (int32_t i = 8; i <= 11; ++i) {
        for (const auto& tile : {std::pair{i, 8}, std::pair{i, 11}, std::pair{8, i}, std::pair{11, i}}) {
            test.Mapper().ReserveTiles(tile.first, tile.second, 0);
        }
    }
    SmartPtr<CMapTypeStyleData> style(new CMapTypeStyleData());
    style->SetWaterPercentageRange(30.0f, 30.0f);
    test.Generator().SetMapStyle(style.Get());
    test.Generator().InitSectorQuotas(CMapGenerator::DRAW_WATER_PERCENTAGE);
    platform::CrtSrand(31);
    EXPECT_EQ(test.Generator().GrowLandToWaterShare(test.Type('G')), 0);
    EXPECT_EQ(CMapGenerator::CountWaterTiles(test.Map()), 396);
}

TEST(MapGenLandGrowth, PondsUnderFourTilesAreFilledLakesAndTheSeaStay)
{
    CMapGenTestMap test;
    test.AddType('W', "Sea", {{"Category", "Water"}});
    test.AddType('G', "Grass", {{"Category", "Land"}});
    test.AddType('C', "Shallows", {{"Category", "Coastal"}});
    test.FinishTypes();
    // A pond of one tile, one of three (water and shallows together), a
    // lake of four, diagonal water that is two ponds of one, and the sea
    // reaching in from the edge.
    test.Build({
        "GGGGGGGGGG",
        "GWGGWCGGGG",
        "GGGGGWGGGG",
        "GGGGGGGGGG",
        "GWWGGWGGGW",
        "GWWGGGWGGW",
        "GGGGGGGGGW",
    });
    EXPECT_EQ(test.Generator().FillSmallPonds(test.Type('G')), 6);
    const std::vector<std::string> expected = {
        "GGGGGGGGGG",
        "GGGGGGGGGG",
        "GGGGGGGGGG",
        "GGGGGGGGGG",
        "GWWGGGGGGW",
        "GWWGGGGGGW",
        "GGGGGGGGGW",
    };
    EXPECT_EQ(test.Draw(), expected);
}
