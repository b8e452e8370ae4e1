/*
 * Checks the water of one map sector: the choice of technique and shore zoom, the quad, the
 * textures and the shoreline along its coast. Free functions are called directly; the rest uses a
 * fixture in which a test makes a map, sets heights and tile categories, and then calls Make,
 * which builds the ground and then the water over it. Changes to the map belong before Make; later
 * ones need a change mark and an Update. Textures and the shore buffer are read back from the
 * device. Pass selectors, shore zoom and refresh flag outlive a call, so their order matters.
 */
#include "game/SceneNodes/WaterGraphic.h"

#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/SectorMapper.h"
#include "game/Map/MapData.h"
#include "game/Map/MapDataRecords.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/Shell/AlwaysRefresh.h"
#include "game/World/World.h"
#include "tests/game/Map/MapTestTerrain.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// The texels of a texture, row by row, 1 or 4 bytes each.
std::vector<uint8_t> ReadWaterTextureBytes(CTextureWrapper* texture, uint32_t* width, uint32_t* height,
                                           uint32_t* format)
{
    // On failure the result is empty and the three outputs are left untouched. The callers start
    // them at 0, so their size checks fail before a byte is indexed.
    std::vector<uint8_t> bytes;
    SmartPtr<IGFXTexture> device;
    if (texture != nullptr) {
        // GetTexture returns a reference, which Attach adopts and the smart pointer releases on
        // each way out.
        device.Attach(texture->GetTexture());
    }
    GFXSurfaceDesc desc;
    GFXLockedRect locked;
    if (!device || FAILED(device->GetLevelDesc(0, &desc)) ||
        FAILED(device->LockRect(GFXLOCK_READ, 0, &locked, nullptr))) {
        return bytes;
    }
    const uint32_t texel = desc.format == GFXFMT_L8 ? 1 : 4;
    for (uint32_t y = 0; y < desc.height; ++y) {
        // Rows in the locked memory lie pitch bytes apart, which can be more than the texels need.
        // Copying row by row drops the padding, so callers can index with (y * width + x) * texel.
        const auto* row = static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch);
        bytes.insert(bytes.end(), row, row + desc.width * texel);
    }
    device->UnlockRect(0);
    *width = desc.width;
    *height = desc.height;
    *format = desc.format;
    return bytes;
}

// A map of across x down sectors of 16 x 16 tiles of 100 units, all land at
// one height until a test says otherwise.
class WaterGraphicTest : public SceneNodeGraphicsTest
{
protected:
    // The scene exists before the body runs. The node registry, the world and the terrain types
    // must be ready before Make creates a graphic.
    WaterGraphicTest() : scene(CreateScene())
    {
        InitializeSceneNodeRegistry();
        CreateWorldObject();
        GetWorld()->LocalPlayerIndex = 0;
        types.AddOnePerCategory();
        types.Finish();
        // The pass selectors are process-wide: another test may have left one set.
        SelectTerrainRenderPass1(0);
        SelectTerrainRenderPass2(0);
    }
    ~WaterGraphicTest() override
    {
        // Releases by hand, in order: the water before the ground it was made with, both before
        // the registry shuts down, and the map before the world goes. Left to the members' own
        // destructors, these releases would come after this body, with registry and world already
        // gone.
        water = SmartPtr<CWaterGraphic>();
        terrain = SmartPtr<CTerrainGraphic>();
        ShutdownSceneNodeRegistry();
        map = SmartPtr<CMapData>();
        DestroyWorldObject();
    }

    void MakeMap(int32_t across, int32_t down, float height)
    {
        // The mapper and the map must describe the same grid. With three sectors a side that is 48
        // x 48 tiles, each sector 1600 units wide, so sector (1, 1) holds tiles 16 to 31.
        mapper.Initialize(100, 100, 16, 16, across, down);
        map = SmartPtr<CMapData>(new CMapData());
        map->Initialize(uint32_t(16 * across), uint32_t(16 * down), 5, 5, 100.0f, 100.0f, 16, 16, 1600.0f,
                        1600.0f);
        SetHeights(height);
    }

