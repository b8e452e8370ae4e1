/*
 * Runs whole scenes through updates, draws and batch resets and compares what happened with a
 * trace of strings. Trace nodes, recording batches and the fixed camera write into vectors owned
 * by the test, which are cleared between steps so that each comparison covers one step. Updating,
 * picking, camera handling and the batch list are tested without a device; drawing goes through a
 * fixture that starts a null device and a draw manager. The last tests turn on the graphics thread
 * mode, in which the scene draws from a snapshot of its camera rather than from the camera the
 * game moves.
 */
#include "engine/Scene.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/SceneNode.h"

#include "tests/engine/Batching/RecordingBatch.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/FixedTestCamera.h"
#include "tests/engine/NullDrawManager.h"
#include "tests/engine/SceneTestShapes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Writes each hook the scene calls to a shared trace.
class CTraceNode : public CSceneNode
{
public:
    CTraceNode(std::vector<std::string>* trace, const char* name) : m_Trace(trace) { SetName(name); }

    HRESULT Update(float) override
    {
        Note("update");
        return S_OK;
    }
    HRESULT RecalculateBoundingBox() override
    {
        // Read before the base call, which can clear the flag, so the trace tells a real
        // recalculation from a visit to a node whose bounds are already clean.
        if (IsBoundsDirty()) {
            Note("bounds");
        }
        return CSceneNode::RecalculateBoundingBox();
    }
    HRESULT PreRender(IRenderContext* context) override
    {
        Note("pre");
        if (m_AskSort) {
            // The cast holds because the scene passes itself as the context, so a node with
            // m_AskSort set must be drawn by a scene and not by hand.
            static_cast<IScene*>(context)->SetSortDeferredNodes(1);
        }
        return CSceneNode::PreRender(context);
    }
    HRESULT Render(IRenderContext*) override
    {
        Note("draw");
        return m_RenderResult;
    }
    HRESULT PostRender(IRenderContext* context) override
    {
        Note("post");
        return CSceneNode::PostRender(context);
    }

    // What Render reports. With E_FAIL the node plays one that cannot draw yet.
    HRESULT m_RenderResult = S_OK;
    // When set, the node asks for the deferred sort from PreRender, that is, while the scene is
    // still walking the tree.
    bool m_AskSort = false;

private:
    // Entries read "name hook", such as "ahead update". Only relies on the hook coming last.
    void Note(const char* what) { m_Trace->push_back(std::string(GetName()) + " " + what); }

    std::vector<std::string>* m_Trace;
};

// The node at (x, y, z) with a unit box, added under parent.
CTraceNode* AddTraceNode(CSceneNode* parent, std::vector<std::string>* trace, const char* name, float x, float y,
                         float z, bool withBox = true)
{
    // Made without a reference; AddChild below gives it the parent's. The returned pointer is
    // therefore borrowed and good only while the node stays in the tree.
    auto* node = new CTraceNode(trace, name);
    const GFXMatrix place = MakeTestTranslation(x, y, z);
    node->SetLocalMatrix(&place);
    if (withBox) {
        const CBoundingBox box = MakeUnitTestBox();
        node->SetLocalBoundingBox(&box);
    }
    parent->AddChild(node);
    return node;
}

// The scene looks through a fixed camera of the test's (the scene owns it).
CFixedTestCamera* LookThroughTestCamera(CScene& scene, std::vector<std::string>* trace = nullptr)
{
    auto* camera = new CFixedTestCamera(trace);
    // AddCamera returns the index that SetActiveCamera expects, and ownership passes to the scene
    // with the add.
    scene.SetActiveCamera(scene.AddCamera(camera));
    return camera;
}

std::vector<std::string> Only(const std::vector<std::string>& trace, const std::string& suffix)
{
    std::vector<std::string> kept;
    for (const std::string& line : trace) {
        // The size test comes first because the subtraction is unsigned and would wrap for a line
        // shorter than the suffix. For "5 draw" and "draw" the comparison starts at 6 - 4 = 2.
        if (line.size() >= suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0) {
            kept.push_back(line);
        }
    }
    return kept;
}

// A scene over the null device, as a view draws it.
class SceneRenderTest : public NullDrawManagerTest
{
protected:
    // A fatal assertion here keeps the test body from running without a device.
    void SetUp() override { ASSERT_EQ(Start(), S_OK); }
};
} // namespace

