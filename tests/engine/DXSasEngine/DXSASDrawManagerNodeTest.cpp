/*
 * Tests the draw manager nodes that carry an effect engine: how a pool hands them out and takes
 * them back, and what one frame of such a node draws. In the frame tests the render context and
 * the tracing scene nodes append to one vector of strings, so a single comparison checks the order
 * of calls across both. Nodes come from CreateDXSASDrawManagerNode with one reference and go back
 * to a shared pool through Release, called by the test or by a parent. Reference counts read
 * before and after show who still holds what.
 */
#include "engine/DXSasEngine/DXSASDrawManagerNode.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DrawManagerNodePool.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"

#include "tests/engine/SceneTestShapes.h"
#include "tests/engine/TracingSceneNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A scene stand-in that traces its frame around the node's contents.
class CTracingContext : public IRenderContext
{
public:
    // The vector is borrowed and has to outlive the context. The tests declare it first, so it is
    // destroyed last.
    explicit CTracingContext(std::vector<std::string>* trace) : m_Trace(trace) {}
    HRESULT BeginContext() override
    {
        m_Trace->push_back("begin");
        return S_OK;
    }
    HRESULT EndContext() override
    {
        m_Trace->push_back("end");
        return S_OK;
    }
    HRESULT RenderModelBatches() override
    {
        m_Trace->push_back("batches");
        return S_OK;
    }

private:
    std::vector<std::string>* m_Trace;
};

} // namespace

// Chunks hold 50 places here. Chunks are numbered from 1 and places from 0, so the 51st take finds
// chunk 1 full and gets place 0 of chunk 2.
TEST(DXSASDrawManagerNodePool, TheFiftyFirstNodeStartsChunkTwoWhichKeepsServing)
{
    CDrawManagerNodePool pool(50, &TDrawManagerNodeArray<CDXSASDrawManagerNode>::Make);
    std::vector<CDrawManagerNode*> taken;
    for (int i = 0; i < 51; ++i) {
        taken.push_back(pool.TakeNode());
        ASSERT_NE(taken.back(), nullptr);
    }
    EXPECT_NE(dynamic_cast<CDXSASDrawManagerNode*>(taken.front()), nullptr);
    EXPECT_EQ(taken[49]->GetChunkNumber(), 1u);
    EXPECT_EQ(taken[50]->GetChunkNumber(), 2u);
    EXPECT_EQ(taken[50]->GetPoolIndex(), 0u);

    // A place of chunk 1 comes back; chunk 2 stands first and serves on.
    taken[7]->Release();
    // 51 taken less the one returned.
    EXPECT_EQ(pool.GetNodesInUse(), 50u);
    CDrawManagerNode* next = pool.TakeNode();
    EXPECT_EQ(next->GetChunkNumber(), 2u);
    EXPECT_EQ(next->GetPoolIndex(), 1u);

    // Once chunk 2 is full, chunk 1's free place is found again.
    for (uint32_t i = 2; i < 50; ++i) {
        // Places 0 and 1 of chunk 2 are already out, so 48 more takes (i from 2 to 49) fill it.
        EXPECT_EQ(pool.TakeNode()->GetChunkNumber(), 2u);
    }
    EXPECT_EQ(pool.TakeNode(), taken[7]);
    // Both chunks are now full, 50 nodes each, and no third one was needed because the returned
    // place was used first.
    EXPECT_EQ(pool.GetChunkCount(), 2u);

    // Released chunks are numbered on from the last.
    pool.ReleaseChunks();
    // The pointers in taken belong to the released chunks and must not be used from here on.
    EXPECT_EQ(pool.TakeNode()->GetChunkNumber(), 3u);
}

