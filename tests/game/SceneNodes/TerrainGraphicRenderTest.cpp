/*
 * Drives the terrain's drawing on a device that draws nothing but records its calls, so draw
 * counts, render states and effect parameters can be read back as numbers. One fixture builds a
 * fully revealed one-sector map and hands out renders of it; a second, derived from it, binds an
 * effect file directly and writes texture layers into it without a terrain. The first two tests
 * need neither, as they check plain functions on pass names and skip lists. Render pass selectors,
 * the options table, the world and the working folder are global state, so the fixture sets them
 * up and puts them back around each test.
 */
#include "game/SceneNodes/TerrainGraphic.h"

#include "engine/Camera.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Map/MapData.h"
#include "game/OrvaneShell.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "game/SceneNodes/TerrainEffectBindings.h"
#include "game/SceneNodes/TerrainTextureSet.h"
#include "game/SceneNodes/WaterGraphic.h"
#include "game/World/World.h"
#include "platform/gfx/GfxCaps.h"
#include "platform/gfx/GfxRenderStates.h"
#include "platform/gfx/NullGfxDevice.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A world map of one sector of 16 x 16 tiles of 100 units, every tile in
// sight, drawn by a camera above it, with the install's effects and
// textures indexed.
class TerrainRenderTest : public SceneNodeGraphicsTest
{
protected:
    // previousFolder is the first member, so it takes the working folder in the initialiser list,
    // before the body changes it for the whole process.
    TerrainRenderTest() : previousFolder(std::filesystem::current_path()), scene(CreateScene())
    {
        std::filesystem::current_path(GetTestDataDir());
        // The indexing comes after the change of folder, and both come before a terrain is made,
        // because a terrain looks for its effect while it is being created.
        IndexInstallFiles();
        InitializeSceneNodeRegistry();
        CreateWorldObject();
        GetWorld()->LocalPlayerIndex = 0;
        auto* camera = new CCamera();
        camera->SetView({800.0f, 3000.0f, -1500.0f}, {800.0f, 0.0f, 800.0f}, {0.0f, 1.0f, 0.0f});
        scene->SetActiveCamera(scene->AddCamera(camera));
    }
    ~TerrainRenderTest() override
    {
        // The selectors and the options table outlive the fixture. A test that stopped early, in
        // the middle of a loop over passes, would otherwise leave its mode on for the next test.
        SelectTerrainRenderPass1(0);
        SetPrefsOptionTable(nullptr);
        // The terrain goes first, while the node registry, the map and the world it was made with
        // still stand; the map follows once no terrain uses it.
        terrain = SmartPtr<CTerrainGraphic>();
        ShutdownSceneNodeRegistry();
        map = SmartPtr<CMapData>();
        DestroyWorldObject();
        std::filesystem::current_path(previousFolder);
    }

    static void IndexInstallFiles()
    {
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
    }

    // The device made again with these shader versions (the draw manager
    // takes the resource cache with it).
    void RestartDevice(uint32_t vertexShader, uint32_t pixelShader)
    {
        // Order matters here: tasks are dropped before the draw manager closes, and the resource
        // manager is created again only after that. The new one knows no files, so the index is
        // filled a second time; without it the next terrain would find no effect.
        drawManager.ReleaseAllTasks();
        drawManager.Uninitialize();
        CResourceManager::CreateGlobal();
        IndexInstallFiles();
        // The versions are written into the adapter's caps before Initialize, so that the device
        // is made with them. A terrain from before the restart must be released by the caller
        // first.
        adapter->Adapters()[0].caps.VertexShaderVersion = vertexShader;
        adapter->Adapters()[0].caps.PixelShaderVersion = pixelShader;
        bool windowed = true;
        uint32_t samples = 0;
        ASSERT_TRUE(SUCCEEDED(drawManager.Initialize(nullptr, 1024, 768, windowed, samples)));
    }

