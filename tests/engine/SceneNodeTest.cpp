/*
 * Exercises scene nodes as a tree of reference-counted objects: linking, lookup by name, composed
 * matrices and boxes, dirty and hidden flags, and drawing. Nodes are held in smart pointers, each
 * worth one reference, so the exact counts after a link or unlink show who else holds a node.
 * Drawing needs no real context here: the hooks are called by hand with null and leave their mark
 * in a string trace or a recording renderer. The stack-only test borrows the render state manager
 * and has to put its previous renderer back before it ends.
 */
#include "engine/SceneNode.h"

#include "engine/Core/SmartPtr.h"
#include "engine/InstanceSceneNode.h"
#include "engine/Renderer/RenderStateManager.h"

#include "tests/engine/Renderer/RecordingRenderer.h"
#include "tests/engine/SceneTestShapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Writes its name at each draw.
class CTraceDrawNode : public CSceneNode
{
public:
    // The trace is borrowed, so the vector must outlive the node's last draw; tests declare it
    // ahead of their nodes.
    CTraceDrawNode(const char* name, std::vector<std::string>* trace) : m_Trace(trace) { SetName(name); }
    HRESULT Render(IRenderContext*) override
    {
        m_Trace->push_back(GetName());
        return S_OK;
    }

private:
    std::vector<std::string>* m_Trace;
};
} // namespace

TEST(SceneNode, StartsNeedingAnUpdate)
{
    SmartPtr<CSceneNode> node(new CSceneNode());
    // A new node is dirty in its own right, so the answer is true even when its children are not
    // asked about.
    EXPECT_TRUE(node->NeedsUpdate(false));
    EXPECT_TRUE(node->IsBoundsDirty());
    EXPECT_EQ(node->GetUserValue(), 1);
    void* out = nullptr;
    EXPECT_TRUE(node->QueryInterface(IID_SCENE_NODE, &out));
    EXPECT_EQ(out, node.Get());
    // A successful query hands out a reference of its own: one from the smart pointer plus one for
    // out. The Release below pays it back.
    EXPECT_EQ(node->GetRefCount(), 2);
    node->Release();
    // out still holds the node's address from the first query, so this shows that a failed query
    // clears it.
    EXPECT_FALSE(node->QueryInterface(72, &out));
    EXPECT_EQ(out, nullptr);
}

TEST(SceneNode, AddingAChildOfAnotherNodeMovesIt)
{
    SmartPtr<CSceneNode> first(new CSceneNode());
    SmartPtr<CSceneNode> second(new CSceneNode());
    SmartPtr<CSceneNode> child(new CSceneNode());
    first->AddChild(child.Get());
    EXPECT_EQ(child->GetRefCount(), 2);
    second->AddChild(child.Get());
    EXPECT_EQ(first->GetChildCount(), 0);
    EXPECT_EQ(second->GetChild(0), child.Get());
    EXPECT_EQ(child->GetParent(), second.Get());
    // Still two, the smart pointer's and the new parent's: the move gave up the first parent's
    // reference. Three would be a leak, one a link without ownership.
    EXPECT_EQ(child->GetRefCount(), 2);
    // The child now belongs to second, so first must refuse and leave the count as it is.
    EXPECT_EQ(first->RemoveChild(child.Get()), E_FAIL);
    EXPECT_EQ(child->GetRefCount(), 2);
    EXPECT_EQ(second->GetChild(1), nullptr);
}

