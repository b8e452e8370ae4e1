/*
 * Drives the cliff and chasm-edge graphics over a small in-memory map and a null graphics device,
 * then checks what they built and what they drew. A test paints tiles into the map and creates the
 * graphic through its factory, which builds placements and geometry at once, so tiles have to be
 * set first unless a rebuild is requested later. The piece meshes, effect handles, node registry
 * and world object live outside the graphic, so the base fixture sets them up and its destructor
 * clears them in a fixed order. A second fixture adds effect files and a terrain graphic for tests
 * that render.
 */
#include "game/SceneNodes/CliffGraphic.h"

#include "engine/DrawManager.h"
#include "engine/Renderer/GFXCaps.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Map/MapData.h"
#include "game/OrvaneShell.h"
#include "game/SceneNodes/ChasmEdgeGraphic.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/Shell/AlwaysRefresh.h"
#include "game/Shell/SpellWorldPulse.h"
#include "game/Shell/WorldLighting.h"
#include "game/Terrain/TerrainElementMesh.h"
#include "game/World/World.h"
#include "platform/gfx/NullGfxDevice.h"
#include "platform/os/CrtRandom.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Map/MapTestTerrain.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{
constexpr float CLIFF_TEST_PI = 3.14159265358979f;

// A piece of n vertices (a fan of triangles) for the shared mesh tables.
TerrainElementMeshData MakeCliffTestMesh(uint32_t vertices)
{
    TerrainElementMeshData mesh;
    // The vertices zigzag over two columns: v / 2 is an integer division, so v = 0 to 3 land on
    // (0, 0), (1, 0), (0, 1) and (1, 1) in x and z.
    for (uint32_t v = 0; v < vertices; ++v) {
        SMeshVertex vertex;
        vertex.x = float(v % 2);
        vertex.z = float(v / 2);
        vertex.ny = 1.0f;
        mesh.vertices.push_back(vertex);
    }
    // n vertices give n - 2 triangles that share vertex 0: 4 vertices give (0, 1, 2) and (0, 2,
    // 3), 3 give a single triangle, and fewer give none. The 16-bit casts limit n to 65536.
    for (uint32_t v = 2; v < vertices; ++v) {
        mesh.indices.insert(mesh.indices.end(), {0, uint16_t(v - 1), uint16_t(v)});
        ++mesh.triangleCount;
    }
    return mesh;
}

// The turn about y a placement matrix holds.
float GetCliffTestTurn(const float* m)
{
    // atan2 answers between -pi and pi, so a three-quarter turn comes out as -pi/2 and is lifted
    // by 2 pi to 3 pi/2. The small tolerance keeps a zero turn with rounding noise, say -0.00001,
    // near 0; without it the result would jump to almost 2 pi and miss the expected value.
    const float turn = std::atan2(-m[2], m[0]);
    return turn < -0.001f ? turn + 2.0f * CLIFF_TEST_PI : turn;
}

// One world-map sector of 16 x 16 tiles of 100 units, all land, with the
// shared piece meshes made in memory: 4 vertices a side, 3 a top.
class CliffGraphicTest : public SceneNodeGraphicsTest
{
protected:
    // Members are constructed in the order they are declared, so the terrain types exist before
    // the scene does.
    CliffGraphicTest() : scene(CreateScene())
    {
        terrainTypes.AddOnePerCategory();
        terrainTypes.Finish();
        InitializeSceneNodeRegistry();
        CreateWorldObject();
        GetWorld()->LocalPlayerIndex = 0;
        mapper.Initialize(100, 100, 16, 16, 1, 1);
        map = SmartPtr<CMapData>(new CMapData());
        // The same grid as the mapper's: 16 tiles of 100 units make 1600 a side. A tile's centre
        // is its index * 100 + 50, so tile 5 is centred on 550; the expected positions in the
        // tests follow from this.
        map->Initialize(16, 16, 5, 5, 100.0f, 100.0f, 16, 16, 1600.0f, 1600.0f);
        for (uint32_t y = 0; y < 16; ++y) {
            for (uint32_t x = 0; x < 16; ++x) {
                map->SetTileTerrainCategory(x, y, TERRAIN_CATEGORY_LAND);
            }
        }
        // Tops are the first argument and sides the second. Their different vertex counts let a
        // test tell from a total which meshes went into a buffer, as in 3 sides * 4 = 12 or 4 tops
        // * 3 = 12.
        CCliffGraphic::SetCliffPieceMeshes(std::vector<TerrainElementMeshData>(24, MakeCliffTestMesh(3)),
                                           std::vector<TerrainElementMeshData>(24, MakeCliffTestMesh(4)));
        // With the flag off, an Update rebuilds only when the terrain's marks ask for it. The flag
        // outlives the fixture, so the destructor sets it to 1 again.
        SetAlwaysRefreshFlag(0);
    }
    ~CliffGraphicTest() override
    {
        // The graphic is released first, while the registry, the shared meshes and the effect
        // handles it was built with still exist. The map and the world object go last.
        SetAlwaysRefreshFlag(1);
        cliff = SmartPtr<CCliffGraphic>();
        ShutdownSceneNodeRegistry();
        CCliffGraphic::ResetCliffPieceMeshes();
        CCliffGraphic::ReleaseEffectHandles();
        CChasmEdgeGraphic::ResetChasmEdgePieceMeshes();
        CChasmEdgeGraphic::ReleaseEffectHandles();
        map = SmartPtr<CMapData>();
        DestroyWorldObject();
    }

