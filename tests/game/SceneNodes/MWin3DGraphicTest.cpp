/*
 * Exercises a scene node that shows a GUI window on a quad in the scene: its matrices and bounds,
 * its depth stacking, its messages, its draw tree and its text. The fixture owns an anchor window
 * with one child window, and Make creates graphics over a window and keeps them alive until
 * teardown. Most geometry checks send window pixels through the node's matrix and compare the
 * resulting points. Drawing checks follow the frame's order: the draw tree is handed over and
 * swapped in, then PreRender, Render and PostRender run. The running depth is shared by the whole
 * class, so the fixture sets it back to 0 after a test.
 */
#include "game/SceneNodes/MWin3DGraphic.h"

#include "engine/Core/SceneMatrix.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MWinNode.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/SceneNodes/FamilyTreeNodeGraphic.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
intptr_t s_HeardMessage = 0;

// Stores the sum of what it was sent, so 1, 2 and 3 must arrive as 6, and returns 7 to show that
// the window's answer travels back to the sender.
intptr_t WindowCallback(MWin* /*window*/, uint32_t message, uintptr_t param, uintptr_t data)
{
    s_HeardMessage = intptr_t(message + param + data);
    return 7;
}

// Window graphics in a scene on the null device, over a window 200 x 100
// pixels at (50, 20) under an anchor.
class MWin3DGraphicTest : public SceneNodeGraphicsTest
{
protected:
    MWin3DGraphicTest() : scene(CreateScene())
    {
        InitializeSceneNodeRegistry();
        anchor.SetSize(800, 600);
        window = new MWin(&anchor);
        window->SetPosition(50, 20);
        window->SetSize(200, 100);
    }
    ~MWin3DGraphicTest() override
    {
        // The graphics refer to the window, so they are released before the anchor deletes its
        // children and the deferred deletions run.
        nodes.clear();
        ResetGuiState();
        anchor.DeleteAllChildren();
        RunDeferredDeletion(1);
        ShutdownSceneNodeRegistry();
        // The depth is static and outlives the fixture. Left raised, it would push back the first
        // screen-space graphic of the next test.
        CMWin3DGraphic::SetRunningDepth(0.0f);
    }

    // The fixture's list holds the reference, so the raw pointer returned stays valid for the
    // whole test. When the factory refuses, the result is null and an empty entry is stored.
    CMWin3DGraphic* Make(MWin* shown, float width, float height)
    {
        SmartPtr<CMWin3DGraphic> node;
        node.Attach(CreateMWin3DGraphic(scene.get(), shown, width, height));
        nodes.push_back(node);
        return node.Get();
    }

    // Takes a point in window pixels, at depth 0, to where the node's window matrix places it.
    static SVector3 Map(CMWin3DGraphic* node, float x, float y)
    {
        return TransformCoord(node->GetWindowMatrix().m, SVector3{x, y, 0.0f});
    }

    std::unique_ptr<CScene> scene;
    MWin anchor;
    MWin* window = nullptr;   // the anchor's
    std::vector<SmartPtr<CMWin3DGraphic>> nodes;
};

void ExpectPoint(const SVector3& p, float x, float y, float z)
{
    EXPECT_NEAR(p.x, x, 1e-4f);
    EXPECT_NEAR(p.y, y, 1e-4f);
    EXPECT_NEAR(p.z, z, 1e-4f);
}