TEST(Scene, StartsWithARootAndNoTime)
{
    std::unique_ptr<CScene> scene(CreateScene());
    ASSERT_NE(scene->GetRoot(), nullptr);
    EXPECT_STREQ(scene->GetRoot()->GetName(), "Root");
    // Its own camera, drawn as it is while no graphics thread runs.
    ASSERT_NE(scene->GetCamera(), nullptr);
    EXPECT_EQ(scene->GetRenderCamera(), scene->GetCamera());
    EXPECT_EQ(scene->GetTotalTime(), 0.0f);
    scene->Update(0.25f);
    scene->Update(0.5f);
    // The total adds up the steps, 0.25 + 0.5, while the frame time is the last step alone.
    EXPECT_FLOAT_EQ(scene->GetTotalTime(), 0.75f);
    EXPECT_FLOAT_EQ(scene->GetFrameTime(), 0.5f);
    scene->ReleaseRoot();
    // A node starts without references: the holder gives it its one.
    SmartPtr<CSceneNode> refused(new CSceneNode());
    // With the root gone there is nothing to put the node under, so the add is refused; the update
    // further down still succeeds with nothing to do.
    EXPECT_EQ(scene->AddNode(refused.Get()), E_FAIL);
    EXPECT_FALSE(scene->NeedsUpdate());
    EXPECT_EQ(scene->Update(0.1f), S_OK);
}

TEST(Scene, UpdateSkipsNodesOutOfViewAndHiddenOnes)
{
    std::vector<std::string> trace;
    std::unique_ptr<CScene> scene(CreateScene());
    LookThroughTestCamera(*scene);
    CSceneNode* root = scene->GetRoot();
    AddTraceNode(root, &trace, "ahead", 0.0f, 0.0f, 10.0f);
    CTraceNode* behind = AddTraceNode(root, &trace, "behind", 0.0f, 0.0f, -10.0f);
    // Placed relative to its parent, so it stands at z = -10 in the world, behind the camera as
    // well.
    CTraceNode* under = AddTraceNode(behind, &trace, "under", 0.0f, 0.0f, 0.0f);
    CTraceNode* hidden = AddTraceNode(root, &trace, "hidden", 0.0f, 0.0f, 10.0f);
    hidden->SetHidden(true);
    CTraceNode* watched = AddTraceNode(root, &trace, "watched", 0.0f, 0.0f, 10.0f);
    watched->SetHidden(true);
    // The two hidden nodes differ only in this setting, which makes this one appear in the update
    // trace and the other not.
    watched->SetUpdateWhenHidden(1);
    // Bounds made clean, then the child behind the camera moves.
    root->GetBoundingBox(nullptr);
    const GFXMatrix moved = MakeTestTranslation(0.5f, 0.0f, 0.0f);
    under->SetLocalMatrix(&moved);
    // New nodes start with dirty bounds. As they have just been cleaned, the flag checked after
    // the update is the one set here.
    under->SetBoundsDirty();

    ASSERT_EQ(scene->Update(0.1f), S_OK);
    EXPECT_EQ(Only(trace, "update"), (std::vector<std::string>{"ahead update", "watched update"}));
    // The subtree out of view is neither updated nor recomputed this frame.
    EXPECT_TRUE(under->IsBoundsDirty());
    // One, though two nodes were passed over: the walk stops at "behind" and never reaches the
    // node under it.
    EXPECT_EQ(scene->GetFrameCounts().updateCulled, 1u);

    trace.clear();
    scene->SetCullingDisabled(1);
    scene->Update(0.1f);
    // Turning culling off brings back the subtree behind the camera but not the plainly hidden
    // node, because hiding is a separate test.
    EXPECT_EQ(Only(trace, "update"),
              (std::vector<std::string>{"ahead update", "behind update", "under update", "watched update"}));
    EXPECT_FALSE(under->IsBoundsDirty());
}

TEST(Scene, LevelOfDetailFadesFollowTheZoomFraction)
{
    std::unique_ptr<CScene> scene(CreateScene());
    CFixedTestCamera* camera = LookThroughTestCamera(*scene);
    camera->zoomFraction = 0.3f;
    // Both entries begin at value 1 and threshold 0.5, so the first, left as it is, has its
    // threshold above the zoom fraction of 0.3 and fades out.
    scene->SetLODCalculatorCount(2);
    ASSERT_EQ(scene->GetLODCalculatorCount(), 2);
    EXPECT_EQ(scene->GetLODValue(0), 1.0f);
    EXPECT_EQ(scene->GetLODThreshold(1), 0.5f);
    scene->SetLODThreshold(1, 0.2f);   // below the fraction: fades in
    scene->SetLODValue(1, 0.5f);

    scene->Update(0.1f);
    // A full fade in half a second means 2 per second, so 0.1 seconds moves a value by 0.2: the
    // first goes from 1.0 to 0.8, the second from 0.5 to 0.7.
    EXPECT_FLOAT_EQ(scene->GetLODValue(0), 0.8f);
    EXPECT_FLOAT_EQ(scene->GetLODValue(1), 0.7f);
    scene->Update(1.0f);   // a full fade takes half a second
    // One second would move the values by 2, so they must stop at the ends of the range, 0 and 1.
    EXPECT_EQ(scene->GetLODValue(0), 0.0f);
    EXPECT_EQ(scene->GetLODValue(1), 1.0f);

    // Out of range: the neutral values, and setters ignored.
    scene->SetLODValue(5, 0.25f);
    EXPECT_EQ(scene->GetLODValue(5), 1.0f);
    EXPECT_EQ(scene->GetLODThreshold(5), 0.0f);
    EXPECT_EQ(scene->GetLODValue(-1), 1.0f);
    scene->SetLODCalculatorCount(0);
    EXPECT_EQ(scene->GetLODCalculatorCount(), 0);
    // With no entries left even index 0 is out of range and reads as the neutral 1, not as the
    // faded value it had.
    EXPECT_EQ(scene->GetLODValue(0), 1.0f);
}