    // Writes the heights straight into the vertices and marks nothing as changed, so water that
    // already exists does not learn of it from here.
    void SetHeights(float height)
    {
        // A tile has five vertices a side and shares its border ones with its neighbours, which
        // makes four steps a tile and one closing vertex: 48 tiles give 193, hence the inclusive
        // bound.
        for (uint32_t vy = 0; vy <= uint32_t(4 * map->GetHeight()); ++vy) {
            for (uint32_t vx = 0; vx <= uint32_t(4 * map->GetWidth()); ++vx) {
                if (SMapVertex* vertex = map->GetVertex(vx, vy)) {
                    vertex->m_FinalHeight = height;
                    vertex->m_BaseHeight = height;
                }
            }
        }
    }

    // In these tests category 1 is a water tile and category 0 is land.
    void FillCategory(int32_t category)
    {
        for (uint32_t y = 0; y < map->GetHeight(); ++y) {
            for (uint32_t x = 0; x < map->GetWidth(); ++x) {
                map->SetTileTerrainCategory(x, y, category);
            }
        }
    }

    void Make(int32_t column, int32_t row, float waterLevel = 50.0f)
    {
        // The ground comes first because the water takes it as a parameter, hands it the
        // transparency texture and shares its fog mapping.
        terrain.Attach(CreateTerrainGraphic(scene.get(), map.Get(), &mapper, column, row, 30.0f, 4.0f, 4.0f, 0));
        water.Attach(CreateWaterGraphic(scene.get(), map.Get(), &mapper, column, row, terrain.Get(), waterLevel));
    }

    CScopedTerrainTypes types;
    std::unique_ptr<CScene> scene;
    CSectorMapper mapper;
    SmartPtr<CMapData> map;
    SmartPtr<CTerrainGraphic> terrain;
    SmartPtr<CWaterGraphic> water;
};
} // namespace

TEST(WaterGraphicShared, TechniqueByFogStateMapAndTransition)
{
    struct SCase { int32_t fog; int32_t map; int32_t transition; const char* technique; };
    // The twelve rows are the full set of three fog states, with and without a map, with and
    // without a transition. Fog state 0 ignores the transition, state 1 names both fog and
    // transition, and state 2 drops the fog part. Without map and transition, states 0 and 1 share
    // one name.
    const SCase cases[] = {
        {0, 1, 0, "DrawWater_FogOfWarOnly_TransparencyMap"},
        {1, 1, 0, "DrawWater_FogOfWar_TransparencyMap"},
        {2, 1, 0, "DrawWater_TransparencyMap"},
        {0, 0, 0, "DrawWater_FogOfWar"},
        {1, 0, 0, "DrawWater_FogOfWar"},
        {2, 0, 0, "DrawWater_Basic"},
        {0, 1, 1, "DrawWater_FogOfWarOnly_TransparencyMap"},
        {1, 1, 1, "DrawWater_Transition_FogOfWar_TransparencyMap"},
        {2, 1, 1, "DrawWater_Transition_TransparencyMap"},
        {0, 0, 1, "DrawWater_FogOfWar"},
        {1, 0, 1, "DrawWater_Transition_FogOfWar"},
        {2, 0, 1, "DrawWater_Transition"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.technique);
        EXPECT_STREQ(GetWaterTechniqueName(c.fog, c.map, c.transition), c.technique);
    }
}

TEST(WaterGraphicShared, ZoomLevelByCameraHeight)
{
    struct SCase { float height; float level; int32_t transition; float next; float fraction; };
    // The level halves from 8 to 1 as the camera rises, with blends in between. The blend from 8
    // to 4 begins at 500 with fraction 0 and is at 0.5 by 750, a rise of 0.5 per 250 units.
    const SCase cases[] = {
        {100.0f, 8.0f, 0, 0.0f, 0.0f},  {500.0f, 8.0f, 1, 4.0f, 0.0f},   {750.0f, 8.0f, 1, 4.0f, 0.5f},
        {1200.0f, 4.0f, 0, 0.0f, 0.0f}, {1750.0f, 4.0f, 1, 2.0f, 0.5f},  {2500.0f, 2.0f, 0, 0.0f, 0.0f},
        {3500.0f, 2.0f, 1, 1.0f, 0.5f}, {4000.0f, 1.0f, 0, 0.0f, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.height);
        ChooseWaterShoreZoom(c.height, 1);
        float level = 0.0f;
        float next = 0.0f;
        // Starts at a value that no case expects, as does the transition below, so a getter that
        // left them unwritten would be caught.
        float fraction = -1.0f;
        int32_t transition = -1;
        GetWaterShoreZoom(level, next, fraction, transition);
        EXPECT_FLOAT_EQ(level, c.level);
        EXPECT_EQ(transition, c.transition);
        EXPECT_FLOAT_EQ(fraction, c.fraction);
        // The next level has a meaning just during a transition; otherwise its value is left open.
        if (c.transition != 0) {
            EXPECT_FLOAT_EQ(next, c.next);
        }
    }
    // Unexplored: no transition, and the level stays what the last draw set.
    ChooseWaterShoreZoom(750.0f, 0);
    float level = 0.0f;
    float next = 0.0f;
    float fraction = 0.0f;
    int32_t transition = 1;
    GetWaterShoreZoom(level, next, fraction, transition);
    EXPECT_FLOAT_EQ(level, 1.0f);
    EXPECT_EQ(transition, 0);
}

