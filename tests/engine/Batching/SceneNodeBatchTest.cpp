/*
 * Drives recording batches through a scene to pin down what a batch owes its callers: one
 * reference count behind several interfaces, a render method settled once Initialize has run, and
 * overflow batches chained when one is full. Instances enter at the head of the chain and run down
 * to the first batch with room. The vertex shader version is shared by the batches, so it is set
 * before a batch is initialized and forgotten after each test.
 */
#include "engine/Batching/SceneNodeBatch.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"

#include "tests/engine/Batching/RecordingBatch.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Puts the shared capabilities back, so that the next test copies its own.
class SceneNodeBatchTest : public ::testing::Test
{
protected:
    ~SceneNodeBatchTest() override { CSceneNodeBatch::ForgetSharedDeviceCaps(); }
};
} // namespace

TEST_F(SceneNodeBatchTest, NewBatchIsEnabledWithoutIdOrMethodAndAnswersItsIds)
{
    SmartPtr<CRecordingBatch> batch(new CRecordingBatch(nullptr, "b"));
    EXPECT_EQ(batch->GetID(), -1);
    EXPECT_EQ(batch->IsEnabled(), 1);
    EXPECT_EQ(batch->GetRenderPriority(), 0);
    EXPECT_EQ(batch->GetRenderMethod(), CSceneNodeBatch::METHOD_NONE);
    EXPECT_EQ(batch->GetOverflowCount(), 0);

    // A successful query adds a reference, so the count goes from 1 to 2 and each round has to
    // release it again.
    for (uint32_t id : {IID_CORE_UNKNOWN, IID_SCENE_NODE_BATCH, IID_PERSISTENT_SCENE_NODE_BATCH}) {
        SCOPED_TRACE(id);
        void* out = nullptr;
        ASSERT_TRUE(batch->QueryInterface(id, &out));
        EXPECT_EQ(batch->GetRefCount(), 2);
        static_cast<ICoreUnknown*>(static_cast<ISceneNodeBatch*>(batch.Get()))->Release();
    }
    void* persistent = nullptr;
    ASSERT_TRUE(batch->QueryInterface(IID_PERSISTENT_SCENE_NODE_BATCH, &persistent));
    EXPECT_EQ(persistent, static_cast<IPersistentSceneNodeBatch*>(batch.Get()));
    // Released through the persistent half: one count for the object.
    static_cast<IPersistentSceneNodeBatch*>(persistent)->Release();
    EXPECT_EQ(batch->GetRefCount(), 1);

    // A non-null marker: a failed query must leave the caller's pointer as it was, not clear it.
    void* untouched = &persistent;
    EXPECT_FALSE(batch->QueryInterface(IID_QUAD_BATCH, &untouched));
    EXPECT_EQ(untouched, &persistent);
}

TEST_F(SceneNodeBatchTest, MethodFollowsTheVertexShaderVersion)
{
    struct SCase { const char* name; uint32_t version; int32_t method; };
    // The first two versions differ by one and so fix the boundary: 0xFFFE0300 itself already
    // takes hardware instancing.
    const SCase cases[] = {
        {"shader model 3.0", 0xFFFE0300u, CSceneNodeBatch::METHOD_HARDWARE_INSTANCING},
        {"just below 3.0", 0xFFFE02FFu, CSceneNodeBatch::METHOD_SHADER_INSTANCING},
        {"no vertex shader", 0u, CSceneNodeBatch::METHOD_SHADER_INSTANCING},
    };
    std::unique_ptr<CScene> scene(CreateScene());
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSceneNodeBatch::SetSharedVertexShaderVersion(c.version);
        SmartPtr<CRecordingBatch> batch(new CRecordingBatch(nullptr, "b"));
        batch->Initialize(scene.get());
        EXPECT_EQ(batch->GetRenderMethod(), c.method);
        scene->RemoveModelBatch(batch.Get());
    }
    // Without a scene the batch stays unusable.
    SmartPtr<CRecordingBatch> lost(new CRecordingBatch(nullptr, "lost"));
    lost->Initialize(nullptr);
    EXPECT_EQ(lost->GetRenderMethod(), CSceneNodeBatch::METHOD_NONE);
    EXPECT_FALSE(lost->AddInstance());
}

TEST_F(SceneNodeBatchTest, FullBatchesChainOverflowsAndDropTheEmptyTail)
{
    std::unique_ptr<CScene> scene(CreateScene());
    SmartPtr<CRecordingBatch> batch(new CRecordingBatch(nullptr, "b", 2));
    batch->Initialize(scene.get());
    // Capacity 2 spreads five instances as 2 + 2 + 1, which takes two overflows.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(batch->AddInstance());
    }
    ASSERT_EQ(batch->GetOverflowCount(), 2);
    EXPECT_EQ(batch->Overflow()->Overflow()->GetCount(), 1);
    // Each overflow joined the scene's list too, with id -1, but the scene
    // leaves it to its chain.
    EXPECT_EQ(scene->GetModelBatchCount(), 3);
    EXPECT_EQ(batch->Overflow()->GetID(), -1);
    EXPECT_EQ(batch->Overflow()->IsEnabled(), 0);

    // A frame that fills only the first two batches leaves the last empty.
    batch->EndFrame();
    batch->ClearInstances();
    // Now the chain holds 2 + 1 + 0, and the emptied last batch stays linked until
    // ReleaseEmptyOverflow drops it.
    for (int i = 0; i < 3; ++i) {
        batch->AddInstance();
    }
    batch->ReleaseEmptyOverflow();
    EXPECT_EQ(batch->GetOverflowCount(), 1);
    // Nothing to drop while the rest of the chain holds instances.
    batch->ReleaseEmptyOverflow();
    EXPECT_EQ(batch->GetOverflowCount(), 1);
}

TEST_F(SceneNodeBatchTest, BatchKeptAfterItsSceneRefusesInstances)
{
    SmartPtr<CRecordingBatch> batch(new CRecordingBatch(nullptr, "b", 1));
    {
        std::unique_ptr<CScene> scene(CreateScene());
        batch->Initialize(scene.get());
        ASSERT_TRUE(batch->AddInstance());
        ASSERT_TRUE(batch->AddInstance());   // into an overflow
    }
    batch->EndFrame();
    batch->ClearInstances();
    // Both batches were just cleared, so a lack of room is not the reason: the refusal comes from
    // the scene, which died with the block above and is gone from the whole chain.
    EXPECT_FALSE(batch->AddInstance());
    EXPECT_FALSE(batch->Overflow()->AddInstance());
}