    void MakeTerrain()
    {
        // Sixteen tiles of five vertices a side share their edge vertices, which gives 16 * 4 + 1
        // = 65 vertices each way, 25 units apart. The mapper and the map must describe the same
        // sector, as the terrain is given both.
        mapper.Initialize(100, 100, 16, 16, 1, 1);
        // Set before the terrain exists, so its fog state is 2, in sight, from the start. Tests
        // that need fog build their own map instead.
        mapper.GetVisibilityGrid()->SetRevealAll(true);
        map = SmartPtr<CMapData>(new CMapData());
        map->Initialize(16, 16, 5, 5, 100.0f, 100.0f, 16, 16, 1600.0f, 1600.0f);
        // Attach takes over the reference the factory returns. The first 30 is the water level,
        // which the idle sector test reads back from the effect.
        terrain.Attach(CreateTerrainGraphic(scene.get(), map.Get(), &mapper, 0, 0, 30.0f, 4.0f, 4.0f, 0));
        ASSERT_NE(terrain.Get(), nullptr);
    }

    // Render's result, with the device's draws of it in draws.
    HRESULT RenderCountingDraws(uint32_t& draws)
    {
        platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
        device->BeginScene();
        // The records are cleared just before Render and read just after it, so draws made by
        // earlier renders are not counted. The count is also filled in when Render fails, which
        // lets a test check that a failed render drew nothing.
        device->ResetCallRecords();
        const HRESULT result = terrain->Render(scene.get());
        draws = device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count;
        device->EndScene();
        return result;
    }

    SmartPtr<IGFXEffectParameter> Parameter(const char* name) const
    {
        SmartPtr<IGFXEffectParameter> parameter;
        const STerrainEffectResources* held = terrain->GetEffectResources();
        // A terrain without its effect gives an empty pointer, as does a name the effect does not
        // know, so callers that can meet either test the result.
        if (held == nullptr || !held->effect) {
            return parameter;
        }
        SmartPtr<IGFXEffect> effect;
        effect.Attach(held->effect->GetEffectObject());
        if (effect) {
            parameter.Attach(effect->GetParameterByName(name));
        }
        return parameter;
    }

    float ReadFloat(const char* name) const
    {
        // Stays -1 when the parameter is missing. The tests expect values of 0 or more, so a
        // missing parameter cannot pass for a right one.
        float value = -1.0f;
        SmartPtr<IGFXEffectParameter> parameter = Parameter(name);
        if (parameter) {
            parameter->GetFloat(&value);
        }
        return value;
    }

    std::filesystem::path previousFolder;
    std::unique_ptr<CScene> scene;
    // The terrain is given this mapper's address, so the mapper is declared before the terrain and
    // is destroyed after it.
    CSectorMapper mapper;
    SmartPtr<CMapData> map;
    SmartPtr<CTerrainGraphic> terrain;
};

// The effect of one shader model, as the terrain binds it, for the texture
// layers: a set of blend maps and ground textures is written into it.
class TerrainLayerTest : public TerrainRenderTest
{
protected:
    void Bind(bool shaderModel3)
    {
        // The file follows the argument and not the device's caps, so both shader models can be
        // tested on one device. The parameters are looked up again on each call, since those of
        // the earlier effect do not belong to the new one.
        CResourceManagerRef resources;
        wrapper.Attach(resources.Get()->GetEffect(
            shaderModel3 ? "gfx/fx/fxo/terrain_shaders_3_0.fxo" : "gfx/fx/fxo/terrain_shaders.fxo", true, false));
        ASSERT_TRUE(wrapper);
        effect.Attach(wrapper->GetEffectObject());
        ASSERT_TRUE(effect);
        parameters.LookUp(effect.Get(), shaderModel3);
    }

