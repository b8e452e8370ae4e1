/*
 * Drives a scene view window through its public calls and messages and checks what it picks,
 * keeps, shares, passes on and draws. Most tests build the same fixture, an 800 by 600 owner
 * window with the view inside it, and send messages straight to the view's callback; what reaches
 * the owner lands in a file-wide list that has to be cleared before each check. The last test
 * needs a real draw manager instead, because it follows a replaced scene over several frames until
 * its count drops. Scenes, nodes and processes are reference counted or owned by the test, so
 * declaration order decides what outlives the view.
 */
#include "engine/GUI/SceneViewWindow.h"

#include "engine/BoundingBox.h"
#include "engine/Core/Process.h"
#include "engine/Core/ProcessManager.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DXSasEngine/DXSASDrawManagerNode.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MWinNode.h"
#include "engine/GUI/ViewEffectsNode.h"
#include "engine/ICamera.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXViewMath.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "tests/engine/GUI/GuiDrawFixture.h"
#include "tests/engine/RecordingEffectRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// File-wide because the owner's callback is a plain function with no object to store into. It
// carries over from one message to the next, so a test clears it before it counts.
std::vector<uint32_t> s_SceneViewHeard;   // the messages the owner heard

intptr_t SceneViewOwnerCallback(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    s_SceneViewHeard.push_back(message);
    // The view's own handling of a button press also returns 1, so the return value alone can't
    // show who handled a message; the recorded list does.
    return 1;
}

// Counts the milliseconds it is given.
class CCountingProcess : public CProcess
{
public:
    CCountingProcess() : CProcess(77) {}
    void OnUpdate(uint32_t elapsedMs) override { totalMs += elapsedMs; }
    // Read after ticks to tell whether the view ran the process: one tick of 40 gives 40, and a
    // paused view leaves it there.
    uint32_t totalMs = 0;
};

// A node with a box 600 wide round its place.
SmartPtr<CSceneNode> MakePickable(const char* name, const GFXVector3& place)
{
    SmartPtr<CSceneNode> node(new CSceneNode());
    node->SetName(name);
    CBoundingBox box;
    box.InitFromMinMax({-300.0f, -300.0f, -300.0f}, {300.0f, 300.0f, 300.0f});
    node->SetLocalBoundingBox(&box);
    GFXMatrix local;
    // Elements 12 to 14 are the translation; the rest stays as the matrix's constructor leaves it.
    // The box is local, so a place at x 1000 covers x 700 to 1300.
    local.m[12] = place.x;
    local.m[13] = place.y;
    local.m[14] = place.z;
    node->SetLocalMatrix(&local);
    return node;
}

// The owner is declared before the view, so it is built first and destroyed last, and the view
// never outlives its parent. The GUI state is reset in the destructor's body, while both windows
// still exist.
struct SSceneViewFixture
{
    SSceneViewFixture() : view(&owner)
    {
        owner.SetSize(800, 600);
        owner.SetMessageCallback(&SceneViewOwnerCallback);
        view.SetSize(800, 600);
        view.RecalculateRects();
        // Cleared last, so that messages raised by the sizing above don't count as heard.
        s_SceneViewHeard.clear();
    }
    ~SSceneViewFixture() { ResetGuiState(); }

    // Packs the code with the view's id, as a message from the view itself, and calls the callback
    // directly, so the effect can be checked as soon as this returns.
    intptr_t Send(uint32_t code, uintptr_t param = 0, uintptr_t data = 0)
    {
        return view.CallMessageCallback(MakeMWinMessage(code, view.GetId()), param, data);
    }
    CSceneNode* Root() { return view.GetScene()->GetRoot(); }

    MWin owner;
    CSceneViewWindow view;
};
} // namespace

