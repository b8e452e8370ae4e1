#include "engine/SceneNodeRegistryTask.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/SceneNode.h"
#include "engine/SceneNodeRegistry.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Counts the resources it let go of.
class CReleasingNode : public CSceneNode
{
public:
    explicit CReleasingNode(int* released) : m_Released(released) {}
    void ReleaseResources() override { ++*m_Released; }

private:
    int* m_Released;
};
} // namespace

TEST(SceneNodeRegistry, ReleasingTheRegistryDetachesEveryNode)
{
    int released = 0;
    SmartPtr<CSceneNode> parent(new CReleasingNode(&released));
    SmartPtr<CSceneNode> child(new CReleasingNode(&released));
    parent->AddChild(child.Get());
    RegisterSceneNode(parent.Get());
    RegisterSceneNode(child.Get());
    RegisterSceneNode(new CReleasingNode(&released));   // only the registry holds it

    EXPECT_EQ(ReleaseSceneNodeRegistry(), 3u);
    EXPECT_EQ(GetRegisteredSceneNodeCount(), 0u);
    EXPECT_EQ(released, 3);
    // Held elsewhere: alive, but off its parent and out of the registry.
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(child->GetRefCount(), 1);
    EXPECT_EQ(parent->GetRefCount(), 1);
}

class SceneNodeRegistryTaskTest : public NullDrawManagerTest
{
};

TEST_F(SceneNodeRegistryTaskTest, WalksOffTheDrawingThreadWaitForTheTaskPass)
{
    ASSERT_EQ(Start(), S_OK);
    int released = 0;
    RegisterSceneNode(new CReleasingNode(&released));

    // On the drawing thread the walk runs at once.
    RecordGraphicsThread();
    CSceneNodeRegistryTask::Request(CSceneNodeRegistryTask::WALK_COLLECT_UNUSED);
    EXPECT_EQ(GetRegisteredSceneNodeCount(), 0u);

    // Another thread draws: the walk waits in the queue for its pass.
    RegisterSceneNode(new CReleasingNode(&released));
    drawManager.SetGraphicsThreadEnabled(true);
    std::thread([]() { RecordGraphicsThread(); }).join();
    CSceneNodeRegistryTask::Request(CSceneNodeRegistryTask::WALK_RELEASE_ALL);
    EXPECT_EQ(GetRegisteredSceneNodeCount(), 1u);
    RecordGraphicsThread();
    drawManager.RunTaskPass();
    EXPECT_EQ(GetRegisteredSceneNodeCount(), 0u);
    EXPECT_EQ(released, 2);
    drawManager.SetGraphicsThreadEnabled(false);
}