    // A set of blendMaps blank maps and textures ground textures.
    SmartPtr<CTerrainTextureSet> MakeSet(int32_t blendMaps, int32_t textures)
    {
        SmartPtr<CTerrainTextureSet> set(new CTerrainTextureSet());
        CResourceManagerRef resources;
        // A count of zero or less makes no maps. The names carry the index so that the maps of one
        // set are separate textures.
        for (int32_t i = 0; i < blendMaps; ++i) {
            SmartPtr<CTextureWrapper> blend;
            blend.Attach(resources.Get()->GetUnmanagedTexture(("LayerTestBlend" + std::to_string(i)).c_str(), 4, 4,
                                                              1, GFXFMT_A8R8G8B8, GFXACCESS_MANAGED, true, false));
            set->SetBlendTexture(blend.Get(), i);
        }
        for (int32_t i = 0; i < textures; ++i) {
            // Two files take turns over the slots, so a set of 30 needs only two textures on disk.
            // What the tests look at is the number of slots filled.
            set->LoadGroundTexture(i % 2 == 0 ? "terrain_grassland_turf_green.dds" : "terrain_sea_sand_dry.dds", i);
        }
        return set;
    }

    int32_t ReadCount(const SmartPtr<IGFXEffectParameter>& parameter) const
    {
        // As in ReadFloat, -1 marks a parameter the effect lacks; real counts start at 0.
        int32_t value = -1;
        if (parameter) {
            parameter->GetInt(&value);
        }
        return value;
    }

    SmartPtr<CEffectWrapper> wrapper;
    SmartPtr<IGFXEffect> effect;
    STerrainEffectParameters parameters;
};
// The terrain render pass selector set to pass (0, 1, 2, 4, 5 or 6).
void SelectRenderTestTerrainPass(int32_t pass)
{
    // Goes back to the ground pass first, then turns on at most one other. Passes 0 and 3 have no
    // case of their own, so they leave the ground pass selected.
    SelectTerrainRenderPass1(0);
    switch (pass) {
    case 1: SelectTerrainRenderPass1(1); break;
    case 2: SelectTerrainRenderPass2(1); break;
    case 4: SelectTerrainRenderPass4(1); break;
    case 5: SelectTerrainRenderPass5(1); break;
    case 6: SelectTerrainRenderPass6(1); break;
    default: break;
    }
}
} // namespace

// Kinds 0 to 4 are the texture passes, 5 to 9 their fading twins, 10 to 12 fog of war, grid and
// distance fog, and 13 is anything else. Letter case does not count. A sixth texture pass must
// give 13: simply counting on from the first would give 5, the first fade pass.
TEST(TerrainEffectBindings, PassesAreKindedByTheirNames)
{
    struct SCase { const char* name; int32_t kind; };
    const SCase cases[] = {
        {"TexturePass01", 0},      {"texturepass05", 4},   {"FadeTexturePass01", 5},
        {"FADETEXTUREPASS05", 9},  {"FogOfWarPass", 10},   {"gridpass", 11},
        {"DistanceFogPass", 12},   {"P0", 13},             {"TexturePass06", 13},
        {"", 13},                  {nullptr, 13},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "null");
        EXPECT_EQ(GetTerrainPassKind(c.name), c.kind);
    }
}