TEST_F(MWin3DGraphicTest, TheWindowsRectangleBecomesTheQuadAroundThePosition)
{
    CMWin3DGraphic* node = Make(window, 10.0f, 10.0f);
    ASSERT_NE(node, nullptr);
    node->SetPosition(3.0f, 4.0f, 5.0f);
    // The window's centre lands on the position; its corners 5 units out.
    ExpectPoint(Map(node, 150.0f, 70.0f), 3.0f, 4.0f, 5.0f);
    // The 200 x 100 window is fitted to a 10 x 10 quad, so a pixel is 0.05 units wide and 0.1
    // high. The corner lies 100 pixels left of the centre and 50 before it in y: 3 - 5 = -2 and 4
    // - 5 = -1.
    ExpectPoint(Map(node, 50.0f, 20.0f), -2.0f, -1.0f, 5.0f);
    ExpectPoint(Map(node, 250.0f, 120.0f), 8.0f, 9.0f, 5.0f);
    // The scale is on width and height; the world matrix adds the local one.
    node->SetScale(2.0f);
    // The half size of 5 doubles to 10, so the corner moves to 3 + 10 and 4 + 10. The depth keeps
    // its 5.
    ExpectPoint(Map(node, 250.0f, 120.0f), 13.0f, 14.0f, 5.0f);
    GFXMatrix lift;
    lift.m[13] = 100.0f;
    node->SetLocalMatrix(&lift);
    GFXMatrix world;
    node->GetWorldMatrix(&world);
    const SVector3 centre = TransformCoord(world.m, SVector3{150.0f, 70.0f, 0.0f});
    ExpectPoint(centre, 3.0f, 104.0f, 5.0f);
    // A parent's box holds the quad where it is drawn, not the window's
    // pixels: culling by it keeps the quad.
    SmartPtr<CSceneNode> parent(new CSceneNode());
    parent->AddChild(node);
    const CBoundingBox* box = parent->GetBoundingBox(nullptr);
    // The scaled quad reaches 10 units either way from x = 3, so from -7 to 13. Its top is 4 + 10,
    // raised by the local matrix's 100 to 114.
    EXPECT_NEAR(box->GetMin().x, -7.0f, 1e-3f);
    EXPECT_NEAR(box->GetMax().x, 13.0f, 1e-3f);
    EXPECT_NEAR(box->GetMax().y, 114.0f, 1e-3f);
    parent->RemoveAllChildren();
}

TEST_F(MWin3DGraphicTest, AWindowWithoutASizeKeepsItsPixelsAsUnits)
{
    window->SetSize(0, 0);
    CMWin3DGraphic* node = Make(window, 10.0f, 10.0f);
    ASSERT_NE(node, nullptr);
    node->SetPosition(1.0f, 2.0f, 3.0f);
    const float* m = node->GetWindowMatrix().m;
    for (int i = 0; i < 16; ++i) {
        // Dividing the quad's size by a window size of 0 would put infinities or NaNs in the
        // matrix.
        EXPECT_TRUE(std::isfinite(m[i])) << i;
    }
    ExpectPoint(Map(node, 50.0f, 20.0f), 1.0f, 2.0f, 3.0f);
    // One pixel to the right is one whole unit to the right, 1 + 1 = 2, since no fitting to the 10
    // x 10 quad takes place.
    ExpectPoint(Map(node, 51.0f, 20.0f), 2.0f, 2.0f, 3.0f);
}

TEST_F(MWin3DGraphicTest, DegreeSettersTurnAsTheRadianOnes)
{
    struct SCase
    {
        const char* name;
        void (CMWin3DGraphic::*degrees)(float);
        void (CMWin3DGraphic::*radians)(float);
    };
    const SCase cases[] = {
        {"x", &CMWin3DGraphic::SetRotationXDegrees, &CMWin3DGraphic::SetRotationX},
        {"y", &CMWin3DGraphic::SetRotationYDegrees, &CMWin3DGraphic::SetRotationY},
        {"z", &CMWin3DGraphic::SetRotationZDegrees, &CMWin3DGraphic::SetRotationZ},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMWin3DGraphic* inDegrees = Make(window, 10.0f, 10.0f);
        CMWin3DGraphic* inRadians = Make(window, 10.0f, 10.0f);
        (inDegrees->*c.degrees)(90.0f);
        (inRadians->*c.radians)(1.5707963f);
        const GFXMatrix a = inDegrees->GetWindowMatrix();
        const GFXMatrix b = inRadians->GetWindowMatrix();
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(a.m[i], b.m[i], 1e-5f) << i;
        }
        // A quarter turn moves the window's right edge off the x axis.
        const SVector3 right = Map(inDegrees, 250.0f, 70.0f);
        const bool turned = std::fabs(right.x - 5.0f) > 1.0f;
        EXPECT_EQ(turned, c.name[0] != 'x');
    }
}

