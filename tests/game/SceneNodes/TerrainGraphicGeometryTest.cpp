/*
 * Checks the geometry of a terrain sector: vertex levels, morph targets, the section and local
 * vertex streams, the choice of level of detail, edge stitching and bounding boxes. A test calls
 * MakeMap, then Make, which fills a sector's streams once from the map; later height changes reach
 * the stream only through a refill. For drawing, Update opens a frame, UpdateLevelOfDetail picks
 * the level for an eye, UpdateEdgeMask compares it with the neighbours, and GetGeometryBuffers
 * lists the index buffers that follow from both. Buffers are read back as raw vertices and
 * compared by row and column.
 */
#include "game/SceneNodes/TerrainGraphic.h"

#include "engine/BoundingBox.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Map/MapData.h"
#include "game/Map/MapDataRecords.h"
#include "game/OrvaneShell.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "game/SceneNodes/TerrainCreateSectionVBTask.h"
#include "game/SceneNodes/TerrainLODManager.h"
#include "game/SceneNodes/TerrainNormalmap.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// One stream-1 vertex as the shaders read it.
struct SReadSectionVertex
{
    // The fields are copied straight from the buffer's bytes, so their order and the 28 bytes in
    // total must match the stream. An extra field would change the vertex count that the tests
    // assert.
    float height;
    float vertexLevel;
    float morphTargetHeight;
    float normal[3];
    float previousHeight;
};

// A world map of sectors of tiles of 100 units, player 0 local and every
// tile in sight unless a test hides them.
class TerrainGeometryTest : public SceneNodeGraphicsTest
{
protected:
    TerrainGeometryTest() : scene(CreateScene())
    {
        InitializeSceneNodeRegistry();
        CreateWorldObject();
        GetWorld()->LocalPlayerIndex = 0;
    }
    ~TerrainGeometryTest() override
    {
        // The render pass is chosen by a free function and not per sector, so it is put back to 0
        // here for the tests that follow.
        SelectTerrainRenderPass1(0);
        ShutdownSceneNodeRegistry();
        map = SmartPtr<CMapData>();
        DestroyWorldObject();
    }

    void MakeMap(int32_t across, int32_t down, uint32_t tilesPerSector = 16, uint32_t verticesPerTile = 5)
    {
        mapper.Initialize(100, 100, int32_t(tilesPerSector), int32_t(tilesPerSector), across, down);
        // Turning this on with each new map also undoes a test that had switched it off before
        // calling MakeMap again.
        mapper.GetVisibilityGrid()->SetRevealAll(true);
        map = SmartPtr<CMapData>(new CMapData());
        map->Initialize(tilesPerSector * uint32_t(across), tilesPerSector * uint32_t(down), verticesPerTile,
                        verticesPerTile, 100.0f, 100.0f, tilesPerSector, tilesPerSector,
                        100.0f * float(tilesPerSector), 100.0f * float(tilesPerSector));
    }

    SmartPtr<CTerrainGraphic> Make(int32_t column, int32_t row, float rateX = 4.0f, float rateZ = 4.0f)
    {
        SmartPtr<CTerrainGraphic> terrain;
        terrain.Attach(
            CreateTerrainGraphic(scene.get(), map.Get(), &mapper, column, row, 30.0f, rateX, rateZ, 0));
        return terrain;
    }

    // Heights x * y over the map's vertices: a mean across a diagonal then
    // differs from the mean along the other one.
    void SetProductHeights()
    {
        // This writes the map alone; a section stream keeps its old heights until it is filled
        // again. Tests that compare exact products call it after Make, because the set-up changes
        // heights.
        for (uint32_t y = 0; y < map->GetVertexRows(); ++y) {
            for (uint32_t x = 0; x < map->GetVertexColumns(); ++x) {
                map->GetVertex(x, y)->m_FinalHeight = float(x) * float(y);
            }
        }
    }