// The list has one entry for each pass of the technique, in the technique's order, and 1 means the
// pass is skipped. Kind 13, a pass of unknown name, is drawn in all the cases.
TEST(TerrainEffectBindings, SkipListFollowsFogGridAndTexturesLeft)
{
    // TexturePass01..04, FadeTexturePass01, 02, FogOfWarPass, GridPass,
    // DistanceFogPass, another.
    const std::vector<int32_t> kinds = {0, 1, 2, 3, 5, 6, 10, 11, 12, 13};
    // The first row allows texture passes, the second fade passes. Here texture passes 1 and 2 and
    // fade pass 1 have something to draw, so kinds 2, 3 and 6 are skipped in each case whatever
    // the fog and the grid do.
    const uint8_t twoPasses[2][TERRAIN_TEXTURE_PASSES] = {{1, 1, 0, 0, 0}, {1, 0, 0, 0, 0}};
    struct SCase {
        const char* name;
        int32_t fogState;
        int32_t gridOn;
        int32_t oneTexturePass;
        std::vector<uint8_t> skip;
    };
    // Only the last four entries change. In sight without the grid they are 1, 1, 0, 0: no fog of
    // war, no grid, distance fog drawn. Partly explored they are 0, 1, 0, 0 although the grid is
    // on.
    const SCase cases[] = {
        {"in sight, no grid", 2, 0, 0, {0, 0, 1, 1, 0, 1, 1, 1, 0, 0}},
        {"in sight with the grid", 2, 1, 0, {0, 0, 1, 1, 0, 1, 1, 0, 0, 0}},
        {"partly explored: fog, never the grid", 1, 1, 0, {0, 0, 1, 1, 0, 1, 0, 1, 0, 0}},
        {"one texture pass drew the distance fog", 2, 0, 1, {0, 0, 1, 1, 0, 1, 1, 1, 1, 0}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MakeTerrainSkipList(kinds, c.fogState, c.gridOn, c.oneTexturePass, twoPasses), c.skip);
    }
}

