#include "engine/Animation/AnimationNode.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/AnimationLoopQueueEntry.h"
#include "engine/Animation/IAnimationController.h"
#include "engine/Animation/ISkeletalAnimation.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/LineEngine.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "platform/anim/AnimAnimation.h"
#include "platform/anim/AnimBindings.h"
#include "platform/anim/AnimContainers.h"
#include "platform/anim/HkbFile.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
const char* const NODE_TEST_EFFECT = "Gfx\\fx\\fxo\\AnimationNode.fxo";
const char* const NODE_TEST_BAR = "Gfx\\Models\\TestBar.hkb";
const char* const NODE_TEST_WALKER = "Gfx\\Models\\Walker.hkb";
constexpr float NODE_TEST_PI = 3.14159265358979f;

// A point through a row-vector matrix.
void NodeTestTransform(const GFXMatrix& m, const float in[3], float out[3])
{
    for (int column = 0; column < 3; ++column) {
        out[column] = in[0] * m.m[column] + in[1] * m.m[4 + column] + in[2] * m.m[8 + column] + m.m[12 + column];
    }
}

struct SNodeTestEvent
{
    uint32_t frame;
    std::string text;
    int16_t bone;
};

// The frame counter the observer stamps each event with.
struct SNodeTestRecorder
{
    uint32_t frame = 0;
    std::vector<SNodeTestEvent> events;

    static void Observe(void* context, CAnimationNode& /*node*/, const SAnimationAnnotation& annotation)
    {
        auto* recorder = static_cast<SNodeTestRecorder*>(context);
        recorder->events.push_back({recorder->frame, annotation.text, annotation.boneIndex});
    }
};

// A node whose meshes ask for a technique the effect lacks.
class CNodeTestMissingTechniqueNode : public CAnimationNode
{
public:
    using CAnimationNode::CAnimationNode;
    HRESULT GetTechniqueSuffix(uint32_t /*mesh*/, std::string& suffix) override
    {
        suffix = "_NoSuchTextures";
        return S_OK;
    }
};

// As a game node's outline pass: its own steps succeed whatever technique
// the mesh has.
class CNodeTestOwnPassNode : public CNodeTestMissingTechniqueNode
{
public:
    using CNodeTestMissingTechniqueNode::CNodeTestMissingTechniqueNode;
    HRESULT BeginTechnique(IGFXEffectTechnique* /*technique*/) override { return S_OK; }
    HRESULT EndTechnique(IGFXEffectTechnique* /*technique*/) override { return S_OK; }
    HRESULT BeginSectionPass(uint32_t /*mesh*/, const CMeshMaterial* /*material*/) override { return S_OK; }
    HRESULT EndSectionPass(uint32_t /*mesh*/, const CMeshMaterial* /*material*/) override { return S_OK; }
};
} // namespace

// Animation nodes over the recording device and the install's sample models
// and effect. Without the graphics thread the effect loads and the
// parameter task runs at once.
class AnimationNodeTest : public NullDrawManagerTest
{
protected:
    AnimationNodeTest() : previousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(GetTestDataDir());
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        AddResourceFilePath("Gfx", "*.hkb");
    }

    ~AnimationNodeTest() override
    {
        scene.reset();
        drawManager.Uninitialize();
        std::filesystem::current_path(previousFolder);
    }

    template <class TNode = CAnimationNode>
    SmartPtr<TNode> MakeNode(const char* model, int32_t noAnimation = 0)
    {
        SmartPtr<TNode> node(new TNode(model, NODE_TEST_EFFECT, 1, noAnimation));
        EXPECT_TRUE(SUCCEEDED(node->Initialize(nullptr)));
        EXPECT_TRUE(SUCCEEDED(node->BindAllAnimations()));
        return node;
    }

    // Draws the node inside a scene as a frame would; the indexed draws made.
    uint32_t DrawNode(CAnimationNode& node)
    {
        if (!scene) {
            scene.reset(CreateScene());
        }
        device->BeginScene();
        device->ResetCallRecords();
        node.PreRender(scene.get());
        node.Render(scene.get());
        node.PostRender(scene.get());
        device->EndScene();
        return device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count;
    }

    std::filesystem::path previousFolder;
    std::unique_ptr<CScene> scene;
};