TEST(Scene, CamerasAddedAreOwnedAndOnlyValidOnesBecomeActive)
{
    std::unique_ptr<CScene> scene(CreateScene());
    EXPECT_EQ(scene->AddCamera(nullptr), -1);
    ICamera* before = scene->GetCamera();
    auto* added = new CFixedTestCamera();
    const int32_t index = scene->AddCamera(added);
    ASSERT_GE(index, 0);
    // A camera handed in again keeps its one entry, so it is deleted once.
    EXPECT_EQ(scene->AddCamera(added), index);
    // The scene's own camera already holds entry 0. Handing it in again returns that index and
    // does not make it active by itself.
    EXPECT_EQ(scene->AddCamera(before), 0);
    EXPECT_EQ(scene->GetCamera(), before);
    scene->SetActiveCamera(index);
    EXPECT_EQ(scene->GetCamera(), added);
    // Below the range, one past the last entry, and far beyond it: each leaves the active camera
    // in place.
    for (int32_t bad : {-1, index + 1, 100}) {
        scene->SetActiveCamera(bad);
        EXPECT_EQ(scene->GetCamera(), added);
    }
    scene->SetCamera(nullptr);
    EXPECT_EQ(scene->GetCamera(), added);
    EXPECT_EQ(scene->GetRenderCamera(), added);
    // Starts at values the projection should not return, so a call that wrote nothing would be
    // noticed.
    float screen[2] = {-1.0f, -1.0f};
    scene->ProjectToScreen(screen, {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(screen[0], 10.0f);
    EXPECT_EQ(screen[1], 20.0f);

    // Forgotten, not deleted: the test deletes the camera it made.
    scene->RemoveAllCameras();
    EXPECT_EQ(scene->GetCamera(), nullptr);
    EXPECT_EQ(scene->GetRenderCamera(), nullptr);
    scene->ProjectToScreen(screen, {1.0f, 2.0f, 3.0f});
    // Without a camera the output is still written, as zeros, and does not keep the 10 and 20 of
    // the earlier call.
    EXPECT_EQ(screen[0], 0.0f);
    EXPECT_EQ(screen[1], 0.0f);
    // The scene goes first, while the camera still exists. Since the scene has forgotten it, the
    // delete below is the only one.
    scene.reset();
    delete added;
}

TEST(Scene, PickingTestsBoxesBelowTheRoot)
{
    std::vector<std::string> trace;
    std::unique_ptr<CScene> scene(CreateScene());
    std::vector<CSceneNode*> hits;
    // The root is there but is not a candidate itself, so a scene without other nodes gives no
    // hits.
    EXPECT_EQ(scene->PickNodes({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 1.0f}, hits), 0);

    CSceneNode* root = scene->GetRoot();
    CTraceNode* near = AddTraceNode(root, &trace, "near", 0.0f, 0.0f, 0.0f);
    CTraceNode* inside = AddTraceNode(near, &trace, "inside", 0.0f, 0.0f, 0.5f);
    AddTraceNode(root, &trace, "aside", 10.0f, 0.0f, 0.0f);
    CTraceNode* hidden = AddTraceNode(root, &trace, "hidden", 0.0f, 0.0f, 3.0f);
    hidden->SetHidden(true);

    // The direction has length 2 on purpose: the ray need not be normalised.
    EXPECT_EQ(scene->PickNodes({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 2.0f}, hits), 2);
    // Parent before child, as the tree is walked. "aside" lies 10 units off the ray, and "hidden"
    // stands right on it but is left out.
    EXPECT_EQ(hits, (std::vector<CSceneNode*>{near, inside}));

    std::vector<GFXVector3> points;
    // Child 1 is "aside", the second node added. Its unit box reaches from -1 to 1 around x = 10,
    // so the ray enters at z = -1 and leaves at z = 1, nearer point first.
    ASSERT_TRUE(scene->IntersectNode({10.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 1.0f}, root->GetChild(1), points));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_FLOAT_EQ(points[0].x, 10.0f);
    EXPECT_FLOAT_EQ(points[0].z, -1.0f);
    EXPECT_FLOAT_EQ(points[1].z, 1.0f);
    points.clear();
    // The ray would cross this node's box, so the refusal comes from its being hidden. Neither
    // failing call may add a point.
    EXPECT_FALSE(scene->IntersectNode({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 1.0f}, hidden, points));
    EXPECT_FALSE(scene->IntersectNode({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 1.0f}, nullptr, points));
    EXPECT_TRUE(points.empty());
}

TEST_F(SceneRenderTest, DrawsTheTreeInOrderCullingWhatIsOutOfView)
{
    std::vector<std::string> trace;
    std::unique_ptr<CScene> scene(CreateScene());
    LookThroughTestCamera(*scene);
    CSceneNode* root = scene->GetRoot();
    CTraceNode* parent = AddTraceNode(root, &trace, "parent", 0.0f, 0.0f, 10.0f);
    AddTraceNode(parent, &trace, "child", 0.0f, 0.0f, 1.0f);
    AddTraceNode(root, &trace, "behind", 0.0f, 0.0f, -10.0f);
    CTraceNode* hidden = AddTraceNode(root, &trace, "hidden", 0.0f, 0.0f, 10.0f);
    hidden->SetHidden(true);
    // Updated although hidden, so that its absence from the draw trace cannot be put down to a
    // missed update.
    hidden->SetUpdateWhenHidden(1);
    scene->SetRenderPass(3);

    // Updated with culling off: drawing culls all the same.
    scene->SetCullingDisabled(1);
    scene->Update(0.1f);
    // Drops the update entries, so the comparison below covers drawing alone.
    trace.clear();
    EXPECT_EQ(scene->Render(), S_OK);
    // A parent's post comes after its children's hooks because its matrix must stay on the stack
    // while they draw.
    EXPECT_EQ(trace, (std::vector<std::string>{"parent pre", "parent draw", "child pre", "child draw", "child post",
                                               "parent post"}));
    // The pass set on the scene is handed to the nodes it draws.
    EXPECT_EQ(parent->GetRenderPass(), 3);
    // Root, parent and child. The node behind the camera is counted as culled instead, and the
    // hidden one in neither number.
    EXPECT_EQ(scene->GetFrameCounts().drawn, 3u);   // the root too
    EXPECT_EQ(scene->GetFrameCounts().renderCulled, 1u);
    // The frame's bracket leaves the states as it found them.
    EXPECT_EQ(GetRenderStateManager()->GetWorldStackDepth(), 1u);
    EXPECT_EQ(GetRenderStateManager()->GetRenderStateDepth(3), 0u);
}

TEST_F(SceneRenderTest, DeferredNodesDrawAfterTheTreeFarthestFirstWhenSorted)
{
    std::vector<std::string> trace;
    std::unique_ptr<CScene> scene(CreateScene());
    LookThroughTestCamera(*scene);
    CSceneNode* root = scene->GetRoot();
    // The nodes are named after their z, and added in the order 1, 5, 3 so that tree order, its
    // reverse and distance order all differ.
    CTraceNode* one = AddTraceNode(root, &trace, "1", 0.0f, 0.0f, 1.0f, false);
    AddTraceNode(one, &trace, "child", 0.0f, 0.0f, 0.0f, false);
    AddTraceNode(root, &trace, "5", 0.0f, 0.0f, 5.0f, false);
    AddTraceNode(root, &trace, "3", 0.0f, 0.0f, 3.0f, false);
    for (int32_t i = 0; i < 3; ++i) {
        // Only the root's three children are deferred. The one below "1" is not, and draws during
        // the walk.
        root->GetChild(i)->SetDeferredRender(true);
    }
    scene->Update(0.1f);
    trace.clear();

    // Unsorted: the reverse of the order the walk met them.
    EXPECT_EQ(scene->Render(), S_OK);
    // The walk puts 1, 5 and 3 aside and then draws them as 3, 5, 1. The child comes first because
    // it does not wait for its deferred parent.
    EXPECT_EQ(Only(trace, "draw"), (std::vector<std::string>{"child draw", "3 draw", "5 draw", "1 draw"}));
    // A deferred node's own hooks and children still come in tree order.
    EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + 5),
              (std::vector<std::string>{"1 pre", "child pre", "child draw", "child post", "1 post"}));
    EXPECT_EQ(scene->GetFrameCounts().deferred, 3u);

    // A node asks for the sort during the frame; the next frame forgets it.
    trace.clear();
    // The request arrives in the PreRender of "1", after the walk has begun and before the
    // deferred nodes are drawn, which is early enough for this frame.
    one->m_AskSort = true;
    scene->Render();
    EXPECT_EQ(Only(trace, "draw"), (std::vector<std::string>{"child draw", "5 draw", "3 draw", "1 draw"}));
    trace.clear();
    one->m_AskSort = false;
    scene->Render();
    // Back to the reversed order: a sort request lasts for one frame, so a node that needs it has
    // to ask each time.
    EXPECT_EQ(Only(trace, "draw"), (std::vector<std::string>{"child draw", "3 draw", "5 draw", "1 draw"}));
}