TEST(SceneViewWindow, PicksTheHighestNodeOnTheCamerasUpAxis)
{
    SSceneViewFixture f;
    ICamera& camera = *f.view.GetCamera();
    // Far enough back that the boxes lie wholly ahead.
    camera.SetZoom(2000.0f, true);
    GFXVector3 origin;
    GFXVector3 direction;
    ASSERT_EQ(camera.GetPickRay(400, 300, &origin, &direction), S_OK);
    // The ray must run downwards: only then is a place nearer along it also higher in y, which the
    // choice of near over far rests on.
    ASSERT_LT(direction.y, 0.0f);
    const auto along = [&](float t) { return GFXVec3Add(origin, GFXVec3Scale(direction, t)); };
    // Near is higher in y; far, lifted in z (still round the ray), is higher
    // in z.
    GFXVector3 farPlace = along(1100.0f);
    // The box reaches 300 from its centre, so a lift of 280 keeps the ray inside it with 20 to
    // spare.
    farPlace.z += 280.0f;
    SmartPtr<CSceneNode> nearNode = MakePickable("Near", along(1000.0f));
    SmartPtr<CSceneNode> farNode = MakePickable("Far", farPlace);
    // The extra 100 in y puts this node above the near one, so it would win the first pick if
    // hidden nodes were considered.
    SmartPtr<CSceneNode> hidden = MakePickable("Hidden", GFXVec3Add(along(1050.0f), GFXVector3{0.0f, 100.0f, 0.0f}));
    hidden->SetHidden(true);
    // The picture covers everything and sits high: never picked.
    SmartPtr<CSceneNode> picture = MakePickable("Picture", GFXVector3{0.0f, 10000.0f, 0.0f});
    CBoundingBox huge;
    huge.InitFromMinMax({-999999.0f, -999999.0f, -999999.0f}, {999999.0f, 999999.0f, 999999.0f});
    picture->SetLocalBoundingBox(&huge);
    for (CSceneNode* node : {nearNode.Get(), farNode.Get(), hidden.Get()}) {
        ASSERT_EQ(f.view.AddSceneNode(node), S_OK);
    }
    // The picture isn't in the loop above: setting it as background is enough for it to turn up
    // among the hits below, although a single pick passes over it.
    f.view.SetBackgroundNode(picture.Get());

    std::vector<CSceneNode*> hits;
    EXPECT_TRUE(f.view.PickNodes(400, 300, hits));
    EXPECT_EQ(hits.size(), 3u);   // the picture, near and far; not the hidden one
    SmartPtr<CSceneNode> picked;
    // The pick hands back a reference already counted. Attach takes it over without adding
    // another, which is why the count below is 3 and not 4; attaching the next pick releases this
    // one.
    picked.Attach(f.view.PickNodeAt(400, 300));
    EXPECT_EQ(picked.Get(), nearNode.Get());
    EXPECT_EQ(nearNode->GetRefCount(), 3);   // ours, the scene's, the pick's
    GFXVector3 point;
    picked.Attach(f.view.PickNodeWithPoint(400, 300, &point));
    EXPECT_EQ(picked.Get(), nearNode.Get());
    EXPECT_NEAR(point.y, along(1000.0f).y + 300.0f, 1e-2f);   // where the ray enters the box's top

    // With z as the up axis the same ray and nodes give the other answer, since the far node was
    // lifted in z.
    camera.SetYUp(false);
    picked.Attach(f.view.PickNodeAt(400, 300));
    EXPECT_EQ(picked.Get(), farNode.Get());

    // A point inside a window further right on the screen is the same point
    // of its view.
    f.owner.SetPosition(100, 0);
    // The view's screen rectangle follows its owner only after this. Screen x 500 less the offset
    // of 100 is then x 400 in the view, the point picked before.
    f.view.RecalculateRects();
    camera.SetYUp(true);
    picked.Attach(f.view.PickNodeAt(500, 300));
    EXPECT_EQ(picked.Get(), nearNode.Get());
    picked.Attach(f.view.PickNodeAt(-5000, 300));
    EXPECT_EQ(picked.Get(), nullptr);
}

TEST(SceneViewWindow, ClearSceneKeepsTheHeldNodeAndClearsEffectsWhenAsked)
{
    CRecordingEffectRenderer effects;
    SSceneViewFixture f;
    SmartPtr<CSceneNode> held(new CSceneNode());
    SmartPtr<CSceneNode> other(new CSceneNode());
    // A null scene leaves the view with a scene of its own, hence not shared. The held node is
    // only remembered here; it still has to be added to the scene.
    f.view.SetScene(nullptr, held.Get(), nullptr, nullptr, nullptr);
    EXPECT_FALSE(f.view.IsSceneShared());
    EXPECT_EQ(f.view.GetHeldNode(), held.Get());
    f.view.AddSceneNode(held.Get());
    f.view.AddSceneNode(other.Get());
    SmartPtr<CCountingProcess> process(new CCountingProcess());
    f.view.GetProcessManager()->AddProcess(SmartPtr<CProcess>(process.Get()));

    // True spares the held node, while the other node and the running processes go. The effects
    // stay, because clearing them is a separate switch that is still off.
    f.view.ClearScene(true);
    ASSERT_EQ(f.Root()->GetChildCount(), 1);
    EXPECT_EQ(f.Root()->GetChild(0), held.Get());
    EXPECT_EQ(other->GetParent(), nullptr);
    EXPECT_FALSE(f.view.GetProcessManager()->HasProcesses());
    EXPECT_EQ(effects.GetClearCount(), 0u);

    f.view.SetClearsEffectsOnReset(true);
    // False removes the held node as well, and with the switch now on the effects are cleared
    // exactly once.
    f.view.ClearScene(false);
    EXPECT_EQ(f.Root()->GetChildCount(), 0);
    EXPECT_EQ(effects.GetClearCount(), 1u);
}