TEST_F(AnimationNodeTest, TestBarPalettesFollowTheBendAndAnnotationsCarryTheirBones)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    SmartPtr<CAnimationNode> node = MakeNode(NODE_TEST_BAR);
    ASSERT_EQ(node->GetSkeletonCount(), 1u);
    SNodeTestRecorder recorder;
    node->SetAnnotationObserver(&SNodeTestRecorder::Observe, &recorder);

    SmartPtr<IAnimationController> controller;
    controller.Attach(node->GetAnimationController(0, 0));
    ASSERT_TRUE(controller);
    // A new controller stands still until something starts it.
    EXPECT_EQ(controller->GetPlaybackSpeed(), 0.0f);
    controller->SetPlaybackSpeed(1.0f);

    // Frame 14 of 30 over 2 s: the tip's angle is exactly that frame's key.
    const float time = 2.0f * 14.0f / 29.0f;
    recorder.frame = 1;
    ASSERT_EQ(node->Update(time), S_OK);
    const std::vector<std::vector<GFXMatrix>>* palettes = node->GetMatrixPalettes();
    ASSERT_NE(palettes, nullptr);
    ASSERT_EQ((*palettes)[0].size(), 2u);

    // The tip ring at y = 2 goes with the tip bone: one unit above the bone,
    // turned about z, then carried to the bone at (0, 1, 0).
    const float angle = 0.5f * NODE_TEST_PI * std::sin(NODE_TEST_PI * time / 2.0f);
    struct SCase
    {
        const char* name;
        int bone;
        float in[3];
        float out[3];
    };
    const SCase cases[] = {
        {"root keeps its ring", 0, {0.1f, 0.0f, 0.1f}, {0.1f, 0.0f, 0.1f}},
        {"tip ring bends", 1, {0.0f, 2.0f, 0.0f}, {-std::sin(angle), 1.0f + std::cos(angle), 0.0f}},
        {"tip corner bends", 1, {0.1f, 2.0f, 0.0f}, {0.1f * std::cos(angle) - std::sin(angle),
                                                      1.0f + 0.1f * std::sin(angle) + std::cos(angle), 0.0f}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        float out[3];
        NodeTestTransform((*palettes)[0][size_t(c.bone)], c.in, out);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(out[axis], c.out[axis], 1e-4f);
        }
    }

    // "Start" at 0.5 s on the root lies in the first step; "Bend" at 1 s
    // on the tip in the next.
    recorder.frame = 2;
    node->Update(0.1f);
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[0].text, "Start");
    EXPECT_EQ(recorder.events[0].frame, 1u);
    EXPECT_EQ(recorder.events[0].bone, 0);
    EXPECT_EQ(recorder.events[1].text, "Bend");
    EXPECT_EQ(recorder.events[1].frame, 2u);
    EXPECT_EQ(recorder.events[1].bone, 1);
}

TEST_F(AnimationNodeTest, WalkerLoopRaisesFootDownAtItsFrames)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    SmartPtr<CAnimationNode> node = MakeNode(NODE_TEST_WALKER);
    ASSERT_EQ(node->GetAnimationCount(), 4u);
    SmartPtr<ISkeletalAnimation> walk;
    walk.Attach(node->GetFileData()->GetAnimation(0));
    walk->SetAnimationType(1);
    walk->SetTypeIndex(0);
    SNodeTestRecorder recorder;
    node->SetAnnotationObserver(&SNodeTestRecorder::Observe, &recorder);

    SmartPtr<CAnimationLoopQueueEntry> loop(new CAnimationLoopQueueEntry(node.Get(), 0.0f, 1, 0, 3, 0.0f, 0.0f, 1, 1.0f));
    node->QueueAnimation(loop.Get());
    EXPECT_EQ(node->IsAnimationQueueIdle(), 0);
    for (recorder.frame = 1; recorder.frame <= 60; ++recorder.frame) {
        node->Update(1.0f / 30.0f);
    }
    // Down at 0.25 s (left shin) and 0.75 s (right shin) of every 1 s loop:
    // the step that crosses 7.5 / 30 s is frame 8.
    const SNodeTestEvent expected[] = {
        {8, "FootDown", 12}, {23, "FootDown", 14}, {38, "FootDown", 12}, {53, "FootDown", 14}};
    ASSERT_EQ(recorder.events.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(recorder.events[i].frame, expected[i].frame);
        EXPECT_EQ(recorder.events[i].text, expected[i].text);
        EXPECT_EQ(recorder.events[i].bone, expected[i].bone);
    }
    // The walk moved the legs: the read buffer holds the last update's pose.
    GFXMatrix shin;
    node->GetBoneMatrix(&shin, 0, 12);
    EXPECT_NE(shin, GFXMatrix{});
}