    // Changes the map only: a graphic that already exists keeps its old placements until it is
    // rebuilt. Of the environments used here, 0 is barren and 2 is grassland.
    void SetCliff(uint32_t x, uint32_t y, int32_t environment)
    {
        map->SetTileTerrainCategory(x, y, TERRAIN_CATEGORY_CLIFF);
        map->SetTileEnvironment(x, y, environment);
    }

    // The graphic, built: its set-up's geometry task runs at once.
    void MakeCliff()
    {
        // The last argument is null because these tests need no terrain graphic. Attach takes over
        // the reference the factory returns. The helper returns void since gtest's ASSERT macros
        // can be used only in void functions.
        cliff.Attach(CreateCliffGraphic(scene.get(), map.Get(), &mapper, 0, 0, nullptr));
        ASSERT_NE(cliff.Get(), nullptr);
    }

    CScopedTerrainTypes terrainTypes;
    std::unique_ptr<CScene> scene;
    CSectorMapper mapper;
    SmartPtr<CMapData> map;
    SmartPtr<CCliffGraphic> cliff;
};

// The cliffs drawn over a terrain graphic with the install's effects but
// none of its textures, so every side and transition texture is missing.
class CliffTextureFallbackTest : public CliffGraphicTest
{
protected:
    // The working folder is saved in the initialiser, before the body changes it. The change is
    // needed because the effect paths are relative to the test data folder.
    CliffTextureFallbackTest() : previousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
    }
    // Runs before the base destructor, which then finds cliff already empty. The cliffs go before
    // the terrain they were created with, and terrain is still null if a test stopped before
    // making it.
    ~CliffTextureFallbackTest() override
    {
        cliff = SmartPtr<CCliffGraphic>();
        if (terrain) {
            terrain->ReleaseResources();
        }
        terrain = SmartPtr<CTerrainGraphic>();
        std::filesystem::current_path(previousFolder);
    }

    // The cliff effect's parameter of that name.
    SmartPtr<IGFXEffectParameter> Parameter(const char* name)
    {
        // The low 16 bits of a shader version hold its number, 0x0300 for 3.0. The 3.0 effect file
        // is chosen only when both shader stages reach it. The choice has to agree with the
        // graphic's own, or a test would read a parameter of an effect that nothing was drawn
        // with.
        const uint32_t vertexShader = drawManager.GetDeviceCaps().vertexShaderVersion & 0xFFFFu;
        const uint32_t pixelShader = drawManager.GetDeviceCaps().pixelShaderVersion & 0xFFFFu;
        const bool model3 = vertexShader >= 0x0300 && pixelShader >= 0x0300;
        CResourceManagerRef resources;
        SmartPtr<CEffectWrapper> wrapper;
        wrapper.Attach(resources.Get()->GetEffect(
            model3 ? "gfx/fx/fxo/terrain_shaders_3_0.fxo" : "gfx/fx/fxo/terrain_shaders.fxo", true, false));
        // Stays null when the effect or its device object can't be had, so callers assert the
        // result before they use it.
        SmartPtr<IGFXEffectParameter> parameter;
        if (wrapper) {
            SmartPtr<IGFXEffect> effect;
            effect.Attach(wrapper->GetEffectObject());
            if (effect) {
                parameter.Attach(effect->GetParameterByName(name));
            }
        }
        return parameter;
    }

    // Reads back the texture a parameter holds. The reference that GetTexture hands out is taken
    // over by Attach and released with the returned pointer. A failed read and an empty parameter
    // both give null, so the result should be compared with a texture already known not to be
    // null.
    static SmartPtr<IGFXTexture> Bound(const SmartPtr<IGFXEffectParameter>& parameter)
    {
        SmartPtr<IGFXTexture> bound;
        IGFXTexture* held = nullptr;
        if (parameter && SUCCEEDED(parameter->GetTexture(&held))) {
            bound.Attach(held);
        }
        return bound;
    }

    std::filesystem::path previousFolder;
    SmartPtr<CTerrainGraphic> terrain;
};
} // namespace