TEST(SceneNode, RemovesChildrenAndGrandchildrenOnly)
{
    SmartPtr<CSceneNode> root(new CSceneNode());
    SmartPtr<CSceneNode> child(new CSceneNode());
    SmartPtr<CSceneNode> grandchild(new CSceneNode());
    SmartPtr<CSceneNode> sibling(new CSceneNode());
    SmartPtr<CSceneNode> greatGrandchild(new CSceneNode());
    SmartPtr<CSceneNode> direct(new CSceneNode());
    // The tree is root over child and direct, child over grandchild and sibling, and sibling over
    // greatGrandchild, which is three levels below root.
    root->AddChild(child.Get());
    root->AddChild(direct.Get());
    child->AddChild(grandchild.Get());
    child->AddChild(sibling.Get());
    sibling->AddChild(greatGrandchild.Get());

    EXPECT_EQ(root->RemoveChildOrGrandchild(direct.Get()), S_OK);
    // The search ends two levels down, so a node on the third is reported as not found and stays
    // linked.
    EXPECT_EQ(root->RemoveChildOrGrandchild(greatGrandchild.Get()), E_FAIL);
    // Found through child, whose list closes up: sibling moves from index 1 to index 0.
    EXPECT_EQ(root->RemoveChildOrGrandchild(grandchild.Get()), S_OK);
    EXPECT_EQ(child->GetChildCount(), 1);
    EXPECT_EQ(child->GetChild(0), sibling.Get());
    EXPECT_EQ(grandchild->GetParent(), nullptr);
    EXPECT_EQ(grandchild->GetRefCount(), 1);

    root->RemoveAllChildren();
    EXPECT_EQ(root->GetChildCount(), 0);
    EXPECT_EQ(sibling->GetChildCount(), 0);   // emptied from the leaves up
    EXPECT_EQ(greatGrandchild->GetRefCount(), 1);
}

TEST(SceneNode, FindsByExactName)
{
    SmartPtr<CSceneNode> root(new CSceneNode());
    SmartPtr<CSceneNode> child(new CSceneNode());
    SmartPtr<CSceneNode> deep(new CSceneNode());
    root->SetName("root");
    child->SetName("Banner");
    // Differs from its parent's name only in the case of the first letter, so a lookup that
    // ignored case would stop at the wrong node.
    deep->SetName("banner");
    root->AddChild(child.Get());
    child->AddChild(deep.Get());
    EXPECT_EQ(root->FindNodeByName("banner"), deep.Get());
    // Null because the match is a grandchild: this lookup reads direct children only, while
    // FindNodeByName descends and also tests the node it starts from.
    EXPECT_EQ(root->FindChildByName("banner"), nullptr);
    EXPECT_EQ(root->FindChildByName("Banner"), child.Get());
    EXPECT_EQ(root->FindNodeByName("root"), root.Get());
    EXPECT_TRUE(child->HasSameName(child.Get()));
    EXPECT_FALSE(child->HasSameName(deep.Get()));
}

