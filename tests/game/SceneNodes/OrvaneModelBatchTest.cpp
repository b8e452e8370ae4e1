/*
 * Checks the instanced model batch by running it on a null graphics device and reading back its
 * draw calls, instance records and effect parameters. A test starts a scene with a chosen vertex
 * shader version, loads a model, makes a batch and then adds instances, in that order, because the
 * batch is initialised with the scene and its set-up finishes in task passes. The helpers share
 * the fixture's scene, meshes and batches, and a draw helper turns one rendered layer into a draw
 * count. Working folder, material channel names, shader version and layer switch outlive a test,
 * so the fixture puts them back at the end.
 */
#include "game/SceneNodes/OrvaneModelBatch.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/IAnimationCore.h"
#include "engine/Animation/IMesh.h"
#include "engine/Animation/IMeshSection.h"
#include "engine/Animation/MaterialChannels.h"
#include "engine/Animation/MeshMaterial.h"
#include "engine/Batching/BatchMappedBuffer.h"
#include "engine/Camera.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/SceneNodes/SceneNodeUtil.h"
#include "game/SceneNodes/TileMaskExclusion.h"
#include "game/Shell/WorldLighting.h"
#include "platform/gfx/NullGfxDevice.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/FOWMaskTestWorld.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{
const char* const GAME_BATCH_TEST_EFFECT = "gfx/fx/fxo/OrvaneBatchLighting.fxo";
constexpr uint32_t GAME_BATCH_TEST_SM3 = 0xFFFE0300u;
// One below the 3.0 token, so it is the nearest value that fails a "3.0 or better" comparison. The
// test that uses it expects render method 2 with 8 instances per call.
constexpr uint32_t GAME_BATCH_TEST_BELOW_SM3 = 0xFFFE02FFu;

// Elements 12 and 14 are the x and z translation of a row-vector matrix. The instance records keep
// columns instead, so the tests find this x in columns[0][3] and this z in columns[2][3].
GFXMatrix GameBatchTestPlacedAt(float x, float z)
{
    GFXMatrix world;
    world.m[12] = x;
    world.m[14] = z;
    return world;
}

// The section's material id, -1 without one.
int32_t SectionMaterialId(IMesh& mesh, uint32_t index)
{
    SmartPtr<IMeshSection> section;
    // Attach takes over the reference that GetSection hands out, so the section is released when
    // the pointer leaves scope. A missing section gives -1, just as a missing material does.
    section.Attach(mesh.GetSection(index));
    return section && section->GetMaterial() != nullptr ? section->GetMaterial()->GetMaterialID() : -1;
}
} // namespace

// Game model batches over the null device with the install's effect and
// models, in a scene with a camera; the batch's tasks run in the draw
// manager's task passes.
class OrvaneModelBatchTest : public SceneNodeGraphicsTest
{
protected:
    OrvaneModelBatchTest() : previousFolder(std::filesystem::current_path())
    {
        // The resource paths below are relative, so the working folder has to move to the test
        // data first. The old folder was saved in the initializer list, before this change, for
        // the destructor to restore.
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        InitializeSceneNodeRegistry();
        // Bark transparent, leaves a plain colour, the walker's skin the
        // scrolling mask: one section for each of the three layers.
        ClearMaterialChannelNames();
        // These ids come back as the section material ids that the layer test asserts, so the
        // names are registered before any model is loaded.
        RegisterMaterialChannelName("BARK", 11);
        RegisterMaterialChannelName("LEAVES", 3);
        RegisterMaterialChannelName("SKIN", 12);
    }

    ~OrvaneModelBatchTest() override
    {
        // This switch is global. Clearing it here also covers a test that stops early at a failed
        // assertion, so the next test starts with layers respected.
        SetModelBatchIgnoreRenderLayer(0);
        // Teardown runs from user to provider: the batches go while the scene they were
        // initialised with exists, and the scene goes before the node registry shuts down.
        batches.clear();
        scene.reset();
        ReleaseSceneNodeRegistry();
        ShutdownSceneNodeRegistry();
        ClearMaterialChannelNames();
        CSceneNodeBatch::ForgetSharedDeviceCaps();
        std::filesystem::current_path(previousFolder);
    }