TEST_F(CliffGraphicTest, PlacesTransitionsRiversAndEndPieces)
{
    // A straight edge open to (x, y-1): the barren tile's left neighbour is a
    // grassland cliff, so its face blends into it.
    SetCliff(4, 5, 2);
    SetCliff(5, 5, 0);
    SetCliff(6, 5, 0);
    // Two more rows of cliffs behind the edge, reaching past it on both sides, leave (5, 4) as the
    // only open neighbour of tile (5, 5), diagonals included apart from those in row 4.
    for (uint32_t y = 6; y < 8; ++y) {
        for (uint32_t x = 3; x < 8; ++x) {
            SetCliff(x, y, 0);
        }
    }
    // A river on a straight edge of one environment.
    SetCliff(9, 10, 0);
    SetCliff(10, 10, 0);
    SetCliff(11, 10, 0);
    map->SetTileRiver(10, 10, 1, 1);
    // A cliff whose only cliff neighbour is (x+1, y), of another environment.
    SetCliff(2, 13, 0);
    SetCliff(3, 13, 1);
    MakeCliff();

    const auto& transitions = cliff->GetTransitionPlacements();
    const SCliffTransitionPlacement* edge = nullptr;
    // The transitions come in several lists, and the tile's entry may sit in any of them, so all
    // are searched by tile.
    for (const auto& list : transitions) {
        for (const SCliffTransitionPlacement& t : list) {
            if (t.tileX == 5 && t.tileY == 5) {
                edge = &t;
            }
        }
    }
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->transitionKind, 0);
    EXPECT_EQ(edge->environmentA, 0);
    EXPECT_EQ(edge->environmentB, 0);
    EXPECT_EQ(edge->neighbourEnvironment, 2);
    // The centre of tile 5: 5 * 100 + 50.
    EXPECT_FLOAT_EQ(edge->x, 550.0f);
    EXPECT_FLOAT_EQ(edge->y, 55.5f);

    const auto& placements = cliff->GetPlacements();
    ASSERT_EQ(placements.size(), 24u);
    // Kind 23 holds the straight sides that a river crosses; the only one is at tile 10, centred
    // on 1050.
    ASSERT_EQ(placements[23].size(), 1u);
    EXPECT_FLOAT_EQ(placements[23][0].x, 1050.0f);
    const SCliffPiecePlacement* end = nullptr;
    for (const SCliffPiecePlacement& p : placements[22]) {
        // Kind 22 can hold other end pieces as well, so the wanted one is found by its centre:
        // tile (2, 13) gives x = 250 and z = 1350. Comparing floats exactly works because whole
        // numbers of this size have an exact float form.
        end = p.x == 250.0f && p.z == 1350.0f ? &p : end;
    }
    ASSERT_NE(end, nullptr);
    const SCliffPiecePlacement& right = *end;
    // The tile itself was set to environment 0. Its end piece takes 1 from (3, 13), the one cliff
    // it is joined to.
    EXPECT_EQ(right.environment, 1);
    EXPECT_NEAR(GetCliffTestTurn(right.matrix), 3.0f * CLIFF_TEST_PI / 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(right.matrix[12], 250.0f);
}