TEST_F(AnimationNodeTest, NoAnimationNodeAnswersIdentityAndIgnoresTheQueue)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    SmartPtr<CAnimationNode> node = MakeNode(NODE_TEST_WALKER, 1);
    EXPECT_EQ(node->GetSkeletonCount(), 1u);
    SmartPtr<CAnimationLoopQueueEntry> loop(new CAnimationLoopQueueEntry(node.Get(), 0.0f, -1, -1, 1, 0.0f, 0.0f, 0, 1.0f));
    node->QueueAnimation(loop.Get());
    EXPECT_EQ(node->IsAnimationQueueIdle(), 1);
    EXPECT_EQ(node->GetAnimationController(0, 0), nullptr);
    EXPECT_EQ(node->GetMatrixPalettes(), nullptr);
    node->Update(0.5f);
    GFXMatrix bone;
    bone.m[0] = 7.0f;
    node->GetBoneMatrix(&bone, 0, 3);
    EXPECT_EQ(bone, GFXMatrix{});
    // Its meshes still draw.
    EXPECT_GT(DrawNode(*node), 0u);
}

TEST_F(AnimationNodeTest, AnimationLookupsByTypeAndTheirWarning)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    CTestLog log;
    SmartPtr<CAnimationNode> node = MakeNode(NODE_TEST_WALKER);
    for (uint32_t i = 0; i < 4; ++i) {
        SmartPtr<ISkeletalAnimation> animation;
        animation.Attach(node->GetFileData()->GetAnimation(i));
        animation->SetAnimationType(i < 2 ? int32_t(i + 1) : 0);
        animation->SetTypeIndex(i < 2 ? 0 : int32_t(i - 2));
        animation->SetLikelihood(i == 2 ? 3 : 1);
    }
    EXPECT_EQ(node->FindAnimationIndexByAnimationTypeAndTypeIndex(2, 0), 1);
    EXPECT_EQ(node->FindAnimationIndexByAnimationTypeAndTypeIndex(0, 1), 3);
    EXPECT_EQ(node->GetAnimationCountOfType(0), 2);
    EXPECT_EQ(node->GetAnimationCountOfType(-1), 4);
    EXPECT_EQ(node->GetAnimationLikelihood(0, 0), 3u);
    EXPECT_EQ(log.Count("FindAnimationIndexByAnimationTypeAndTypeIndex FAILED"), 0u);
    EXPECT_EQ(node->FindAnimationIndexByAnimationTypeAndTypeIndex(-1, 0), -1);
    EXPECT_EQ(log.Count("FindAnimationIndexByAnimationTypeAndTypeIndex FAILED"), 0u);
    EXPECT_EQ(node->FindAnimationIndexByAnimationTypeAndTypeIndex(7, 0), -1);
    EXPECT_EQ(log.Count("WARNING: FindAnimationIndexByAnimationTypeAndTypeIndex FAILED to find animation of type 7 "
                        "with type index 0 in list of 4 animations. HKB file: Gfx\\Models\\Walker.hkb"),
              1u);
}

