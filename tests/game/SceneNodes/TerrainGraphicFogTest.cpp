/*
 * Checks how the terrain's fog edge is worked out: a table of distances from a tile's vertices to
 * the 5 x 5 tiles around it, a fade value over time, and the weights a sector derives from
 * explored tiles. The fixture sets up the registry, world and mapper before a sector is made, and
 * its maps outlive the sectors held by the tests. Sector tests hand UpdateFogMorph a vector of
 * tile states, then read the vertex buffer back and compare weights by vertex.
 */
#include "game/SceneNodes/TerrainGraphic.h"

#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/SectorMapper.h"
#include "game/Map/MapData.h"
#include "game/SceneNodes/FogOfWarMap.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "game/SceneNodes/TerrainFogDistanceTable.h"
#include "game/World/World.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Copies the stream out under a read lock. A missing wrapper, a missing buffer or a failed lock
// gives an empty vector, so a caller has to check the size before it indexes. Attach takes over
// the reference that GetBuffer hands out.
std::vector<float> ReadFogMorphWeights(CVertexBufferWrapper* wrapper)
{
    std::vector<float> weights;
    SmartPtr<IGFXBuffer> buffer;
    if (wrapper != nullptr) {
        buffer.Attach(wrapper->GetBuffer());
    }
    void* data = nullptr;
    if (!buffer || FAILED(buffer->Map(GFXLOCK_READ, &data)) || data == nullptr) {
        return weights;
    }
    weights.resize(buffer->GetSize() / sizeof(float));
    std::memcpy(weights.data(), data, weights.size() * sizeof(float));
    buffer->Unmap();
    return weights;
}

// One sector of 16 x 16 tiles, vertsPerTile a tile side; its fog grid is
// 20 x 20 tiles with the sector's tile (0, 0) at (2, 2).
class TerrainFogTest : public SceneNodeGraphicsTest
{
protected:
    TerrainFogTest() : scene(CreateScene())
    {
        InitializeSceneNodeRegistry();
        CreateWorldObject();
        GetWorld()->LocalPlayerIndex = 0;
        mapper.Initialize(100, 100, 16, 16, 1, 1);
    }
    ~TerrainFogTest() override
    {
        // Sectors are locals of the test bodies, so they are gone by now; the maps then go before
        // the world object does.
        ShutdownSceneNodeRegistry();
        maps.clear();
        DestroyWorldObject();
    }

    // vertsPerTile counts both ends of a tile's side: 5 gives 4 steps a tile and 16 * 4 + 1 = 65
    // vertices a sector side. The map is also stored in maps because the sector is handed only a
    // raw pointer.
    SmartPtr<CTerrainGraphic> Make(uint32_t vertsPerTile = 5)
    {
        SmartPtr<CMapData> map(new CMapData());
        map->Initialize(16, 16, vertsPerTile, vertsPerTile, 100.0f, 100.0f, 16, 16, 1600.0f, 1600.0f);
        maps.push_back(map);
        SmartPtr<CTerrainGraphic> terrain;
        terrain.Attach(CreateTerrainGraphic(scene.get(), map.Get(), &mapper, 0, 0, 30.0f, 4.0f, 4.0f, 0));
        return terrain;
    }

    static constexpr int32_t GRID = 20;
    std::unique_ptr<CScene> scene;
    CSectorMapper mapper;
    std::vector<SmartPtr<CMapData>> maps;
};
} // namespace