// Each blend map serves three ground textures. A model 3 pass takes up to 3 maps and 9 textures, a
// model 2 pass 2 and 6. Ten textures on 4 maps thus split into 9 + 1 under model 3 and 6 + 4 under
// model 2; thirty on 10 maps fill all five model 2 passes but only four of model 3.
TEST_F(TerrainLayerTest, EachPassCountsWhatIsLeftOfTheSet)
{
    struct SCase {
        const char* name;
        bool shaderModel3;
        int32_t blendMaps;
        int32_t textures;
        std::vector<STerrainPassCounts> counts;   // of the passes written
    };
    const SCase cases[] = {
        {"model 3, 10 textures", true, 4, 10, {{3, 9}, {1, 1}}},
        {"model 2, 10 textures", false, 4, 10, {{2, 6}, {2, 4}}},
        {"model 3, 30 textures", true, 10, 30, {{3, 9}, {3, 9}, {3, 9}, {1, 3}}},
        {"model 2, 30 textures", false, 10, 30, {{2, 6}, {2, 6}, {2, 6}, {2, 6}, {2, 6}}},
        {"no set yet: pass 1 counts nothing", true, -1, -1, {{0, 0}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bind(c.shaderModel3);
        SmartPtr<CTerrainTextureSet> set;
        // The case with -1 leaves the set null, as for a terrain whose textures are not made yet.
        // Pass 1 is then still allowed, with counts of 0, so the ground is drawn at all.
        if (c.textures >= 0) {
            set = MakeSet(c.blendMaps, c.textures);
            ASSERT_EQ(set->GetGroundTextureCount(), c.textures);
        }
        // Earlier values that a pass not written must keep.
        for (int32_t pass = 0; pass < TERRAIN_TEXTURE_PASSES; ++pass) {
            // 77 is more than any pass can hold, so finding it again proves the pass was left
            // alone. The check is there because an effect need not have a parameter for each of
            // the five passes.
            if (parameters.texturePassCounts[pass][1]) {
                parameters.texturePassCounts[pass][1]->SetInt(77);
            }
        }
        // Starts at zero, so each 1 found below was put there by the call.
        uint8_t allowed[TERRAIN_TEXTURE_PASSES] = {};
        WriteTerrainTextureLayers(parameters, set.Get(), false, c.shaderModel3, allowed);
        for (int32_t pass = 0; pass < TERRAIN_TEXTURE_PASSES; ++pass) {
            SCOPED_TRACE(pass + 1);
            const bool written = size_t(pass) < c.counts.size();
            EXPECT_EQ(allowed[pass], written ? 1 : 0);
            if (written) {
                EXPECT_EQ(ReadCount(parameters.texturePassCounts[pass][0]), c.counts[size_t(pass)].blendMaps);
                EXPECT_EQ(ReadCount(parameters.texturePassCounts[pass][1]), c.counts[size_t(pass)].textures);
            } else if (parameters.texturePassCounts[pass][1]) {
                EXPECT_EQ(ReadCount(parameters.texturePassCounts[pass][1]), 77);
            }
        }
    }
}

// The first set fills the five texture passes with 6 each. The next, written as the fade layers,
// has 25 textures: four passes of 6 and a fifth of 1. That 1 must land in the fifth fade pass's
// own parameter, neither over the fourth's 6 nor over the 6 of texture pass 5.
TEST_F(TerrainLayerTest, TheFifthFadePassHasCountsOfItsOwn)
{
    Bind(false);
    SmartPtr<CTerrainTextureSet> set = MakeSet(10, 30);
    uint8_t allowed[TERRAIN_TEXTURE_PASSES] = {};
    WriteTerrainTextureLayers(parameters, set.Get(), false, false, allowed);
    // Marks the fourth fade count, so the 6 read from it later can only come from the second
    // write.
    parameters.fadePassCounts[3][1]->SetInt(77);
    SmartPtr<CTerrainTextureSet> next = MakeSet(10, 25);
    WriteTerrainTextureLayers(parameters, next.Get(), true, false, allowed);
    SmartPtr<IGFXEffectParameter> fifth;
    fifth.Attach(effect->GetParameterByName("iFadeTexturePass05_NumTextures"));
    EXPECT_EQ(ReadCount(fifth), 1);
    EXPECT_EQ(ReadCount(parameters.fadePassCounts[3][1]), 6);
    EXPECT_EQ(ReadCount(parameters.texturePassCounts[4][1]), 6);
    EXPECT_EQ(allowed[4], 1);
}

TEST_F(TerrainLayerTest, TheOutlineRenderLaysDownDepthAndLeavesTheGroundsColour)
{
    // Every sector is drawn a second time in it over the ground just drawn:
    // a colour written there would cover the whole map.
    platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
    // Both effect files carry this technique, and each must set the states itself.
    for (bool shaderModel3 : {true, false}) {
        SCOPED_TRACE(shaderModel3 ? "model 3" : "model 2");
        Bind(shaderModel3);
        SmartPtr<IGFXEffectTechnique> outline;
        outline.Attach(effect->GetTechniqueByName("HWBatching20_OutlineRender"));
        ASSERT_TRUE(outline);
        ASSERT_TRUE(SUCCEEDED(outline->Begin(0)));
        IGFXEffectPass* pass = outline->GetPass(0, false);
        ASSERT_NE(pass, nullptr);
        ASSERT_TRUE(SUCCEEDED(pass->BeginPass()));
        // Both variables start at the opposite of what is expected, so a state that was never read
        // fails the test. 0xF is all four colour channels.
        uint32_t colourWrites = 0xF;
        uint32_t depthWrites = 0;
        device->GetRenderState(platform::D3DRS_COLORWRITEENABLE, &colourWrites);
        device->GetRenderState(platform::D3DRS_ZWRITEENABLE, &depthWrites);
        EXPECT_EQ(colourWrites, 0u);
        EXPECT_EQ(depthWrites, 1u);
        pass->EndPass();
        outline->End();
        // Once the technique has ended, colour writing must be back on, or later draws would leave
        // no colour.
        device->GetRenderState(platform::D3DRS_COLORWRITEENABLE, &colourWrites);
        EXPECT_EQ(colourWrites, 0xFu);
    }
}

// A device with vertex shaders 3.0 but pixel shaders 2.0 must get the model 2 effect: the vertex
// version alone is not enough. The choice is made while the terrain is created, so the device is
// restarted before each terrain.
TEST_F(TerrainRenderTest, ShaderModelTwoPixelsLoadTheSmallerEffectWithoutRimLights)
{
    struct SCase {
        const char* name;
        uint32_t vertexShader;
        uint32_t pixelShader;
        int32_t shaderModel3;
    };
    const SCase cases[] = {
        {"vertex 3.0, pixel 2.0", platform::D3DVS_VERSION(3, 0), platform::D3DPS_VERSION(2, 0), 0},
        {"both 3.0", platform::D3DVS_VERSION(3, 0), platform::D3DPS_VERSION(3, 0), 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        RestartDevice(c.vertexShader, c.pixelShader);
        MakeTerrain();
        const STerrainEffectResources* held = terrain->GetEffectResources();
        ASSERT_NE(held, nullptr);
        ASSERT_TRUE(held->effect);
        EXPECT_EQ(held->shaderModel3, c.shaderModel3);
        const std::string file = held->effect->GetName();
        // The shorter file name is not part of the longer one, so the search tells the two apart.
        EXPECT_NE(file.find(c.shaderModel3 != 0 ? "terrain_shaders_3_0.fxo" : "terrain_shaders.fxo"),
                  std::string::npos)
            << file;
        uint32_t draws = 0;
        EXPECT_TRUE(SUCCEEDED(RenderCountingDraws(draws)));
        EXPECT_EQ(bool(held->parameters.rimLightDiffuse0), c.shaderModel3 != 0);
        EXPECT_EQ(bool(held->parameters.rimLightDirection1), c.shaderModel3 != 0);
        // The 14 techniques are all there.
        for (const STerrainTechniqueRecord& record : held->techniques) {
            EXPECT_TRUE(record.technique);
            EXPECT_FALSE(record.passKinds.empty());
        }
        // Released before the next round's restart takes the device and the resource cache away
        // from under it.
        terrain = SmartPtr<CTerrainGraphic>();
    }
}

TEST_F(TerrainRenderTest, SightedGroundDrawsNoFogPassAndTheGridOnlyWhenAsked)
{
    MakeTerrain();
    ASSERT_EQ(terrain->GetFogState(), 2);
    uint32_t withoutGrid = 0;
    ASSERT_TRUE(SUCCEEDED(RenderCountingDraws(withoutGrid)));
    // No texture set yet: texture pass 1 alone, which also drew the
    // distance fog; no fog-of-war pass in sight.
    EXPECT_EQ(withoutGrid, 1u);

    // The option is registered between two renders of the same terrain with no update in between,
    // so the draw itself must look it up. The grid pass then adds one draw to the ground's one.
    SetPrefsOptionTable(std::make_unique<CPrefsOptionTable>(32));
    GetPrefsOptionTable()->RegisterBoolOption("Display", "DrawGrid", 1, 1);
    uint32_t withGrid = 0;
    ASSERT_TRUE(SUCCEEDED(RenderCountingDraws(withGrid)));
    EXPECT_EQ(withGrid, 2u);
}

// The terrain is drawn without a single Update. It must still show the end values, 1 for both the
// animation and the fade, and not the start of an animation that nobody began.
TEST_F(TerrainRenderTest, AnIdleSectorShowsItsFinishedAnimation)
{
    MakeTerrain();
    uint32_t draws = 0;
    ASSERT_TRUE(SUCCEEDED(RenderCountingDraws(draws)));
    EXPECT_FLOAT_EQ(ReadFloat("fTerrainAnimValue"), 1.0f);
    EXPECT_FLOAT_EQ(ReadFloat("fFadeValue"), 1.0f);
    EXPECT_FLOAT_EQ(ReadFloat("fCurrentTime"), 10000.0f);
    EXPECT_FLOAT_EQ(ReadFloat("waterLevel"), 30.0f);
}

TEST_F(TerrainRenderTest, BasicSectorsDrawTheClothMapAsTheirGroundAndLoadNoFogClouds)
{
    CreateGameShell();
    ASSERT_NE(GetOrvaneShell(), nullptr);
    // Takes over the shell that CreateGameShell left behind the global getter, so it is deleted
    // when the test ends, before the fixture's own clean-up.
    std::unique_ptr<COrvaneShell> shell(GetOrvaneShell());
    // Must come before the terrain is made, since basic mode decides which textures are loaded
    // with it.
    shell->ParseCommandLine("-BASIC");
    MakeTerrain();
    const STerrainEffectResources* held = terrain->GetEffectResources();
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->heightMap1);
    EXPECT_FALSE(held->heightMap2);
    // Basic mode turns normal mapping off: no detail normals either.
    EXPECT_FALSE(held->mountNormal);
    EXPECT_TRUE(held->parchmentTile);
    EXPECT_TRUE(held->grid);

    // Without ground textures its ground pass draws the cloth map's diffuse
    // layer: the basic world map is not left empty. The normals, depth and
    // outline renders draw nothing.
    struct SCase { const char* name; int32_t pass; uint32_t draws; };
    const SCase cases[] = {
        {"ground", 0, 1},  {"cloth land", 1, 1}, {"cloth diffuse", 2, 1},
        {"normals", 4, 0}, {"depth", 5, 0},      {"outline", 6, 0},
    };
    // One terrain goes through all the passes. Those that draw nothing must still succeed: zero
    // draws is a result here, not a failure.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SelectRenderTestTerrainPass(c.pass);
        uint32_t draws = 0;
        EXPECT_TRUE(SUCCEEDED(RenderCountingDraws(draws)));
        EXPECT_EQ(draws, c.draws);
        if (c.pass == 0) {
            // For the ground pass the count alone would not tell which technique drew, so the
            // technique is asked for too; the other results are not wanted and get null.
            int32_t technique = -1;
            terrain->GetLastGroundDraw(&technique, nullptr, nullptr, nullptr);
            EXPECT_EQ(technique, TERRAIN_TECHNIQUE_CLOTH_DIFFUSE_NO_WATER_NO_FOG);
        }
    }
}

TEST_F(TerrainRenderTest, TheClothMapLiesFlatWhateverTheGroundLeftInTheEffect)
{
    MakeTerrain();
    uint32_t draws = 0;
    ASSERT_TRUE(SUCCEEDED(RenderCountingDraws(draws)));
    // The shared effect as another sector's ground draw left it.
    Parameter("currentLOD")->SetFloat(0.0f);
    // Neither value is what the cloth map needs, so a pass that relied on the effect's current
    // state would show up as 0 or 0.25 below.
    Parameter("morphValue")->SetFloat(0.25f);
    for (int32_t pass : {1, 2}) {
        SCOPED_TRACE(pass);
        terrain->Update(0.0f);
        SelectRenderTestTerrainPass(pass);
        ASSERT_TRUE(SUCCEEDED(RenderCountingDraws(draws)));
        EXPECT_EQ(draws, 1u);
        // The coarsest of a 65 x 65 sector's seven levels, fully morphed:
        // every corner at the water level.
        EXPECT_FLOAT_EQ(ReadFloat("currentLOD"), 6.0f);
        EXPECT_FLOAT_EQ(ReadFloat("morphValue"), 1.0f);
    }
}

TEST_F(TerrainRenderTest, WithoutItsEffectFileTheSectorFailsToDrawAndSaysSo)
{
    // Removed before the terrain is made, because the effect is fetched at creation. The log is
    // opened before that too, so it catches the warning.
    CResourceManager::GetGlobal()->RemoveFile("Gfx/gfx/fx/fxo/terrain_shaders_3_0.fxo");
    CTestLog log;
    MakeTerrain();
    EXPECT_NE(log.Read().find("WARNING: "), std::string::npos);
    uint32_t draws = 0;
    // The sector can be made without an effect; only its Render reports the failure, and it does
    // so before any draw call.
    EXPECT_EQ(RenderCountingDraws(draws), E_FAIL);
    EXPECT_EQ(draws, 0u);
    // The node is still whole: its other parts stand.
    EXPECT_EQ(terrain->GetFogState(), 2);
}

// A change of the sector's sight gives the terrain its next fog-of-war
// texture; while its draw fades to it, the water fades with it.
TEST_F(TerrainRenderTest, TheWaterFadesWithTheGroundsFogTextures)
{
    // The pass selectors are process-wide: one may have left the water's
    // hidden or cloth-map mode on.
    SelectTerrainRenderPass1(0);
    SelectTerrainRenderPass2(0);
    // Set up by hand and not with MakeTerrain, which reveals the whole map: a sector wholly in
    // sight has fog state 2, and this test needs state 1, partly explored.
    mapper.Initialize(100, 100, 16, 16, 1, 1);
    CTileVisibilityGrid* grid = mapper.GetVisibilityGrid();
    grid->AddSightSource(4, 4, 2.0f, 0, 1);
    map = SmartPtr<CMapData>(new CMapData());
    map->Initialize(16, 16, 5, 5, 100.0f, 100.0f, 16, 16, 1600.0f, 1600.0f);
    terrain.Attach(CreateTerrainGraphic(scene.get(), map.Get(), &mapper, 0, 0, 30.0f, 4.0f, 4.0f, 0));
    ASSERT_NE(terrain.Get(), nullptr);
    SmartPtr<CWaterGraphic> water;
    // The water is given the terrain, from which it can learn the fog fade. It is a local, so it
    // goes before the fixture releases the terrain.
    water.Attach(CreateWaterGraphic(scene.get(), map.Get(), &mapper, 0, 0, terrain.Get(), 50.0f));
    ASSERT_NE(water.Get(), nullptr);
    for (int pass = 0; pass < 4; ++pass) {
        // Lets tasks queued with the draw manager run before the first draw.
        drawManager.RunTaskPass();
    }
    terrain->Update(0.0f);
    uint32_t draws = 0;
    ASSERT_TRUE(SUCCEEDED(RenderCountingDraws(draws)));
    // A first fade (to the first texture) runs out: an update moves a fade
    // on by 0.1 s at most, and it lasts 0.4 s.
    for (int step = 0; step < 5; ++step) {
        // Five steps of 0.1 s make 0.5 s, past the 0.4 s of a fade. One call with 0.5 would not
        // do, as it would count for 0.1 only.
        terrain->Update(0.1f);
    }
    water->Update(0.3f);
    ASSERT_EQ(terrain->GetFogState(), 1);

    // A second source away from the first changes what is seen but leaves the sector partly
    // explored, so there is another fog texture to fade to. The update of 0 s takes in the change
    // without using up any of the fade.
    grid->AddSightSource(10, 10, 2.0f, 0, 2);
    terrain->Update(0.0f);
    ASSERT_TRUE(SUCCEEDED(RenderCountingDraws(draws)));
    SmartPtr<CTextureWrapper> current;
    SmartPtr<CTextureWrapper> next;
    float fade = -1.0f;
    ASSERT_TRUE(terrain->GetFogFade(current, next, fade));
    // 0.1 s of 0.4 s leaves the fade under way, so its value must lie strictly between the two
    // ends.
    terrain->Update(0.1f);
    ASSERT_TRUE(terrain->GetFogFade(current, next, fade));
    EXPECT_GT(fade, 0.0f);
    EXPECT_LT(fade, 1.0f);

    platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
    device->BeginScene();
    EXPECT_EQ(water->Render(scene.get()), S_OK);
    device->EndScene();
    // The water must have drawn with the very value the terrain reports, or the two would show
    // different fog along the shore.
    EXPECT_FLOAT_EQ(water->GetLastFogFade(), fade);

    // The fade over, the water draws the one texture again.
    for (int step = 0; step < 5; ++step) {
        terrain->Update(0.1f);
    }
    EXPECT_FALSE(terrain->GetFogFade(current, next, fade));
    device->BeginScene();
    EXPECT_EQ(water->Render(scene.get()), S_OK);
    device->EndScene();
    // -1 stands for a draw without a fade; a real fade value is never below 0.
    EXPECT_FLOAT_EQ(water->GetLastFogFade(), -1.0f);
}