TEST(DXSASDrawManagerNode, RestingNodeIsHandedOutWithItsOneReferenceAndComesBackWithoutTheEngine)
{
    SmartPtr<CDXSASEngine> engine(new CDXSASEngine());
    SmartPtr<CSceneNode> view(new CSceneNode());
    view->SetName("view");
    CDXSASDrawManagerNode* node = CreateDXSASDrawManagerNode(view.Get(), engine.Get());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetRefCount(), 1);
    EXPECT_EQ(node->GetDXSASEngine(), engine.Get());
    // One reference is the SmartPtr's and one is the node's, which is given back when the node
    // returns to the pool.
    EXPECT_EQ(engine->GetRefCount(), 2);
    EXPECT_STREQ(node->GetName(), "view");

    // Held by a parent: the parent's release is the return to the pool.
    CDrawManagerNode* parent = TakeNode();
    parent->AddChild(node);
    EXPECT_EQ(node->GetRefCount(), 2);
    // Read while the node is still out. The pool is shared, so the checks compare with this figure
    // and not with a fixed number. The parent comes from TakeNode and is not counted here: its
    // release lowers the figure by one, for the node alone.
    const uint32_t inUse = GetDXSASDrawManagerNodePool().GetNodesInUse();
    parent->Release();
    EXPECT_EQ(GetDXSASDrawManagerNodePool().GetNodesInUse(), inUse - 1);
    // The test does not release the node itself, because the parent's release has already returned
    // it. The place stays readable in its chunk, with its count at 1 for the next taker.
    EXPECT_EQ(node->GetRefCount(), 1);
    EXPECT_EQ(engine->GetRefCount(), 1);
    EXPECT_EQ(view->GetRefCount(), 1);

    // The same place again, with its one reference, nothing of the last use.
    CDXSASDrawManagerNode* again = CreateDXSASDrawManagerNode(nullptr, nullptr);
    EXPECT_EQ(again, node);
    EXPECT_EQ(again->GetRefCount(), 1);
    EXPECT_EQ(again->GetDXSASEngine(), nullptr);
    EXPECT_EQ(again->GetName(), nullptr);
    again->Release();
    EXPECT_EQ(GetDXSASDrawManagerNodePool().GetNodesInUse(), inUse - 1);
}

