/*
 * Checks the index buffers that draw a terrain sector at several levels of detail.
 * CTerrainLODManager builds for each level a set of centre buffers and the edge buffers that
 * stitch a side to a coarser neighbour, with the two BuildTerrainLOD functions supplying index
 * lists that are also tested on their own. Both functions append to the list they are given, so a
 * centre and its stitched edge can be examined as one mesh. The remaining tests cover the limit of
 * 16-bit indices and the sharing of buffers between managers of the same name.
 */
#include "game/SceneNodes/TerrainLODManager.h"

#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "game/SceneNodes/TerrainLODIndices.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace
{
class TerrainLODManagerTest : public SceneNodeGraphicsTest
{
};

// The undirected edges of a triangle list and how many triangles use each.
std::map<std::pair<uint16_t, uint16_t>, int> CountLODEdges(const std::vector<uint16_t>& indices)
{
    std::map<std::pair<uint16_t, uint16_t>, int> edges;
    // Testing t + 2 against the size leaves out an incomplete last triangle and copes with an
    // empty list, where size - 2 would wrap.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        for (int corner = 0; corner < 3; ++corner) {
            const uint16_t a = indices[t + size_t(corner)];
            const uint16_t b = indices[t + size_t((corner + 1) % 3)];
            // The smaller index comes first, so two triangles that run along their common edge in
            // opposite directions count under one key.
            ++edges[{std::min(a, b), std::max(a, b)}];
        }
    }
    return edges;
}
} // namespace

TEST_F(TerrainLODManagerTest, ASectorOf65VerticesHasSevenLevels)
{
    SmartPtr<CTerrainLODManager> manager(new CTerrainLODManager());
    ASSERT_EQ(manager->Initialize("TerrainGraphicSector", 65, 65), S_OK);
    // Each level doubles the block's steps: a side of b vertices is followed by 2 * b - 1, so 2
    // gives 3, 3 gives 5, up to the whole sector.
    const int32_t blocks[] = {2, 3, 5, 9, 17, 33, 65};
    ASSERT_EQ(manager->GetLevelCount(), 7u);
    for (uint32_t j = 0; j < 7; ++j) {
        SCOPED_TRACE(j);
        const STerrainLODLevel* level = manager->GetLevel(j);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->blockWidth, blocks[j]);
        EXPECT_EQ(manager->GetLevelBlockHeight(j), blocks[j]);
        // Neighbouring blocks share vertices, so a block of b spans b - 1 steps: b = 2 samples 64
        // / 1 + 1 = 65 columns, b = 65 only 2.
        EXPECT_EQ(level->sampledColumns, 64 / (blocks[j] - 1) + 1);
        // Each of the four sides may be left out for stitching or not, which gives 2 * 2 * 2 * 2 =
        // 16 centres. The coarsest level has no coarser neighbour and needs one.
        EXPECT_EQ(level->centreBuffers.size(), j == 6 ? 1u : 16u);
        // One edge buffer for each coarser level: six at level 0, none at level 6.
        EXPECT_EQ(level->edgeBuffers[0].size(), size_t(6 - j));
    }
    EXPECT_EQ(manager->GetLevel(6)->centreBuffers[0].triangleCount, 2);
    // An index past the last level gives null, and a block width of 0, without an error.
    EXPECT_EQ(manager->GetLevel(7), nullptr);
    EXPECT_EQ(manager->GetLevelBlockWidth(7), 0);
}

TEST_F(TerrainLODManagerTest, CountsTrianglesOfCentresAndEdges)
{
    SmartPtr<CTerrainLODManager> manager(new CTerrainLODManager());
    ASSERT_EQ(manager->Initialize("TerrainGraphicSector", 65, 65), S_OK);
    const STerrainLODLevel& fine = *manager->GetLevel(0);
    // 64 * 64 blocks of two triangles make 8192.
    EXPECT_EQ(fine.centreBuffers[0].triangleCount, 8192);
    EXPECT_EQ(fine.centreBuffers[0].indexCount, 8192 * 3);
    // The four corner blocks and the 62 others along each side left out.
    EXPECT_EQ(fine.centreBuffers[15].triangleCount, 7688);
    EXPECT_EQ(fine.centreBuffers[0].name, "TerrainGraphicSector_CenterIndexBuffer_2_2_0_0_0_0");
    // Blocks of 3 stitched to one level coarser: 16 fan and 30 strip triangles.
    const STerrainLODIndexBuffer& edge = manager->GetLevel(1)->edgeBuffers[0][0];
    // The side has 64 steps. The coarser neighbour has a vertex on every fourth, so 64 / 4 = 16
    // triangles stand on the outer line. The inner line has 32 blocks less the two at the corners,
    // so 30 stand on it.
    EXPECT_EQ(edge.triangleCount, 46);
    EXPECT_EQ(edge.name, "TerrainGraphicSector_EdgeIndexBuffer_3_3_4_4_0");
    EXPECT_TRUE(edge.buffer);
}

