/*
 * Checks the scene node that keeps a particle effect running, by asking the global effect manager
 * what the node's effect handle refers to. Showing, hiding, detaching or destroying the node
 * starts or stops the effect at once, while level of detail and movement are checked after a draw.
 * The fixture registers an effect sequence, creates the manager and then the scene, and the
 * helpers make nodes and draw them. Nodes have to end before the manager, because a node's end
 * removes its effect from it.
 */
#include "game/SceneNodes/ParticleEffectNode.h"

#include "engine/Core/SceneMatrix.h"
#include "engine/Core/SmartPtr.h"
#include "engine/EffectManager.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr const char* PARTICLE_TEST_SEQUENCE = "ParticleNodeTestGlow";
} // namespace

// The game's effect manager over a sequence the test registers, and a scene
// with two level-of-detail values (both 1 at first).
class ParticleEffectNodeTest : public SceneNodeGraphicsTest
{
protected:
    ParticleEffectNodeTest()
    {
        CEffectSequencerBlueprint* sequencer = GetOrCreateEffectSequencer(PARTICLE_TEST_SEQUENCE);
        // The call hands out a reference that the test does not need. The registry keeps the
        // sequence under its name until the destructor unregisters it.
        sequencer->Release();
        EXPECT_EQ(CreateEffectManager(), 1);
        scene.reset(CreateScene());
        // Two values make indices 0 and 1 usable; the nodes under test use 1, or -1 for none.
        scene->SetLODCalculatorCount(2);
    }
    ~ParticleEffectNodeTest() override
    {
        // The registry holds a reference to each factory-made node, so they are dropped here while
        // the manager and the scene still exist.
        ReleaseAllSceneNodes();
        DestroyEffectManager();
        UnregisterEffectSequencer(PARTICLE_TEST_SEQUENCE);
        scene.reset();
    }

    // Nodes start with scale 2 and rotation 0.1, 0.2, 0.3, which the tests' expected numbers build
    // on. The result is null when the factory fails.
    SmartPtr<CParticleEffectNode> Make(int32_t localTransform = 1, int32_t lodIndex = -1,
                                       const GFXVector3* target = nullptr)
    {
        SmartPtr<CParticleEffectNode> node;
        node.Attach(CreateParticleEffectNode(scene.get(), PARTICLE_TEST_SEQUENCE, localTransform, 2.0f, 0.1f, 0.2f,
                                             0.3f, lodIndex, target, target != nullptr ? 1 : 0));
        return node;
    }
    // One draw of the node where the scene walk would draw it.
    HRESULT Draw(CParticleEffectNode& node)
    {
        node.PreRender(scene.get());
        const HRESULT hr = node.Render(scene.get());
        node.PostRender(scene.get());
        return hr;
    }
    static bool Runs(EffectHandle handle)
    {
        // The empty handle is tested first, so a stopped node never reaches the manager, which may
        // be gone by then.
        return handle != EFFECT_HANDLE_NONE && GetEffectManager()->EffectExists(handle) != 0;
    }

    std::unique_ptr<CScene> scene;
};