TEST(WaterShoreEdges, LoneWaterTileGivesOneChainOfFourEdgesInOrder)
{
    std::vector<std::vector<SWaterShoreEdge>> chains;
    for (int32_t k = 0; k < 4; ++k) {
        AddWaterShoreEdge(chains, {5, 5, k});
    }
    // Adding edges one at a time can leave several partial chains; joining merges those whose ends
    // meet. The result keeps the order 0, 1, 2, 3 and does not repeat the first edge to close the
    // ring.
    JoinWaterShoreChains(chains);
    ASSERT_EQ(chains.size(), 1u);
    ASSERT_EQ(chains[0].size(), 4u);
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(chains[0][size_t(k)].direction, k);
    }
}

TEST(WaterShoreEdges, ConnectByPositionAndDirection)
{
    struct SCase { const char* name; SWaterShoreEdge a; SWaterShoreEdge b; bool connects; };
    // An edge is tile x, tile y and the side it lies on. Two edges connect on one tile if their
    // sides are neighbours, on adjoining tiles if the side is the same, and across a diagonal if
    // the turn fits. Sides count round, so 3 followed by 0 is a neighbouring turn.
    const SCase cases[] = {
        {"two apart", {0, 0, 0}, {2, 0, 0}, false},
        {"same tile, turning", {3, 3, 0}, {3, 3, 1}, true},
        {"same tile, opposite", {3, 3, 0}, {3, 3, 2}, false},
        {"straight coast along x", {3, 3, 0}, {4, 3, 0}, true},
        {"straight coast, other side", {3, 3, 0}, {4, 3, 2}, false},
        {"inner corner", {3, 3, 3}, {4, 4, 0}, true},
        {"diagonal, wrong turn", {3, 3, 0}, {4, 4, 0}, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WaterShoreEdgesConnect(c.a, c.b), c.connects);
    }
}

TEST_F(WaterGraphicTest, DryInlandSectorHasNoWaterAndDrawsNothing)
{
    // The ground at 100 lies above the water level of 50, and sector (1, 1) is the one sector of a
    // 3 x 3 map that touches no border, so nothing calls for water here.
    MakeMap(3, 3, 100.0f);
    FillCategory(0);
    Make(1, 1);
    ASSERT_TRUE(water);
    EXPECT_EQ(water->HasWater(), 0);
    EXPECT_EQ(water->IsOnMapEdge(), 0);
    EXPECT_EQ(water->GetTransparencyMap(), nullptr);
    // The ground gets no water texture either, so the two graphics agree that the sector is dry.
    EXPECT_EQ(terrain->GetWaterTexture().Get(), nullptr);
    // Drawn it would need the effect; not drawn it answers 0 at once.
    EXPECT_EQ(water->Render(scene.get()), 0);
    EXPECT_STREQ(water->GetLastTechniqueName(), "");
}