TEST_F(SceneRenderTest, NodeThatCannotDrawYetKeepsOnlyItsOwnSubtreeBack)
{
    std::vector<std::string> trace;
    std::unique_ptr<CScene> scene(CreateScene());
    LookThroughTestCamera(*scene);
    CSceneNode* root = scene->GetRoot();
    CTraceNode* loading = AddTraceNode(root, &trace, "loading", 0.0f, 0.0f, 10.0f);
    AddTraceNode(loading, &trace, "under", 0.0f, 0.0f, 0.0f);
    // Stands for a node whose resources are not there yet; its child must then be left out while
    // its siblings draw.
    loading->m_RenderResult = E_FAIL;
    // A shown box whose lines have no device objects yet draws nothing and
    // fails nobody.
    CTraceNode* boxed = AddTraceNode(root, &trace, "boxed", 0.0f, 0.0f, 10.0f);
    boxed->SetShowBoundingBox(true);
    AddTraceNode(root, &trace, "sibling", 0.0f, 0.0f, 10.0f);
    scene->Update(0.1f);

    EXPECT_EQ(scene->Render(), S_OK);
    EXPECT_EQ(Only(trace, "draw"), (std::vector<std::string>{"loading draw", "boxed draw", "sibling draw"}));
    // PreRender has already pushed the matrix, so PostRender must run after a failed draw too.
    // Being first in the trace also shows that the node below it was never started.
    EXPECT_EQ(Only(trace, "post").front(), "loading post");
    // A push left over from the failed node would show here as a depth of 2.
    EXPECT_EQ(GetRenderStateManager()->GetWorldStackDepth(), 1u);
}

