#include "game/Map/MapData.h"

#include "MapTestGrid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The (layer, weight) pairs of a vertex.
std::vector<std::pair<int, int>> PairsOf(CMapData& map, uint32_t vx, uint32_t vy)
{
    const SMapVertex* vertex = map.GetVertex(vx, vy);
    std::vector<std::pair<int, int>> pairs;
    for (size_t k = 0; k + 1 < vertex->m_Blend.size(); k += 2) {
        pairs.emplace_back(vertex->m_Blend[k], vertex->m_Blend[k + 1]);
    }
    EXPECT_EQ(size_t(vertex->m_BlendCount), pairs.size());
    return pairs;
}

// Land everywhere with "Grass", Forest with "Pine", environment 0 with its
// snow level well above the ground.
void SetUpBlendGrid(CTestGrid& grid, const std::vector<std::string>& rows, uint32_t tilesPerSection = 1)
{
    grid.Build(rows, tilesPerSection);
    CMapData& map = grid.Map();
    map.SetEnvironmentLayer(0, CScopedTerrainTypes::Get("Land")->GetTerrainIndex(), "Grass", 1.0f);
    map.SetEnvironmentLayer(0, CScopedTerrainTypes::Get("Forest")->GetTerrainIndex(), "Pine", 1.0f);
    map.SetEnvironmentHighLayer(0, "Snow");
    map.SetEnvironmentSnowLevel(0, 100.0f);
}
} // namespace

TEST(MapDataBlending, NeighboursFadeWithDistance)
{
    CTestGrid grid;
    SetUpBlendGrid(grid, {"LLL", "LLF", "LLL"});
    CMapData& map = grid.Map();
    map.CalculateTileBlend(1, 1);
    // The centre of tile (1, 1): the tile itself at full weight, N, W, S and
    // E at 1 - 2 / 2.75 each, the diagonals beyond reach.
    const float side = 1.0f - 2.0f / 2.75f;
    const float total = 1.0f + 4.0f * side;
    const std::vector<std::pair<int, int>> centre = PairsOf(map, 3, 3);
    ASSERT_EQ(centre.size(), 2u);
    EXPECT_EQ(centre[0], std::make_pair(0, int((1.0f + 3.0f * side) / total * 255.0f)));
    EXPECT_EQ(centre[1], std::make_pair(1, int(side / total * 255.0f)));
    // The NW corner lies more than 2.75 from the forest's centre.
    const std::vector<std::pair<int, int>> corner = PairsOf(map, 2, 2);
    ASSERT_EQ(corner.size(), 1u);
    EXPECT_EQ(corner[0], std::make_pair(0, 255));
}

TEST(MapDataBlending, AnAreaBlendsEachVertexAsAlone)
{
    // Forest patches, snow mixed in on some vertices and alone on others,
    // five vertices a tile so that tiles share whole edges.
    CTestGrid grid;
    grid.Build({"LFLLF", "FLLFL", "LLFLL", "FFLLF"}, 1, 5);
    CMapData& map = grid.Map();
    map.SetEnvironmentLayer(0, CScopedTerrainTypes::Get("Land")->GetTerrainIndex(), "Grass", 1.0f);
    map.SetEnvironmentLayer(0, CScopedTerrainTypes::Get("Forest")->GetTerrainIndex(), "Pine", 0.5f);
    map.SetEnvironmentHighLayer(0, "Snow");
    map.SetEnvironmentSnowLevel(0, 10.0f);
    const uint32_t columns = map.GetVertexColumns();
    const uint32_t rows = map.GetVertexRows();
    for (uint32_t vy = 0; vy < rows; ++vy) {
        for (uint32_t vx = 0; vx < columns; ++vx) {
            map.GetVertex(vx, vy)->m_BaseHeight = float((vx * 7 + vy * 13) % 31);
            map.GetVertex(vx, vy)->m_Shade = uint8_t((vx * 40 + vy * 90) % 256);
        }
    }
    std::vector<std::vector<uint8_t>> alone;
    for (uint32_t vy = 0; vy < rows; ++vy) {
        for (uint32_t vx = 0; vx < columns; ++vx) {
            map.CalculateVertexBlend(vx, vy);
            alone.push_back(map.GetVertex(vx, vy)->m_Blend);
            map.GetVertex(vx, vy)->m_Blend.clear();
            map.GetVertex(vx, vy)->m_BlendCount = 0;
        }
    }
    // An inner area reaches its tiles' far edges and no further.
    map.CalculateAreaBlend(1, 3, 1, 3);
    for (uint32_t vy = 0; vy < rows; ++vy) {
        for (uint32_t vx = 0; vx < columns; ++vx) {
            const bool inside = vx >= 4 && vx <= 12 && vy >= 4 && vy <= 12;
            EXPECT_EQ(map.GetVertex(vx, vy)->m_Blend, inside ? alone[vy * columns + vx] : std::vector<uint8_t>())
                << vx << ", " << vy;
        }
    }
    // The whole map, past its end clipped.
    map.CalculateAreaBlend(0, 99, 0, 99);
    size_t mixed = 0;
    for (uint32_t vy = 0; vy < rows; ++vy) {
        for (uint32_t vx = 0; vx < columns; ++vx) {
            EXPECT_EQ(map.GetVertex(vx, vy)->m_Blend, alone[vy * columns + vx]) << vx << ", " << vy;
            mixed += map.GetVertex(vx, vy)->m_BlendCount > 2 ? 1 : 0;
        }
    }
    // The case is not a trivial one: many vertices mix three layers.
    EXPECT_GT(mixed, 10u);
}

