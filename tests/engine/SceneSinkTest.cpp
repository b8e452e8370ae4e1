/*
 * Checks that the default scene sink makes no nodes yet handles those it is given, and that an
 * installed sink answers in its place until its scope ends.
 */
#include "engine/ISceneSink.h"
#include "tests/engine/RecordingSceneSink.h"

#include <gtest/gtest.h>

TEST(SceneSink, DefaultSinkHandlesNodesMadeElsewhereAndOwnsNone)
{
    // Null selects the default sink, whatever was installed before.
    SetSceneSink(nullptr);
    ISceneSink& sink = GetSceneSink();
    EXPECT_EQ(sink.CreateNode(SSceneNodeRequest()), nullptr);

    int32_t live = 0;
    auto* parent = new CSinkTestNode("Parent", live);
    auto* child = new CSinkTestNode("Child", live);
    // The test holds raw pointers, so it takes the references that ReleaseNode later drops.
    parent->AddRef();
    child->AddRef();
    sink.AttachNode(parent, child);
    const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1};
    sink.PlaceNode(child, matrix);
    sink.ShowNode(child, false);
    EXPECT_EQ(child->GetParent(), parent);
    EXPECT_FLOAT_EQ(child->m_Matrix[13], 5.0f);
    EXPECT_TRUE(child->IsHidden());

    // Releasing takes the child out of its parent and drops the caller's
    // reference: nothing is left of it.
    sink.ReleaseNode(child);
    EXPECT_TRUE(parent->m_Children.empty());
    // Only the parent is left, so the child was destroyed and not merely unlinked.
    EXPECT_EQ(live, 1);
    sink.ReleaseNode(nullptr);
    sink.ReleaseNode(parent);
    EXPECT_EQ(live, 0);
}

TEST(SceneSink, InstalledSinkIsTheOneAskedUntilUninstalled)
{
    {
        CScopedRecordingSceneSink installed;
        EXPECT_EQ(&GetSceneSink(), &installed.m_Sink);
        SSceneNodeRequest request;
        request.name = "Marker";
        CSceneNode* node = GetSceneSink().CreateNode(request);
        ASSERT_NE(node, nullptr);
        GetSceneSink().ReleaseNode(node);
        EXPECT_EQ(installed.m_Sink.GetLiveNodeCount(), 0);
    }
    // The scope's end brought the default sink back, which makes no node.
    EXPECT_EQ(GetSceneSink().CreateNode(SSceneNodeRequest()), nullptr);
}
