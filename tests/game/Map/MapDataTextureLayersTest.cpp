/*
 * Exercises the texture layers, tints, decals and peak effects that a CMapData holds beside its
 * tiles. CTestGrid builds the map from rows of terrain letters, and the tests keep one reference
 * to it across a second Build, which clears this data. Layer names form one list whose positions
 * serve as indexes: the setters add names to it, and the tile lookups turn a tile's environment,
 * terrain and sub-terrain into one of those indexes plus a weight.
 */
#include "game/Map/MapData.h"

#include "MapTestGrid.h"

#include <gtest/gtest.h>

TEST(MapDataTextureLayers, NamesIgnoreLetterCaseAndSlotsAreChecked)
{
    CTestGrid grid;
    grid.Build({"LL"});
    CMapData& map = grid.Map();
    EXPECT_EQ(map.FindOrAddTextureLayer("Grass"), 0);
    EXPECT_EQ(map.FindOrAddTextureLayer("Rock"), 1);
    EXPECT_EQ(map.FindOrAddTextureLayer("GRASS"), 0);
    EXPECT_EQ(map.FindOrAddTextureLayer("rock"), 1);
    EXPECT_EQ(map.FindOrAddTextureLayer("Sand"), 2);

    const int32_t land = CScopedTerrainTypes::Get("Land")->GetTerrainIndex();
    // Environment 2 is accepted while 3 and -1 are refused, as are terrain or sub-terrain index 10
    // and a null name. A setter answers 1 when it stored the value and 0 when it refused it.
    EXPECT_EQ(map.SetEnvironmentLayer(2, land, "Grass", 1.0f), 1);
    EXPECT_EQ(map.SetEnvironmentLayer(3, land, "Grass", 1.0f), 0);
    EXPECT_EQ(map.SetEnvironmentLayer(-1, land, "Grass", 1.0f), 0);
    EXPECT_EQ(map.SetEnvironmentLayer(0, 10, "Grass", 1.0f), 0);
    EXPECT_EQ(map.SetEnvironmentLayer(0, land, nullptr, 1.0f), 0);
    EXPECT_EQ(map.SetSubTerrainLayer(10, land, "Grass", 1.0f), 0);
    EXPECT_EQ(map.SetEnvironmentHighLayer(3, "Snow"), 0);
    // Refused calls add no name.
    EXPECT_EQ(map.GetNumTextureLayers(), 3);
    // The name is new, so it takes the next free position, 3. Had a refused call above left "Snow"
    // in the list, the count of 3 checked just before would already be 4.
    EXPECT_EQ(map.SetEnvironmentSnowcapTexture(1, "Snow"), 1);
    EXPECT_EQ(map.GetEnvironmentHighLayer(1), 3);
    EXPECT_STREQ(map.GetTextureLayerName(3), "Snow");

    // Clearing empties the names; the next allocation starts afresh.
    grid.Build({"LL"});
    EXPECT_EQ(map.GetNumTextureLayers(), 0);
    EXPECT_EQ(map.FindOrAddTextureLayer("Rock"), 0);
}

TEST(MapDataTextureLayers, TileLayerFallsBackFromSubTerrainToEnvironment)
{
    CTestGrid grid;
    grid.Build({"LLM"});
    CMapData& map = grid.Map();
    CTerrainType* land = CScopedTerrainTypes::Get("Land");
    CTerrainType* forest = CScopedTerrainTypes::Get("Forest");
    const int32_t l = land->GetTerrainIndex();
    const int32_t f = forest->GetTerrainIndex();
    // Tile (1, 0) is Forest over a Land sub-terrain.
    map.ApplyTerrainTypeToTile(1, 0, forest, 0, land);
    // Layers are stored per pair of environment and terrain. With every tile in environment 2, the
    // setters below reach these tiles only through slots of that environment.
    for (uint32_t x = 0; x < 3; ++x) {
        map.SetTileEnvironment(x, 0, 2);
    }
    const int32_t grass = map.FindOrAddTextureLayer("Grass");
    const int32_t pine = map.FindOrAddTextureLayer("Pine");
    const int32_t moss = map.FindOrAddTextureLayer("Moss");

    // Nothing set: layer 0, weight 0.
    EXPECT_EQ(map.GetTileTextureLayer(2, 0), 0);
    EXPECT_FLOAT_EQ(map.GetTileTextureWeight(2, 0), 0.0f);
    EXPECT_EQ(map.GetTileTextureLayer(1, 0), 0);

    map.SetEnvironmentLayer(2, l, "Grass", 0.8f);
    // Grass was added first, so its index is 0, the same answer as for nothing set. The weight of
    // 0.8 is what shows that the slot was really found.
    EXPECT_EQ(map.GetTileTextureLayer(0, 0), grass);
    EXPECT_FLOAT_EQ(map.GetTileTextureWeight(0, 0), 0.8f);
    // The sub-terrain's own environment layer stands in for the forest's.
    EXPECT_EQ(map.GetTileTextureLayer(1, 0), grass);
    EXPECT_FLOAT_EQ(map.GetTileTextureWeight(1, 0), 0.8f);

    map.SetEnvironmentLayer(2, f, "Pine", 0.7f);
    EXPECT_EQ(map.GetTileTextureLayer(1, 0), pine);
    // The weight still comes from the sub-terrain's environment slot.
    EXPECT_FLOAT_EQ(map.GetTileTextureWeight(1, 0), 0.8f);

    // The slot for this pair, Land below and Forest on top, wins over both environment slots, and
    // this time layer and weight come from the same place: moss at 0.6 instead of pine at 0.8.
    map.SetSubTerrainLayer(l, f, "Moss", 0.6f);
    EXPECT_EQ(map.GetTileTextureLayer(1, 0), moss);
    EXPECT_FLOAT_EQ(map.GetTileTextureWeight(1, 0), 0.6f);

    // Column 9 lies outside the three-column map and answers like a tile with nothing set.
    EXPECT_EQ(map.GetTileTextureLayer(9, 0), 0);
    EXPECT_FLOAT_EQ(map.GetTileTextureWeight(9, 0), 0.0f);
}