TEST_F(CliffGraphicTest, RebuildsTheSameVariantsWithoutMovingTheGameSequence)
{
    for (uint32_t x = 1; x < 15; ++x) {
        SetCliff(x, 8, 0);
        SetCliff(x, 9, 0);
    }
    // Notes the first number that follows seed 77, then seeds again. If the build or the rebuild
    // left the sequence further on, the number drawn afterwards would differ. The check holds
    // whether the graphic leaves the sequence alone or puts it back.
    platform::CrtSrand(77);
    const int expected = platform::CrtRand();
    platform::CrtSrand(77);
    MakeCliff();
    // Plain auto makes a copy here. A reference would follow the graphic's own lists through the
    // rebuild, and the comparison below would compare them with themselves.
    const auto first = cliff->GetPlacements();
    ASSERT_EQ(cliff->UpdateCliffGeometry(1), S_OK);
    EXPECT_EQ(platform::CrtRand(), expected);
    size_t sides = 0;
    // Only the number of pieces of each kind is compared, not their positions. Kinds 0 to 6 are
    // the variants of the plain side: 2 rows * 14 tiles less 4 end tiles leaves 24.
    for (size_t k = 0; k < 24; ++k) {
        ASSERT_EQ(cliff->GetPlacements()[k].size(), first[k].size());
        sides += k < 7 ? first[k].size() : 0;
    }
    EXPECT_EQ(sides, 24u);   // both long faces but their four end tiles
}

TEST_F(CliffGraphicTest, BasicModeTakesTheSixPieceTableAndNoRandomNumber)
{
    struct SCase
    {
        const char* name;
        bool basic;
        size_t kinds;
        size_t riverKind;
    };
    // The normal case has to come first, since nothing in the loop switches basic mode off again.
    // In both tables the river side is the last kind, 23 of 24 or 5 of 6.
    const SCase cases[] = {
        {"normal", false, 24, 23},
        {"basic", true, 6, 5},
    };
    // A two-tile-deep strip: 24 straight sides, one of them with a river.
    for (uint32_t x = 1; x < 15; ++x) {
        SetCliff(x, 8, 0);
        SetCliff(x, 9, 0);
    }
    map->SetTileRiver(10, 8, 1, 1);
    CTestLog log;
    CreateGameShell();
    // Owns the shell that CreateGameShell made and deletes it when the test ends, also when an
    // assertion leaves the test early.
    std::unique_ptr<COrvaneShell> shell(GetOrvaneShell());
    ASSERT_TRUE(shell);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.basic) {
            shell->ParseCommandLine("-BASIC");
            ASSERT_TRUE(IsBasicMode());
        }
        // The same check of the random sequence as for the rebuild, here once for each mode: seed,
        // note the first number, seed again, build, compare.
        platform::CrtSrand(77);
        const int expected = platform::CrtRand();
        platform::CrtSrand(77);
        MakeCliff();
        EXPECT_EQ(platform::CrtRand(), expected);
        const auto& placements = cliff->GetPlacements();
        ASSERT_EQ(placements.size(), c.kinds);
        ASSERT_EQ(placements[c.riverKind].size(), 1u);
        EXPECT_FLOAT_EQ(placements[c.riverKind][0].x, 1050.0f);
        EXPECT_FLOAT_EQ(placements[c.riverKind][0].z, 850.0f);
        // Without variants every plain side is the group's single piece.
        const size_t sideKinds = c.basic ? 1 : 7;
        size_t sides = 0;
        for (size_t k = 0; k < sideKinds; ++k) {
            sides += placements[k].size();
        }
        // The 24 straight sides less the one at (10, 8), which is counted under the river kind
        // instead.
        EXPECT_EQ(sides, 23u);
        // Released so that the next case builds a new graphic under its own mode.
        cliff = SmartPtr<CCliffGraphic>();
    }
}

TEST_F(CliffGraphicTest, SidesTopsAndTransitionsGetTheirOwnBuffers)
{
    // A single row of four cliffs: (4, 5) and (7, 5) are its ends, and (5, 5) meets another
    // environment on its left.
    SetCliff(4, 5, 2);
    SetCliff(5, 5, 0);
    SetCliff(6, 5, 0);
    SetCliff(7, 5, 0);
    MakeCliff();
    // The transition of (5, 5) into the grassland cliff, and three barren
    // pieces: (6, 5) and both ends, the grassland end taking the environment
    // of the cliff it ends.
    const STerrainPieceGeometry& barren = cliff->GetSideGeometry(0);
    EXPECT_GT(barren.vertexCount, 0u);
    EXPECT_TRUE(barren.vertexBuffer);
    EXPECT_EQ(barren.vertexCount, 3u * 4u);
    // Geometry is indexed by environment. Index 2 stays empty although (4, 5) is a grassland tile,
    // because its end piece is counted under environment 0.
    EXPECT_EQ(cliff->GetSideGeometry(1).vertexCount, 0u);
    EXPECT_EQ(cliff->GetSideGeometry(2).vertexCount, 0u);
    ASSERT_EQ(cliff->GetTransitionTiles().size(), 1u);
    const SCliffTransitionTile& tile = cliff->GetTransitionTiles().front();
    EXPECT_EQ(tile.geometry.vertexCount, 4u);
    ASSERT_TRUE(tile.geometry.vertexBuffer);
    EXPECT_NE(tile.geometry.vertexBuffer.Get(), barren.vertexBuffer.Get());
    // The tile's low corner, 5 * 100 = 500, and not its centre at 550.
    EXPECT_FLOAT_EQ(tile.tileStart[0], 500.0f);
    EXPECT_FLOAT_EQ(tile.tileStart[2], 500.0f);
    // Every piece, plain and transition, carries a top.
    EXPECT_EQ(cliff->GetTopVertexCount(), 4u * 3u);
}