TEST_F(ParticleEffectNodeTest, TheFactoryStartsARegisteredEffectAndSaysWhyItCannot)
{
    CTestLog log;
    const size_t before = GetRegisteredSceneNodeCount();
    const GFXVector3 target{1.0f, 2.0f, 3.0f};
    SmartPtr<CParticleEffectNode> node = Make(0, 1, &target);
    ASSERT_TRUE(node);
    EXPECT_EQ(GetRegisteredSceneNodeCount(), before + 1);
    // One reference is the registry's and the other is the test's own pointer.
    EXPECT_EQ(node->GetRefCount(), 2);
    EXPECT_TRUE(Runs(node->GetEffectHandle()));
    EXPECT_FLOAT_EQ(GetEffectManager()->GetEffectScale(node->GetEffectHandle()), 2.0f);
    GFXVector3 aim;
    ASSERT_EQ(GetEffectManager()->GetEffectTarget(node->GetEffectHandle(), &aim), 1);
    EXPECT_FLOAT_EQ(aim.z, 3.0f);
    EXPECT_EQ(node->GetLODIndex(), 1);
    EXPECT_EQ(node->GetUseLocalTransform(), 0);
    float yaw = 0.0f;
    // Callers may pass null for angles they do not want. Yaw is the second of the three rotation
    // values, hence 0.2.
    node->GetRotation(nullptr, &yaw, nullptr);
    EXPECT_FLOAT_EQ(yaw, 0.2f);

    EXPECT_EQ(CreateParticleEffectNode(nullptr, PARTICLE_TEST_SEQUENCE, 1, 1.0f, 0, 0, 0, -1, nullptr, 0), nullptr);
    EXPECT_EQ(log.Count("CreateParticleEffectNode - scene ptr is NULL"), 1u);
    // Without the effect manager nothing can run: no node, and nothing left
    // registered.
    DestroyEffectManager();
    // Counted after the manager is gone and before the failing call, so a node left behind by that
    // call would show as a difference.
    const size_t registered = GetRegisteredSceneNodeCount();
    EXPECT_FALSE(Make());
    EXPECT_EQ(log.Count("WARNING: CreateParticleEffectNode - failed to initialize"), 1u);
    EXPECT_EQ(GetRegisteredSceneNodeCount(), registered);
    // The node made earlier outlives the manager; drawing it must report failure and not crash.
    EXPECT_EQ(node->Render(scene.get()), E_FAIL);
}

TEST_F(ParticleEffectNodeTest, VisibilityParentAndTheNodesEndStopAndStartTheEffect)
{
    // A node never started has nothing to remove.
    SmartPtr<CParticleEffectNode> loose(new CParticleEffectNode());
    EXPECT_EQ(loose->GetEffectHandle(), EFFECT_HANDLE_NONE);
    loose->Stop();
    loose->Start();
    EXPECT_EQ(loose->GetEffectHandle(), EFFECT_HANDLE_NONE) << "no blueprint, no effect";

    SmartPtr<CParticleEffectNode> node = Make();
    const EffectHandle first = node->GetEffectHandle();
    ASSERT_TRUE(Runs(first));
    node->SetHidden(true);
    // Hiding removes the effect and also clears the handle. Showing the node therefore starts a
    // new effect under a different handle instead of resuming the old one.
    EXPECT_EQ(node->GetEffectHandle(), EFFECT_HANDLE_NONE);
    EXPECT_FALSE(Runs(first));
    node->SetHidden(false);
    const EffectHandle second = node->GetEffectHandle();
    EXPECT_TRUE(Runs(second));
    EXPECT_NE(second, first);
    // Shown again while it runs, it keeps its effect.
    node->SetHidden(false);
    EXPECT_EQ(node->GetEffectHandle(), second);

    CSceneNode* parent = scene->GetRoot();
    node->SetParent(parent);
    EXPECT_TRUE(Runs(second));
    // Gaining a parent leaves the effect alone, but losing it stops the effect, so the test calls
    // Start itself before the next step.
    node->SetParent(nullptr);
    EXPECT_FALSE(Runs(second));

    node->Start();
    const EffectHandle last = node->GetEffectHandle();
    ASSERT_TRUE(Runs(last));
    ReleaseAllSceneNodes();
    // The registry's reference went in the line above, so this drops the last one and destroys the
    // node.
    node.Reset();
    EXPECT_FALSE(Runs(last)) << "the node's end removes its effect";
}