TEST_F(SceneRenderTest, BeginRenderClearsAndBracketsOnlyWhenAsked)
{
    std::vector<std::string> trace;
    std::unique_ptr<CScene> scene(CreateScene());
    scene->RemoveAllCameras();
    // Forgets earlier device calls so that the clear counts below belong to this test's draws.
    device->ResetCallRecords();
    // Without a camera nothing is pushed, so nothing may be popped.
    EXPECT_EQ(scene->Render(), S_OK);
    EXPECT_EQ(device->GetClearCount(), 0u);
    EXPECT_EQ(GetRenderStateManager()->GetWorldStackDepth(), 1u);

    auto* camera = new CFixedTestCamera(&trace);
    scene->SetActiveCamera(scene->AddCamera(camera));
    scene->SetFlags(IScene::FLAG_CLEAR);
    scene->SetClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(scene->BeginRender(), S_OK);
    EXPECT_EQ(device->GetClearCount(), 1u);
    // The colour is packed as alpha, red, green and blue bytes: (1, 0, 0, 1) becomes FF, FF, 00,
    // 00.
    EXPECT_EQ(device->GetLastClearColour(), 0xFFFF0000u);
    EXPECT_EQ(trace, (std::vector<std::string>{"camera commit now"}));
    // One level above the resting depth of 1, which EndRender must take off again. Callers have to
    // pair the two.
    EXPECT_EQ(GetRenderStateManager()->GetWorldStackDepth(), 2u);
    EXPECT_EQ(scene->EndRender(), S_OK);
    EXPECT_EQ(GetRenderStateManager()->GetWorldStackDepth(), 1u);
}

TEST(SceneBatches, ListIsKeptInPriorityOrderWithOneReferenceEach)
{
    std::vector<std::string> trace;
    std::unique_ptr<CScene> scene(CreateScene());
    SmartPtr<CRecordingBatch> low(new CRecordingBatch(&trace, "low"));
    SmartPtr<CRecordingBatch> high(new CRecordingBatch(&trace, "high"));
    SmartPtr<CRecordingBatch> alsoLow(new CRecordingBatch(&trace, "alsoLow"));
    // Set before the batch is added, so the add itself has to find the right place in the list.
    high->SetRenderPriority(5);
    scene->AddModelBatch(low.Get());
    scene->AddModelBatch(high.Get());
    scene->AddModelBatch(alsoLow.Get());
    scene->AddModelBatch(low.Get());   // once only
    scene->AddModelBatch(nullptr);
    ASSERT_EQ(scene->GetModelBatchCount(), 3);
    // Higher priority first, and equal ones in the order they were added: high has 5, while low
    // and alsoLow share the default.
    const ISceneNodeBatch* expected[] = {high.Get(), low.Get(), alsoLow.Get()};
    for (int32_t i = 0; i < 3; ++i) {
        ISceneNodeBatch* batch = scene->GetModelBatch(i);
        EXPECT_EQ(batch, expected[i]);
        EXPECT_EQ(batch->GetRefCount(), 3);   // the test, the scene, this call
        // GetModelBatch returns a counted reference. Without this release the counts checked at
        // the end of the test would be too high.
        batch->Release();
    }
    EXPECT_EQ(scene->GetModelBatch(3), nullptr);
    // A batch joining is emptied for the frame first.
    EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + 2),
              (std::vector<std::string>{"low clear", "low end"}));

    low->SetRenderPriority(9);
    // low now has 9 against the 5 of high, so the sort moves it from second place to first.
    scene->SortModelBatches();
    ISceneNodeBatch* first = scene->GetModelBatch(0);
    EXPECT_EQ(first, low.Get());
    first->Release();
    scene->RemoveModelBatch(high.Get());
    // Removal gives up the scene's reference, leaving the test's own.
    EXPECT_EQ(high->GetRefCount(), 1);
    scene->RemoveAllModelBatches();
    EXPECT_EQ(scene->GetModelBatchCount(), 0);
    EXPECT_EQ(low->GetRefCount(), 1);
}