    // TVertex has to be a plain struct with the stream's exact stride, since the bytes are copied
    // without conversion. An empty result stands for a missing buffer or a failed lock, so callers
    // assert the size first.
    template <class TVertex>
    static std::vector<TVertex> ReadBuffer(CVertexBufferWrapper* wrapper)
    {
        std::vector<TVertex> vertices;
        SmartPtr<IGFXBuffer> buffer;
        if (wrapper != nullptr) {
            buffer.Attach(wrapper->GetBuffer());
        }
        void* data = nullptr;
        if (!buffer || FAILED(buffer->Map(GFXLOCK_READ, &data)) || data == nullptr) {
            return vertices;
        }
        vertices.resize(buffer->GetSize() / sizeof(TVertex));
        std::memcpy(vertices.data(), data, vertices.size() * sizeof(TVertex));
        buffer->Unmap();
        return vertices;
    }

    std::unique_ptr<CScene> scene;
    CSectorMapper mapper;
    SmartPtr<CMapData> map;
};
} // namespace

TEST_F(TerrainGeometryTest, VertexLevelIsTheCoarsestGridHoldingTheVertex)
{
    MakeMap(1, 1);
    SmartPtr<CTerrainGraphic> terrain = Make(0, 0);
    ASSERT_EQ(terrain->GetLODManager()->GetLevelCount(), 7u);
    struct SCase { int32_t column; int32_t row; float level; };
    // A sector side has 64 = 2^6 steps, hence levels 0 to 6. The level is the number of times 2
    // divides both coordinates: 16 and 48 share 2^4, which gives 4, while 2 and 4 share only 2^1,
    // which gives 1. Zero is divisible at every level, so (32, 0) is limited by the 32 alone, and
    // one odd coordinate is enough for 0.
    const SCase cases[] = {
        {0, 0, 6.0f}, {64, 0, 6.0f}, {0, 64, 6.0f}, {64, 64, 6.0f}, {32, 32, 5.0f}, {32, 0, 5.0f},
        {16, 48, 4.0f}, {2, 2, 1.0f}, {2, 4, 1.0f}, {1, 1, 0.0f}, {2, 1, 0.0f}, {63, 64, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "vertex " << c.column << ", " << c.row);
        EXPECT_FLOAT_EQ(terrain->GetVertexLevel(c.column, c.row), c.level);
    }
}