TEST_F(WaterGraphicTest, ClothMapAndHiddenPassesDrawNoWater)
{
    MakeMap(3, 3, 0.0f);
    FillCategory(1);
    // A border sector draws even while its ground is unexplored.
    Make(0, 1);
    ASSERT_EQ(water->IsOnMapEdge(), 1);
    // The answer depends on whether the effect could be loaded, so it is kept for comparison
    // instead of being fixed to one value.
    const HRESULT normal = water->Render(scene.get());
    // Drawn (a technique chosen), or refused for want of the effect.
    EXPECT_TRUE(water->GetLastTechniqueName()[0] != '\0' || normal == E_FAIL);
    for (int32_t pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        pass == 1 ? SelectTerrainRenderPass1(1) : SelectTerrainRenderPass2(1);
        EXPECT_EQ(water->Render(scene.get()), 0);
        // Each selector goes back to 0 before the other is tried, so a skipped draw can be
        // credited to one of them alone.
        pass == 1 ? SelectTerrainRenderPass1(0) : SelectTerrainRenderPass2(0);
    }
    // The first answer returns once both selectors are clear, which shows that the zeros above
    // came from the passes and not from a lasting change in the water.
    EXPECT_EQ(water->Render(scene.get()), normal);
}

TEST_F(WaterGraphicTest, OneSectorMapStretchesItsQuadNineSectorsOut)
{
    MakeMap(1, 1, 0.0f);
    FillCategory(1);
    Make(0, 0);
    ASSERT_TRUE(water);
    EXPECT_EQ(water->IsOnMapEdge(), 1);
    const float* q = water->GetQuadVertices();
    // (xmin, L, zmax; umin, vmax) first, (xmin, L, zmin; umin, vmin) last.
    const float expected[20] = {-14400.0f, 50.0f, 16000.0f, -9.0f, 10.0f, 16000.0f, 50.0f, 16000.0f, 10.0f, 10.0f,
                                16000.0f,  50.0f, -14400.0f, 10.0f, -9.0f, -14400.0f, 50.0f, -14400.0f, -9.0f, -9.0f};
    for (int32_t i = 0; i < 20; ++i) {
        EXPECT_FLOAT_EQ(q[i], expected[i]) << i;
    }
}