TEST_F(MWin3DGraphicTest, ScreenSpaceGraphicsStackTheirDepthsUntilAWorldOne)
{
    CMWin3DGraphic* first = Make(window, 10.0f, 10.0f);
    CMWin3DGraphic* second = Make(window, 10.0f, 10.0f);
    CMWin3DGraphic* third = Make(window, 10.0f, 10.0f);
    CMWin3DGraphic* world = Make(window, 10.0f, 10.0f);
    // The fourth graphic is left out and stays in world space, which is what makes it reset the
    // stack later.
    for (CMWin3DGraphic* node : {first, second, third}) {
        node->SetScreenSpace(true);
    }
    EXPECT_FLOAT_EQ(first->GetDepthStep(), 0.05f);
    // Goes through PreRender and PostRender without Render, which is enough to move the running
    // depth, and returns the z translation the graphic was given.
    auto draw = [this](CMWin3DGraphic* node) {
        node->PreRender(scene.get());
        node->PostRender(scene.get());
        return node->GetWindowMatrix().m[14];
    };
    // A graphic takes the running depth as it stands and then adds its step of 0.05 for the next
    // one, so the order of drawing decides the depths.
    EXPECT_FLOAT_EQ(draw(first), 0.0f);
    EXPECT_FLOAT_EQ(draw(second), 0.05f);
    EXPECT_FLOAT_EQ(draw(third), 0.10f);
    draw(world);
    EXPECT_FLOAT_EQ(CMWin3DGraphic::GetRunningDepth(), 0.0f);
    // The next frame starts the stack again from the world one's reset.
    EXPECT_FLOAT_EQ(draw(first), 0.0f);
    EXPECT_FLOAT_EQ(draw(second), 0.05f);
}

TEST_F(MWin3DGraphicTest, AMouseTransparentWindowGivesNoBounds)
{
    CMWin3DGraphic* node = Make(window, 10.0f, 10.0f);
    CBoundingBox box;
    node->GetLocalBoundingBox(&box);
    ASSERT_FALSE(box.IsEmpty());
    // The local box is in window pixels, from the position (50, 20) to that plus the size of 200 x
    // 100. The matrix is what turns it into scene units.
    EXPECT_FLOAT_EQ(box.GetMin().x, 50.0f);
    EXPECT_FLOAT_EQ(box.GetMin().y, 20.0f);
    EXPECT_FLOAT_EQ(box.GetMax().x, 250.0f);
    EXPECT_FLOAT_EQ(box.GetMax().y, 120.0f);
    window->SetMouseTransparent(true);
    // The flag was changed on the window, not on the node, so the node's box is recomputed before
    // it is read again.
    node->UpdateBounds();
    node->GetLocalBoundingBox(&box);
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_TRUE(node->GetBoundingBox(nullptr)->IsEmpty());
}

TEST_F(MWin3DGraphicTest, TheFactoryAndTheWindowsMessagesAndNodes)
{
    CTestLog log;
    EXPECT_EQ(CreateMWin3DGraphic(nullptr, window, 1.0f, 1.0f), nullptr);
    EXPECT_EQ(CreateMWin3DGraphic(scene.get(), nullptr, 1.0f, 1.0f), nullptr);
    EXPECT_EQ(log.Count("CreateMWin3DGraphic - invalid parameters"), 2u);

    CMWin3DGraphic* node = Make(window, 10.0f, 20.0f);
    ASSERT_NE(node, nullptr);
    void* face = nullptr;
    ASSERT_TRUE(node->QueryInterface(IID_MWIN_3D_GRAPHIC, &face));
    auto* graphic = static_cast<IMWin3DGraphic*>(face);
    EXPECT_EQ(graphic->GetWindow(), window);
    EXPECT_FLOAT_EQ(graphic->GetHeight(), 20.0f);
    window->SetMessageCallback(&WindowCallback);
    EXPECT_EQ(graphic->SendWindowMessage(1, 2, 3), 7);
    EXPECT_EQ(s_HeardMessage, 6);
    // Gives back the reference that QueryInterface handed out.
    graphic->Release();

    // The window's draw tree: one draw node over the window's own node,
    // published with the scene's tree and drawn from the swap on.
    CDrawManagerNode* root = node->GetWindowDrawNode();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetChildCount(), 1u);
    SmartPtr<CMWinNode> windowNode;
    windowNode.Attach(window->GetNode());
    EXPECT_EQ(root->GetChild(0)->GetAttachedObject(), static_cast<CSceneNode*>(windowNode.Get()));
    // The tree exists but is not yet the one to draw. It takes the hand-over and then the swap
    // before the drawn node is this root.
    EXPECT_EQ(node->GetDrawnWindowDrawNode(), nullptr);
    node->OnDrawTreeHandedOver();
    node->OnDrawTreeSwappedIn();
    EXPECT_EQ(node->GetDrawnWindowDrawNode(), root);
    EXPECT_EQ(node->Render(scene.get()), S_OK);
    // Render must not leave the window-in-3D mark set, or text queued afterwards for the screen
    // would be taken for text on a quad.
    EXPECT_FALSE(drawManager.IsWindowIn3D());

    // Without a window nothing is drawn, and that is told.
    SmartPtr<CMWin3DGraphic> bare(new CMWin3DGraphic());
    // A missing window is not an error for the caller: Render still returns S_OK, and only the log
    // tells of it.
    EXPECT_EQ(bare->Render(scene.get()), S_OK);
    EXPECT_EQ(log.Count("WARNING: Failed to render a CMWin3DGraphic, no valid MWin pointer"), 1u);
    EXPECT_EQ(bare->SendWindowMessage(1, 2, 3), 0);
}