TEST(DXSASDrawManagerNode, CallsTheSceneNodeHooksItsNodeAsks)
{
    struct SCase
    {
        const char* name;
        bool attached;
        bool deferred;
        std::vector<std::string> expected;
    };
    // The scene node's pre and post hooks enclose the whole context frame, and the child is drawn
    // between begin and batches. A deferred scene node loses only its own draw: its two hooks
    // still run and the child is still drawn.
    const SCase cases[] = {
        {"no scene node", false, false, {"begin", "pre child", "draw child", "post child", "batches", "end"}},
        {"plain", true, false,
         {"pre view", "draw view", "begin", "pre child", "draw child", "post child", "batches", "end", "post view"}},
        {"deferred", true, true,
         {"pre view", "begin", "pre child", "draw child", "post child", "batches", "end", "post view"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> trace;
        CTracingContext context(&trace);
        SmartPtr<CTracingSceneNode> view(new CTracingSceneNode("view", &trace));
        SmartPtr<CTracingSceneNode> child(new CTracingSceneNode("child", &trace));
        view->SetDeferredRender(c.deferred);
        CDXSASDrawManagerNode* node = CreateDXSASDrawManagerNode(c.attached ? view.Get() : nullptr, nullptr);
        // The node now points at a local object, so it has to be released before this pass of the
        // loop ends.
        node->SetRenderContext(&context);
        // The taker's reference is the one the tree keeps.
        node->AddChild(CreateForMWinNode(child.Get()));
        EXPECT_EQ(node->Render(nullptr), S_OK);
        EXPECT_EQ(trace, c.expected);
        node->Release();
    }
}

TEST(DXSASDrawManagerNode, EngineWithEveryEffectOffDrawsWhatNoEngineDraws)
{
    // What one frame of a node over a child draws, engine or none.
    const auto drawFrame = [](CDXSASEngine* engine) {
        // Each call starts with an empty trace, so two frames can be compared entry by entry.
        std::vector<std::string> trace;
        CTracingContext context(&trace);
        SmartPtr<CTracingSceneNode> child(new CTracingSceneNode("child", &trace));
        CDXSASDrawManagerNode* node = CreateDXSASDrawManagerNode(nullptr, engine);
        node->SetRenderContext(&context);
        node->AddChild(CreateForMWinNode(child.Get()));
        // The result is left unchecked because one caller expects a run that fails; the callers
        // judge by the trace alone.
        node->Render(nullptr);
        node->Release();
        return trace;
    };
    SmartPtr<CDXSASEngine> engine(new CDXSASEngine());
    SmartPtr<CEffectWrapper> wrapper(new CEffectWrapper());
    ASSERT_EQ(engine->AddEffectNow(wrapper.Get(), "Blur", 0), S_OK);
    ASSERT_EQ(engine->AddEffectNow(wrapper.Get(), "Sepia", 0), S_OK);
    const std::vector<std::string> plain = drawFrame(nullptr);
    // begin, the child's three entries, batches and end. Without this check two empty frames would
    // also compare equal.
    EXPECT_EQ(plain.size(), 6u);
    EXPECT_EQ(drawFrame(engine.Get()), plain);

    // One effect on: the chain has the frame. This engine has no
    // interpreter, so its run fails and draws nothing of the contents.
    ASSERT_EQ(engine->EnableEffectNow("Sepia", 1), S_OK);
    EXPECT_TRUE(drawFrame(engine.Get()).empty());
}

TEST(DXSASDrawManagerNode, ExtraNodesDrawWithExactlyTheirOwnWorldMatrix)
{
    CRenderStateManager* states = GetRenderStateManager();
    ASSERT_NE(states, nullptr);
    const GFXMatrix elsewhere = MakeTestTranslation(100.0f, 0.0f, 0.0f);
    // A world matrix far from the nodes lies on the stack while they draw. If it were multiplied
    // in, first would be drawn at x = 101 instead of 1.
    ASSERT_EQ(states->PushWorldMatrix(&elsewhere, false), S_OK);

    std::vector<std::string> trace;
    SmartPtr<CSceneNode> parent(new CSceneNode());
    const GFXMatrix up = MakeTestTranslation(0.0f, 10.0f, 0.0f);
    parent->SetLocalMatrix(&up);
    SmartPtr<CTracingSceneNode> first(new CTracingSceneNode("first", &trace));
    SmartPtr<CTracingSceneNode> second(new CTracingSceneNode("second", &trace));
    const GFXMatrix placed = MakeTestTranslation(1.0f, 2.0f, 3.0f);
    first->SetLocalMatrix(&placed);
    parent->AddChild(first.Get());   // its world matrix: (1, 12, 3)
    // second has no parent, so its world matrix is its local one. Its y of 2 against 12 for first
    // tells the two draws apart.
    second->SetLocalMatrix(&placed);

    CDXSASDrawManagerNode* node = CreateDXSASDrawManagerNode(nullptr, nullptr);
    node->AddExtraNode(first.Get());
    node->AddExtraNode(second.Get());
    // RenderContents is called directly and no render context is set, so the trace holds nothing
    // but the nodes' own draws.
    node->RenderContents(nullptr);
    // From the last to the first, no hooks of their own.
    EXPECT_EQ(trace, (std::vector<std::string>{"draw second", "draw first"}));
    EXPECT_FLOAT_EQ(first->m_DrawnAt.x, 1.0f);
    EXPECT_FLOAT_EQ(first->m_DrawnAt.y, 12.0f);
    EXPECT_FLOAT_EQ(second->m_DrawnAt.x, 1.0f);
    EXPECT_FLOAT_EQ(second->m_DrawnAt.y, 2.0f);
    EXPECT_FLOAT_EQ(second->m_DrawnAt.z, 3.0f);
    // The stack is back where it was.
    EXPECT_FLOAT_EQ(states->GetWorld()->m[12], 100.0f);
    // The render state manager is shared with other tests, so the matrix pushed at the start has
    // to come off again.
    EXPECT_EQ(states->PopWorldMatrix(false), S_OK);
    node->Release();
    // The two left are the test's SmartPtr and the parent scene node.
    EXPECT_EQ(first->GetRefCount(), 2);   // the extra node's reference went back
}

TEST(DXSASDrawManagerNode, SceneTreeBecomesChildrenAndDeferredNodesExtraNodes)
{
    std::unique_ptr<CScene> scene(CreateScene());
    SmartPtr<CSceneNode> solid(new CSceneNode());
    SmartPtr<CSceneNode> glass(new CSceneNode());
    glass->SetDeferredRender(true);
    scene->AddNode(solid.Get());
    scene->AddNode(glass.Get());
    // The build uses these flags up. They are set once, before the loop, so the second pass checks
    // that they stay clear.
    scene->SetFlags(IScene::FLAG_BEGIN_SCENE | IScene::FLAG_NO_GRIDS);

    CDXSASDrawManagerNode* node = CreateDXSASDrawManagerNode(nullptr, nullptr);
    node->SetRenderContext(scene.get());
    for (int build = 0; build < 2; ++build) {
        SCOPED_TRACE(build);
        // The root and its two children; a second build leaves no duplicates.
        EXPECT_EQ(BuildSceneDrawTree(node, scene.get()), 3);
        EXPECT_EQ(scene->GetFlags(), IScene::FLAG_CLEAR);
        EXPECT_EQ(node->GetExtraNodeCount(), 1u);
        EXPECT_EQ(node->GetChildCount(), 1u);
        // Only the children are taken off by hand. The extra list is left as it is, so its count
        // of 1 in the second pass shows that a build does not add glass twice. Index 0 is removed
        // each time because the list shrinks under the loop.
        while (node->GetChildCount() > 0) {
            node->RemoveChild(node->GetChild(0));
        }
    }
    EXPECT_EQ(glass->GetRefCount(), 3);   // the test, the scene and the node's extra list
    EXPECT_EQ(BuildSceneDrawTree(nullptr, scene.get()), 0);
    EXPECT_EQ(BuildSceneDrawTree(node, nullptr), 0);
    node->Release();
    // The node's release also empties its extra list, which leaves the test and the scene as
    // holders.
    EXPECT_EQ(glass->GetRefCount(), 2);
}