TEST_F(CliffGraphicTest, UpdateQueuesOnlyWhenAskedOrAlwaysRefreshing)
{
    SmartPtr<CTerrainGraphic> terrain;
    terrain.Attach(CreateTerrainGraphic(scene.get(), map.Get(), &mapper, 0, 0, 30.0f, 4.0f, 4.0f, 0));
    ASSERT_NE(terrain.Get(), nullptr);
    cliff.Attach(CreateCliffGraphic(scene.get(), map.Get(), &mapper, 0, 0, terrain.Get()));
    ASSERT_NE(cliff.Get(), nullptr);
    // GetCliffGraphic hands out a reference, which the smart pointer releases. The comparison
    // shows that the factory registered the new graphic with the terrain it was given.
    SmartPtr<CSceneNode> held;
    held.Attach(terrain->GetCliffGraphic());
    EXPECT_EQ(held.Get(), static_cast<CSceneNode*>(cliff.Get()));
    // The tiles are painted after the graphic was built, so its placements are out of date until a
    // rebuild runs.
    SetCliff(5, 5, 0);
    SetCliff(6, 5, 0);
    // Both marks are cleared by hand so that nothing left over from creation can start a rebuild
    // in the first Update.
    terrain->m_CliffRebuildMark = 0;
    terrain->m_CliffFogChangedMark = 0;
    cliff->Update(0.1f);
    EXPECT_EQ(cliff->GetPlacements()[22].size() + cliff->GetPlacements()[21].size(), 0u);
    terrain->m_CliffRebuildMark = 1;
    cliff->Update(0.1f);
    // Update clears the mark as it takes the request, so one request leads to one rebuild.
    EXPECT_EQ(terrain->m_CliffRebuildMark, 0);
    // Two joined cliffs give two end pieces. The sum is taken over kinds 21 and 22 because ends
    // may fall into either.
    EXPECT_EQ(cliff->GetPlacements()[22].size() + cliff->GetPlacements()[21].size(), 2u);
    // The terrain is a local and is destroyed before the fixture lets go of the cliffs, so both
    // give up their resources here, the cliffs first.
    cliff->ReleaseResources();
    terrain->ReleaseResources();
}

TEST_F(CliffGraphicTest, FactoryRefusesMissingArguments)
{
    CTestLog log;
    // Each factory lacks a different argument, the scene in one call and the map in the other.
    // Both answer null and log one warning under their own name.
    EXPECT_EQ(CreateCliffGraphic(nullptr, map.Get(), &mapper, 0, 0, nullptr), nullptr);
    EXPECT_EQ(CreateChasmEdgeGraphic(scene.get(), nullptr, &mapper, 0, 0, nullptr), nullptr);
    EXPECT_EQ(log.Count("WARNING: CreateCliffGraphic - invalid parameters"), 1u);
    EXPECT_EQ(log.Count("WARNING: CreateChasmEdgeGraphic - invalid parameters"), 1u);
}