TEST(SceneBatches, UpdateDropsBatchesOnlyTheSceneAndOneOwnerHold)
{
    std::vector<std::string> trace;
    std::unique_ptr<CScene> scene(CreateScene());
    // Registered elsewhere as well: the registry's and the scene's references.
    SmartPtr<CRecordingBatch> registered(new CRecordingBatch(&trace, "registered"));
    SmartPtr<CRecordingBatch> inUse(new CRecordingBatch(&trace, "inUse"));
    // A second holder besides inUse. With the scene that makes three references, while registered
    // has only two and is dropped by the update.
    SmartPtr<CRecordingBatch> user(inUse);
    scene->AddModelBatch(registered.Get());
    scene->AddModelBatch(inUse.Get());
    trace.clear();
    ASSERT_EQ(scene->Update(0.1f), S_OK);
    EXPECT_EQ(scene->GetModelBatchCount(), 1);
    EXPECT_EQ(registered->GetRefCount(), 1);
    // The dropped batch is gone before the ticks, so it leaves no entry.
    EXPECT_EQ(trace, (std::vector<std::string>{"inUse tick"}));

    // An overflow is held by its chain and the scene: it leaves the list
    // but still takes instances, and its chain draws them.
    SmartPtr<CRecordingBatch> chained(new CRecordingBatch(&trace, "chained", 1));
    // Keeps the first batch at three references. Its overflow has no such user, so the next update
    // takes only the overflow off the list.
    SmartPtr<CRecordingBatch> chainUser(chained);
    chained->Initialize(scene.get());
    chained->AddInstance();
    chained->AddInstance();
    // inUse, chained and the overflow: Initialize puts a batch on the scene's list, and an
    // overflow joins it as well.
    ASSERT_EQ(scene->GetModelBatchCount(), 3);
    trace.clear();
    scene->RenderModelBatches();   // the overflow once, through its chain
    // Reachable both from the list and from its chain, the overflow must still draw once only.
    // inUse has no instances and draws nothing.
    EXPECT_EQ(Only(trace, "render"), (std::vector<std::string>{"chained render", "chained+ render"}));
    scene->Update(0.1f);
    EXPECT_EQ(scene->GetModelBatchCount(), 2);
    // The same end and clear a new frame brings, called by hand, so that the two adds below start
    // from an empty chain.
    chained->EndFrame();
    chained->ClearInstances();
    EXPECT_TRUE(chained->AddInstance());
    EXPECT_TRUE(chained->AddInstance());
    // The second instance went into the existing overflow, although the scene no longer lists it.
    EXPECT_EQ(chained->Overflow()->GetCount(), 1);
    trace.clear();
    scene->RenderModelBatches();
    EXPECT_EQ(Only(trace, "render"), (std::vector<std::string>{"chained render", "chained+ render"}));

    // A failing tick ends the update before the nodes.
    std::vector<std::string> nodes;
    AddTraceNode(scene->GetRoot(), &nodes, "node", 0.0f, 0.0f, 0.0f);
    inUse->m_TickResult = E_FAIL;
    EXPECT_EQ(scene->Update(0.1f), E_FAIL);
    EXPECT_TRUE(nodes.empty());
    // inUse still fails its tick. With batches switched off the tick is not reached, so the same
    // update succeeds and gets to the node.
    scene->SetBatchesEnabled(0);
    EXPECT_EQ(scene->Update(0.1f), S_OK);
    EXPECT_EQ(Only(nodes, "update"), (std::vector<std::string>{"node update"}));
}