TEST_F(AnimationNodeTest, FileWhoseBindingDrivesAMissingBoneIsRefusedWhole)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    SmartPtr<CAnimationNode> node = MakeNode(NODE_TEST_BAR);
    ASSERT_EQ(node->GetAnimationCount(), 1u);

    // Animations alone for the bar's skeleton, one track on bone 5 of its 2.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sundermoor_node_bad_binding";
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "BadBinding.hkb";
    {
        using namespace platform::anim;
        auto* animation = new CAnimAnimation;
        animation->duration = 1.0f;
        animation->numFrames = 2;
        animation->numTransformTracks = 2;
        animation->transforms.assign(4, IdentityTransform());
        auto* binding = new CAnimBinding;
        binding->originalSkeletonName = "TestBarSkeleton";
        binding->animation = AddAnimReference(animation);
        binding->transformTrackToBoneIndices = {0, 5};
        auto* container = new CAnimationContainer;
        container->animations.push_back(animation);
        container->bindings.push_back(binding);
        auto* root = new CAnimRootContainer;
        root->animationContainer = container;
        std::string error;
        ASSERT_TRUE(WriteHkbFile(path.string(), "Sundermoor test", root, error)) << error;
        root->RemoveReference();
    }
    AddResourceFilePath(folder.string().c_str(), "*.hkb");
    CTestLog log;
    EXPECT_EQ(node->LoadHKBFile(path.string().c_str(), 3, 0, 0, 1, nullptr, 1), E_FAIL);
    EXPECT_EQ(log.Count("ERROR: CAnimationNode::LoadHKBFile refused"), 1u);
    // Nothing of it was merged, and the bar still animates.
    EXPECT_EQ(node->GetAnimationCount(), 1u);
    EXPECT_TRUE(SUCCEEDED(node->BindAllAnimations()));
    SmartPtr<IAnimationController> controller;
    controller.Attach(node->GetAnimationController(0, 0));
    EXPECT_TRUE(controller);
    std::filesystem::remove_all(folder);
}

TEST_F(AnimationNodeTest, MeshWithoutItsTechniqueIsSkipped)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    SmartPtr<CAnimationNode> drawn = MakeNode(NODE_TEST_WALKER);
    ASSERT_NE(drawn->GetGeometryTechnique(0), nullptr);
    EXPECT_STREQ(drawn->GetGeometryTechnique(0)->GetName(), "AnimationNode_Geometry_Skinning_DiffuseSpecularNormal");
    EXPECT_EQ(DrawNode(*drawn), 1u);

    CTestLog log;
    SmartPtr<CNodeTestMissingTechniqueNode> skipped = MakeNode<CNodeTestMissingTechniqueNode>(NODE_TEST_WALKER);
    EXPECT_EQ(skipped->GetGeometryTechnique(0), nullptr);
    EXPECT_EQ(log.Count("WARNING: AnimationNode_Geometry_Skinning_NoSuchTextures technique not detected in "
                        "Gfx\\fx\\fxo\\AnimationNode.fxo"),
              1u);
    EXPECT_EQ(DrawNode(*skipped), 0u);

    // A node whose own steps begin and end passes without the mesh's
    // technique draws nothing either, and says so once over two frames.
    SmartPtr<CNodeTestOwnPassNode> ownPass = MakeNode<CNodeTestOwnPassNode>(NODE_TEST_WALKER);
    EXPECT_EQ(DrawNode(*ownPass) + DrawNode(*ownPass), 0u);
    EXPECT_EQ(log.Count("WARNING: CAnimationNode::RenderMesh: mesh 0 of Gfx\\Models\\Walker.hkb has no technique"), 1u);

    // All three views off: not even the node's own drawing runs.
    drawn->SetDrawGeometry(0);
    EXPECT_EQ(DrawNode(*drawn), 0u);
}

TEST_F(AnimationNodeTest, NormalLinesStepBySectionVertexSize)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    SmartPtr<CAnimationNode> node = MakeNode(NODE_TEST_BAR);
    node->SetDrawGeometry(0);
    node->SetDrawNormals(1);
    ASSERT_NE(node->GetLineEngine(), nullptr);
    DrawNode(*node);
    // The bar's section is skinned (format 4, 64 bytes): 12 vertices, each a
    // line from its position along its normal.
    EXPECT_EQ(node->GetLineEngine()->GetVertexCount(), 24u);
}