TEST_F(ParticleEffectNodeTest, ScaleChangesOfAThousandthOrLessAreIgnored)
{
    struct SCase
    {
        const char* name;
        float scale;
        float factor;
        float effectScale;
    };
    const SCase cases[] = {
        {"both within 0.001", 2.0009f, 1.0009f, 2.0f},
        {"scale moves", 2.5f, 1.0f, 2.5f},
        {"factor moves", 2.0f, 3.0f, 6.0f},
        {"both move", 0.5f, 4.0f, 2.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new node per case keeps one case's scale from becoming the next one's starting point.
        SmartPtr<CParticleEffectNode> node = Make();
        node->SetEffectScale(c.scale);
        node->SetEffectScaleFactor(c.factor);
        EXPECT_FLOAT_EQ(GetEffectManager()->GetEffectScale(node->GetEffectHandle()), c.effectScale);
        EXPECT_FLOAT_EQ(node->GetEffectScale() * node->GetEffectScaleFactor(), c.effectScale);
    }
}

TEST_F(ParticleEffectNodeTest, TheLevelOfDetailStopsAndRestartsTheEffectButIndexMinusOneAlwaysRuns)
{
    scene->SetLODValue(0, 0.0f);
    scene->SetLODValue(1, 0.0f);
    SmartPtr<CParticleEffectNode> always = Make(1, -1);
    SmartPtr<CParticleEffectNode> zoomed = Make(1, 1);
    EXPECT_EQ(Draw(*always), S_OK);
    EXPECT_EQ(Draw(*zoomed), S_OK);
    EXPECT_TRUE(Runs(always->GetEffectHandle()));
    // A value of 0 at its index stops the effect, yet the draw itself still succeeds. Raising the
    // value to 0.5 restarts it at the next draw.
    EXPECT_EQ(zoomed->GetEffectHandle(), EFFECT_HANDLE_NONE);

    scene->SetLODValue(1, 0.5f);
    EXPECT_EQ(Draw(*zoomed), S_OK);
    EXPECT_TRUE(Runs(zoomed->GetEffectHandle()));
}

TEST_F(ParticleEffectNodeTest, AMovedNodeKeepsItsTargetInTheWorldUnlessItUsesItsLocalTransform)
{
    const GFXVector3 target{5.0f, 2.0f, 5.0f};
    SmartPtr<CParticleEffectNode> free = Make(0, -1, &target);
    // Fixes where the target lies in the world: 5 + 10 = 15 on x and z. The matrix set afterwards
    // moves the node away from there.
    free->SetPosition(10.0f, 0.0f, 10.0f);
    GFXMatrix moved;
    SetTranslationMatrix(moved.m, 30.0f, 1.0f, 40.0f);
    free->SetLocalMatrix(&moved);
    ASSERT_EQ(Draw(*free), S_OK);
    GFXVector3 position;
    GFXVector3 aim;
    ASSERT_EQ(GetEffectManager()->GetEffectPosition(free->GetEffectHandle(), &position), 1);
    ASSERT_EQ(GetEffectManager()->GetEffectTarget(free->GetEffectHandle(), &aim), 1);
    EXPECT_FLOAT_EQ(position.x, 30.0f);
    EXPECT_FLOAT_EQ(position.z, 40.0f);
    // The target is kept relative to the effect, so the move is subtracted: 15 - 30 = -15 on x and
    // 15 - 40 = -25 on z. Height is not corrected: y stays 2 although the matrix lifts the node by
    // 1.
    EXPECT_FLOAT_EQ(aim.x, 5.0f + 10.0f - 30.0f);
    EXPECT_FLOAT_EQ(aim.y, 2.0f);
    EXPECT_FLOAT_EQ(aim.z, 5.0f + 10.0f - 40.0f);

    // In local-transform mode the effect takes the whole matrix, its own
    // offset on top, and the target as given.
    SmartPtr<CParticleEffectNode> local = Make(1, -1, &target);
    // Clears the rotation that Make sets, so the offset adds straight onto the translation: 30 +
    // 1, 1 + 2 and 40 + 3.
    local->SetRotation(0.0f, 0.0f, 0.0f);
    local->SetOffset(1.0f, 2.0f, 3.0f);
    local->SetLocalMatrix(&moved);
    ASSERT_EQ(Draw(*local), S_OK);
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    local->GetPosition(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, 31.0f);
    EXPECT_FLOAT_EQ(y, 3.0f);
    EXPECT_FLOAT_EQ(z, 43.0f);
    ASSERT_EQ(GetEffectManager()->GetEffectTarget(local->GetEffectHandle(), &aim), 1);
    EXPECT_FLOAT_EQ(aim.x, 5.0f);
    EXPECT_FLOAT_EQ(aim.z, 5.0f);
}