TEST(TerrainPieceGeometry, GrowsInStepsAndSplitsPast16BitIndices)
{
    // The capacity is the needed count rounded up to a whole multiple of the step: 2000 stays
    // 2000, 2001 becomes 4000, and 10 with a step of 4000 becomes 4000.
    EXPECT_EQ(GetTerrainPieceCapacity(2000, 2000), 2000u);
    EXPECT_EQ(GetTerrainPieceCapacity(2001, 2000), 4000u);
    EXPECT_EQ(GetTerrainPieceCapacity(10, 4000), 4000u);

    const TerrainElementMeshData big = MakeCliffTestMesh(40000);
    float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    STerrainPieceArrays arrays;
    AppendTerrainPiece(arrays, big, identity, 1.0f, true);
    // Two pieces of 40000 vertices make 80000, more than the 65536 a 16-bit index can address, so
    // the second piece has to open a draw with its own base vertex.
    AppendTerrainPiece(arrays, big, identity, 0.0f, true);
    ASSERT_EQ(arrays.draws.size(), 2u);
    EXPECT_EQ(arrays.draws[1].baseVertex, 40000);
    // The second draw starts right after the first piece's indices: 39998 triangles * 3 = 119994.
    EXPECT_EQ(arrays.draws[1].firstIndex, uint32_t(big.indices.size()));
    // The second piece's indices count from its own draw's base.
    EXPECT_EQ(arrays.indices[big.indices.size() + 2], big.indices[2]);
    // The morph value is stored for each vertex. Entry 40000 is the first vertex of the second
    // piece, which was appended with 0.0, while the first piece had 1.0.
    EXPECT_EQ(arrays.fogMorph[40000], 0.0f);
    EXPECT_EQ(arrays.vertexCount, 80000u);
}

TEST_F(CliffGraphicTest, ChasmRimSideTurnsAndMorphsOutOfTheFogBesideExploredLand)
{
    // These meshes are shared like the cliffs' own; the fixture's destructor resets them.
    CChasmEdgeGraphic::SetChasmEdgePieceMeshes(std::vector<TerrainElementMeshData>(8, MakeCliffTestMesh(4)));
    for (uint32_t x = 9; x < 14; ++x) {
        map->SetTileTerrainCategory(x, 8, TERRAIN_CATEGORY_CHASM_EDGE);
        map->SetTileEnvironment(x, 8, 1);
    }
    // Sight of radius 1 around tile 7 explores as far as tile 8, just short of the rim that starts
    // at tile 9.
    ASSERT_TRUE(mapper.GetVisibilityGrid()->AddSightSource(7, 8, 1.0f, 0, 1));
    SmartPtr<CChasmEdgeGraphic> chasm;
    chasm.Attach(CreateChasmEdgeGraphic(scene.get(), map.Get(), &mapper, 0, 0, nullptr));
    ASSERT_NE(chasm.Get(), nullptr);
    const auto& placements = chasm->GetPlacements();
    ASSERT_EQ(placements.size(), 8u);
    size_t sides = 0;
    // Kinds 0 to 3 are the straight sides. Of the five rim tiles, 9 and 13 are ends and fall into
    // later kinds, which leaves 10, 11 and 12.
    for (size_t k = 0; k < 4; ++k) {
        for (const SChasmEdgePiecePlacement& p : placements[k]) {
            ++sides;
            EXPECT_EQ(p.environment, 1);
            EXPECT_FLOAT_EQ(p.y, 55.0f);
            EXPECT_NEAR(GetCliffTestTurn(p.matrix), CLIFF_TEST_PI / 2.0f, 1e-4f);
        }
    }
    EXPECT_EQ(sides, 3u);
    // The ends count here too: five pieces of 4 vertices, all under environment 1 and none under
    // 0.
    EXPECT_EQ(chasm->GetGeometry(1).vertexCount, 5u * 4u);
    EXPECT_EQ(chasm->GetGeometry(0).vertexCount, 0u);
    ASSERT_EQ(chasm->IsChasmSectorExplored(), 1);
    // Placements made by hand, not taken from the graphic: their centres alone separate the two
    // cases. Tile 8 is within two tiles of tile 10, but tile 13 reaches only down to tile 11.
    SChasmEdgePiecePlacement near;
    near.x = 1050.0f;   // tile 10: explored land two tiles west
    near.z = 850.0f;
    SChasmEdgePiecePlacement far = near;
    far.x = 1350.0f;    // tile 13: nothing explored within two tiles
    EXPECT_EQ(chasm->GetChasmPieceFogMorph(near), 1.0f);
    EXPECT_EQ(chasm->GetChasmPieceFogMorph(far), 0.0f);
}