TEST(MapDataBlending, HighGroundTakesTheSnowLayer)
{
    CTestGrid grid;
    SetUpBlendGrid(grid, {"LLL", "LLL", "LLL"});
    CMapData& map = grid.Map();
    map.SetEnvironmentSnowLevel(0, 10.0f);
    // Above the snow level plus 15 (the widest the shade moves the line): snow alone.
    map.GetVertex(3, 3)->m_BaseHeight = 25.0f;
    map.GetVertex(3, 3)->m_Shade = 255;
    // Within 20 below the line (10 + 10 - 5 = 15 at shade 0): snow mixed in by
    // (height - (15 - 20)) / 20.
    map.GetVertex(2, 3)->m_BaseHeight = 0.0f;
    map.CalculateVertexBlend(3, 3);
    map.CalculateVertexBlend(2, 3);
    EXPECT_EQ(PairsOf(map, 3, 3), (std::vector<std::pair<int, int>>{{2, 255}}));
    const std::vector<std::pair<int, int>> mixed = PairsOf(map, 2, 3);
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[1].first, 2);
    EXPECT_GT(mixed[1].second, 0);

    // A high-ground layer far down a long list still blends; one the list
    // had no room for (255, none) leaves the vertex without layers.
    for (int i = 0; i < 40; ++i) {
        map.FindOrAddTextureLayer(("Extra" + std::to_string(i)).c_str());
    }
    map.SetEnvironmentHighLayer(0, "Glacier");
    const int glacier = map.GetEnvironmentHighLayer(0);
    ASSERT_GE(glacier, 40);
    map.CalculateVertexBlend(3, 3);
    EXPECT_EQ(PairsOf(map, 3, 3), (std::vector<std::pair<int, int>>{{glacier, 255}}));
    for (int i = 40; i < 255; ++i) {
        map.FindOrAddTextureLayer(("Extra" + std::to_string(i)).c_str());
    }
    map.SetEnvironmentHighLayer(0, "Moraine");
    ASSERT_EQ(map.GetEnvironmentHighLayer(0), 255);
    map.CalculateVertexBlend(3, 3);
    EXPECT_TRUE(PairsOf(map, 3, 3).empty());
    // Outside the vertex grid nothing happens.
    map.CalculateVertexBlend(7, 0);
}

TEST(MapDataBlending, KernelsExpandToEveryVertex)
{
    CTestGrid grid;
    grid.Build({"LL", "LL"}, 1, 5);
    CMapData& map = grid.Map();
    const std::vector<std::array<float, 9>>& shared = map.GetSharedBlendKernels();
    const std::vector<std::array<float, 9>>& neighbours = map.GetNeighbourBlendKernels();
    ASSERT_EQ(shared.size(), 25u);
    ASSERT_EQ(neighbours.size(), 25u);
    // Weights in the order N, NW, W, SW, S, SE, E, NE, the tile.
    EXPECT_EQ(shared[12], (std::array<float, 9>{0, 0, 0, 0, 0, 0, 0, 0, 1.0f}));
    EXPECT_EQ(shared[0], (std::array<float, 9>{0.25f, 0.25f, 0.25f, 0, 0, 0, 0, 0, 0.25f}));
    EXPECT_EQ(neighbours[2], (std::array<float, 9>{0.6f, 0.2f, 0, 0, 0, 0, 0, 0.2f, 0}));
    // Between the N edge and the centre: the average of the two kernels.
    EXPECT_EQ(shared[7], (std::array<float, 9>{0.25f, 0, 0, 0, 0, 0, 0, 0, 0.75f}));
    for (const std::array<float, 9>& list : shared) {
        float sum = 0.0f;
        for (float weight : list) {
            sum += weight;
        }
        EXPECT_NEAR(sum, 1.0f, 1e-6f);
    }
}

