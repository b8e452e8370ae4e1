/*
 * Tests the research-tree entry node: the connector strips it draws, the clipping of its two
 * windows and its world matrix. The fixture keeps one node in a scene on the null device, together
 * with two windows owned by an anchor window. Make creates the node, the tests change it through
 * its own methods, and QuadsDrawn counts what one render adds to its quad batch. The node has to
 * be released before the windows it was given, and the windows' deferred deletion has to run
 * before the registry shuts down.
 */
#include "game/SceneNodes/ResearchTreeNodeGraphic.h"

#include "engine/Batching/QuadBatch.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MWinNode.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Research entries in a scene on the null device (no camera: every point
// projects to the screen's origin), with two entry windows.
class ResearchTreeNodeGraphicTest : public SceneNodeGraphicsTest
{
protected:
    ResearchTreeNodeGraphicTest() : scene(CreateScene())
    {
        InitializeSceneNodeRegistry();
        anchor.SetSize(800, 600);
        first = new MWin(&anchor);
        first->SetPosition(100, 100);
        first->SetSize(120, 40);
        second = new MWin(&anchor);
        second->SetPosition(100, 150);
        second->SetSize(60, 20);
    }
    ~ResearchTreeNodeGraphicTest() override
    {
        // The node goes first because it was created with pointers to the two windows. Deleting
        // the anchor's children may only put them on the deletion list, so the list is run right
        // afterwards.
        node.Reset();
        ResetGuiState();
        anchor.DeleteAllChildren();
        RunDeferredDeletion(1);
        ShutdownSceneNodeRegistry();
    }

    CResearchTreeNodeGraphic* Make()
    {
        // The fixture holds the only reference the test has, so the returned pointer lasts until
        // the next Make or the destructor. The 30 by 20 size returns in the world matrix test.
        node.Attach(CreateResearchTreeNodeGraphic(scene.get(), "Entry", first, second, nullptr, 30.0f, 20.0f));
        return node.Get();
    }

    uint32_t QuadsDrawn()
    {
        auto* batch = static_cast<CQuadBatch*>(node->GetQuadBatch());
        // The batch may still hold quads from earlier renders, so the difference is counted, not
        // the total. Each visible connector adds one quad.
        const uint32_t before = batch->GetInstanceCount();
        node->Render(scene.get());
        return batch->GetInstanceCount() - before;
    }

    std::unique_ptr<CScene> scene;
    MWin anchor;
    MWin* first = nullptr;    // the anchor's
    MWin* second = nullptr;   // the anchor's
    SmartPtr<CResearchTreeNodeGraphic> node;
};

void ExpectPoint(const SVector3& p, float x, float y, float z, float tolerance)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
    EXPECT_NEAR(p.z, z, tolerance);
}

TEST_F(ResearchTreeNodeGraphicTest, ConnectorStripsRunFromStartToEndUnderThem)
{
    struct SCase
    {
        const char* name;
        float start[3];
        float end[3];
        float angle;
        float length;
    };
    // The angle is measured from +z towards +x, as atan2(dx, dz) would give it. The last case has
    // dx = 0 and dz = 2 - 6 = -4, hence half a turn and a length of 4.
    const SCase cases[] = {
        {"along +z", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, 0.0f, 10.0f},
        {"toward +x", {0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 1.5707964f, 10.0f},
        {"toward -x", {0.0f, 0.0f, 0.0f}, {-10.0f, 0.0f, 0.0f}, -1.5707964f, 10.0f},
        {"back along -z from elsewhere", {4.0f, 2.0f, 6.0f}, {4.0f, 2.0f, 2.0f}, 3.1415927f, 4.0f},
    };
    ASSERT_NE(Make(), nullptr);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t index =
            node->AddConnector(c.start[0], c.start[1], c.start[2], c.end[0], c.end[1], c.end[2]);
        // Connectors pile up on the one node from case to case, so each new one has to get the
        // last index.
        ASSERT_EQ(index, node->GetConnectorCount() - 1);
        node->UpdateConnectors();
        EXPECT_NEAR(node->GetConnectorAngle(index), c.angle, 1e-5f);
        EXPECT_FLOAT_EQ(node->GetConnectorLength(index), c.length);
        // The strip's near edge lies exactly 0.7 under the start; its far
        // edge under the end (the turn of 1.57 lifts it a hair).
        const float* m = node->GetConnectorMatrix(index).m;
        ExpectPoint(TransformCoord(m, SVector3{0.0f, -0.5f, 0.0f}), c.start[0], c.start[1] - 0.7f, c.start[2], 1e-5f);
        // The strip runs along its own y axis, from -0.5 at the start to 0.5 at the end. A turn of
        // 1.57 is about 0.0008 short of a quarter, which over a length of 10 comes to 0.008; hence
        // the wider tolerance of 0.01.
        ExpectPoint(TransformCoord(m, SVector3{0.0f, 0.5f, 0.0f}), c.end[0], c.end[1] - 0.7f, c.end[2], 0.01f);
        // 5 units wide across its run.
        const SVector3 side = TransformNormal(m, SVector3{1.0f, 0.0f, 0.0f});
        EXPECT_NEAR(std::sqrt(side.x * side.x + side.y * side.y + side.z * side.z), 5.0f, 1e-4f);
    }
}