TEST_F(WaterGraphicTest, TransparencyAlphasByDepthAndTile)
{
    // Water level 50: the fade runs from height 0 (255) to 47.5 (39).
    struct SCase { const char* name; int32_t category; float height; uint8_t alpha; };
    // Land and water tiles end differently: a water tile above the fade gives 0, while land gives
    // 1 even at height 20, which is below the water level.
    const SCase cases[] = {
        {"deep water", 1, -5.0f, 255},
        {"at the fade's end", 1, 47.5f, 39},
        {"just above it", 1, 47.6f, 0},
        {"dry land", 0, 20.0f, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The map is made anew for each case, so no height or category carries over.
        MakeMap(3, 3, c.height);
        FillCategory(c.category);
        Make(1, 1);
        ASSERT_NE(water->GetTransparencyMap(), nullptr);
        EXPECT_EQ(terrain->GetWaterTexture().Get(), water->GetTransparencyMap());
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t format = 0;
        const std::vector<uint8_t> bytes = ReadWaterTextureBytes(water->GetTransparencyMap(), &width, &height, &format);
        ASSERT_EQ(width, 64u);
        ASSERT_EQ(height, 64u);
        const size_t texel = format == GFXFMT_L8 ? 1 : 4;
        // In the four-byte format the bytes run blue, green, red, alpha, so red is at offset 2;
        // the one-byte format has a single channel.
        const size_t red = format == GFXFMT_L8 ? 0 : 2;
        ASSERT_EQ(bytes.size(), 64u * 64u * texel);
        // Texel (32, 32) is at the sector's centre, away from the rim. Its index is 32 * 64 + 32 =
        // 2080, so with four bytes a texel the red byte is number 8322.
        EXPECT_EQ(bytes[(32 * 64 + 32) * texel + red], c.alpha);
    }
}

TEST_F(WaterGraphicTest, MapBorderRimIsOpaqueWaterWhateverTheGround)
{
    // The west column of sectors: its texel column 0 is the map's edge.
    MakeMap(3, 3, 40.0f);
    FillCategory(1);
    Make(0, 1);
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
    const std::vector<uint8_t> bytes = ReadWaterTextureBytes(water->GetTransparencyMap(), &width, &height, &format);
    ASSERT_EQ(width, 64u);
    const size_t texel = format == GFXFMT_L8 ? 1 : 4;
    const size_t red = format == GFXFMT_L8 ? 0 : 2;
    EXPECT_EQ(bytes[(32 * 64 + 0) * texel + red], 255);
    EXPECT_LT(bytes[(32 * 64 + 1) * texel + red], 255);
    // The last column faces the neighbouring sector and not the map's edge, so it has to keep the
    // alpha of the ground.
    EXPECT_LT(bytes[(32 * 64 + 63) * texel + red], 255);
}

TEST_F(WaterGraphicTest, LowWaterLevelStaysOpaqueWithoutDividingByNothing)
{
    MakeMap(3, 3, 0.0f);
    FillCategory(1);
    // With the level just 2 above the ground, the fade has little room between height 0 and the
    // surface. Ground at 0 must still come out fully opaque.
    Make(1, 1, 2.0f);
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
    const std::vector<uint8_t> bytes = ReadWaterTextureBytes(water->GetTransparencyMap(), &width, &height, &format);
    ASSERT_EQ(width, 64u);
    const size_t texel = format == GFXFMT_L8 ? 1 : 4;
    const size_t red = format == GFXFMT_L8 ? 0 : 2;
    EXPECT_EQ(bytes[(32 * 64 + 32) * texel + red], 255);
}

TEST_F(WaterGraphicTest, TileColoursCoverTheSectorAndItsRim)
{
    MakeMap(3, 3, 0.0f);
    FillCategory(1);
    // Out-of-range channels clamp: 1.5 is white, -0.5 black.
    const float colour[4] = {1.0f, 0.5f, 1.5f, -0.5f};
    map->SetWaterColor(0, colour);
    // The whole map is filled, not just sector (1, 1), because the texture's rim takes its colours
    // from tiles of the neighbouring sectors.
    for (uint32_t y = 0; y < map->GetHeight(); ++y) {
        for (uint32_t x = 0; x < map->GetWidth(); ++x) {
            map->SetTileEnvironment(x, y, 0);
            map->SetTileWaterColor(x, y, 0);
        }
    }
    Make(1, 1);
    ASSERT_NE(water->GetTileColorsTexture(), nullptr);
    // The texture is 18 texels wide: 16 tiles and one rim texel on either side. A sector
    // coordinate of 0 lands at 1/18 and 1 lands at 17/18, so filtering at the border blends with
    // the neighbour's tile.
    EXPECT_FLOAT_EQ(water->GetTileColorsScale(), 16.0f / 18.0f);
    EXPECT_FLOAT_EQ(water->GetTileColorsOffset(), 1.0f / 18.0f);
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
    const std::vector<uint8_t> bytes =
        ReadWaterTextureBytes(water->GetTileColorsTexture(), &width, &height, &format);
    ASSERT_EQ(width, 18u);
    ASSERT_EQ(height, 18u);
    ASSERT_EQ(format, GFXFMT_A8R8G8B8);
    // Blue, green, red, alpha.
    EXPECT_EQ(bytes[0], 255);
    // 0.5 x 255 is 127.5, and the fraction is cut off, not rounded up.
    EXPECT_EQ(bytes[1], 127);
    EXPECT_EQ(bytes[2], 255);
    EXPECT_EQ(bytes[3], 0);
}

TEST_F(WaterGraphicTest, FogTextureMappingIsTheGroundsOwn)
{
    MakeMap(3, 3, 0.0f);
    FillCategory(1);
    Make(1, 1);
    float start[2];
    float scale[2];
    terrain->GetFogTextureStart(start);
    terrain->GetFogTextureScale(scale);
    // Water and ground look up the same fog texture, so a different start or scale would shift the
    // fog between the two surfaces.
    EXPECT_FLOAT_EQ(water->GetFogTextureStart()[0], start[0]);
    EXPECT_FLOAT_EQ(water->GetFogTextureStart()[1], start[1]);
    EXPECT_FLOAT_EQ(water->GetFogTextureScale()[0], scale[0]);
    EXPECT_FLOAT_EQ(water->GetFogTextureScale()[1], scale[1]);
}

TEST_F(WaterGraphicTest, LoneWaterTileGetsAShorelineOfItsFourSides)
{
    MakeMap(3, 3, 60.0f);
    FillCategory(0);
    // Tile 24 divided by 16 gives sector 1 in both directions, and the tile lies well inside that
    // sector, so its four sides belong to one sector's shoreline.
    map->SetTileTerrainCategory(24, 24, 1);
    Make(1, 1);
    water->BuildShoreline();
    ASSERT_EQ(water->GetShoreChains().size(), 1u);
    ASSERT_EQ(water->GetShoreChains()[0].size(), 4u);
    EXPECT_GT(water->GetShoreVertexCount(), 0);
    // Four anchors, the two corners between them rounded into three points
    // each: eight points a side, two triangles between each pair.
    EXPECT_EQ(water->GetShoreVertexCount(), 2 * 8);
    // The eight pairs form a ribbon with seven gaps of two triangles each, 14 in all; the ends are
    // not joined.
    EXPECT_EQ(water->GetShoreTriangleCount(), 2 * (8 - 1));

    // The band reaches from its anchors inside the tile out over the coast
    // onto the land: every far-edge vertex lies farther from the tile's
    // centre than its anchor, past the tile's side.
    ASSERT_TRUE(water->GetShoreVertexBuffer());
    SmartPtr<IGFXBuffer> buffer;
    buffer.Attach(water->GetShoreVertexBuffer()->GetBuffer());
    void* data = nullptr;
    ASSERT_TRUE(buffer && SUCCEEDED(buffer->Map(GFXLOCK_READ, &data)) && data != nullptr);
    const auto* vertices = static_cast<const float*>(data);
    const int32_t count = water->GetShoreVertexCount();
    // Anchors and far-edge vertices alternate, five floats each, so an odd count would break the
    // pairing that the loops below step through.
    ASSERT_EQ(count % 2, 0);
    float centre[2] = {0.0f, 0.0f};
    for (int32_t i = 0; i < count; i += 2) {
        // The mean of the eight anchor points serves as the tile's centre; each adds an eighth of
        // its position.
        centre[0] += vertices[i * 5] / float(count / 2);
        centre[1] += vertices[i * 5 + 1] / float(count / 2);
    }
    for (int32_t i = 0; i < count; i += 2) {
        SCOPED_TRACE(i);
        const float* anchor = vertices + i * 5;
        const float* far = vertices + (i + 1) * 5;
        // The fourth float is 1 along the anchors and 0 along the far edge, the same values
        // BuildShoreStrips gives v on its inner and outer rows.
        EXPECT_FLOAT_EQ(anchor[3], 1.0f);
        EXPECT_FLOAT_EQ(far[3], 0.0f);
        const float anchorDistance = std::hypot(anchor[0] - centre[0], anchor[1] - centre[1]);
        const float farDistance = std::hypot(far[0] - centre[0], far[1] - centre[1]);
        // Asks for 25 units more than the anchor's distance, so a band folded inward or collapsed
        // onto its anchors fails.
        EXPECT_GT(farDistance, anchorDistance + 25.0f);
    }
    buffer->Unmap();
}

TEST_F(WaterGraphicTest, SectorWithoutCoastHasNoShoreline)
{
    MakeMap(3, 3, 0.0f);
    FillCategory(1);
    Make(1, 1);
    // With water in every tile there is no change from water to land, so building must leave the
    // chains and the vertex count empty instead of failing.
    water->BuildShoreline();
    EXPECT_TRUE(water->GetShoreChains().empty());
    EXPECT_EQ(water->GetShoreVertexCount(), 0);
}

TEST_F(WaterGraphicTest, ShoreFadeByDistanceToTheSectorBorder)
{
    MakeMap(3, 3, 0.0f);
    Make(1, 1);
    // Sector (1, 1) covers 1600..3200 in x and z.
    struct SCase { float x; float z; float fade; };
    // The fade follows the distance to the nearest border: 0 up to 50 units, 1 from 100 units on,
    // and linear between. At x = 1675 the distance is 75, giving (75 - 50) / 50 = 0.5. The last
    // row is near in z alone, 40 units from 3200.
    const SCase cases[] = {
        {1640.0f, 2400.0f, 0.0f}, {1650.0f, 2400.0f, 0.0f}, {1675.0f, 2400.0f, 0.5f},
        {1700.0f, 2400.0f, 1.0f}, {2400.0f, 2400.0f, 1.0f}, {2400.0f, 3160.0f, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_FLOAT_EQ(water->ShoreFade(c.x, c.z), c.fade);
    }
}

TEST_F(WaterGraphicTest, StraightCoastRunsUAtFiveThousandthsPerUnit)
{
    MakeMap(3, 3, 0.0f);
    Make(1, 1);
    // The points are flat x, z pairs, so eight numbers make four points. The outer row runs
    // parallel, 50 units away, and thus has the same length along the coast.
    const std::vector<float> inner = {2000.0f, 2400.0f, 2100.0f, 2400.0f, 2300.0f, 2400.0f, 2400.0f, 2400.0f};
    const std::vector<float> outer = {2000.0f, 2450.0f, 2100.0f, 2450.0f, 2300.0f, 2450.0f, 2400.0f, 2450.0f};
    std::vector<SWaterShoreVertex> innerRow;
    std::vector<SWaterShoreVertex> outerRow;
    water->BuildShoreStrips(inner, outer, innerRow, outerRow);
    ASSERT_EQ(innerRow.size(), 4u);
    // The steps of 100, 200 and 100 units times 0.005 add 0.5, 1.0 and 0.5, so u follows the
    // distance covered and not the number of points.
    const float u[4] = {0.0f, 0.5f, 1.5f, 2.0f};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(innerRow[i].u, u[i]);
        EXPECT_FLOAT_EQ(outerRow[i].u, u[i]);
        EXPECT_FLOAT_EQ(innerRow[i].v, 1.0f);
        EXPECT_FLOAT_EQ(outerRow[i].v, 0.0f);
    }
    // Both ends fade out; inside the sector the band is whole.
    EXPECT_FLOAT_EQ(innerRow.front().fade, 0.0f);
    EXPECT_FLOAT_EQ(innerRow[1].fade, 1.0f);
    EXPECT_FLOAT_EQ(innerRow.back().fade, 0.0f);
}

TEST_F(WaterGraphicTest, TilesChangedRebuildFromTheWatersOwnMarkOnly)
{
    MakeMap(3, 3, 100.0f);
    FillCategory(0);
    Make(1, 1);
    // With the flag off a rebuild has to be caused by a change mark, which is what this test needs
    // to tell the two marks apart.
    SetAlwaysRefreshFlag(0);
    terrain->Update(0.0f);
    ASSERT_EQ(water->HasWater(), 0);
    // The ground sinks under the water: only the water's mark tells it.
    SetHeights(0.0f);
    map->MarkSectionChanged(24, 24, 0, 1, 0, 0);
    // Tile (24, 24) lies in sector (1, 1). Clearing the ground's mark for that sector leaves the
    // water's as the one possible reason for a rebuild.
    map->ClearTerrainSectionChanged(1, 1);
    water->Update(0.0f);
    // The tiles are still category 0, so ground below the level of 50 is enough to give a sector
    // water.
    EXPECT_EQ(water->HasWater(), 1);
    EXPECT_EQ(map->IsWaterSectionChanged(1, 1), 0);
    // The ground's mark is the ground's: the water leaves it set.
    map->MarkSectionChanged(24, 24, 0, 0, 0, 0);
    // Read back instead of assumed, so the check compares the mark before and after the water's
    // update, whatever value it holds.
    const int32_t groundMark = map->IsTerrainSectionChanged(1, 1);
    water->Update(0.0f);
    EXPECT_EQ(map->IsTerrainSectionChanged(1, 1), groundMark);
    // The flag is process-wide and is put back to 1 for the tests that follow.
    SetAlwaysRefreshFlag(1);
}

TEST_F(WaterGraphicTest, FactoryRefusesMissingParameters)
{
    MakeMap(1, 1, 0.0f);
    // Scene, map and mapper are left out in turn, and a refusal shows as a null pointer, so there
    // is no reference to release.
    EXPECT_EQ(CreateWaterGraphic(nullptr, map.Get(), &mapper, 0, 0, nullptr, 30.0f), nullptr);
    EXPECT_EQ(CreateWaterGraphic(scene.get(), nullptr, &mapper, 0, 0, nullptr, 30.0f), nullptr);
    EXPECT_EQ(CreateWaterGraphic(scene.get(), map.Get(), nullptr, 0, 0, nullptr, 30.0f), nullptr);
}