TEST_F(SceneRenderTest, BatchesDrawAfterTheNodesFilledOnceAndFailuresLogged)
{
    CTestLog log;
    std::vector<std::string> trace;
    std::unique_ptr<CScene> scene(CreateScene());
    LookThroughTestCamera(*scene);
    SmartPtr<CRecordingBatch> full(new CRecordingBatch(&trace, "full"));
    SmartPtr<CRecordingBatch> broken(new CRecordingBatch(&trace, "broken"));
    SmartPtr<CRecordingBatch> empty(new CRecordingBatch(&trace, "empty"));
    SmartPtr<CRecordingBatch> off(new CRecordingBatch(&trace, "off"));
    // Each is held by its user too, as the nodes adding instances hold theirs.
    std::vector<SmartPtr<CRecordingBatch>> users;
    for (CRecordingBatch* batch : {full.Get(), broken.Get(), empty.Get(), off.Get()}) {
        batch->Initialize(scene.get());
        users.emplace_back(batch);
    }
    // The ID is what the log line identifies the batch by, so the test can look for this one.
    broken->SetID(19);
    broken->m_RenderResult = E_FAIL;
    off->SetEnabled(0);
    full->AddInstance();
    broken->AddInstance();
    off->AddInstance();
    AddTraceNode(scene->GetRoot(), &trace, "node", 0.0f, 0.0f, 10.0f);
    scene->Update(0.1f);
    trace.clear();

    EXPECT_EQ(scene->Render(), S_OK);
    // Nodes come first, then each batch is filled and drawn. "empty" has no instances and "off" is
    // disabled, so they are not even filled, and the failure of "broken" does not make the scene's
    // Render fail.
    EXPECT_EQ(trace, (std::vector<std::string>{"node pre", "node draw", "node post", "full fill", "full render",
                                               "broken fill", "broken render"}));
    EXPECT_EQ(log.Count("ERROR: Model Batch (ID=19) FAILED to render"), 1u);

    // Already filled this frame: drawn as it is.
    trace.clear();
    scene->RenderModelBatches();
    // No fill entries this time: filling belongs to the first draw after a reset, and drawing
    // again reuses the buffers.
    EXPECT_EQ(trace, (std::vector<std::string>{"full render", "broken render"}));
}

TEST_F(SceneRenderTest, DrawManagerFramesResetEveryLiveScenesBatches)
{
    std::vector<std::string> trace;
    auto scene = std::make_unique<CScene>();
    // The scene registers with the draw manager when it is constructed; that is how frame resets
    // and camera snapshots reach it.
    EXPECT_EQ(drawManager.GetSceneCount(), 1u);
    CFixedTestCamera* camera = LookThroughTestCamera(*scene, &trace);
    SmartPtr<CRecordingBatch> frame(new CRecordingBatch(&trace, "frame", 1));
    SmartPtr<CRecordingBatch> kept(new CRecordingBatch(&trace, "kept"));
    frame->Initialize(scene.get());
    kept->Initialize(scene.get());
    frame->AddInstance();
    frame->AddInstance();   // into an overflow
    kept->AddInstance();
    // Filled before it becomes persistent, so that the frames below have buffers to preserve.
    kept->UpdateBuffers();
    kept->SetPersistent(1);
    trace.clear();

    // The game's steps before the frame, then the frame's own reset.
    drawManager.SnapshotSceneCameras();
    EXPECT_EQ(trace, (std::vector<std::string>{"camera sync"}));
    (void)camera;
    trace.clear();
    ASSERT_EQ(drawManager.RenderFrame(), S_OK);
    EXPECT_EQ(Only(trace, "end").front(), "frame end");
    // The whole chain is ended before any of it is cleared, overflow included.
    EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + 4),
              (std::vector<std::string>{"frame end", "frame+ end", "frame clear", "frame+ clear"}));
    EXPECT_EQ(frame->GetCount(), 0);
    // The persistent batch keeps its instances and buffers through frames.
    for (int i = 0; i < 3; ++i) {
        drawManager.RenderFrame();
        // A filled persistent batch turns new instances away, so the count stays at 1 however
        // often its users offer theirs.
        EXPECT_EQ(kept->AddInstance(), false);
    }
    EXPECT_EQ(kept->GetCount(), 1);
    EXPECT_EQ(kept->IsUpdated(), 1);
    trace.clear();
    scene->RenderModelBatches();
    // No fill entry, which shows that the buffers made before the first frame are still in use.
    // The other batch was emptied and does not draw.
    EXPECT_EQ(trace, (std::vector<std::string>{"kept render"}));

    // An overflow left empty for a frame goes.
    ASSERT_EQ(frame->GetOverflowCount(), 1);
    drawManager.ReleaseEmptyBatchLinks();
    EXPECT_EQ(frame->GetOverflowCount(), 0);

    scene.reset();
    // A destroyed scene must leave the draw manager's list, or the frame below would reset batches
    // through a dangling pointer.
    EXPECT_EQ(drawManager.GetSceneCount(), 0u);
    ASSERT_EQ(drawManager.RenderFrame(), S_OK);
}