TEST(MapDataNormals, SlopesTiltAndCliffsStayUpright)
{
    CTestGrid grid;
    grid.Build({"LLL", "LLC", "LLL"});
    CMapData& map = grid.Map();
    for (uint32_t vy = 0; vy < map.GetVertexRows(); ++vy) {
        for (uint32_t vx = 0; vx < map.GetVertexColumns(); ++vx) {
            map.GetVertex(vx, vy)->m_FinalHeight = 10.0f * float(vx);
            map.GetVertex(vx, vy)->m_Changed = 1;
        }
    }
    // Rising 10 per vertex 50 units apart: the normal leans back by 10 / 50.
    const float length = std::sqrt(0.2f * 0.2f + 1.0f);
    const std::array<float, 3> slope = map.CalculateVertexNormal(1, 1);
    EXPECT_NEAR(slope[0], -0.2f / length, 1e-5f);
    EXPECT_NEAR(slope[1], 1.0f / length, 1e-5f);
    EXPECT_NEAR(slope[2], 0.0f, 1e-5f);
    // Vertex (4, 3) is the W edge of the cliff tile (2, 1).
    EXPECT_EQ(map.CalculateVertexNormal(4, 3), (std::array<float, 3>{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(map.CalculateVertexNormal(99, 0), (std::array<float, 3>{0.0f, 1.0f, 0.0f}));

    // Tile (0, 0): vertices 0..2 both ways. Inside ones are done, border ones
    // stay marked for the next rectangle, others are not touched.
    map.UpdateVertexNormals(0, 1, 0, 1);
    EXPECT_NEAR(map.GetVertex(1, 1)->m_Normal[1], 1.0f / length, 1e-5f);
    EXPECT_EQ(map.GetVertex(1, 1)->m_Changed, 0);
    EXPECT_EQ(map.GetVertex(2, 1)->m_Changed, 1);
    EXPECT_FLOAT_EQ(map.GetVertex(2, 1)->m_Normal[1], 1.0f / length);
    EXPECT_FLOAT_EQ(map.GetVertex(3, 1)->m_Normal[1], 0.0f);
}

TEST(MapDataNormals, OpenWaterIsLevel)
{
    CTestGrid grid;
    grid.Build({"WWW", "WWW", "WWW"});
    CMapData& map = grid.Map();
    map.GetVertex(3, 3)->m_FinalHeight = 40.0f;
    map.GetVertex(3, 3)->m_Changed = 1;
    map.GetVertex(1, 2)->m_FinalHeight = 40.0f;
    map.GetVertex(1, 1)->m_Changed = 1;
    map.UpdateVertexNormals(0, 3, 0, 3);
    // Tile (1, 1) has water on all four sides.
    EXPECT_FLOAT_EQ(map.GetVertex(3, 3)->m_Normal[1], 1.0f);
    // Tile (0, 0) lies on the map's edge: its vertices follow their heights.
    EXPECT_LT(map.GetVertex(1, 1)->m_Normal[1], 1.0f);
    EXPECT_GT(map.GetVertex(1, 1)->m_Normal[1], 0.0f);
}

TEST(MapDataNormals, RefreshingASectionReachesOneTileBeyondIt)
{
    CTestGrid grid;
    SetUpBlendGrid(grid, {"LLLLLL", "LLLLLL"}, 2);
    CMapData& map = grid.Map();
    for (uint32_t vy = 0; vy < map.GetVertexRows(); ++vy) {
        for (uint32_t vx = 0; vx < map.GetVertexColumns(); ++vx) {
            map.GetVertex(vx, vy)->m_BaseHeight = 7.0f;
        }
    }
    // Section (1, 0) covers tiles 2..3; with its margin tiles 1..4.
    map.RefreshSection(1, 0, 1);
    EXPECT_FLOAT_EQ(map.GetVertex(5, 1)->m_FinalHeight, 0.0f);   // geometry skipped
    EXPECT_EQ(map.GetVertex(3, 1)->m_BlendCount, 1);               // tile 1
    EXPECT_EQ(map.GetVertex(9, 1)->m_BlendCount, 1);               // tile 4
    EXPECT_EQ(map.GetVertex(1, 1)->m_BlendCount, 0);               // tile 0
    EXPECT_EQ(map.GetVertex(11, 1)->m_BlendCount, 0);              // tile 5
    map.RefreshSection(1, 0, 0);
    EXPECT_FLOAT_EQ(map.GetVertex(5, 1)->m_FinalHeight, 7.0f);
    EXPECT_FLOAT_EQ(map.GetVertex(5, 1)->m_Normal[1], 1.0f);
    map.RefreshSection(3, 0, 0);   // outside the section grid: nothing
}