TEST(TerrainFogDistanceTable, DistancesRunFromTheVertexToTheNeighbourCentres)
{
    std::shared_ptr<const STerrainFogDistanceTable> table = GetTerrainFogDistanceTable(5, 5);
    ASSERT_EQ(table->distances.size(), 25u * 25u);
    // Position 0 is the tile's corner (-0.5, -0.5); 12 its centre.
    EXPECT_NEAR(table->GetDistance(0, 2), std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(table->GetDistance(0, 1), std::sqrt(0.5f), 1e-5f);
    // Neighbour 0 is the tile itself, so neighbours are not numbered row by row from a corner of
    // the 5 x 5 block.
    EXPECT_FLOAT_EQ(table->GetDistance(12, 0), 0.0f);
    EXPECT_FLOAT_EQ(table->GetDistance(12, 10), 2.0f);
    // One vertex a tile lies at the centre: no division by its span.
    std::shared_ptr<const STerrainFogDistanceTable> single = GetTerrainFogDistanceTable(1, 1);
    ASSERT_EQ(single->distances.size(), 25u);
    EXPECT_FLOAT_EQ(single->GetDistance(0, 1), 1.0f);
    EXPECT_EQ(GetTerrainFogDistanceTable(5, 5), table);
    ResetTerrainFogDistanceTable();
    // The first table is still held here, so a new one cannot reuse its address and the inequality
    // proves a rebuild.
    EXPECT_NE(GetTerrainFogDistanceTable(5, 5), table);
}

TEST(TerrainFogFade, EasesFromZeroToOne)
{
    struct SCase { const char* name; float time; float length; float value; };
    // A time of 0.2 out of 0.4 is half the fade. The last case would be 0 / 0 and has to count as
    // finished instead.
    const SCase cases[] = {
        {"start", 0.0f, 0.4f, 0.0f},
        {"middle", 0.2f, 0.4f, 0.5f},
        {"end", 0.4f, 0.4f, 1.0f},
        {"past the end", 0.5f, 0.4f, 1.0f},
        {"no length", 0.0f, 0.0f, 1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(GetTerrainFogFadeValue(c.time, c.length), c.value, 1e-6f);
    }
}

TEST_F(TerrainFogTest, MapsOfOtherVerticesPerTileGetTheirOwnTable)
{
    SmartPtr<CTerrainGraphic> five = Make(5);
    SmartPtr<CTerrainGraphic> three = Make(3);
    ASSERT_NE(five->GetFogDistanceTable(), nullptr);
    ASSERT_NE(three->GetFogDistanceTable(), nullptr);
    EXPECT_EQ(five->GetFogDistanceTable()->verticesX, 5);
    EXPECT_EQ(three->GetFogDistanceTable()->verticesX, 3);
    EXPECT_EQ(three->GetFogDistanceTable()->distances.size(), 9u * 25u);
}

TEST_F(TerrainFogTest, WeightsFollowTheDistanceToExploredTiles)
{
    SmartPtr<CTerrainGraphic> terrain = Make();
    ASSERT_NE(terrain->GetFogOfWarMap(), nullptr);
    ASSERT_NE(terrain->GetFogMorphVertexBuffer(), nullptr);
    // Vertex (c, r) of the sector lies in tile (c / 4, r / 4), at fog grid
    // (2 + c / 4, 2 + r / 4).
    struct SCase { const char* name; int32_t gridX; int32_t gridY; int32_t column; int32_t row; float weight; };
    // Distances run in tiles from the vertex to the explored tile's centre. The second case is
    // sqrt(0.5) away and keeps full weight, the third is 2 away and gets half, the fourth 2.5 and
    // the last sqrt(8), both zero.
    const SCase cases[] = {
        {"on an explored tile", 2, 2, 1, 1, 1.0f},
        {"corner beside an explored diagonal", 1, 1, 0, 0, 1.0f},
        {"centre two tiles away", 2, 0, 2, 2, 0.5f},
        {"two and a half tiles away", 4, 2, 0, 2, 0.0f},
        {"far corner of the ring", 0, 0, 2, 2, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> states(GRID * GRID, 0);
        states[size_t(c.gridY * GRID + c.gridX)] = 1;
        ASSERT_EQ(terrain->UpdateFogMorph(states), 0);
        const std::vector<float> weights = ReadFogMorphWeights(terrain->GetFogMorphVertexBuffer());
        ASSERT_EQ(weights.size(), 65u * 65u);
        EXPECT_NEAR(weights[size_t(c.row * 65 + c.column)], c.weight, 1e-5f);
    }
}

TEST_F(TerrainFogTest, StatesOutsideTheGridCountAsUnexplored)
{
    SmartPtr<CTerrainGraphic> terrain = Make();
    // Short of the grid: the missing tiles are read as unexplored, not past the end.
    std::vector<uint8_t> states(GRID * 3, 2);
    // Three rows of 20 states cover fog rows 0 to 2. State 2 earns full weight, just as state 1
    // does in the test above.
    ASSERT_EQ(terrain->UpdateFogMorph(states), 0);
    const std::vector<float> weights = ReadFogMorphWeights(terrain->GetFogMorphVertexBuffer());
    ASSERT_EQ(weights.size(), 65u * 65u);
    // Row 0 of the sector is fog row 2, explored; row 64 (fog row 18) is far.
    EXPECT_FLOAT_EQ(weights[0], 1.0f);
    EXPECT_FLOAT_EQ(weights[64u * 65u], 0.0f);
}

TEST_F(TerrainFogTest, TheStreamNeedsItsBufferAndAMap)
{
    SmartPtr<CTerrainGraphic> bare(new CTerrainGraphic());
    EXPECT_EQ(bare->UpdateFogMorph(), E_FAIL);
    EXPECT_EQ(bare->CreateFogOfWarMap(), 0);
    // Without map data this reports success and still makes no buffer, so the pointer, not the
    // result, tells whether there is a stream.
    EXPECT_EQ(bare->CreateFogMorphVertexBuffer(), S_OK);
    EXPECT_EQ(bare->GetFogMorphVertexBuffer(), nullptr);
}
