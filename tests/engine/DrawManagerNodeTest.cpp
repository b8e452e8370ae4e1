#include "engine/DrawManagerNode.h"

#include "engine/BoundingBox.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManagerNodePool.h"
#include "engine/DrawTreeBuilder.h"
#include "engine/SceneNode.h"

#include "tests/engine/SceneTestShapes.h"
#include "tests/engine/TracingSceneNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(DrawManagerNodePool, TheHundredAndFirstNodeStartsChunkTwo)
{
    CDrawManagerNodePool pool(100);
    std::vector<CDrawManagerNode*> taken;
    for (int i = 0; i < 100; ++i) {
        taken.push_back(pool.TakeNode());
        ASSERT_NE(taken.back(), nullptr);
        EXPECT_EQ(taken.back()->GetChunkNumber(), 1u);
    }
    EXPECT_EQ(pool.GetChunkCount(), 1u);
    CDrawManagerNode* next = pool.TakeNode();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetChunkNumber(), 2u);
    EXPECT_EQ(next->GetPoolIndex(), 0u);
    EXPECT_EQ(pool.GetLastChunkNumber(), 2u);
    EXPECT_EQ(pool.GetNodesInUse(), 101u);
}

TEST(DrawManagerNodePool, ReleasedChildGoesBackAndItsPlaceIsTakenFirst)
{
    CDrawManagerNodePool pool(4);
    CDrawManagerNode* parent = pool.TakeNode();
    CDrawManagerNode* child = pool.TakeNode();
    ASSERT_NE(child, nullptr);
    SmartPtr<CSceneNode> scene(new CSceneNode());
    scene->SetName("panel");
    child->SetAttachedObject(scene.Get());
    parent->AddChild(child);
    EXPECT_EQ(child->GetRefCount(), 2);
    EXPECT_STREQ(child->GetName(), "panel");
    EXPECT_EQ(pool.GetNodesInUse(), 2u);

    // The parent's release is the child's return: never a delete.
    EXPECT_EQ(parent->RemoveChild(child), S_OK);
    EXPECT_EQ(child->GetRefCount(), 1);
    EXPECT_EQ(pool.GetNodesInUse(), 1u);
    EXPECT_EQ(scene->GetRefCount(), 1);   // the draw node let go of the scene node
    EXPECT_EQ(parent->RemoveChild(child), E_FAIL);

    CDrawManagerNode* again = pool.TakeNode();
    EXPECT_EQ(again, child);
    EXPECT_EQ(again->GetName(), nullptr);   // nothing of the last use left
}

TEST(DrawManagerNodePool, AddingAChildOfAnotherNodeMovesIt)
{
    CDrawManagerNodePool pool(8);
    CDrawManagerNode* first = pool.TakeNode();
    CDrawManagerNode* second = pool.TakeNode();
    CDrawManagerNode* child = pool.TakeNode();
    first->AddChild(child);
    second->AddChild(child);
    EXPECT_EQ(first->GetChildCount(), 0u);
    ASSERT_EQ(second->GetChildCount(), 1u);
    EXPECT_EQ(second->GetChild(0), child);
    EXPECT_EQ(child->GetParent(), second);
    EXPECT_EQ(child->GetRefCount(), 2);
    EXPECT_EQ(pool.GetNodesInUse(), 3u);
}

TEST(DrawManagerNode, DrawsTheTreeDepthFirstAroundEachSceneNode)
{
    std::vector<std::string> trace;
    SmartPtr<CTracingSceneNode> root(new CTracingSceneNode("root", &trace));
    SmartPtr<CTracingSceneNode> a(new CTracingSceneNode("a", &trace));
    SmartPtr<CTracingSceneNode> b(new CTracingSceneNode("b", &trace));
    root->AddChild(a.Get());
    root->AddChild(b.Get());
    CDrawManagerNode* top = TakeNode();
    ASSERT_EQ(BuildDrawTree(root.Get(), nullptr, top, nullptr, nullptr), 3);
    top->Render(nullptr);
    const std::vector<std::string> expected = {"pre root", "draw root", "pre a", "draw a", "post a",
                                               "pre b",    "draw b",    "post b", "post root"};
    EXPECT_EQ(trace, expected);
    top->Release();
    EXPECT_EQ(a->GetRefCount(), 2);   // the draw tree let go: its parent and the test
}