TEST_F(SceneRenderTest, WithTheGraphicsThreadTheBatchListLockLetsBatchesAskTheScene)
{
    // A batch that looks at its scene's list while the scene walks it.
    class CCuriousBatch : public CRecordingBatch
    {
    public:
        using CRecordingBatch::CRecordingBatch;
        HRESULT Render(IScene* scene) override
        {
            // Asks the scene for its list in the middle of the scene's own walk over it, on the
            // same thread. The list's lock has to admit its holder again, or this call would never
            // return.
            seen = scene->GetModelBatchCount();
            return CRecordingBatch::Render(scene);
        }
        // Starts at -1, which no count can be, so a batch that was never drawn is told apart from
        // one that saw an empty list.
        int32_t seen = -1;
    };
    drawManager.SetGraphicsThreadEnabled(true);
    std::unique_ptr<CScene> scene(CreateScene());
    LookThroughTestCamera(*scene);
    SmartPtr<CCuriousBatch> batch(new CCuriousBatch(nullptr, "curious"));
    // Without this second holder the update below would drop the batch from the list before it
    // could be drawn.
    SmartPtr<CCuriousBatch> user(batch);
    batch->Initialize(scene.get());
    batch->AddInstance();
    ASSERT_EQ(scene->Update(0.1f), S_OK);
    ASSERT_EQ(scene->Render(), S_OK);
    EXPECT_EQ(batch->seen, 1);
    drawManager.ResetSceneBatches();
    EXPECT_EQ(batch->IsEmpty(), 1);
    drawManager.SetGraphicsThreadEnabled(false);
}

TEST_F(SceneRenderTest, WithTheGraphicsThreadTheSceneDrawsTheViewOfTheLastSnapshot)
{
    drawManager.SetGraphicsThreadEnabled(true);
    std::unique_ptr<CScene> scene(CreateScene());
    ICamera* camera = scene->GetCamera();
    ICamera* drawn = scene->GetRenderCamera();
    ASSERT_NE(drawn, nullptr);
    // In this mode the scene keeps two cameras, one the game moves and one the frame is drawn
    // from. Without it both getters return the same object.
    ASSERT_NE(drawn, camera);
    drawManager.SnapshotSceneCameras();
    camera->SetZoom(250.0f, true);
    GFXVector3 moved;
    GFXVector3 shown;
    camera->GetEye(&moved);
    drawn->GetEye(&shown);
    // The zoom moved only the game's camera. The drawn one keeps the earlier view until the next
    // snapshot copies the new one across.
    EXPECT_NE(moved.x, shown.x);
    drawManager.SnapshotSceneCameras();
    drawn->GetEye(&shown);
    EXPECT_FLOAT_EQ(moved.x, shown.x);
    EXPECT_FLOAT_EQ(moved.y, shown.y);
    EXPECT_FLOAT_EQ(moved.z, shown.z);
    scene.reset();
    drawManager.SetGraphicsThreadEnabled(false);
}

TEST_F(SceneRenderTest, WithTheGraphicsThreadDeferredNodesSortByTheViewDrawn)
{
    drawManager.SetGraphicsThreadEnabled(true);
    std::vector<std::string> trace;
    std::unique_ptr<CScene> scene(CreateScene());
    ICamera* camera = scene->GetCamera();
    camera->SetFreeMode(true);
    // This is the pose the snapshot takes: eye at the origin, looking along +z, with the nodes at
    // distances 1, 5 and 3.
    camera->SetFreePose({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    drawManager.SnapshotSceneCameras();
    // The game turns the camera round after the frame's snapshot.
    camera->SetFreePose({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, -1.0f});
    CSceneNode* root = scene->GetRoot();
    CTraceNode* one = AddTraceNode(root, &trace, "1", 0.0f, 0.0f, 1.0f, false);
    AddTraceNode(root, &trace, "5", 0.0f, 0.0f, 5.0f, false);
    AddTraceNode(root, &trace, "3", 0.0f, 0.0f, 3.0f, false);
    for (int32_t i = 0; i < 3; ++i) {
        root->GetChild(i)->SetDeferredRender(true);
    }
    // The deferred nodes are sorted only on request, so one of them has to ask or the camera would
    // have no influence on the order.
    one->m_AskSort = true;

    ASSERT_EQ(scene->Render(), S_OK);
    // Farthest first from the snapshot's eye at the origin, not from the
    // turned camera's.
    EXPECT_EQ(Only(trace, "draw"), (std::vector<std::string>{"5 draw", "3 draw", "1 draw"}));
    scene.reset();
    drawManager.SetGraphicsThreadEnabled(false);
}