TEST(SceneNode, WorldMatrixAndCombinedBoxFollowTheTree)
{
    SmartPtr<CSceneNode> root(new CSceneNode());
    SmartPtr<CSceneNode> middle(new CSceneNode());
    SmartPtr<CSceneNode> leaf(new CSceneNode());
    const GFXMatrix one = MakeTestTranslation(1.0f, 0.0f, 0.0f);
    const GFXMatrix two = MakeTestTranslation(0.0f, 2.0f, 0.0f);
    middle->SetLocalMatrix(&one);
    leaf->SetLocalMatrix(&two);
    root->AddChild(middle.Get());
    middle->AddChild(leaf.Get());
    GFXMatrix world;
    ASSERT_EQ(leaf->GetWorldMatrix(&world), &world);
    // The translation sits in elements 12 to 14. The leaf's (0, 2, 0) and its parent's (1, 0, 0)
    // add up to (1, 2, 0), the root adding nothing.
    EXPECT_EQ(world.m[12], 1.0f);
    EXPECT_EQ(world.m[13], 2.0f);
    EXPECT_EQ(world.m[14], 0.0f);
    EXPECT_EQ(leaf->GetWorldMatrix(nullptr), nullptr);

    // Placing by world matrix takes the parent's out again.
    const GFXMatrix place = MakeTestTranslation(5.0f, 5.0f, 5.0f);
    leaf->SetWorldMatrix(place.m);
    // The parent stands at (1, 0, 0) in the world, so world x 5 becomes local 5 - 1 = 4 and y
    // stays 5.
    EXPECT_FLOAT_EQ(leaf->GetLocalMatrix(nullptr)->m[12], 4.0f);
    EXPECT_FLOAT_EQ(leaf->GetLocalMatrix(nullptr)->m[13], 5.0f);

    SmartPtr<CSceneNode> parent(new CSceneNode());
    SmartPtr<CSceneNode> child(new CSceneNode());
    const CBoundingBox unit = MakeUnitTestBox();
    const GFXMatrix ten = MakeTestTranslation(10.0f, 0.0f, 0.0f);
    parent->SetLocalBoundingBox(&unit);
    child->SetLocalBoundingBox(&unit);
    child->SetLocalMatrix(&ten);
    parent->AddChild(child.Get());
    parent->SetBoundsDirty();   // adding leaves the bounds alone
    const CBoundingBox* combined = parent->GetBoundingBox(nullptr);
    // Moved by 10, the child's box spans 9 to 11 in x. Joined with the parent's -1 to 1 that gives
    // -1 to 11, and y keeps its 1.
    EXPECT_EQ(combined->GetMin().x, -1.0f);
    EXPECT_EQ(combined->GetMax().x, 11.0f);
    EXPECT_EQ(combined->GetMax().y, 1.0f);
    // Reading the box is what recomputed it and cleared the flag.
    EXPECT_FALSE(parent->IsBoundsDirty());
}

TEST(SceneNode, HidingMarksDirtyOnceAndStopsUpdates)
{
    SmartPtr<CSceneNode> node(new CSceneNode());
    // Nodes start dirty, so the flag is cleared first or the effect of hiding could not be seen.
    node->SetDirty(false);
    node->SetHidden(true);
    EXPECT_TRUE(node->IsDirty());
    node->SetDirty(false);
    node->SetHidden(true);   // no change: stays clean
    EXPECT_FALSE(node->IsDirty());
    EXPECT_TRUE(node->IsHidden());
    node->SetDirty(true);
    // Dirty and asked about its children, yet no update: being hidden outranks both.
    EXPECT_FALSE(node->NeedsUpdate(true));

    SmartPtr<CSceneNode> parent(new CSceneNode());
    SmartPtr<CSceneNode> child(new CSceneNode());
    parent->AddChild(child.Get());
    parent->SetDirty(false);
    EXPECT_FALSE(parent->NeedsUpdate(false));
    EXPECT_TRUE(parent->NeedsUpdate(true));   // the child was never updated
}

TEST(SceneNode, CentresOnTheOriginOnlyWhenAsked)
{
    SmartPtr<CSceneNode> node(new CSceneNode());
    CBoundingBox box;
    box.InitFromMinMax({2.0f, 2.0f, 2.0f}, {4.0f, 6.0f, 8.0f});
    node->SetLocalBoundingBox(&box);
    EXPECT_EQ(node->CenterOnOrigin(), S_OK);
    // Without the flag the call succeeds but leaves the matrix at its starting value.
    EXPECT_EQ(*node->GetLocalMatrix(nullptr), GFXMatrix());
    node->SetCenterOnOrigin(true);
    node->CenterOnOrigin();
    // The box's centre is ((2+4)/2, (2+6)/2, (2+8)/2) = (3, 4, 5), and the node moves by its
    // negative.
    EXPECT_EQ(node->GetLocalMatrix(nullptr)->m[12], -3.0f);
    EXPECT_EQ(node->GetLocalMatrix(nullptr)->m[13], -4.0f);
    EXPECT_EQ(node->GetLocalMatrix(nullptr)->m[14], -5.0f);
}

namespace
{
// Draws in its parent's space through the stack alone, as nodes that set
// the device's world transform themselves do.
class CStackOnlyNode : public CSceneNode
{
public:
    // Each push here needs the pop in PostRender, or later nodes would be placed in this node's
    // space.
    HRESULT PreRender(IRenderContext*) override { return PushLocalMatrixOnStackOnly(); }
    HRESULT PostRender(IRenderContext*) override { return PopLocalMatrixOnStackOnly(); }
};
} // namespace