TEST_F(CliffTextureFallbackTest, MissingSideAndTransitionTexturesDrawWhiteNotTheLastBound)
{
    CTestLog log;
    SetCliff(4, 5, 2);
    SetCliff(5, 5, 0);
    SetCliff(6, 5, 0);
    terrain.Attach(CreateTerrainGraphic(scene.get(), map.Get(), &mapper, 0, 0, 30.0f, 4.0f, 4.0f, 0));
    ASSERT_NE(terrain.Get(), nullptr);
    cliff.Attach(CreateCliffGraphic(scene.get(), map.Get(), &mapper, 0, 0, terrain.Get()));
    ASSERT_NE(cliff.Get(), nullptr);
    ASSERT_EQ(cliff->GetTransitionTiles().size(), 1u);
    // Makes sure that textures really were missing; otherwise the test would pass through the
    // fallback without using it.
    ASSERT_GT(log.Count("WARNING: CCliffGraphic - no texture"), 0u);

    // What an earlier draw left bound on both.
    CResourceManagerRef resources;
    SmartPtr<CTextureWrapper> earlier;
    earlier.Attach(resources.Get()->GetUnmanagedTexture("CliffTestEarlierTexture", 4, 4, 1, GFXFMT_A8R8G8B8,
                                                        GFXACCESS_MANAGED, true, false));
    ASSERT_TRUE(earlier);
    SmartPtr<IGFXTexture> earlierDevice;
    earlierDevice.Attach(earlier->GetTexture());
    const SmartPtr<IGFXEffectParameter> diffuse = Parameter("CliffDiffuseTexture");
    const SmartPtr<IGFXEffectParameter> blend = Parameter("BlendTexture1");
    ASSERT_TRUE(diffuse);
    ASSERT_TRUE(blend);
    // Both parameters now hold a texture that is not the white one. If the draw left out the set
    // call for a missing texture, this one would still be there afterwards.
    diffuse->SetTexture(earlierDevice.Get());
    blend->SetTexture(earlierDevice.Get());

    platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
    device->BeginScene();
    device->ResetCallRecords();
    EXPECT_EQ(cliff->Render(scene.get()), S_OK);
    // Without a draw the parameters checked below would say nothing about rendering.
    EXPECT_GT(device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count, 0u);
    device->EndScene();

    SmartPtr<CTextureWrapper> white;
    // Asks for the fallback by its name, so the pointers compared below refer to the texture the
    // graphic itself used.
    white.Attach(resources.Get()->GetUnmanagedTexture("CliffWhiteFallbackTexture", 4, 4, 1, GFXFMT_A8R8G8B8,
                                                      GFXACCESS_MANAGED, false, false));
    ASSERT_TRUE(white);
    SmartPtr<IGFXTexture> whiteDevice;
    whiteDevice.Attach(white->GetTexture());
    // Bound answers null on failure, so a null here would let the comparisons below succeed with
    // nothing bound.
    ASSERT_TRUE(whiteDevice);
    // The side's texture is left bound after the draw; the transition's mask
    // is the last one set.
    EXPECT_EQ(Bound(diffuse).Get(), whiteDevice.Get());
    EXPECT_EQ(Bound(blend).Get(), whiteDevice.Get());
}

TEST_F(CliffTextureFallbackTest, PassThreeDrawsNothing)
{
    CTestLog log;
    SetCliff(5, 5, 0);
    SetCliff(6, 5, 0);
    terrain.Attach(CreateTerrainGraphic(scene.get(), map.Get(), &mapper, 0, 0, 30.0f, 4.0f, 4.0f, 0));
    ASSERT_NE(terrain.Get(), nullptr);
    cliff.Attach(CreateCliffGraphic(scene.get(), map.Get(), &mapper, 0, 0, terrain.Get()));
    ASSERT_NE(cliff.Get(), nullptr);
    struct SCase
    {
        const char* name;
        int32_t pass;
        bool draws;
    };
    // The pass that draws comes first. It proves that the graphic has something to draw, and it
    // leaves a draw count above 0 that pass 3 has to bring back to 0.
    const SCase cases[] = {
        {"the ground's pass", 0, true},
        {"pass 3", 3, false},
    };
    platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
    device->BeginScene();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The device adds up its calls, so the records are cleared for each case; otherwise the
        // draws of the first pass would be counted for pass 3.
        device->ResetCallRecords();
        EXPECT_EQ(cliff->RenderInPass(scene.get(), c.pass), S_OK);
        EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count > 0, c.draws);
        EXPECT_EQ(cliff->GetLastDrawCount() > 0, c.draws);
    }
    device->EndScene();
}