TEST_F(MWin3DGraphicTest, TheTextQueuedOnTheQuadIsDrawnWithTheGraphicNotWithTheFrame)
{
    ASSERT_EQ(CreateDeferredTextRenderer(10), S_OK);
    CDeferredTextRenderer* text = GetDeferredTextRenderer();
    text->BeginFrame();
    text->AddText(0, "Font", "flat", GFXRect{0, 0, 10, 10}, 0, 0, nullptr, 0, false, 0, false, 0, false, 2);
    // As a window of the tree queues it while the graphic draws.
    drawManager.SetWindowIn3D(true);
    text->AddText(0, "Font", "on the quad", GFXRect{0, 0, 10, 10}, 0, 0, nullptr, 0, false, 0, false, 0, false, 2);
    drawManager.SetWindowIn3D(false);
    ASSERT_EQ(text->Get3DTextCount(), 1u);

    CMWin3DGraphic* node = Make(window, 10.0f, 20.0f);
    ASSERT_NE(node, nullptr);
    // Puts the window's tree in place as the drawn one, as a frame would, before the graphic is
    // rendered.
    node->OnDrawTreeHandedOver();
    node->OnDrawTreeSwappedIn();
    node->PreRender(scene.get());
    EXPECT_EQ(node->Render(scene.get()), S_OK);
    node->PostRender(scene.get());
    // Drawn before the scene's transform and depth are gone; the screen's
    // text waits for the frame.
    EXPECT_EQ(text->Get3DTextCount(), 0u);
    EXPECT_EQ(text->GetTextCount(), 1u);
    ReleaseDeferredTextRenderer();
}

TEST_F(MWin3DGraphicTest, AChildIsTheGraphicOfTheWindowsChildWhenThereIsOne)
{
    auto* first = new MWin(window);
    auto* second = new MWin(window);
    first->SetSize(10, 10);
    second->SetSize(10, 10);
    CMWin3DGraphic* node = Make(window, 10.0f, 10.0f);
    CMWin3DGraphic* secondsGraphic = Make(second, 1.0f, 1.0f);
    SmartPtr<CSceneNode> plain(new CSceneNode());
    node->AddChild(secondsGraphic);
    node->AddChild(plain.Get());
    // The window's first child has no graphic, so the node's own child at index 0 is returned,
    // which happens to be the second window's graphic.
    EXPECT_EQ(node->GetChild(0), static_cast<CSceneNode*>(secondsGraphic));
    // Index 1 of the node's own children is the plain node, but the window's child at that index
    // has a graphic, and that one wins. At index 2 neither list has an entry, so the answer is
    // null.
    EXPECT_EQ(node->GetChild(1), static_cast<CSceneNode*>(secondsGraphic));
    EXPECT_EQ(node->GetChild(2), nullptr);
    node->RemoveAllChildren();
}
TEST_F(MWin3DGraphicTest, AFamilyTreeNodesLinkedValueReachesItsCrestWindowsQuad)
{
    CMWin3DGraphic* crest = Make(window, 10.0f, 10.0f);
    SmartPtr<CFamilyTreeNodeGraphic> member;
    member.Attach(CreateFamilyTreeNodeGraphic(scene.get(), "Aldric", "", nullptr, nullptr, "", 0, 10.0f, 10.0f));
    ASSERT_TRUE(member);
    SmartPtr<CSceneNode> plain(new CSceneNode());
    // Slot 0 holds a node that is not a window graphic, so passing the value on has to get past it
    // to reach the crest in slot 1.
    member->SetFamilyTreeLinkedObject(0, plain.Get());
    member->SetFamilyTreeLinkedObject(1, crest);
    member->SetFamilyTreeLinkedValue(4);
    EXPECT_EQ(crest->GetOption(), 4);
}
} // namespace
