/*
 * Runs level-of-detail objects through creation, batch look-up and drawing, and reads the results
 * from the batch they end up in. The fixture prepares the resource paths, the registry and a
 * scene; Make then creates an object and runs the draw manager's tasks before a test uses it.
 * Objects with equal keys share one batch, and a setter that changes the key only marks the object
 * until Update looks the batch up again. Render adds an instance to that batch, whose alpha, fog
 * strength and mask cell the later tests compare. The scene's batches are reset before such a
 * render, so the counts belong to that render alone.
 */
#include "game/SceneNodes/LODObjectGraphic.h"

#include "engine/Camera.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/SceneNodes/OrvaneModelBatch.h"
#include "game/World/IGameContext.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/FOWMaskTestWorld.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{
const char* const LOD_TEST_MODEL = "Gfx/Models/Tree.hkb";
const char* const LOD_TEST_EFFECT = "gfx/fx/fxo/OrvaneBatchLighting.fxo";
const float LOD_TEST_LIGHT[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// Answers game type 4, which the editor row of the alpha test needs: with this context set, an
// object whose level value is nearly zero is still drawn.
class CLODTestEditorContext : public IGameContext
{
public:
    int32_t GetGameType() const override { return 4; }
};
} // namespace

// Level-of-detail objects over the null device with the install's tree and
// game model effect, in a scene with a camera and three level calculators.
class LODObjectGraphicTest : public SceneNodeGraphicsTest
{
protected:
    // previousFolder is initialised before the body changes the working directory, so it holds the
    // folder the destructor has to return to.
    LODObjectGraphicTest() : previousFolder(std::filesystem::current_path()), scene(CreateScene())
    {
        // The model, effect and resource paths are relative, so the working directory has to be
        // the test data folder before anything is loaded.
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        InitializeSceneNodeRegistry();
        auto* camera = new CCamera();
        camera->SetView({0.0f, 500.0f, -500.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
        scene->SetActiveCamera(scene->AddCamera(camera));
        // Three calculators serve levels 0 to 2. The alpha test uses level 7 as one that has none.
        scene->SetLODCalculatorCount(3);
    }

    ~LODObjectGraphicTest() override
    {
        // A failed ASSERT leaves a test early, perhaps with the context still pointing at that
        // test's local editor object, so the pointer is cleared before the rest is torn down.
        SetGameContext(nullptr);
        ReleaseSceneNodeRegistry();
        ShutdownSceneNodeRegistry();
        // Without this reset the scene would live until the members are destroyed, which is after
        // the shared device caps are forgotten and the folder is restored.
        scene.reset();
        CSceneNodeBatch::ForgetSharedDeviceCaps();
        std::filesystem::current_path(previousFolder);
    }

    // The returned pointer carries a reference that the caller takes over with Attach. With the
    // default arguments the object has level 1 and no parameter values.
    CLODObjectGraphic* Make(int32_t level = 1, const float* colours = nullptr, uint32_t count = 0)
    {
        CLODObjectGraphic* object = CreateLODObjectGraphic(scene.get(), LOD_TEST_MODEL, LOD_TEST_EFFECT, colours,
                                                           count, nullptr, level, LOD_TEST_LIGHT, LOD_TEST_LIGHT,
                                                           LOD_TEST_LIGHT, LOD_TEST_LIGHT, 0);
        // Gives tasks queued by the creation a chance to run, so that tests meet the object after
        // its loading work and not in the middle of it.
        for (int pass = 0; pass < 4; ++pass) {
            drawManager.RunTaskPass();
        }
        return object;
    }

    // The cast is unchecked and passes null through, so callers test the result before using it.
    static COrvaneModelBatch* BatchOf(CLODObjectGraphic& object)
    {
        return static_cast<COrvaneModelBatch*>(object.GetModelBatch());
    }

    std::filesystem::path previousFolder;
    std::unique_ptr<CScene> scene;
};

TEST_F(LODObjectGraphicTest, TheFactoryRefusesMissingNamesAndSetsUpTheObject)
{
    struct SCase { const char* name; bool scene; const char* model; const char* effect; };
    const SCase refused[] = {
        {"no scene", false, LOD_TEST_MODEL, LOD_TEST_EFFECT},
        {"no model", true, nullptr, LOD_TEST_EFFECT},
        {"empty model", true, "", LOD_TEST_EFFECT},
        {"empty effect", true, LOD_TEST_MODEL, ""},
    };
    for (const SCase& c : refused) {
        SCOPED_TRACE(c.name);
        // A new log for every row, so the expected count of 1 covers only that row's refusal.
        CTestLog log;
        EXPECT_EQ(CreateLODObjectGraphic(c.scene ? scene.get() : nullptr, c.model, c.effect, nullptr, 0, nullptr,
                                         1, LOD_TEST_LIGHT, LOD_TEST_LIGHT, LOD_TEST_LIGHT, LOD_TEST_LIGHT, 0),
                  nullptr);
        EXPECT_EQ(log.Count("WARNING: CreateLODObjectGraphic - invalid parameters"), 1u) << log.Read();
    }

    SmartPtr<CLODObjectGraphic> object;
    object.Attach(Make(2));
    ASSERT_TRUE(object);
    EXPECT_STREQ(object->GetName(), "LOD Object Graphic");
    EXPECT_EQ(object->GetLODObjectLevel(), 2);
    EXPECT_TRUE(object->IsDeferredRender());
    EXPECT_FALSE(object->IsRebuildPending());
    // The batch is looked up at once; the node's bounds are the model's.
    ASSERT_NE(object->GetModelBatch(), nullptr);
    EXPECT_EQ(object->GetModelBatch()->GetID(), 12);
    EXPECT_EQ(object->GetModelBatch()->GetRenderPriority(), 16);
    CBoundingBox bounds;
    object->GetLocalBoundingBox(&bounds);
    EXPECT_GT(bounds.GetExtent(1), 0.0f);
    for (uint32_t id : {IID_LOD_OBJECT_GRAPHIC, IID_FOW_COLOR_FADE_NODE, IID_FOW_TRANSPARENCY_FADE_NODE}) {
        void* out = nullptr;
        ASSERT_TRUE(object->QueryInterface(id, &out)) << id;
        // A successful query hands out a reference, which is given back at once.
        static_cast<ICoreUnknown*>(out)->Release();
    }
    // The fog fades toward the objects' grey.
    EXPECT_FLOAT_EQ(object->GetFOWColor().r, 0.2f);
}

TEST_F(LODObjectGraphicTest, EqualKeysShareABatchAndAChangedKeyLooksAgain)
{
    float values[20][4] = {};
    for (uint32_t i = 0; i < 20; ++i) {
        // Row i starts with i, so reading back 17.0 from index 17 shows that the rows kept their
        // places.
        values[i][0] = float(i);
    }
    SmartPtr<CLODObjectGraphic> first;
    first.Attach(Make(1, &values[0][0], 20));
    SmartPtr<CLODObjectGraphic> second;
    // Given only the first 18 rows. The first object's 20 are cut to the same 18, so both keys
    // come out equal and lead to one batch.
    second.Attach(Make(1, &values[0][0], 18));
    ASSERT_NE(first->GetModelBatch(), nullptr);
    EXPECT_EQ(first->GetModelBatch(), second->GetModelBatch());
    // 20 values copy 18.
    EXPECT_FLOAT_EQ(first->GetLODObjectParameter(17)[0], 17.0f);
    EXPECT_EQ(first->GetLODObjectParameter(18), nullptr);

    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    // The setter only marks the object. The look-up waits for Update, which finds a different
    // batch because the colour is part of the key.
    second->SetLODObjectColors1(red, nullptr);
    EXPECT_TRUE(second->IsRebuildPending());
    second->Update(0.0f);
    EXPECT_FALSE(second->IsRebuildPending());
    EXPECT_NE(second->GetModelBatch(), first->GetModelBatch());
    // Null values change nothing and ask for no look-up.
    first->SetLODObjectParameters(nullptr, 4);
    first->SetLODObjectParameters(&values[0][0], 0);
    EXPECT_FALSE(first->IsRebuildPending());
}

TEST_F(LODObjectGraphicTest, EachFrameAddsAnInstanceAtTheLevelsAlpha)
{
    SmartPtr<CLODObjectGraphic> object;
    object.Attach(Make(1));
    COrvaneModelBatch* batch = BatchOf(*object);
    ASSERT_NE(batch, nullptr);
    ASSERT_EQ(batch->IsEffectInitialized(), 1);
    object->SetFOWTransparency(0.2f);
    object->SetFOWColorFadeValue(0.6f);

    CLODTestEditorContext editor;
    struct SCase { const char* name; int32_t level; float value; bool editor; uint32_t count; float alpha; };
    // The alpha is (1 - 0.2) times the level's value: 0.8 * 0.5 = 0.4. A level without a
    // calculator counts as 1 and gives 0.8, although level 1 stands at 0 in that row. In the
    // editor the tiny value is set aside and the alpha is again 0.8.
    const SCase cases[] = {
        {"half way", 1, 0.5f, false, 1, 0.4f},
        {"no calculator: 1", 7, 0.0f, false, 1, 0.8f},
        {"gone", 1, 0.000005f, false, 0, 0.0f},
        {"gone, in the editor: drawn", 1, 0.000005f, true, 1, 0.8f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetGameContext(c.editor ? &editor : nullptr);
        object->SetLODObjectLevel(c.level);
        scene->SetLODValue(1, c.value);
        scene->ResetBatches();
        EXPECT_EQ(object->Render(scene.get()), S_OK);
        // An ASSERT, because the lines below read instance 0 and need it to exist.
        ASSERT_EQ(batch->GetInstanceCount(), c.count);
        if (c.count != 0) {
            EXPECT_FLOAT_EQ(batch->GetInstance(0)->alpha, c.alpha);
            EXPECT_FLOAT_EQ(batch->GetInstance(0)->fowStrength, 0.6f);
        }
    }
    // Its resources released, it draws nothing.
    SetGameContext(nullptr);
    object->ReleaseResources();
    scene->ResetBatches();
    EXPECT_EQ(object->Render(scene.get()), S_OK);
    EXPECT_EQ(object->GetModelBatch(), nullptr);
}

TEST_F(LODObjectGraphicTest, AnInstanceIsMaskedWhereItIsDrawnUnlessGivenAMaskPosition)
{
    CFOWMaskTestWorld world;
    SmartPtr<CLODObjectGraphic> object;
    object.Attach(Make(1));
    COrvaneModelBatch* batch = BatchOf(*object);
    ASSERT_NE(batch, nullptr);
    scene->SetLODValue(1, 1.0f);
    CRenderStateManager* states = GetRenderStateManager();
    ASSERT_NE(states, nullptr);
    // Drawn on the explored land's north edge: its cell, not tile 0,0's.
    float edge[3];
    CFOWMaskTestWorld::TileCentre(8, 10, edge);
    GFXMatrix placed;
    // Elements 12 and 14 of the matrix are the x and z translation. The rest stays identity, so
    // the object is moved without being turned or scaled.
    placed.m[12] = edge[0];
    placed.m[14] = edge[2];
    struct SCase
    {
        const char* name;
        bool maskPositionSet;
        float cell;
    };
    // The order matters: once set, a mask position stays on the object, so the row without one has
    // to come first. Both rows draw at the same place, and only the mask position changes the
    // cell.
    const SCase cases[] = {
        {"no mask position: where it is drawn", false, 0.0f},
        {"a mask position on unexplored land", true, FOW_MASK_CELL_UNEXPLORED},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.maskPositionSet) {
            float away[3];
            CFOWMaskTestWorld::TileCentre(2, 2, away);
            object->SetFOWMaskPosition(GFXVector3{away[0], away[1], away[2]});
        }
        scene->ResetBatches();
        states->PushWorldMatrix(&placed, false);
        EXPECT_EQ(object->Render(scene.get()), S_OK);
        // Undoes the push, so the next row starts from the same matrix stack.
        states->PopWorldMatrix(false);
        ASSERT_EQ(batch->GetInstanceCount(), 1u);
        EXPECT_FLOAT_EQ(batch->GetInstance(0)->maskCell, c.cell);
    }
}