TEST_F(AnimationNodeTest, AttachingWithAndWithoutReplace)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    SmartPtr<CAnimationNode> walker = MakeNode(NODE_TEST_WALKER);
    SmartPtr<CAnimationNode> first = MakeNode(NODE_TEST_BAR);
    SmartPtr<CAnimationNode> second = MakeNode(NODE_TEST_BAR);
    const int32_t hand = walker->FindFrameIndexByName(0, "hand_r");
    ASSERT_GE(hand, 0);
    EXPECT_EQ(walker->GetBoneIndexOfFrame(0, "Hand_R"), 10);

    EXPECT_EQ(walker->AttachNodeToFrameByName(0, "Hand_R", first.Get(), 0, 1, -1, nullptr, 1), 1);
    EXPECT_EQ(walker->AttachNodeToFrameByName(0, "Hand_R", second.Get(), 0, 1, -1, nullptr, 1), 1);
    EXPECT_EQ(walker->GetAttachedNodeCount(), 2);
    SmartPtr<CAnimationNode> third = MakeNode(NODE_TEST_BAR);
    EXPECT_EQ(walker->AttachNodeToFrame(0, hand, third.Get(), 1, 1, -1, -1), 1);
    // Replace detached the first node found there; the second stays.
    EXPECT_EQ(walker->GetAttachedNodeCount(), 2);
    SmartPtr<CSceneNode> atHand;
    atHand.Attach(walker->GetAttachedNode(0, hand));
    EXPECT_EQ(atHand.Get(), static_cast<CSceneNode*>(second.Get()));

    CTestLog log;
    EXPECT_EQ(walker->AttachNodeToFrameByName(0, "NoSuchFrame", first.Get(), 0, 0, -1, nullptr, 1), 0);
    EXPECT_EQ(log.Count("ERROR: Could not attach node to frame - no frame found with name 'NoSuchFrame'"), 1u);
    EXPECT_EQ(walker->AttachNodeToLocatorByName(4, "banner", first.Get(), 0), 1);
    EXPECT_EQ(walker->DetachNodeByKey(4, 0), 1);

    // A node drawing with the walker's pose loses it when detached.
    second->SetPoseSourceNode(walker.Get());
    SmartPtr<IAnimationNode> source;
    source.Attach(second->GetPoseSourceNode());
    EXPECT_EQ(source.Get(), static_cast<IAnimationNode*>(walker.Get()));
    source.Reset();
    EXPECT_EQ(walker->DetachNode(second.Get(), 1), 1);
    source.Attach(second->GetPoseSourceNode());
    EXPECT_EQ(source.Get(), nullptr);
    EXPECT_EQ(walker->GetAttachedNodeCount(), 1);
    // Attached nodes are drawn with the walker.
    EXPECT_EQ(DrawNode(*walker), 2u);
}

TEST_F(AnimationNodeTest, LightSettersNormaliseAndReachAttachedNodes)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    SmartPtr<CAnimationNode> walker = MakeNode(NODE_TEST_WALKER);
    SmartPtr<CAnimationNode> prop = MakeNode(NODE_TEST_BAR);
    ASSERT_EQ(walker->AttachNodeWithKey(1, prop.Get(), 0), 1);

    struct SCase
    {
        const char* name;
        float in[4];
        float out[4];
    };
    const SCase cases[] = {
        {"divided by |x| + |y| + |z|", {2.0f, 0.0f, -2.0f, 1.0f}, {0.5f, 0.0f, -0.5f, 1.0f}},
        {"w as given", {0.0f, -3.0f, 1.0f, 0.0f}, {0.0f, -0.75f, 0.25f, 0.0f}},
        {"zero keeps the old direction", {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, -0.75f, 0.25f, 0.0f}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        walker->SetLightDirection(c.in[0], c.in[1], c.in[2], c.in[3]);
        float own[4];
        float attached[4];
        walker->GetLightDirection(own);
        prop->GetLightDirection(attached);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(own[i], c.out[i]);
            EXPECT_FLOAT_EQ(attached[i], c.out[i]);
        }
    }
    walker->SetRimLightDiffuse1(0x80FF4000u);
    float rim[4];
    prop->GetRimLightDiffuse1(rim);
    EXPECT_FLOAT_EQ(rim[0], 1.0f);
    EXPECT_FLOAT_EQ(rim[1], 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(rim[2], 0.0f);
    EXPECT_FLOAT_EQ(rim[3], 128.0f / 255.0f);

    // The values reach the effect when the node draws.
    DrawNode(*walker);
    IGFXEffectParameter* direction = walker->GetEffectParameter(CAnimationNode::PARAM_LIGHT_DIR);
    ASSERT_NE(direction, nullptr);
    GFXVector4 value;
    direction->GetVector(&value);
    EXPECT_FLOAT_EQ(value.y, -0.75f);
}

