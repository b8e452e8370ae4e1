/*
 * Creates leaf nodes in a scene, draws them by hand and reads the outcome back from the batch that
 * the drawing adds an instance to. A node finds its batch when it is initialised with a scene, and
 * nodes of equal texture and offset end up on one batch, so a leaf drawn through one node shows in
 * the batch seen through another. The batch keeps its instances until ResetBatches, which is why
 * the tests reset before they draw and count. The working folder, the current sector mapper and
 * the scene node registry are state outside the fixture, so the destructor puts them back.
 */
#include "game/SceneNodes/AnimatedLeafNode.h"

#include "engine/Camera.h"
#include "engine/Core/SmartPtr.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/SectorMapper.h"
#include "game/SceneNodes/AnimatedLeafBatch.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{
const char* const LEAF_NODE_TEST_TEXTURE = "Gfx/Models/Leaf_Branch.png";
} // namespace

// Leaf nodes over the null device with the install's effect and leaf
// textures, in a scene with a camera and three level calculators.
class AnimatedLeafNodeTest : public SceneNodeGraphicsTest
{
protected:
    AnimatedLeafNodeTest() : previousFolder(std::filesystem::current_path()), scene(CreateScene())
    {
        // The file paths added below are relative, so the folder has to change first. The old one
        // was already saved in the initialiser list, before this body runs.
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        InitializeSceneNodeRegistry();
        auto* camera = new CCamera();
        camera->SetView({0.0f, 500.0f, -500.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
        scene->SetActiveCamera(scene->AddCamera(camera));
        scene->SetLODCalculatorCount(3);
    }

    // The tile test ends with its own local mapper still set as the current one, so that pointer
    // is cleared before anything else is torn down. The registry is released and shut down while
    // the scene still exists; the scene goes after it.
    ~AnimatedLeafNodeTest() override
    {
        CSectorMapper::SetCurrentSectorMapper(nullptr);
        ReleaseSceneNodeRegistry();
        ShutdownSceneNodeRegistry();
        scene.reset();
        CSceneNodeBatch::ForgetSharedDeviceCaps();
        // The working folder belongs to the whole process, so later tests would otherwise start in
        // the test data folder.
        std::filesystem::current_path(previousFolder);
    }

    // Builds a leaf with the size factors 12 and 1.5. Attach takes over the reference that the
    // creating function returns, so the leaf goes when the last SmartPtr to it does.
    SmartPtr<CAnimatedLeafNode> Make(float offset = 0.0f, int32_t level = -1)
    {
        SmartPtr<CAnimatedLeafNode> leaf;
        leaf.Attach(CreateAnimatedLeafNode(scene.get(), LEAF_NODE_TEST_TEXTURE, 12.0f, 1.5f, offset, level, 3));
        return leaf;
    }

    // The node drawn as the scene's walk draws it: its matrix pushed first.
    void Draw(CAnimatedLeafNode& leaf)
    {
        leaf.PreRender(scene.get());
        EXPECT_EQ(leaf.Render(scene.get()), S_OK);
        leaf.PostRender(scene.get());
    }

    // The cast is unchecked: it relies on leaf nodes holding this batch type. A node without a
    // batch gives null, so callers test the result before using it.
    static CAnimatedLeafBatch* BatchOf(const CAnimatedLeafNode& leaf)
    {
        return static_cast<CAnimatedLeafBatch*>(leaf.GetLeafBatch());
    }

    std::filesystem::path previousFolder;
    std::unique_ptr<CScene> scene;
};

TEST_F(AnimatedLeafNodeTest, LeavesShareABatchByTextureAndOffset)
{
    CTestLog log;
    // A null scene yields no node at all, and exactly one log line.
    EXPECT_EQ(CreateAnimatedLeafNode(nullptr, LEAF_NODE_TEST_TEXTURE, 1.0f, 1.0f, 0.0f, -1, 0), nullptr);
    EXPECT_EQ(log.Count("CreateAnimatedLeafNode - scene ptr is NULL"), 1u) << log.Read();

    SmartPtr<CAnimatedLeafNode> first = Make(0.5f, 1);
    ASSERT_TRUE(first);
    EXPECT_STREQ(first->GetName(), "Animated Leaf Node");
    // A successful query hands out a reference of its own, which has to be released here or the
    // leaf would outlive the test.
    for (uint32_t id : {IID_ANIMATED_LEAF_NODE, IID_FOW_COLOR_FADE_NODE, IID_FOW_TRANSPARENCY_FADE_NODE}) {
        void* out = nullptr;
        ASSERT_TRUE(first->QueryInterface(id, &out)) << id;
        static_cast<ICoreUnknown*>(out)->Release();
    }
    CAnimatedLeafBatch* batch = BatchOf(*first);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->GetID(), 7);
    EXPECT_EQ(batch->GetRenderPriority(), 13);
    EXPECT_EQ(batch->GetTextureName(), LEAF_NODE_TEST_TEXTURE);
    EXPECT_FLOAT_EQ(batch->GetAnimationSpeed(), 0.25f);
    // The batch's own level is 5 whatever the node's.
    EXPECT_EQ(batch->GetLODIndex(), 5);

    // The level is no part of the key; the offset is.
    SmartPtr<CAnimatedLeafNode> otherLevel = Make(0.5f, 2);
    EXPECT_EQ(otherLevel->GetLeafBatch(), first->GetLeafBatch());
    SmartPtr<CAnimatedLeafNode> otherOffset = Make(0.25f, 1);
    EXPECT_NE(otherOffset->GetLeafBatch(), first->GetLeafBatch());
    // Three leaves but two batches: one for offset 0.5, shared by two nodes, and one for 0.25.
    EXPECT_EQ(GetRegisteredSceneNodeBatchCount(), 2u);

    // Without a scene the batch cannot be had: logged, and the node stays
    // and draws nothing.
    EXPECT_EQ(first->Initialize(nullptr), S_OK);
    EXPECT_EQ(log.Count("(ERROR): Failed to create the animated leaf batch for leaf texture: "
                        "Gfx/Models/Leaf_Branch.png"),
              1u)
        << log.Read();
    EXPECT_EQ(first->GetLeafBatch(), nullptr);
    scene->ResetBatches();
    Draw(*first);
    // The first node has let go of the shared batch, but otherLevel still holds it. A count of 0
    // there shows that drawing the first node added nothing to its former batch.
    EXPECT_EQ(BatchOf(*otherLevel)->GetInstanceCount(), 0u);
}

TEST_F(AnimatedLeafNodeTest, EachDrawnFrameAddsOneLeafAtItsLevelsAlpha)
{
    SmartPtr<CAnimatedLeafNode> leaf = Make();
    CAnimatedLeafBatch* batch = BatchOf(*leaf);
    ASSERT_NE(batch, nullptr);
    leaf->SetFOWColorFadeValue(0.4f);
    leaf->SetLeafSizeFactor3(2.0f);

    struct SCase { const char* name; int32_t level; float value; float transparency; uint32_t count; float alpha; };
    const SCase cases[] = {
        {"index -1: the scene's 1", -1, 0.0f, 0.25f, 1, 0.75f},
        {"at 0.001: not drawn", 0, 0.001f, 0.0f, 0, 0.0f},
        {"just above 0.001", 0, 0.002f, 0.5f, 1, 0.001f},
        {"fully transparent: drawn at alpha 0", 1, 0.5f, 1.0f, 1, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        leaf->SetLeafLODIndex(c.level);
        leaf->SetFOWTransparency(c.transparency);
        // Levels 0 and 1 both get the value, so it applies whichever of the two the case picks.
        scene->SetLODValue(0, c.value);
        scene->SetLODValue(1, c.value);
        scene->ResetBatches();
        Draw(*leaf);
        ASSERT_EQ(batch->GetInstanceCount(), c.count);
        // With nothing drawn there is no leaf 0 to read.
        if (c.count != 0) {
            EXPECT_FLOAT_EQ(batch->GetLeaf(0)->alpha, c.alpha);
            EXPECT_FLOAT_EQ(batch->GetLeaf(0)->fade, 0.4f);
            // Size factors 12 x 1.5 x 2.
            EXPECT_FLOAT_EQ(batch->GetLeaf(0)->width, 36.0f);
            EXPECT_FLOAT_EQ(batch->GetLeaf(0)->height, 36.0f);
        }
    }

    // A leaf whose first size factor was never set is drawn at size 0.
    auto* unsized = new CAnimatedLeafNode();
    SmartPtr<CAnimatedLeafNode> held(unsized);
    // The texture is part of the batch key, so it has to be set before Initialize looks the batch
    // up.
    unsized->SetLeafTextureName(LEAF_NODE_TEST_TEXTURE);
    ASSERT_EQ(unsized->Initialize(scene.get()), S_OK);
    // The offset was never set on this node, yet it lands in the batch made for offset 0.
    EXPECT_EQ(unsized->GetLeafBatch(), leaf->GetLeafBatch());
    scene->ResetBatches();
    Draw(*unsized);
    ASSERT_EQ(batch->GetInstanceCount(), 1u);
    EXPECT_FLOAT_EQ(batch->GetLeaf(0)->width, 0.0f);
}

// The position is the sum of both translations: (200, 10, 400) + (50, 0, 30) = (250, 10, 430).
// With 100-unit tiles that is tile (2, 4), whose centre is (250, 450). The centre's height stays 0
// even though the leaf stands at 10.
TEST_F(AnimatedLeafNodeTest, TheLeafStandsWhereTheSceneDrawsItOverItsTilesCentre)
{
    SmartPtr<CAnimatedLeafNode> leaf = Make();
    CAnimatedLeafBatch* batch = BatchOf(*leaf);
    ASSERT_NE(batch, nullptr);
    SmartPtr<CSceneNode> parent(new CSceneNode());
    parent->AddChild(leaf.Get());
    GFXMatrix place;
    // Elements 12, 13 and 14 hold the x, y and z of the translation.
    place.m[12] = 200.0f;
    place.m[13] = 10.0f;
    place.m[14] = 400.0f;
    parent->SetLocalMatrix(&place);
    GFXMatrix offset;
    offset.m[12] = 50.0f;
    offset.m[14] = 30.0f;
    leaf->SetLocalMatrix(&offset);

    CSectorMapper mapper;
    ASSERT_EQ(mapper.Initialize(100, 100, 16, 16, 4, 4), S_OK);
    struct SCase { const char* name; CSectorMapper* mapper; float centreX; float centreZ; };
    const SCase cases[] = {{"no world map", nullptr, 0.0f, 0.0f}, {"tile (2, 4)", &mapper, 250.0f, 450.0f}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSectorMapper::SetCurrentSectorMapper(c.mapper);
        scene->ResetBatches();
        // The parent's matrix has to be in place before the leaf is drawn, or the leaf would stand
        // at its own offset (50, 0, 30). PostRender after the draw closes the pair.
        parent->PreRender(scene.get());
        Draw(*leaf);
        parent->PostRender(scene.get());
        ASSERT_EQ(batch->GetInstanceCount(), 1u);
        const SAnimatedLeafInstance& drawn = *batch->GetLeaf(0);
        EXPECT_FLOAT_EQ(drawn.position[0], 250.0f);
        EXPECT_FLOAT_EQ(drawn.position[1], 10.0f);
        EXPECT_FLOAT_EQ(drawn.position[2], 430.0f);
        EXPECT_FLOAT_EQ(drawn.tileCentre[0], c.centreX);
        EXPECT_FLOAT_EQ(drawn.tileCentre[1], 0.0f);
        EXPECT_FLOAT_EQ(drawn.tileCentre[2], c.centreZ);
    }
    parent->RemoveChild(leaf.Get());
}