// The base pair moves the device's world transform with the stack; the
// stack-only pair leaves the device alone while the stack follows the tree.
TEST(SceneNode, TheStackOnlyDrawingPairLeavesTheDeviceAlone)
{
    CRecordingRenderer renderer;
    CRenderStateManager* states = CreateRenderStateManager(nullptr);
    ASSERT_NE(states, nullptr);
    // Kept for the last line of the test: the recorder lives on this stack frame, so the manager
    // must not go on pointing at it.
    IRenderer* previous = states->GetRenderer();
    states->SetRenderer(&renderer);

    SmartPtr<CSceneNode> parent(new CSceneNode());
    const GFXMatrix right = MakeTestTranslation(1.0f, 0.0f, 0.0f);
    const GFXMatrix up = MakeTestTranslation(0.0f, 2.0f, 0.0f);
    parent->SetLocalMatrix(&right);
    SmartPtr<CSceneNode> child(new CStackOnlyNode());
    child->SetLocalMatrix(&up);
    parent->AddChild(child.Get());

    parent->PreRender(nullptr);
    const size_t setsByParent = renderer.m_TransformSets.size();
    EXPECT_EQ(setsByParent, 1u);
    child->PreRender(nullptr);
    EXPECT_EQ(renderer.m_TransformSets.size(), setsByParent);
    // The stack holds the child's (0, 2, 0) on top of the parent's (1, 0, 0), although the device
    // was told only the parent's.
    EXPECT_EQ(*states->GetWorld(), MakeTestTranslation(1.0f, 2.0f, 0.0f));
    child->PostRender(nullptr);
    EXPECT_EQ(renderer.m_TransformSets.size(), setsByParent);
    EXPECT_EQ(*states->GetWorld(), MakeTestTranslation(1.0f, 0.0f, 0.0f));
    parent->PostRender(nullptr);
    // The base pop sends the restored transform to the device, which makes the second write.
    EXPECT_EQ(renderer.m_TransformSets.size(), setsByParent + 1);
    EXPECT_EQ(*states->GetWorld(), GFXMatrix());

    states->SetRenderer(previous);
}

TEST(InstanceSceneNode, DrawsTheSharedSubtreeSkippingHiddenNodes)
{
    std::vector<std::string> trace;
    SmartPtr<CTraceDrawNode> tree(new CTraceDrawNode("tree", &trace));
    SmartPtr<CTraceDrawNode> leaves(new CTraceDrawNode("leaves", &trace));
    SmartPtr<CTraceDrawNode> snow(new CTraceDrawNode("snow", &trace));
    tree->AddChild(leaves.Get());
    tree->AddChild(snow.Get());
    snow->SetHidden(true);
    SmartPtr<CInstanceSceneNode> first(new CInstanceSceneNode(tree.Get()));
    SmartPtr<CInstanceSceneNode> second(new CInstanceSceneNode(tree.Get()));
    // One reference from the smart pointer and one from each instance that shares the tree.
    EXPECT_EQ(tree->GetRefCount(), 3);
    first->Render(nullptr);
    second->Render(nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"tree", "leaves", "tree", "leaves"}));
    void* out = nullptr;
    ASSERT_TRUE(first->QueryInterface(IID_INSTANCE_SCENE_NODE, &out));
    EXPECT_EQ(out, first.Get());
    // Returns the query's reference; the release of resources after it concerns the shared tree,
    // not the instance itself.
    first->Release();
    first->ReleaseResources();
    // Only the first instance lets go, so the second can still draw the tree.
    EXPECT_EQ(tree->GetRefCount(), 2);
    trace.clear();
    first->Render(nullptr);
    EXPECT_TRUE(trace.empty());
}