// Every side of every level, stitched to every coarser neighbour: each
// edge inside the sector is shared by two triangles, and what lies on the
// stitched side runs between the neighbour's vertices only, covering it.
TEST(TerrainLODIndices, StitchedEdgesMeetTheCoarserNeighbourWithoutCracks)
{
    const uint32_t side = 33;
    const int32_t last = int32_t(side) - 1;
    // Runs through blocks of 2, 3, 5, 9 and 17. A block of 33 would fill the sector and have no
    // coarser neighbour.
    for (uint32_t block = 2; block < side; block = 2 * block - 1) {
        // The step is the distance between the neighbour's vertices. For blocks of 3 it takes 4,
        // 8, 16 and 32.
        for (uint32_t step = 2 * (block - 1); step <= side - 1; step *= 2) {
            for (uint32_t edgeSide = 0; edgeSide < 4; ++edgeSide) {
                SCOPED_TRACE(testing::Message() << "block " << block << " step " << step << " side " << edgeSide);
                std::vector<uint16_t> indices;
                // The bit leaves the stitched side out of the centre, and the edge call fills that
                // gap in the same list. With the wrong bit, the gap would show up as open edges.
                BuildTerrainLODCentreIndices(side, side, block, block, 1u << edgeSide, indices);
                ASSERT_GT(BuildTerrainLODEdgeIndices(side, side, block, step, edgeSide, indices), 0u);
                int32_t covered = 0;
                for (const auto& [edge, uses] : CountLODEdges(indices)) {
                    // Indices run row by row, so with a side of 33, index 70 is x = 70 % 33 = 4
                    // and z = 70 / 33 = 2.
                    const int32_t ax = edge.first % int32_t(side);
                    const int32_t az = edge.first / int32_t(side);
                    const int32_t bx = edge.second % int32_t(side);
                    const int32_t bz = edge.second / int32_t(side);
                    // Sides 0 and 1 are the last and first column, sides 2 and 3 the last and
                    // first row.
                    const bool onStitched = (edgeSide == 0 && ax == last && bx == last) ||
                                            (edgeSide == 1 && ax == 0 && bx == 0) ||
                                            (edgeSide == 2 && az == last && bz == last) ||
                                            (edgeSide == 3 && az == 0 && bz == 0);
                    const bool onBoundary = (ax == bx && (ax == 0 || ax == last)) ||
                                            (az == bz && (az == 0 || az == last));
                    EXPECT_LE(uses, 2);
                    if (uses == 1) {
                        // An edge used by one triangle may lie only on the sector's outline.
                        // Anywhere else it is a hole in the mesh.
                        EXPECT_TRUE(onBoundary) << "open edge " << edge.first << "-" << edge.second;
                    }
                    if (onStitched) {
                        // Columns are measured along z and rows along x, the direction in which
                        // the side runs.
                        const int32_t a = edgeSide <= 1 ? az : ax;
                        const int32_t b = edgeSide <= 1 ? bz : bx;
                        // An end point between two of the neighbour's vertices would have no
                        // partner there, and differing heights would open a crack.
                        EXPECT_EQ(a % int32_t(step), 0);
                        EXPECT_EQ(b % int32_t(step), 0);
                        covered += std::abs(b - a);
                    }
                }
                // The lengths have to add up to 32 steps. Less would mean a gap, more an overlap.
                EXPECT_EQ(covered, last);
            }
        }
    }
}

TEST_F(TerrainLODManagerTest, AGridPast16BitIndicesIsRefused)
{
    CTestLog log;
    SmartPtr<CTerrainLODManager> manager(new CTerrainLODManager());
    // 257 * 256 = 65792 vertices, more than the 65536 that a 16-bit index can tell apart.
    EXPECT_EQ(manager->Initialize("TerrainGraphicSector", 257, 256), E_INVALIDARG);
    EXPECT_EQ(manager->GetLevelCount(), 0u);
    EXPECT_EQ(log.Count("ERROR: CTerrainLODManager::Initialize - a grid of 257 x 256 vertices"), 1u);
    std::vector<uint16_t> indices;
    EXPECT_EQ(BuildTerrainLODCentreIndices(257, 256, 2, 2, 0, indices), 0u);
    EXPECT_TRUE(indices.empty());
    // The largest grid that fits: its last vertex is index 65535.
    EXPECT_EQ(BuildTerrainLODCentreIndices(256, 256, 256, 256, 0, indices), 2u);
    EXPECT_EQ(*std::max_element(indices.begin(), indices.end()), 65535);
}

TEST_F(TerrainLODManagerTest, ASecondManagerOfTheNameUploadsNothingAndSharesTheBuffers)
{
    SmartPtr<CTerrainLODManager> first(new CTerrainLODManager());
    const uint32_t before = drawManager.GetTasksAdded();
    ASSERT_EQ(first->Initialize("LODShareTest", 17, 17), S_OK);
    const uint32_t uploads = drawManager.GetTasksAdded() - before;
    // Each non-empty buffer once: 16 centres and 4 edges a coarser level.
    EXPECT_GT(uploads, 0u);
    SmartPtr<CTerrainLODManager> second(new CTerrainLODManager());
    ASSERT_EQ(second->Initialize("LODShareTest", 17, 17), S_OK);
    // Still counted from the first baseline, so an equal number means that the second manager
    // added no task.
    EXPECT_EQ(drawManager.GetTasksAdded() - before, uploads);
    EXPECT_EQ(second->Initialize("LODShareTest", 17, 17), S_OK);
    // The same buffer object in both managers, not just equal contents.
    EXPECT_EQ(second->GetLevel(0)->centreBuffers[5].buffer.Get(), first->GetLevel(0)->centreBuffers[5].buffer.Get());
    // The second manager uploads nothing but still has to know its triangle counts, since they are
    // kept in its own levels.
    EXPECT_EQ(second->GetLevel(0)->edgeBuffers[2][1].triangleCount, first->GetLevel(0)->edgeBuffers[2][1].triangleCount);
}