    void StartScene(uint32_t vertexShaderVersion)
    {
        // The version is shared by all batches through a static, so it is set before a batch is
        // made and can pick its render method. The destructor forgets it again.
        CSceneNodeBatch::SetSharedVertexShaderVersion(vertexShaderVersion);
        scene.reset(CreateScene());
        auto* camera = new CCamera();
        camera->SetView({0.0f, 500.0f, -500.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
        scene->SetActiveCamera(scene->AddCamera(camera));
    }

    void RunTasks()
    {
        for (int pass = 0; pass < 4; ++pass) {
            drawManager.RunTaskPass();
        }
    }

    // The tree's two sections and the walker's skinned one in one model.
    SmartPtr<CAnimationHKBFileData> LoadMixedModel()
    {
        SmartPtr<IAnimationCore> core;
        core.Attach(drawManager.GetAnimationCore());
        SmartPtr<CAnimationHKBFileData> mixed(new CAnimationHKBFileData());
        for (const char* file : {"Gfx/Models/Tree.hkb", "Gfx/Models/Walker.hkb"}) {
            CAnimationHKBFileData* loaded = nullptr;
            // A failed load is reported without ending the helper. The null checks below then skip
            // that file, which leaves meshes shorter, and the size assertion in the layer test
            // stops before it indexes past the end.
            EXPECT_EQ(core->LoadHKB(file, &loaded, nullptr, false, nullptr, true, true), S_OK) << file;
            SmartPtr<CAnimationHKBFileData> held;
            held.Attach(loaded);
            SmartPtr<IMesh> mesh;
            if (held) {
                mesh.Attach(held->GetMesh(0));
            }
            if (mesh) {
                mixed->AddMesh(mesh.Get());
                // The load order fixes the indices used by VerticesOf: meshes[0] is the tree and
                // meshes[1] the walker.
                meshes.push_back(mesh);
            }
        }
        return mixed;
    }

    // Returns a batch that is ready for instances: the model is set before Initialize, and the
    // task passes run after it. The raw pointer is not the caller's to release; the batches vector
    // holds the reference until the fixture ends. Without colours the materials stay white and the
    // fog colour passed below has no effect.
    COrvaneModelBatch* MakeBatch(CAnimationHKBFileData* model, const GFXColorValue* colours = nullptr,
                                 uint32_t colourCount = 0)
    {
        SmartPtr<COrvaneModelBatch> batch;
        batch.Attach(CreateOrvaneModelBatch(GAME_BATCH_TEST_EFFECT, nullptr, colours, colourCount,
                                            GFXColorValue{0.3f, 0.3f, 0.3f, 1.0f}));
        batch->SetModel(model);
        batch->Initialize(scene.get());
        RunTasks();
        batches.push_back(batch);
        return batch.Get();
    }

    // Draws of the scene's batches in the layer and render pass.
    uint32_t DrawLayer(int32_t layer, int32_t pass = 0)
    {
        platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
        scene->SetBatchPass(layer);
        scene->SetRenderPass(pass);
        device->BeginScene();
        // Clearing the records here makes the count below cover this one render alone, not the
        // draws of earlier calls.
        device->ResetCallRecords();
        scene->RenderModelBatches();
        const uint32_t draws = device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count;
        // Argument 3 of an indexed draw is its vertex count. After several draws it belongs to the
        // last one, which tells the caller which section was drawn last.
        lastDrawVertices = device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).args[3];
        device->EndScene();
        // Puts the normal pass back so that an outline draw does not carry over. The layer needs
        // no such step, as each call sets it.
        scene->SetRenderPass(0);
        return draws;
    }

    // Gives each instance values that identify it. Instance 1, for example, has world x 3, fog
    // strength 0.01 and tile centre x 150, while z stays at 20 and the mask filter at 0.
    void AddRow(COrvaneModelBatch& batch, uint32_t count, float alpha = 1.0f)
    {
        for (uint32_t i = 0; i < count; ++i) {
            const float at[3] = {float(i) * 100.0f + 50.0f, 0.0f, 50.0f};
            batch.AddInstance(GameBatchTestPlacedAt(float(i) * 3.0f, 20.0f), alpha, 0.01f * float(i), at, 0);
        }
    }

    uint32_t VerticesOf(uint32_t mesh, uint32_t section) const
    {
        SmartPtr<IMeshSection> held;
        held.Attach(meshes[mesh]->GetSection(section));
        // A missing section counts as 0 vertices, and the layer test reads 0 as "do not compare".
        return held ? held->GetVertexCount() : 0;
    }

    std::filesystem::path previousFolder;
    std::unique_ptr<CScene> scene;
    std::vector<SmartPtr<IMesh>> meshes;
    std::vector<SmartPtr<COrvaneModelBatch>> batches;
    uint32_t lastDrawVertices = 0;
};

TEST_F(OrvaneModelBatchTest, SectionsDrawInTheirLayerAndOutlinesSkipTransparentOnes)
{
    StartScene(GAME_BATCH_TEST_SM3);
    SmartPtr<CAnimationHKBFileData> model = LoadMixedModel();
    ASSERT_EQ(meshes.size(), 2u);
    ASSERT_EQ(SectionMaterialId(*meshes[0], 0), 3);
    ASSERT_EQ(SectionMaterialId(*meshes[0], 1), 11);
    ASSERT_EQ(SectionMaterialId(*meshes[1], 0), 12);
    COrvaneModelBatch* batch = MakeBatch(model.Get());
    ASSERT_NE(batch->GetTechnique(), nullptr);
    ASSERT_NE(batch->GetOutlineTechnique(), nullptr);
    EXPECT_STREQ(batch->GetOutlineTechnique()->GetName(), "HWBatching20_OutlineRender");

    // A vertices value of 0 means the vertex count is not compared; it is used where all three
    // sections draw and the draw count is the point.
    struct SCase { const char* name; int32_t layer; int32_t pass; int32_t ignore; uint32_t draws; uint32_t vertices; };
    const SCase cases[] = {
        {"layer 0: the opaque leaves", 0, 0, 0, 1, VerticesOf(0, 0)},
        {"layer 1: the transparent bark", 1, 0, 0, 1, VerticesOf(0, 1)},
        {"layer 2: the scrolling skin", 2, 0, 0, 1, VerticesOf(1, 0)},
        {"layer 0, switch on: all", 0, 0, 1, 3, 0},
        {"layer 2, switch on: all", 2, 0, 1, 3, 0},
        {"outline pass, switch on: all but the bark", 0, 3, 1, 2, VerticesOf(1, 0)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetModelBatchIgnoreRenderLayer(c.ignore);
        // Drops the instances of the previous case, so each case draws exactly two copies instead
        // of a growing row.
        scene->ResetBatches();
        AddRow(*batch, 2);
        // Both copies of a section go out in one hardware-instanced draw, so the expected number
        // counts sections, not instances.
        EXPECT_EQ(DrawLayer(c.layer, c.pass), c.draws);
        if (c.vertices != 0) {
            EXPECT_EQ(lastDrawVertices, c.vertices);
        }
        EXPECT_EQ(batch->IsOutlineMode(), c.pass == 3 ? 1 : 0);
    }
}

TEST_F(OrvaneModelBatchTest, The33rdInstanceChainsALikeBatchAndThe65thTheNextOne)
{
    StartScene(GAME_BATCH_TEST_SM3);
    SmartPtr<CAnimationHKBFileData> model = LoadMixedModel();
    GFXColorValue colours[18];
    for (uint32_t i = 0; i < 18; ++i) {
        // Red rises with the index, so a wrongly copied slot shows up: slot 17 must read 0.05 * 17
        // = 0.85 in the chained batches.
        colours[i] = GFXColorValue{0.05f * float(i), 0.5f, 1.0f, 1.0f};
    }
    COrvaneModelBatch* batch = MakeBatch(model.Get(), colours, 18);
    SmartPtr<CTextureWrapper> terrain;
    terrain.Attach(CResourceManager::GetGlobal()->GetTexture("gfx/Tile_Trans_Mask.png", true, true));
    batch->SetTerrainTexture(terrain.Get());
    // These values are set on the first batch alone. The chained batches are created later and are
    // expected to have taken them over.
    batch->SetID(12);
    batch->SetRenderPriority(16);
    batch->SetLightDiffuse(0.25f, 0.5f, 0.75f, 1.0f);

    // The chain grows a batch a frame: a new batch takes instances once its
    // effect is set up.
    for (int frame = 0; frame < 3; ++frame) {
        scene->ResetBatches();
        // 65 instances need 32 + 32 + 1 places. A link started in one frame is set up by the tasks
        // and filled in the next, so the second batch fills in the second frame and the 65th
        // instance finds its place in the third.
        AddRow(*batch, 65);
        RunTasks();
    }
    EXPECT_EQ(batch->GetInstanceCount(), 32u);
    // This has to be an assertion, since the two pointers below are followed without a null check.
    ASSERT_EQ(batch->GetOverflowCount(), 2);
    auto* next = static_cast<COrvaneModelBatch*>(batch->GetOverflowBatch());
    auto* last = static_cast<COrvaneModelBatch*>(next->GetOverflowBatch());
    EXPECT_EQ(next->GetInstanceCount(), 32u);
    EXPECT_EQ(last->GetInstanceCount(), 1u);
    for (COrvaneModelBatch* link : {next, last}) {
        EXPECT_EQ(link->GetModel(), batch->GetModel());
        EXPECT_EQ(link->GetEffectFileName(), GAME_BATCH_TEST_EFFECT);
        EXPECT_EQ(link->GetTerrainTexture(), terrain.Get());
        EXPECT_FLOAT_EQ(link->GetMaterialColor(17).r, 0.85f);
        EXPECT_FLOAT_EQ(link->GetFOWColor().r, 0.3f);
        EXPECT_FLOAT_EQ(link->GetLightDiffuseValues()[2], 0.75f);
        EXPECT_EQ(link->GetID(), 12);
        EXPECT_EQ(link->GetRenderPriority(), 16);
    }
    // The 65th: instance 64 of the row, placed at x = 192.
    ASSERT_NE(last->GetInstance(0), nullptr);
    EXPECT_FLOAT_EQ(last->GetInstance(0)->columns[0][3], 192.0f);

    // A record: the columns, the inverse's columns, alpha, strength, tile
    // centre and the cell that masks nothing.
    const SOrvaneModelInstance* second = batch->GetInstance(1);
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(second->columns[0][3], 3.0f);
    EXPECT_FLOAT_EQ(second->columns[2][3], 20.0f);
    // The inverse of a pure translation is the negated translation, so 3 and 20 come back as -3
    // and -20.
    EXPECT_FLOAT_EQ(second->inverseColumns[0][3], -3.0f);
    EXPECT_FLOAT_EQ(second->inverseColumns[2][3], -20.0f);
    EXPECT_FLOAT_EQ(second->alpha, 1.0f);
    EXPECT_FLOAT_EQ(second->fowStrength, 0.01f);
    EXPECT_FLOAT_EQ(second->tileCentre[0], 150.0f);
    EXPECT_FLOAT_EQ(second->maskCell, 14.0f);

    // What the hardware draw read: every record in the instance stream.
    scene->ResetBatches();
    AddRow(*batch, 2);
    EXPECT_EQ(DrawLayer(0), 1u);
    {
        CBatchMappedBuffer mapped(batch->GetInstanceBuffer()->GetBuffer(), GFXLOCK_READ);
        ASSERT_NE(mapped.Data(), nullptr);
        // The stream has room for a full batch of 32 records, although this draw used just two.
        ASSERT_EQ(mapped.Size(), 32u * sizeof(SOrvaneModelInstance));
        SOrvaneModelInstance record;
        // Skips one record to reach instance 1, whose x of 3 and strength of 0.01 differ from the
        // zeros of instance 0. Copying the bytes out avoids reading the mapped memory through a
        // record pointer.
        std::memcpy(&record, mapped.Data() + sizeof(SOrvaneModelInstance), sizeof(record));
        EXPECT_FLOAT_EQ(record.columns[0][3], 3.0f);
        EXPECT_FLOAT_EQ(record.fowStrength, 0.01f);
    }
}

TEST_F(OrvaneModelBatchTest, ShaderInstancingFillsEveryArrayForEachCall)
{
    StartScene(GAME_BATCH_TEST_BELOW_SM3);
    SmartPtr<CAnimationHKBFileData> model = LoadMixedModel();
    COrvaneModelBatch* batch = MakeBatch(model.Get());
    ASSERT_EQ(batch->GetRenderMethod(), 2);
    ASSERT_EQ(batch->GetInstancesPerCall(), 8u);
    ASSERT_NE(batch->GetCallFOWStrengths(), nullptr);
    EXPECT_STREQ(batch->GetOutlineTechnique()->GetName(), "SHBatching20_OutlineRender");

    // 10 copies: windows of 8 and 2; the effect keeps the last window's.
    scene->ResetBatches();
    AddRow(*batch, 10, 0.5f);
    // Layer 0 holds the leaves section alone, so the two draws are its two windows: copies 0 to 7,
    // then 8 and 9.
    EXPECT_EQ(DrawLayer(0), 2u);
    SmartPtr<CEffectWrapper> wrapper;
    // Asking for the same file name yields the effect that the batch wrote to, which is how the
    // test can see the batch's parameter values.
    wrapper.Attach(CResourceManager::GetGlobal()->GetEffect(GAME_BATCH_TEST_EFFECT, true, true));
    ASSERT_TRUE(wrapper);
    SmartPtr<IGFXEffect> effect;
    effect.Attach(wrapper->GetEffectObject());
    ASSERT_TRUE(effect);
    struct SArray { const char* name; uint32_t floats; float first; float second; };
    const SArray arrays[] = {
        {"fInstanceFOWColorStrength", 2, 0.08f, 0.09f},
        {"fInstanceAlpha", 2, 0.5f, 0.5f},
        // Column 1's w of copies 8 and 9: their world x.
        {"vInstanceMatrixCol1", 8, 24.0f, 27.0f},
    };
    for (const SArray& a : arrays) {
        SCOPED_TRACE(a.name);
        SmartPtr<IGFXEffectParameter> parameter;
        parameter.Attach(effect->GetParameterByName(a.name));
        ASSERT_TRUE(parameter);
        std::vector<float> values(a.floats);
        ASSERT_EQ(parameter->GetFloatArray(values.data(), a.floats), S_OK);
        // An array of 8 floats is two four-float vectors, so the values sit in their w parts at 3
        // and 7. The scalar arrays have them at 0 and 1.
        EXPECT_FLOAT_EQ(a.floats == 8 ? values[3] : values[0], a.first);
        EXPECT_FLOAT_EQ(a.floats == 8 ? values[7] : values[1], a.second);
    }
}

TEST_F(OrvaneModelBatchTest, ColoursStayWhiteWithoutAnArrayAndIdsPast17AreIgnored)
{
    SmartPtr<COrvaneModelBatch> plain;
    // The batch is created but not initialised, so this test needs no scene. The count of 18 does
    // not matter while the array is null.
    plain.Attach(CreateOrvaneModelBatch(GAME_BATCH_TEST_EFFECT, nullptr, nullptr, 18, GFXColorValue{0.3f, 0.3f, 0.3f, 1}));
    ASSERT_TRUE(plain);
    EXPECT_FLOAT_EQ(plain->GetMaterialColor(5).g, 1.0f);
    // The fog colour is taken together with the array: without one, the 0.3 passed above is
    // dropped for opaque black.
    EXPECT_FLOAT_EQ(plain->GetFOWColor().r, 0.0f);
    EXPECT_FLOAT_EQ(plain->GetFOWColor().a, 1.0f);
    // Id 18 is one past the last slot and must change nothing. Id 17 is the last valid one, and
    // its neighbour 16 must stay white.
    plain->SetMaterialColor(18, GFXColorValue{0.0f, 0.0f, 0.0f, 0.0f});
    plain->SetMaterialColor(17, GFXColorValue{0.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(plain->GetMaterialColor(17).r, 0.0f);
    EXPECT_FLOAT_EQ(plain->GetMaterialColor(16).r, 1.0f);

    // A count above 18 uses 18.
    GFXColorValue many[20];
    many[17] = GFXColorValue{0.5f, 0.5f, 0.5f, 1.0f};
    SmartPtr<COrvaneModelBatch> coloured;
    coloured.Attach(CreateOrvaneModelBatch(GAME_BATCH_TEST_EFFECT, nullptr, many, 20, GFXColorValue{0.3f, 0.3f, 0.3f, 1}));
    EXPECT_FLOAT_EQ(coloured->GetMaterialColor(17).r, 0.5f);
    // The same fog colour as for the plain batch, but it applies here because an array was given.
    EXPECT_FLOAT_EQ(coloured->GetFOWColor().r, 0.3f);

    // The material passes: colour, transparent, terrain, mask, water.
    struct SPass { int32_t id; uint32_t pass; };
    const SPass passes[] = {{0, 0}, {1, 0}, {8, 0}, {9, 2}, {10, 3}, {11, 1}, {12, 4},
                            {13, 0}, {14, 1}, {15, 5}, {16, 0}, {17, 0}};
    for (const SPass& p : passes) {
        EXPECT_EQ(COrvaneModelBatch::ChooseMaterialPass(p.id), p.pass) << p.id;
    }
}

TEST_F(OrvaneModelBatchTest, TheSharedBatchIsAGameBatchWithTheWorldsFogColour)
{
    StartScene(GAME_BATCH_TEST_SM3);
    const float light[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    SmartPtr<ISceneNodeBatch> first;
    first.Attach(FindOrCreateModelBatch(scene.get(), 12, 16, "Gfx/Models/Tree.hkb", GAME_BATCH_TEST_EFFECT, nullptr,
                                        nullptr, 18, light, light, light, light, 1));
    SmartPtr<ISceneNodeBatch> second;
    second.Attach(FindOrCreateModelBatch(scene.get(), 12, 16, "Gfx/Models/Tree.hkb", GAME_BATCH_TEST_EFFECT, nullptr,
                                         nullptr, 18, light, light, light, light, 1));
    ASSERT_TRUE(first);
    // Equal arguments must find the existing batch, not make a second one. Each pointer still
    // holds its own reference.
    EXPECT_EQ(first.Get(), second.Get());
    void* out = nullptr;
    ASSERT_TRUE(first->QueryInterface(IID_ORVANE_MODEL_BATCH, &out));
    auto* game = static_cast<IOrvaneModelBatch*>(out);
    // The void pointer has to become the queried interface first and the class second. A direct
    // cast from void to the class would skip the pointer adjustment between the two.
    auto* batch = static_cast<COrvaneModelBatch*>(game);
    // Without definitions the world's fallback fog-of-war fade colour.
    SDefColor fog;
    GetDefaultWorldFOWFadeColor(fog);
    // The colour array is null here too, yet the fog colour is the world's and not the black of a
    // plainly created batch.
    EXPECT_FLOAT_EQ(batch->GetFOWColor().r, fog.r);
    EXPECT_FLOAT_EQ(batch->GetMaterialColor(3).r, 1.0f);
    EXPECT_EQ(batch->GetID(), 12);
    // Gives back the reference that QueryInterface added; the raw pointers are not used after it.
    game->Release();
}

TEST_F(OrvaneModelBatchTest, AnInstanceCarriesTheMaskCellOfTheTileUnderIt)
{
    CFOWMaskTestWorld world;
    CTileMaskExclusion exclusion;
    // Claiming this tile gives the exclusion a filter. Instances that carry the filter keep their
    // normal cell on tile (8, 10) and get the excluded cell on a tile it does not claim, such as
    // (8, 8). Filter 0 applies no claim.
    exclusion.ClaimTile(8, 10);
    StartScene(GAME_BATCH_TEST_SM3);
    SmartPtr<CAnimationHKBFileData> model = LoadMixedModel();
    COrvaneModelBatch* batch = MakeBatch(model.Get());
    scene->ResetBatches();
    struct SCase
    {
        const char* name;
        int32_t x, y;
        int32_t filter;
        float cell;
    };
    const SCase cases[] = {
        {"the explored land's north edge", 8, 10, 0, 0.0f},
        {"unexplored", 2, 2, 0, FOW_MASK_CELL_UNEXPLORED},
        {"its filter's tile", 8, 10, exclusion.GetMaskFilter(), 0.0f},
        {"a tile its filter does not claim", 8, 8, exclusion.GetMaskFilter(), FOW_MASK_CELL_EXCLUDED},
    };
    uint32_t index = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        float at[3];
        CFOWMaskTestWorld::TileCentre(c.x, c.y, at);
        batch->AddInstance(GameBatchTestPlacedAt(at[0], at[2]), 1.0f, 0.0f, at, c.filter);
        // The batch is not reset between cases, so the records pile up in case order and the index
        // has to advance once per added instance.
        const SOrvaneModelInstance* record = batch->GetInstance(index++);
        ASSERT_NE(record, nullptr);
        EXPECT_FLOAT_EQ(record->maskCell, c.cell);
        EXPECT_FLOAT_EQ(record->tileCentre[2], at[2]);
    }
}