TEST(DrawTreeBuilder, SkipsHiddenAndCulledSubtrees)
{
    SmartPtr<CSceneNode> root(new CSceneNode());
    SmartPtr<CSceneNode> seen(new CSceneNode());
    SmartPtr<CSceneNode> hidden(new CSceneNode());
    SmartPtr<CSceneNode> behind(new CSceneNode());
    SmartPtr<CSceneNode> underHidden(new CSceneNode());
    SmartPtr<CSceneNode> underBehind(new CSceneNode());
    const CBoundingBox unit = MakeUnitTestBox();
    const GFXMatrix ahead = MakeTestTranslation(0.0f, 0.0f, 10.0f);
    const GFXMatrix back = MakeTestTranslation(0.0f, 0.0f, -10.0f);
    for (CSceneNode* node : {seen.Get(), hidden.Get(), behind.Get(), underHidden.Get(), underBehind.Get()}) {
        node->SetLocalBoundingBox(&unit);
    }
    seen->SetLocalMatrix(&ahead);
    behind->SetLocalMatrix(&back);
    hidden->SetHidden(true);
    root->AddChild(seen.Get());
    root->AddChild(hidden.Get());
    root->AddChild(behind.Get());
    hidden->AddChild(underHidden.Get());
    behind->AddChild(underBehind.Get());

    const uint32_t inUse = GetDrawManagerNodePool().GetNodesInUse();
    const CFrustum frustum = MakeForwardTestFrustum();
    CDrawManagerNode* top = TakeNode();
    uint32_t culled = 0;
    // The root's box takes in its children's, so it is not culled itself.
    EXPECT_EQ(BuildDrawTree(root.Get(), nullptr, top, nullptr, &frustum, &culled), 2);
    EXPECT_EQ(culled, 1u);
    ASSERT_EQ(top->GetChildCount(), 1u);
    CDrawManagerNode* rootDraw = top->GetChild(0);
    ASSERT_EQ(rootDraw->GetChildCount(), 1u);
    EXPECT_EQ(rootDraw->GetChild(0)->GetAttachedObject(), seen.Get());
    EXPECT_FALSE(seen->IsDirty());        // visited: clean and initialised
    EXPECT_TRUE(seen->IsInitialized());
    EXPECT_FALSE(underBehind->IsInitialized());   // never reached
    EXPECT_FALSE(underHidden->IsInitialized());
    EXPECT_EQ(GetDrawManagerNodePool().GetNodesInUse(), inUse + 3u);

    // Without a frustum only the hidden subtree is skipped.
    CDrawManagerNode* all = TakeNode();
    EXPECT_EQ(BuildDrawTree(root.Get(), nullptr, all, nullptr, nullptr), 4);
    top->Release();
    all->Release();
    EXPECT_EQ(GetDrawManagerNodePool().GetNodesInUse(), inUse);

    CDrawManagerNode* spare = TakeNode();
    EXPECT_EQ(BuildDrawTree(hidden.Get(), nullptr, spare, nullptr, nullptr), 0);
    EXPECT_EQ(BuildDrawTree(nullptr, nullptr, spare, nullptr, nullptr), 0);
    EXPECT_EQ(BuildDrawTree(root.Get(), nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(spare->GetChildCount(), 0u);
    spare->Release();
}

TEST(DrawTreeBuilder, CollectsDeferredNodes)
{
    SmartPtr<CSceneNode> root(new CSceneNode());
    SmartPtr<CSceneNode> glass(new CSceneNode());
    glass->SetDeferredRender(true);
    root->AddChild(glass.Get());
    std::vector<CSceneNode*> collected;
    CDrawManagerNode* top = TakeNode();
    EXPECT_EQ(BuildDrawTree(root.Get(), &collected, top, nullptr, nullptr), 2);
    EXPECT_EQ(collected, std::vector<CSceneNode*>{glass.Get()});
    top->Release();
}