TEST_F(ResearchTreeNodeGraphicTest, AConnectorWithOneEndHidesUntilItsEndMoves)
{
    ASSERT_NE(Make(), nullptr);
    node->AddConnector(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 10.0f);
    node->AddConnector(0.0f, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f);
    EXPECT_EQ(QuadsDrawn(), 2u);
    // Both ends now lie on one point, so the connector keeps its place in the list but adds no
    // quad.
    EXPECT_EQ(node->SetConnectorPoint(0, 3.0f, 0.0f, 3.0f), 0);
    EXPECT_EQ(node->GetConnectorCount(), 2);
    EXPECT_EQ(QuadsDrawn(), 1u);
    EXPECT_EQ(node->SetConnectorEnd(0, 3.0f, 0.0f, 9.0f), 0);
    EXPECT_EQ(QuadsDrawn(), 2u);
    // The single point has become the start: from z = 3 to the new end at z = 9 the length is 6.
    EXPECT_FLOAT_EQ(node->GetConnectorLength(0), 6.0f);
    // Past the count nothing changes, and the count is the answer.
    EXPECT_EQ(node->SetConnectorStart(2, 1.0f, 1.0f, 1.0f), 2);
    EXPECT_EQ(node->SetConnectorPoint(-1, 1.0f, 1.0f, 1.0f), 2);
    // An index past the end is ignored. Removing connector 0 then moves the second one down to
    // index 0, which its quarter-turn angle confirms.
    node->RemoveConnector(5);
    node->RemoveConnector(0);
    EXPECT_EQ(node->GetConnectorCount(), 1);
    EXPECT_NEAR(node->GetConnectorAngle(0), 1.5707964f, 1e-5f);
    EXPECT_EQ(QuadsDrawn(), 1u);
}

TEST_F(ResearchTreeNodeGraphicTest, ConnectorsNeedTheSceneOfInitialize)
{
    SmartPtr<CResearchTreeNodeGraphic> early(new CResearchTreeNodeGraphic());
    // Before Initialize there is no scene, so the connector is refused with -1 and the list stays
    // empty.
    EXPECT_EQ(early->AddConnector(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 10.0f), -1);
    EXPECT_EQ(early->GetConnectorCount(), 0);
    EXPECT_EQ(early->Initialize(scene.get()), S_OK);
    EXPECT_EQ(early->AddConnector(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 10.0f), 0);
    // Initialising again starts without connectors.
    EXPECT_EQ(early->Initialize(scene.get()), S_OK);
    EXPECT_EQ(early->GetConnectorCount(), 0);
}

TEST_F(ResearchTreeNodeGraphicTest, WindowsStayHiddenUntilAClipRectangleIsGiven)
{
    ASSERT_NE(Make(), nullptr);
    // Update writes the clip rectangle into the state of each window's node, so the nodes have to
    // exist before it is called.
    first->CreateNode();
    second->CreateNode();
    EXPECT_EQ(node->Update(0.1f), S_OK);
    for (MWin* window : {first, second}) {
        SmartPtr<CMWinNode> gui;
        gui.Attach(window->GetNode());
        const SMWinNodeState& state = gui->GetPendingState();
        ASSERT_TRUE(state.clipped);
        // Left and top at or above 0 with right and bottom at or below 0 leave no visible area,
        // whatever the exact numbers are.
        EXPECT_GE(state.clipRect.left, 0);
        EXPECT_GE(state.clipRect.top, 0);
        EXPECT_LE(state.clipRect.right, 0);
        EXPECT_LE(state.clipRect.bottom, 0);
    }
    // With room given, each window keeps its own size from its projected
    // point (the origin here), inside the room.
    node->SetClipRect(0, 0, 100, 1000);
    node->Update(0.1f);
    SmartPtr<CMWinNode> gui;
    gui.Attach(first->GetNode());
    EXPECT_EQ(gui->GetPendingState().clipRect.right, 100);
    EXPECT_EQ(gui->GetPendingState().clipRect.bottom, 40);
    gui.Attach(second->GetNode());
    EXPECT_EQ(gui->GetPendingState().clipRect.right, 60);

    // One window alone is not enough.
    node->SetSecondWindow(nullptr);
    EXPECT_EQ(node->Update(0.1f), E_FAIL);
}

TEST_F(ResearchTreeNodeGraphicTest, TheWorldMatrixComposesSizeTurnAndPlace)
{
    ASSERT_NE(Make(), nullptr);
    node->SetScale(2.0f);
    node->SetRotationXDegrees(90.0f);
    GFXMatrix place;
    // Only the x translation is set. The expected point relies on a new matrix being the identity;
    // the same goes for the y translation in lift.
    place.m[12] = 7.0f;
    node->SetLocalMatrix(&place);
    SmartPtr<CSceneNode> parent(new CSceneNode());
    GFXMatrix lift;
    lift.m[13] = 100.0f;
    parent->SetLocalMatrix(&lift);
    parent->AddChild(node.Get());
    GFXMatrix world;
    node->GetWorldMatrix(&world);
    // (1, 1, 0) scaled to (60, 40, 0), turned a quarter about x onto z,
    // moved 7 along x and lifted 100.
    ExpectPoint(TransformCoord(world.m, SVector3{1.0f, 1.0f, 0.0f}), 67.0f, 100.0f, 40.0f, 1e-3f);
    // The node belongs to the fixture and is still used below, so it is detached before the local
    // parent goes away.
    parent->RemoveAllChildren();

    CTestLog log;
    // A missing name and a missing scene are each refused with null and one log line, two lines in
    // all, and the node made earlier stays as it was.
    EXPECT_EQ(CreateResearchTreeNodeGraphic(scene.get(), nullptr, first, second, nullptr, 1.0f, 1.0f), nullptr);
    EXPECT_EQ(CreateResearchTreeNodeGraphic(nullptr, "Entry", first, second, nullptr, 1.0f, 1.0f), nullptr);
    EXPECT_EQ(log.Count("CreateResearchTreeNodeGraphic - invalid parameters"), 2u);
    EXPECT_STREQ(node->GetLineTexture(), "gfx\\Screens\\LineThick.png");
}
} // namespace