TEST(MapDataTextureLayers, SectionTintsRepeatTheEdgeAndBlurByDistance)
{
    CTestGrid grid;
    grid.Build({"LLLL", "LLLL", "LLLL", "LLLL"}, 2);
    CMapData& map = grid.Map();
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    map.SetEnvironmentTint(0, red);
    map.SetEnvironmentTint(1, green);
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 4; ++x) {
            // One green tile at (2, 0) in a red field; it is the first tile of section (1, 0),
            // just past the E side of section (0, 0).
            map.SetTileEnvironment(x, y, x == 2 && y == 0 ? 1 : 0);
        }
    }
    std::vector<float> texels;
    uint32_t width = 0;
    uint32_t height = 0;
    ASSERT_EQ(map.GetSectionTints(texels, width, height, 0, 0, 0), 1);
    // A section is two tiles wide here, and a border of one texel on each side makes four.
    ASSERT_EQ(width, 4u);
    ASSERT_EQ(height, 4u);
    // Texels are four floats each, stored row by row. Both lambdas capture by reference, so they
    // read whatever the latest GetSectionTints call left in texels and width.
    auto greenOf = [&texels, &width](uint32_t i, uint32_t j) { return texels[(j * width + i) * 4 + 1]; };
    auto redOf = [&texels, &width](uint32_t i, uint32_t j) { return texels[(j * width + i) * 4]; };
    // Texel (i, j) is tile (i - 1, j - 1); the column and row beyond the map
    // repeat the ones inside, the far column is the next section's tile.
    EXPECT_FLOAT_EQ(greenOf(3, 1), 1.0f);
    EXPECT_FLOAT_EQ(greenOf(3, 0), 1.0f);
    EXPECT_FLOAT_EQ(redOf(0, 1), 1.0f);
    EXPECT_FLOAT_EQ(redOf(2, 2), 1.0f);

    // Blurred: the green tile weighs 256 against the weights of every tile
    // within four of it on the map, 2.25 * 1.875 * 256 in all.
    ASSERT_EQ(map.GetSectionTints(texels, width, height, 1, 0, 1), 1);
    // Texel (1, 1) of this section is the green tile itself. The weight halves with each tile of
    // distance along an axis: the columns give 0.25 + 0.5 + 1 + 0.5 = 2.25, the rows 1 + 0.5 +
    // 0.25 + 0.125 = 1.875, so green is about 0.237.
    EXPECT_NEAR(greenOf(1, 1), 256.0f / (2.25f * 1.875f * 256.0f), 1e-5f);
    // The sum is divided by the weights actually found on the map, so a tile at the edge does not
    // turn darker for lack of neighbours.
    EXPECT_NEAR(redOf(1, 1) + greenOf(1, 1), 1.0f, 1e-5f);

    // A field of equal tints blurs to that tint.
    map.SetTileEnvironment(2, 0, 0);
    ASSERT_EQ(map.GetSectionTints(texels, width, height, 1, 1, 1), 1);
    for (uint32_t j = 0; j < height; ++j) {
        for (uint32_t i = 0; i < width; ++i) {
            EXPECT_NEAR(redOf(i, j), 1.0f, 1e-6f);
        }
    }

    // The map has sections 0 and 1 along each axis, so section 2 is refused, and so is any section
    // of a map that was never built.
    EXPECT_EQ(map.GetSectionTints(texels, width, height, 2, 0, 0), 0);
    CMapData empty;
    EXPECT_EQ(empty.GetSectionTints(texels, width, height, 0, 0, 0), 0);
}

TEST(MapDataTextureLayers, DecalsAndPeakEffectsAreKeptUntilTheMapIsCleared)
{
    CTestGrid grid;
    grid.Build({"LL"});
    CMapData& map = grid.Map();
    // The null second name is kept as an empty string, so readers of the decal need no null check.
    map.AddDecal("Crater", nullptr, 200, 0, 300, 1.5f, 2.5f);
    map.AddPeakEffect("Smoke", 1.0f, 2.0f, 3.0f, 4, 5, 6, 7, 0.1f, 0.2f, 0.3f, 8);
    ASSERT_EQ(map.GetDecals().size(), 1u);
    EXPECT_EQ(map.GetDecals()[0].m_FirstName, "Crater");
    EXPECT_EQ(map.GetDecals()[0].m_SecondName, "");
    EXPECT_EQ(map.GetDecals()[0].m_Values[2], 300);
    EXPECT_FLOAT_EQ(map.GetDecals()[0].m_Floats[1], 2.5f);
    ASSERT_EQ(map.GetNumPeakEffects(), 1);
    EXPECT_EQ(map.GetPeakEffect(0).m_Values[3], 7);
    EXPECT_FLOAT_EQ(map.GetPeakEffect(0).m_Colour[2], 0.3f);
    EXPECT_EQ(map.GetPeakEffect(0).m_LastValue, 8);
    grid.Build({"LL"});
    EXPECT_TRUE(map.GetDecals().empty());
    EXPECT_EQ(map.GetNumPeakEffects(), 0);
}