TEST_F(CliffTextureFallbackTest, ASpellPulseMovesTheChasmRimsTowardsItsColoursUnderTheirSwitches)
{
    // No chasm-edge tile is painted, so the test reads the colours Render puts into the effect and
    // makes no claim about draws.
    terrain.Attach(CreateTerrainGraphic(scene.get(), map.Get(), &mapper, 0, 0, 30.0f, 4.0f, 4.0f, 0));
    ASSERT_NE(terrain.Get(), nullptr);
    SmartPtr<CChasmEdgeGraphic> chasm;
    chasm.Attach(CreateChasmEdgeGraphic(scene.get(), map.Get(), &mapper, 0, 0, terrain.Get()));
    ASSERT_NE(chasm.Get(), nullptr);
    const SDefColor red{1.0f, 0.0f, 0.0f, 1.0f};
    const SDefColor second{0.0f, 0.5f, 0.25f, 1.0f};
    const SDefColor third{0.75f, 0.0f, 1.0f, 0.5f};
    // The resting colours are read from the lighting defaults, so the expected values follow them
    // if they change.
    const SDefColor base0 = GetDefaultWorldRimLightColor0();
    const SDefColor base1 = GetDefaultWorldRimLightColor1();
    struct SCase
    {
        const char* name;
        int32_t switch2, switch3;
        float seconds;   // of the pulse's two; 1 is its height
        SDefColor rim0, rim1;
    };
    // Each switch moves one rim colour: switch 2 moves rim 0 towards second, switch 3 moves rim 1
    // towards third. At half intensity the result lies midway, base + 0.5 * (target - base), alpha
    // included. Red, also handed to the pulse, must not show in either rim.
    const SCase cases[] = {
        {"both switches off", 0, 0, 1.0f, base0, base1},
        {"switch 2 at the pulse's height", 1, 0, 1.0f, second, base1},
        {"switch 3 at the pulse's height", 0, 1, 1.0f, base0, third},
        {"both, a sixth of the way",
         1,
         1,
         2.0f / 6.0f,
         {base0.r + 0.5f * (second.r - base0.r), base0.g + 0.5f * (second.g - base0.g),
          base0.b + 0.5f * (second.b - base0.b), base0.a + 0.5f * (second.a - base0.a)},
         {base1.r + 0.5f * (third.r - base1.r), base1.g + 0.5f * (third.g - base1.g),
          base1.b + 0.5f * (third.b - base1.b), base1.a + 0.5f * (third.a - base1.a)}},
    };
    const SmartPtr<IGFXEffectParameter> rim0 = Parameter("RimLightDiffuse0");
    const SmartPtr<IGFXEffectParameter> rim1 = Parameter("RimLightDiffuse1");
    ASSERT_TRUE(rim0);
    ASSERT_TRUE(rim1);
    platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // sin(pi t / 2): 1 at t = 1, 0.5 at t = 1/3.
        StartSpellWorldEffect(0, red, nullptr, red, c.switch2, second, c.switch3, third, 2.0f);
        // Moves the pulse to the moment under test, before the rims are drawn with the colours of
        // that moment.
        UpdateSpellWorldEffect(c.seconds);
        device->BeginScene();
        EXPECT_EQ(chasm->Render(scene.get()), S_OK);
        device->EndScene();
        // Ten seconds are past the pulse's two, so it ends and the next case starts from rest. The
        // effect parameters keep what Render set, so they can still be read afterwards.
        UpdateSpellWorldEffect(10.0f);
        ASSERT_FLOAT_EQ(GetSpellWorldEffectIntensity(), 0.0f);
        GFXVector4 drawn0{};
        GFXVector4 drawn1{};
        rim0->GetVector(&drawn0);
        rim1->GetVector(&drawn1);
        EXPECT_NEAR(drawn0.x, c.rim0.r, 1e-4f);
        EXPECT_NEAR(drawn0.y, c.rim0.g, 1e-4f);
        EXPECT_NEAR(drawn0.z, c.rim0.b, 1e-4f);
        EXPECT_NEAR(drawn0.w, c.rim0.a, 1e-4f);
        EXPECT_NEAR(drawn1.x, c.rim1.r, 1e-4f);
        EXPECT_NEAR(drawn1.z, c.rim1.b, 1e-4f);
        EXPECT_NEAR(drawn1.w, c.rim1.a, 1e-4f);
    }
}