TEST(SceneViewWindow, SharesAnotherOwnersSceneAndProcesses)
{
    // The scene and the processes live outside the inner block, so they can be examined after the
    // view is gone.
    std::unique_ptr<CScene> shared(CreateScene());
    CProcessManager processes;
    SmartPtr<CCountingProcess> process(new CCountingProcess());
    processes.AddProcess(SmartPtr<CProcess>(process.Get()));
    SmartPtr<CSceneNode> node(new CSceneNode());
    shared->AddNode(node.Get());
    {
        SSceneViewFixture f;
        SmartPtr<CCountingProcess> own(new CCountingProcess());
        f.view.GetProcessManager()->AddProcess(SmartPtr<CProcess>(own.Get()));
        f.Send(MWIN_TICK, 40);
        EXPECT_EQ(own->totalMs, 40u);
        f.view.SetPaused(true);
        f.Send(MWIN_TICK, 40);
        EXPECT_EQ(own->totalMs, 40u);
        f.view.SetPaused(false);

        f.view.SetScene(shared.get(), nullptr, &processes, nullptr, nullptr);
        EXPECT_TRUE(f.view.IsSceneShared());
        EXPECT_EQ(f.view.GetScene(), shared.get());
        EXPECT_EQ(f.view.GetProcessManager(), &processes);
        // The owner of a shared scene runs its processes.
        f.Send(MWIN_TICK, 40);
        EXPECT_EQ(process->totalMs, 0u);
        // Clearing a shared scene returns to an own, empty one.
        f.view.ClearScene(false);
        // Clearing here lets go of the shared scene instead of emptying it: its node is still
        // counted at the end of the test.
        EXPECT_FALSE(f.view.IsSceneShared());
        ASSERT_NE(f.view.GetScene(), nullptr);
        EXPECT_NE(f.view.GetScene(), shared.get());
        EXPECT_NE(f.view.GetProcessManager(), &processes);
        // Shared again so that the view is destroyed while sharing, the case the checks after the
        // block are about.
        f.view.SetScene(shared.get(), nullptr, &processes, nullptr, nullptr);
    }
    // The window went without touching what it shared.
    EXPECT_EQ(shared->GetRoot()->GetChildCount(), 1);
    EXPECT_TRUE(processes.HasProcesses());
}

TEST(SceneViewWindow, AddsNodesUnderANamedParentOnce)
{
    SSceneViewFixture f;
    SmartPtr<CSceneNode> group(new CSceneNode());
    group->SetName("Units");
    SmartPtr<CSceneNode> a(new CSceneNode());
    SmartPtr<CSceneNode> b(new CSceneNode());
    EXPECT_EQ(f.view.AddSceneNode(a.Get(), group.Get()), S_OK);
    EXPECT_EQ(f.view.AddSceneNode(b.Get(), group.Get()), S_OK);
    // The first add also put the group under the root; the second found it there and added only
    // its node, so the root has one child and the group two.
    ASSERT_EQ(f.Root()->GetChildCount(), 1);
    EXPECT_EQ(group->GetChildCount(), 2);
    EXPECT_EQ(f.view.AddSceneNode(nullptr), E_FAIL);
    EXPECT_EQ(f.view.RemoveSceneNode(nullptr), E_INVALIDARG);
    EXPECT_EQ(f.view.RemoveSceneNode(a.Get()), S_OK);
    EXPECT_EQ(group->GetChildCount(), 1);
    f.view.ReleaseWindowScene();
    // Once the window's scene is released there is nothing to add to, so even a valid node fails.
    EXPECT_EQ(f.view.AddSceneNode(a.Get()), E_FAIL);
}

TEST(SceneViewWindow, PassesClicksAndDragsOnToItsOwner)
{
    SSceneViewFixture f;
    for (uint32_t code : {MWIN_LEFT_CLICK, MWIN_RIGHT_CLICK, MWIN_DRAG_START, MWIN_DRAG_DROP}) {
        SCOPED_TRACE(code);
        s_SceneViewHeard.clear();
        EXPECT_EQ(f.Send(code, 1, 2), 1);
        ASSERT_EQ(s_SceneViewHeard.size(), 1u);
        EXPECT_EQ(s_SceneViewHeard[0], MakeMWinMessage(code, f.view.GetId()));
    }
    // A button going down is the view's own.
    s_SceneViewHeard.clear();
    EXPECT_EQ(f.Send(MWIN_LEFT_DOWN), 1);
    EXPECT_TRUE(s_SceneViewHeard.empty());
    // Ends the press begun above, so the view isn't destroyed in the middle of one.
    f.Send(MWIN_LEFT_UP);
}