TEST_F(TerrainGeometryTest, MorphTargetsLieBetweenTheCoarseNeighbours)
{
    MakeMap(1, 1);
    SmartPtr<CTerrainGraphic> terrain = Make(0, 0);
    SetProductHeights();
    struct SCase { const char* name; int32_t column; int32_t row; int32_t level; float height; };
    // h is 2 to the power of the level. At (1, 1) the neighbours are (0, 0) and (2, 2), so the
    // mean is (0 + 4) / 2 = 2. At (33, 31) they are (32, 32) and (34, 30), so it is (1024 + 1020)
    // / 2 = 1022, one below the product. The diagonal therefore depends on the quarter of the
    // sector, and a wrong one would miss by 2 * h * h.
    const SCase cases[] = {
        // x * y: along a row or column the mean is the vertex's own product;
        // across a diagonal it is c * r + h * h, across the other c * r - h * h.
        {"along the row", 1, 2, 0, 2.0f},
        {"along the column", 2, 1, 0, 2.0f},
        {"diagonal, lower left quarter", 1, 1, 0, 2.0f},
        {"other diagonal, lower right quarter", 33, 31, 0, 33.0f * 31.0f - 1.0f},
        {"other diagonal, upper left quarter", 31, 33, 0, 31.0f * 33.0f - 1.0f},
        {"diagonal, upper right quarter", 33, 33, 0, 33.0f * 33.0f + 1.0f},
        {"level 4 along the row", 16, 32, 4, 16.0f * 32.0f},
        {"centre morphs across the whole sector", 32, 32, 5, 64.0f * 64.0f / 2.0f},
        {"coarsest level has none", 0, 0, 6, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(terrain->GetMorphTargetHeight(c.column, c.row, c.level), c.height);
    }
}

TEST_F(TerrainGeometryTest, SectionStreamCarriesHeightsLevelsMorphTargetsAndThePreviousHeights)
{
    MakeMap(1, 1);
    SmartPtr<CTerrainGraphic> terrain = Make(0, 0);
    ASSERT_TRUE(terrain->IsSectionReady());
    SetProductHeights();
    // This is the second fill, since Make already did the first. The previous heights checked
    // below exist only because of that order.
    ASSERT_EQ(terrain->CreateSectionVertexBuffer(), 0);
    std::vector<SReadSectionVertex> first = ReadBuffer<SReadSectionVertex>(terrain->GetSectionVertexBuffer());
    ASSERT_EQ(first.size(), 65u * 65u);
    // The stream is stored row by row, 65 vertices to a row.
    auto at = [](int32_t column, int32_t row) { return size_t(row) * 65 + size_t(column); };
    // The set-up's fill saw flat ground: the refill remembers it.
    EXPECT_FLOAT_EQ(first[at(10, 20)].height, 200.0f);
    // Zero is the flat height of the first fill, not the 200 the map holds now.
    EXPECT_FLOAT_EQ(first[at(10, 20)].previousHeight, 0.0f);
    EXPECT_FLOAT_EQ(first[at(1, 1)].vertexLevel, 0.0f);
    EXPECT_FLOAT_EQ(first[at(32, 32)].vertexLevel, 5.0f);
    EXPECT_FLOAT_EQ(first[at(1, 1)].morphTargetHeight, 2.0f);
    EXPECT_FLOAT_EQ(first[at(64, 64)].morphTargetHeight, 30.0f);   // a corner sinks to the water
    EXPECT_FLOAT_EQ(first[at(64, 33)].morphTargetHeight, 64.0f * 33.0f);   // an edge keeps its height
    EXPECT_FLOAT_EQ(terrain->GetMinHeight(), 0.0f);
    EXPECT_FLOAT_EQ(terrain->GetMaxHeight(), 64.0f * 64.0f);

    // A device restore fills the stream again from the map, the heights of
    // the fill before becoming the previous ones.
    map->GetVertex(10, 20)->m_FinalHeight = 7.0f;
    // The map was changed at just this vertex, so a 7 with a previous height of 200 shows that the
    // restore read the map again and carried over the last fill's value, not the first fill's 0.
    EXPECT_EQ(terrain->Restore(), S_OK);
    EXPECT_TRUE(terrain->IsSectionReady());
    std::vector<SReadSectionVertex> second = ReadBuffer<SReadSectionVertex>(terrain->GetSectionVertexBuffer());
    ASSERT_EQ(second.size(), 65u * 65u);
    EXPECT_FLOAT_EQ(second[at(10, 20)].height, 7.0f);
    EXPECT_FLOAT_EQ(second[at(10, 20)].previousHeight, 200.0f);
}

TEST_F(TerrainGeometryTest, EachRefillsNormalTextureWaitsAsTheNextOne)
{
    MakeMap(1, 1);
    SmartPtr<CTerrainGraphic> terrain = Make(0, 0);
    ASSERT_NE(terrain->GetNormalmap(), nullptr);
    SmartPtr<CTextureWrapper> current;
    // Attach takes over the reference from the getter. Holding it also keeps the old texture
    // alive, so the pointer comparisons below cannot be fooled by a reused address.
    current.Attach(terrain->GetNormalTexture());
    ASSERT_TRUE(current);
    EXPECT_EQ(terrain->IsSwapPending(), 0);
    // The refill makes its own normal texture but leaves the current one in use; the new one waits
    // until a swap, which this test does not trigger.
    ASSERT_EQ(terrain->CreateSectionVertexBuffer(), 0);
    SmartPtr<CTextureWrapper> next;
    next.Attach(terrain->GetNextNormalTexture());
    ASSERT_TRUE(next);
    EXPECT_NE(next.Get(), current.Get());
    EXPECT_EQ(terrain->IsSwapPending(), 1);
    SmartPtr<CTextureWrapper> still;
    still.Attach(terrain->GetNormalTexture());
    EXPECT_EQ(still.Get(), current.Get());
}

TEST_F(TerrainGeometryTest, TheLocalStreamIsSharedByNameAndEachNameFilled)
{
    MakeMap(2, 1);
    // Positions in this stream are relative to the sector, so sectors in different columns can
    // share one buffer as long as vertex count and texture rates agree.
    SmartPtr<CTerrainGraphic> a = Make(0, 0, 4.0f, 8.0f);
    SmartPtr<CTerrainGraphic> b = Make(1, 0, 4.0f, 8.0f);
    // Rates swapped: the same product of rates and vertices, other contents.
    SmartPtr<CTerrainGraphic> swapped = Make(1, 0, 8.0f, 4.0f);
    ASSERT_NE(a->GetLocalVertexBuffer(), nullptr);
    EXPECT_EQ(a->GetLocalVertexBuffer(), b->GetLocalVertexBuffer());
    // The name is the key for sharing: 65 * 65 = 4225 vertices, then the x rate and the z rate.
    // Both rates have to appear, since 4 * 8 and 8 * 4 give the same product but different texture
    // coordinates.
    EXPECT_STREQ(a->GetLocalVertexBuffer()->GetName().c_str(), "TerrainLocalVertBuffer_4225_4_8");
    ASSERT_NE(swapped->GetLocalVertexBuffer(), a->GetLocalVertexBuffer());
    struct SLocalVertex { float x, z, u, v; };
    struct SCase { const char* name; CTerrainGraphic* terrain; float lastU; float lastV; };
    const SCase cases[] = {{"rates 4 and 8", a.Get(), 4.0f, 8.0f}, {"rates 8 and 4", swapped.Get(), 8.0f, 4.0f}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SLocalVertex> vertices = ReadBuffer<SLocalVertex>(c.terrain->GetLocalVertexBuffer());
        ASSERT_EQ(vertices.size(), 65u * 65u);
        // Index 65 + 1 is row 1, column 1. Tiles of 100 units with 4 steps put it at 25, 25.
        EXPECT_FLOAT_EQ(vertices[65 + 1].x, 25.0f);
        EXPECT_FLOAT_EQ(vertices[65 + 1].z, 25.0f);
        // The texture coordinates reach the full rate at the sector's far corner.
        EXPECT_NEAR(vertices.back().u, c.lastU, 1e-4f);
        EXPECT_NEAR(vertices.back().v, c.lastV, 1e-4f);
        EXPECT_FLOAT_EQ(vertices.back().x, 1600.0f);
    }
}

TEST_F(TerrainGeometryTest, LevelOfDetailFollowsTheEyesDistanceInBands)
{
    MakeMap(1, 1);
    SmartPtr<CTerrainGraphic> terrain = Make(0, 0);
    struct SCase { const char* name; float height; int32_t level; float morph; };
    // 7 levels: bands of 40000 / 5 = 8000 units from the sector's centre.
    const SCase cases[] = {
        {"at the centre", 0.0f, 0, 0.0f},
        {"half way through band 0", 4000.0f, 0, 0.5f},
        {"band 1 begins", 8000.0f, 1, 0.0f},
        {"20000 away", 20000.0f, 2, 0.5f},
        {"past the last band", 50000.0f, 5, 0.0f},
        {"an eye at no real distance", std::nanf(""), 5, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Update opens a new frame. Without it the sector would keep the level of the case before
        // and ignore the new eye.
        terrain->Update(0.0f);
        const float eye[3] = {800.0f, c.height, 800.0f};
        EXPECT_EQ(terrain->UpdateLevelOfDetail(eye), c.level);
        EXPECT_NEAR(terrain->GetMorphValue(), c.morph, 1e-5f);
    }
    // Once a frame: a second eye in the same frame changes nothing.
    const float near[3] = {800.0f, 0.0f, 800.0f};
    // By distance this eye would get level 0; the 5 is left over from the last case.
    EXPECT_EQ(terrain->UpdateLevelOfDetail(near), 5);

    // The cloth map draws the coarsest level, fully morphed.
    SelectTerrainRenderPass1(1);
    terrain->Update(0.0f);
    // The same eye sits at the centre, so the pass overrides the distance entirely.
    EXPECT_EQ(terrain->UpdateLevelOfDetail(near), 6);
    EXPECT_FLOAT_EQ(terrain->GetMorphValue(), 1.0f);
    SelectTerrainRenderPass1(0);
}

TEST_F(TerrainGeometryTest, UnexploredSectorsAndShortLadders)
{
    MakeMap(1, 1);
    mapper.GetVisibilityGrid()->SetRevealAll(false);
    SmartPtr<CTerrainGraphic> unseen = Make(0, 0);
    ASSERT_EQ(unseen->GetFogState(), 0);
    const float eye[3] = {800.0f, 0.0f, 800.0f};
    // The eye is at the sector's centre, which would mean level 0 if the sector were explored. Fog
    // state 0 forces the coarsest level instead.
    EXPECT_EQ(unseen->UpdateLevelOfDetail(eye), 6);

    // Sectors of one tile of 3 vertices a side: two levels, no band
    // between them.
    MakeMap(1, 1, 1, 3);
    // Seven levels share five bands, so two levels leave none and a band width of 40000 / 0 has to
    // be avoided. Any far eye then gets the last level with no morph.
    SmartPtr<CTerrainGraphic> small = Make(0, 0);
    ASSERT_EQ(small->GetLODManager()->GetLevelCount(), 2u);
    const float far[3] = {100.0f, 900000.0f, 100.0f};
    EXPECT_EQ(small->UpdateLevelOfDetail(far), 1);
    EXPECT_FLOAT_EQ(small->GetMorphValue(), 0.0f);

    SmartPtr<CTerrainGraphic> bare(new CTerrainGraphic());
    // A sector without map data has no levels to choose from and reports 0.
    EXPECT_EQ(bare->UpdateLevelOfDetail(eye), 0);
    EXPECT_FLOAT_EQ(bare->GetMorphValue(), 0.0f);
}

TEST_F(TerrainGeometryTest, CoarserNeighboursAreStitchedWithTheirEdgeStrips)
{
    // A column of two sectors, centres at z 800 and 2400.
    MakeMap(1, 2);
    SmartPtr<CTerrainGraphic> south = Make(0, 0);
    SmartPtr<CTerrainGraphic> north = Make(0, 1);
    // Slot 6 holds the neighbour towards +z and slot 1 the one towards -z, so the two calls
    // describe the same shared border from both sides.
    south->SetNeighbour(6, north.Get());
    north->SetNeighbour(1, south.Get());
    struct SCase
    {
        const char* name;
        CTerrainGraphic* terrain;
        float eyeZ;
        int32_t mask;
        int32_t side;   // of the edge strip drawn, -1 for none
    };
    // With bands of 8000, 14800 is level 1 and 16400 level 2. The mask has bit 1 << side set for a
    // coarser neighbour: side 2 gives 4 and side 3 gives 8. Only the finer sector adapts its
    // border, so the coarser one has mask 0.
    const SCase cases[] = {
        // 14800 from the nearer centre (level 1), 16400 from the other (level 2).
        {"+z neighbour coarser", south.Get(), -14000.0f, 4, 2},
        {"-z neighbour coarser", north.Get(), 17200.0f, 8, 3},
        {"the coarser one stitches nothing", north.Get(), -14000.0f, 0, -1},
        {"neighbours at the same level", south.Get(), 1600.0f, 0, -1},
    };
    std::vector<const STerrainLODIndexBuffer*> buffers;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sectors need a new frame, because the neighbour's level is part of the result and
        // would otherwise still belong to the previous eye.
        south->Update(0.0f);
        north->Update(0.0f);
        const float eye[3] = {800.0f, 0.0f, c.eyeZ};
        const int32_t level = c.terrain->UpdateLevelOfDetail(eye);
        // The neighbour's UpdateLevelOfDetail is not called here. UpdateEdgeMask takes the eye so
        // that it can settle the neighbour's level itself.
        EXPECT_EQ(c.terrain->UpdateEdgeMask(eye), c.mask);
        c.terrain->GetGeometryBuffers(buffers);
        const STerrainLODLevel* record = c.terrain->GetLODManager()->GetLevel(uint32_t(level));
        ASSERT_NE(record, nullptr);
        // The vector is reused between cases, so a count of 1 after a count of 2 also shows that
        // the call replaces its contents and does not append.
        ASSERT_EQ(buffers.size(), c.side < 0 ? 1u : 2u);
        // The entries point into the level records of the LOD manager, which is why addresses can
        // be compared. The centre buffer is picked by mask, leaving out the border that the strip
        // fills.
        EXPECT_EQ(buffers[0], &record->centreBuffers[size_t(c.mask)]);
        if (c.side >= 0) {
            EXPECT_EQ(buffers[1], &record->edgeBuffers[c.side][0]);
        }
    }
    // The two sectors refer to each other, so the links are cut before the local pointers go out
    // of scope.
    south->ReleaseNeighbours();
    north->ReleaseNeighbours();
}

TEST_F(TerrainGeometryTest, EdgeSectorsBoxesReachTenSectorsPastTheMap)
{
    MakeMap(3, 1);
    struct SCase { const char* name; int32_t column; float minX; float maxX; };
    // Coordinates are relative to the sector, so each box covers 0 to 1600 before it is widened.
    // Ten sectors of 1600 add 16000 on an outer side: 0 - 16000 on the left, 1600 + 16000 = 17600
    // on the right.
    const SCase cases[] = {
        {"first column", 0, -16000.0f, 1600.0f},
        {"inner column", 1, 0.0f, 1600.0f},
        {"last column", 2, 0.0f, 17600.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CTerrainGraphic> terrain = Make(c.column, 0);
        // After the set-up, whose refresh smooths the heights.
        SetProductHeights();
        ASSERT_EQ(terrain->CreateSectionVertexBuffer(), 0);
        CBoundingBox box;
        ASSERT_NE(terrain->GetLocalBoundingBox(&box), nullptr);
        EXPECT_FLOAT_EQ(box.GetMin().x, c.minX);
        EXPECT_FLOAT_EQ(box.GetMax().x, c.maxX);
        // One row of sectors: the first row and the last.
        EXPECT_FLOAT_EQ(box.GetMin().z, -16000.0f);
        EXPECT_FLOAT_EQ(box.GetMax().z, 17600.0f);
        EXPECT_FLOAT_EQ(box.GetMax().y, terrain->GetMaxHeight());
        // This keeps the height comparison above from passing on a sector that is still flat.
        EXPECT_GT(terrain->GetMaxHeight(), 0.0f);
    }
}

TEST_F(TerrainGeometryTest, AOneSectorMapIsEdgeOnEverySideAndDrawsItsCentreAlone)
{
    MakeMap(1, 1);
    SmartPtr<CTerrainGraphic> terrain = Make(0, 0);
    ASSERT_TRUE(terrain->IsSectionReady());
    CBoundingBox box;
    ASSERT_NE(terrain->GetLocalBoundingBox(&box), nullptr);
    EXPECT_FLOAT_EQ(box.GetMin().x, -16000.0f);
    EXPECT_FLOAT_EQ(box.GetMin().z, -16000.0f);
    EXPECT_FLOAT_EQ(box.GetMax().x, 17600.0f);
    EXPECT_FLOAT_EQ(box.GetMax().z, 17600.0f);
    const float eye[3] = {800.0f, 20000.0f, 800.0f};
    terrain->UpdateLevelOfDetail(eye);
    // A side at the map's edge has no neighbour and never counts as coarser, so no strip is drawn.
    EXPECT_EQ(terrain->UpdateEdgeMask(eye), 0);
    std::vector<const STerrainLODIndexBuffer*> buffers;
    terrain->GetGeometryBuffers(buffers);
    ASSERT_EQ(buffers.size(), 1u);
    // 20000 / 8000 = 2.5, hence level 2, and mask 0 selects the first centre buffer.
    EXPECT_EQ(buffers[0], &terrain->GetLODManager()->GetLevel(2)->centreBuffers[0]);
}

TEST_F(TerrainGeometryTest, BasicModeSectorsAreFlatQuadsAtTheWaterLevel)
{
    MakeMap(1, 1);
    SetProductHeights();
    CreateGameShell();
    ASSERT_NE(GetOrvaneShell(), nullptr);
    // The test takes ownership of the shell that CreateGameShell made. It is declared before the
    // sector and therefore destroyed after it.
    std::unique_ptr<COrvaneShell> shell(GetOrvaneShell());
    // The option has to be parsed before Make, because the set-up decides the size of the vertex
    // grid.
    shell->ParseCommandLine("-BASIC");
    SmartPtr<CTerrainGraphic> terrain = Make(0, 0);
    EXPECT_EQ(terrain->GetVertexCountX(), 2);
    EXPECT_EQ(terrain->GetNormalmap(), nullptr);
    std::vector<SReadSectionVertex> vertices = ReadBuffer<SReadSectionVertex>(terrain->GetSectionVertexBuffer());
    ASSERT_EQ(vertices.size(), 4u);
    for (const SReadSectionVertex& vertex : vertices) {
        // The map holds product heights, so 30 can only come from the water level passed to Make.
        EXPECT_FLOAT_EQ(vertex.height, 30.0f);
        EXPECT_FLOAT_EQ(vertex.morphTargetHeight, 30.0f);
        EXPECT_FLOAT_EQ(vertex.normal[1], 1.0f);
    }
    EXPECT_FLOAT_EQ(terrain->GetMinHeight(), 30.0f);
    EXPECT_FLOAT_EQ(terrain->GetMaxHeight(), 30.0f);
}

TEST_F(TerrainGeometryTest, GridsPastSixteenBitIndicesAreRefused)
{
    // 40 tiles of 9 vertices: 321 x 321 vertices.
    MakeMap(1, 1, 40, 9);
    CTestLog log;
    SmartPtr<CTerrainGraphic> terrain(new CTerrainGraphic());
    // 40 tiles of 8 steps give 321 vertices a side and 321 * 321 = 103041 in all, more than the
    // 65536 a 16-bit index can address. The result 1 means failure here.
    EXPECT_EQ(terrain->SetMapData(map.Get(), &mapper, 0, 0, 30.0f, 4.0f, 4.0f), 1);
    EXPECT_EQ(log.Count("ERROR: CTerrainGraphic::SetMapData"), 1u);
    // A refused map leaves the sector empty, so the later fill fails as well and no buffer
    // appears.
    EXPECT_EQ(terrain->GetVertexCountX(), 0);
    EXPECT_EQ(terrain->CreateSectionVertexBuffer(), 1);
    EXPECT_EQ(terrain->GetSectionVertexBuffer(), nullptr);
}

TEST_F(TerrainGeometryTest, SectionTasksCompleteOnceTheirWorkIsDone)
{
    MakeMap(1, 1);
    SmartPtr<CTerrainGraphic> terrain = Make(0, 0);
    SmartPtr<CTerrainGraphic> bare(new CTerrainGraphic());
    struct SCase { const char* name; CTerrainGraphic* terrain; };
    const SCase cases[] = {{"no target", nullptr}, {"no map data", bare.Get()}, {"a set-up sector", terrain.Get()}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CTerrainCreateSectionVBTask> task(new CTerrainCreateSectionVBTask(c.terrain));
        // True means there is nothing left to do. A task without a target or without map data must
        // report it too, as repeating it could not change the outcome.
        EXPECT_TRUE(task->PerformTask());
    }
}