TEST_F(AnimationNodeTest, SkeletonLinesAndTheViewThatTurnsItselfOff)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    SmartPtr<CAnimationNode> walker = MakeNode(NODE_TEST_WALKER);
    walker->SetDrawGeometry(0);
    walker->SetDrawSkeleton(1);
    // Fifteen bones, fourteen with a parent: a line each, and with the axes
    // three more a bone.
    DrawNode(*walker);
    EXPECT_EQ(walker->GetLineEngine()->GetVertexCount(), 2u * 14u);
    walker->SetDrawBoneAxes(1);
    DrawNode(*walker);
    EXPECT_EQ(walker->GetLineEngine()->GetVertexCount(), 2u * 14u + 6u * 15u);

    // Without a line engine the view logs once and turns itself off.
    SmartPtr<CAnimationNode> bare(new CAnimationNode(NODE_TEST_WALKER, NODE_TEST_EFFECT, 0, 0));
    ASSERT_TRUE(SUCCEEDED(bare->Initialize(nullptr)));
    bare->SetDrawSkeleton(1);
    bare->SetDrawBoneAxes(1);
    CTestLog log;
    DrawNode(*bare);
    DrawNode(*bare);
    EXPECT_EQ(log.Count("ERROR: CAnimationNode::RenderSkeleton FAILED because there is no line engine"), 1u);
    EXPECT_EQ(bare->GetDrawSkeleton(), 0);
    EXPECT_EQ(bare->GetDrawBoneAxes(), 0);
}

// A prop drawing its carrier's pose, detached by the game thread while the
// graphics thread draws it: the drawing copies the carrier's pose under the
// carrier's lock alone, so the detach (carrier's lock, then the prop's)
// never meets a drawing that holds the prop's lock and waits for the
// carrier's. Before, this pair deadlocked within a few hundred rounds.
TEST_F(AnimationNodeTest, PropDrawsItsCarriersPoseAndCanBeDetachedWhileDrawn)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    SmartPtr<CAnimationNode> carrier = MakeNode(NODE_TEST_BAR);
    SmartPtr<CAnimationNode> prop = MakeNode(NODE_TEST_BAR);
    SmartPtr<IAnimationController> controller;
    controller.Attach(carrier->GetAnimationController(0, 0));
    ASSERT_TRUE(controller);
    controller->SetPlaybackSpeed(1.0f);
    ASSERT_EQ(carrier->Update(0.7f), S_OK);

    ASSERT_EQ(carrier->AttachNodeWithKey(1, prop.Get(), 0), 1);
    prop->SetPoseSourceNode(carrier.Get());
    EXPECT_EQ(DrawNode(*prop), 1u);
    // The bent tip's palette entry reached the prop's effect.
    IGFXEffectParameter* palette = prop->GetEffectParameter(CAnimationNode::PARAM_MAT_PALETTE);
    ASSERT_NE(palette, nullptr);
    GFXMatrix drawn[2];
    ASSERT_TRUE(SUCCEEDED(palette->GetMatrixArray(drawn, 2)));
    const GFXMatrix& bent = (*carrier->GetMatrixPalettes())[0][1];
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(drawn[1].m[i], bent.m[i]) << "element " << i;
    }

    // The prop stands alone in the scene here, drawn without its carrier.
    std::atomic<bool> stop{false};
    std::atomic<uint32_t> frames{0};
    device->BeginScene();
    std::thread graphics([&] {
        RecordGraphicsThread();
        while (!stop.load()) {
            prop->PreRender(scene.get());
            prop->Render(scene.get());
            prop->PostRender(scene.get());
            frames.fetch_add(1);
        }
    });
    for (int round = 0; round < 2000 || frames.load() < 100; ++round) {
        carrier->Update(0.01f);
        carrier->AttachNodeWithKey(1, prop.Get(), 0);
        prop->SetPoseSourceNode(carrier.Get());
        carrier->DetachAllNodes(0, 0);
    }
    stop.store(true);
    graphics.join();
    RecordGraphicsThread();
    device->EndScene();

    SmartPtr<IAnimationNode> source;
    source.Attach(prop->GetPoseSourceNode());
    EXPECT_EQ(source.Get(), nullptr);
    EXPECT_EQ(carrier->GetAttachedNodeCount(), 0);
}