TEST(SceneViewWindow, NodeTreeDrawsTheSceneUnderTheWindowAndChildrenOnTop)
{
    CRecordingEffectRenderer effects;
    SSceneViewFixture f;
    MWin label(&f.view);
    f.view.Show();
    CDrawManagerNode* root = TakeNode();
    ASSERT_NE(root, nullptr);
    f.view.UpdateNodeTree(root, false);

    ASSERT_EQ(root->GetChildCount(), 1u);
    CDrawManagerNode* own = root->GetChild(0);
    const CModelViewWindowNode* viewNode = dynamic_cast<const CModelViewWindowNode*>(own->GetAttachedObject());
    ASSERT_NE(viewNode, nullptr);
    // Order matters: the scene comes first and the label second, so the label is drawn over the
    // scene.
    ASSERT_EQ(own->GetChildCount(), 2u);
    const CDrawManagerNode* scene = own->GetChild(0);
    EXPECT_STREQ(scene->GetName(), "SceneViewWnd_SceneDMNode");
    EXPECT_EQ(scene->GetRenderContext(), f.view.GetScene());
    EXPECT_EQ(scene->GetExtraNodeCount(), 1u);
    SmartPtr<CMWinNode> labelNode;
    labelNode.Attach(label.GetNode());
    EXPECT_EQ(own->GetChild(1)->GetAttachedObject(), labelNode.Get());
    // The effects node draws the effects of this view's scene.
    CViewEffectsNode drawer(f.view.GetScene());
    drawer.Render(nullptr);
    ASSERT_EQ(effects.RenderedScenes().size(), 1u);
    EXPECT_EQ(effects.RenderedScenes()[0], f.view.GetScene());
    // Released only now, because the node pointers checked above point into this tree.
    root->Release();

    // A hidden view is clean and adds nothing.
    f.view.Hide();
    EXPECT_FALSE(f.view.IsNodeTreeDirty());
    CDrawManagerNode* again = TakeNode();
    f.view.UpdateNodeTree(again, false);
    EXPECT_EQ(again->GetChildCount(), 0u);
    again->Release();
}

namespace
{
class SceneViewDrawTest : public GuiDrawTest
{
protected:
    // Runs before the base fixture's destructor, so the GUI state is reset while the draw manager
    // still exists.
    ~SceneViewDrawTest() override { ResetGuiState(); }
};
} // namespace

// The last trees handed to the draw manager point at the view's scene: one
// let go of must outlive every frame that can still draw them.
TEST_F(SceneViewDrawTest, AnOwnSceneLetGoOfGoesOnlyOnceNoFrameCanDrawIt)
{
    MWin anchor;
    anchor.SetSize(800, 600);
    CSceneViewWindow* view = new CSceneViewWindow(&anchor);
    view->SetSize(800, 600);
    view->RecalculateRects();
    view->Show();
    // One frame of the shell: the tick, the tree handed over, the frame drawn.
    const auto frame = [&]() {
        view->CallMessageCallback(MakeMWinMessage(MWIN_TICK, view->GetId()), 16, 0);
        CDrawManagerNode* root = TakeNode();
        anchor.UpdateNodeTree(root, false);
        // The draw manager takes over the root, so it isn't released here, unlike in the test that
        // keeps its tree to itself.
        drawManager.SetNextRootNode(root);
        // The fixture keeps a render scene open; it is closed around the draw manager's frame and
        // reopened for what follows.
        renderer->EndScene();
        drawManager.Render();
        renderer->BeginScene();
    };
    frame();
    const size_t scenes = drawManager.GetSceneCount();
    // Used only to compare addresses while the old scene is still retained; it must not be
    // followed after the later frames.
    CScene* first = view->GetScene();

    view->SetScene(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(view->GetScene(), first);
    EXPECT_EQ(view->GetRetiredSceneCount(), 1u);
    EXPECT_EQ(drawManager.GetSceneCount(), scenes + 1) << "the old scene is still there to draw";
    // The tick comes before the new tree is handed over, so during it the last tree handed on
    // still points at the old scene.
    frame();
    EXPECT_EQ(view->GetRetiredSceneCount(), 1u) << "the tree without it is only now handed over";
    for (int more = 0; more < 3; ++more) {
        frame();
    }
    EXPECT_EQ(view->GetRetiredSceneCount(), 0u);
    EXPECT_EQ(drawManager.GetSceneCount(), scenes);

    // Let go of once more and the window deleted at once: nothing waits.
    view->SetScene(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(view->GetRetiredSceneCount(), 1u);
    // An empty root replaces the last tree first, so nothing handed to the draw manager refers to
    // the view when it is deleted.
    drawManager.SetNextRootNode(TakeNode());
    anchor.DeleteAllChildren();
    // Letting go made it one more than the earlier count; deleting the view removes both the
    // retired scene and the current one, leaving one less.
    EXPECT_EQ(drawManager.GetSceneCount(), scenes - 1);
}
