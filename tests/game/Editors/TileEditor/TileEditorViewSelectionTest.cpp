/*
 * Checks how the tile editor view selects, deselects, deletes, lifts and transforms objects of its
 * design, and how path mode turns clicks into waypoints. AddBoxObject puts a crate in the design
 * and registers a plain node with a chosen box as its graphic, so the tests decide what a click
 * meets. ClickAtGround projects a ground point to a pixel and sends a move and a click there, and
 * the results are read from the view's mode and held object and from the design. The Ctrl state
 * lives in the platform rather than the view, so it is released after each test.
 */
#include "tests/game/Editors/TileEditor/TileEditorViewTestFixture.h"

#include "engine/SceneNode.h"
#include "game/TileDesigns/TileDesignGraphicKey.h"
#include "game/TileDesigns/TileDesignPath.h"
#include "game/TileDesigns/TileDesignPathWaypoint.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"

#include <string>
#include <vector>

namespace
{
constexpr uint32_t SELECTION_LEFT_CLICK = 0x8006;
constexpr uint32_t SELECTION_RIGHT_CLICK = 0x800A;
constexpr uint32_t SELECTION_MOUSE_MOVE = 0x8004;

// The key as the platform tracks it once its message is taken.
void SetSelectionTestCtrlDown(bool down)
{
    // The message is posted without a window, so it waits in the queue until the loop below takes
    // it.
    platform::PostMessage(nullptr, down ? platform::WM_KEYDOWN : platform::WM_KEYUP, platform::VK_CONTROL, 0);
    platform::SMessage message;
    while (platform::PeekMessage(message, true)) {
        // Messages queued ahead of the key are taken and dropped; the loop stops at the first key
        // message.
        if (message.message == platform::WM_KEYDOWN || message.message == platform::WM_KEYUP) {
            break;
        }
    }
}
} // namespace

// Objects of the view's design with stand-in graphics: a box of the given
// half size round the object's position, so that picks meet what the test
// chose.
class TileEditorViewSelectionTest : public TileEditorViewTest
{
protected:
    // This also runs after a failed assertion, so a Ctrl left down by one test cannot turn the
    // next test's clicks into Ctrl clicks.
    void TearDown() override { SetSelectionTestCtrlDown(false); }

    // A crate of the design named name at (x, 0, z) whose graphic's box has
    // the half size; the design's object, borrowed (the design holds it).
    CTileDesignObject* AddBoxObject(const char* name, float x, float z, float halfSize)
    {
        CTileDesign* design = m_View->GetTileDesign();
        SmartPtr<CTileDesignObject> source(new CTileDesignObject());
        source->SetKeepAlive(0);
        source->SetObjectDef(FindProp(CRATE), CPropModelType::TYPE_ID, 0);
        source->SetInternalName(name, 1);
        source->SetPosition(SVector3{x, 0.0f, z});
        // The design stores a copy, so the source is not the object to work with afterwards. The
        // stored one is looked up by name, which is why each name should be used once per design.
        EXPECT_EQ(design->AddObjectCopy(source.Get()), 1);
        SmartPtr<CTileDesignObject> placed;
        placed.Attach(design->FindObject(name));
        EXPECT_TRUE(placed);
        // ASSERT macros need a function returning void, so this one reports with EXPECT and hands
        // back null for the caller to assert on.
        if (!placed) {
            return nullptr;
        }
        SmartPtr<CSceneNode> graphic(new CSceneNode());
        CBoundingBox box;
        // The box is centred on the node's origin and the object's world matrix carries it into
        // place: with a half size of 5 at x = 30 it covers 25 to 35.
        box.InitFromMinMax(GFXVector3{-halfSize, -halfSize, -halfSize}, GFXVector3{halfSize, halfSize, halfSize});
        graphic->SetLocalBoundingBox(&box);
        GFXMatrix world;
        placed->GetWorldMatrix(world.m);
        graphic->SetWorldMatrix(world.m);
        // From here GetLastGraphic returns this node, which is how IsBoxShown finds it.
        placed->RegisterGraphic(graphic.Get(), nullptr, nullptr, 0, nullptr, GetDefaultTileDesignLighting());
        return placed.Get();
    }

    void ClickAtGround(float x, float z, uint32_t code = SELECTION_LEFT_CLICK)
    {
        int32_t sx = 0;
        int32_t sy = 0;
        ASSERT_TRUE(m_View->GroundToScreen(x, z, &sx, &sy));
        Send(SELECTION_MOUSE_MOVE, 0, Point(sx, sy));
        Send(code, 0, Point(sx, sy));
    }

    static bool IsBoxShown(CTileDesignObject* object)
    {
        SmartPtr<CSceneNode> graphic;
        graphic.Attach(object->GetLastGraphic());
        // An object without a graphic counts as not shown.
        return graphic && graphic->GetShowBoundingBox();
    }
};

TEST_F(TileEditorViewSelectionTest, ClicksOnOverlappingObjectsTakeTheSmallerFirstThenTheOther)
{
    // Either order in the design: the runner-up is the other box.
    for (const bool smallFirst : {false, true}) {
        SCOPED_TRACE(smallFirst ? "small box listed first" : "large box listed first");
        CTileEditorViewWindow& view = MakeView();
        CTileDesignObject* large = nullptr;
        CTileDesignObject* small = nullptr;
        if (smallFirst) {
            small = AddBoxObject("Small", 0.0f, 0.0f, 5.0f);
            large = AddBoxObject("Large", 0.0f, 0.0f, 10.0f);
        } else {
            large = AddBoxObject("Large", 0.0f, 0.0f, 10.0f);
            small = AddBoxObject("Small", 0.0f, 0.0f, 5.0f);
        }
        ASSERT_NE(large, nullptr);
        ASSERT_NE(small, nullptr);

        ClickAtGround(0.0f, 0.0f);
        EXPECT_EQ(view.GetHeldObject(), small);
        EXPECT_EQ(view.GetMode(), CTileEditorViewWindow::MODE_OBJECT_SELECTED);
        EXPECT_TRUE(IsBoxShown(small));
        // With the small box already selected, the same click moves on to the runner-up, and a
        // third click comes back to the small one.
        ClickAtGround(0.0f, 0.0f);
        EXPECT_EQ(view.GetHeldObject(), large);
        EXPECT_TRUE(IsBoxShown(large));
        EXPECT_FALSE(IsBoxShown(small));
        ClickAtGround(0.0f, 0.0f);
        EXPECT_EQ(view.GetHeldObject(), small);
        EXPECT_EQ(view.IsFollowingMouse(), 0);
        EXPECT_EQ(view.IsReplacingSelection(), 1);

        // A click that meets nothing keeps the selection.
        ClickAtGround(40.0f, 40.0f);
        EXPECT_EQ(view.GetHeldObject(), small);
        // The next pass makes a new view. The editable design outlives its view, so without
        // unloading it the old Small and Large would still be there. The view goes first, and the
        // reference to it must not be used after this.
        m_Root.DeleteAllChildren();
        CTileDesignManager::UnloadTileDesign(CTileEditorViewWindow::EDITABLE_DESIGN_NAME);
    }
}

TEST_F(TileEditorViewSelectionTest, CtrlClickInIdleModeSelectsNothing)
{
    CTileEditorViewWindow& view = MakeView();
    CTileDesignObject* crate = AddBoxObject("Crate", 0.0f, 0.0f, 10.0f);
    ASSERT_NE(crate, nullptr);
    SetSelectionTestCtrlDown(true);
    ClickAtGround(0.0f, 0.0f);
    EXPECT_EQ(view.GetMode(), CTileEditorViewWindow::MODE_IDLE);
    EXPECT_NE(view.GetHeldObject(), crate);
    EXPECT_FALSE(IsBoxShown(crate));
    // The same click without Ctrl selects the crate, which shows that the key and not a missed box
    // held the selection back.
    SetSelectionTestCtrlDown(false);
    ClickAtGround(0.0f, 0.0f);
    EXPECT_EQ(view.GetHeldObject(), crate);
}

TEST_F(TileEditorViewSelectionTest, RightClickDeselectsAndReturnsToIdle)
{
    CTileEditorViewWindow& view = MakeView();
    CTileDesignObject* crate = AddBoxObject("Crate", 0.0f, 0.0f, 10.0f);
    ASSERT_NE(crate, nullptr);
    ClickAtGround(0.0f, 0.0f);
    ASSERT_EQ(view.GetHeldObject(), crate);
    ClickAtGround(0.0f, 0.0f, SELECTION_RIGHT_CLICK);
    EXPECT_EQ(view.GetMode(), CTileEditorViewWindow::MODE_IDLE);
    EXPECT_EQ(view.GetHeldObject(), nullptr);
    EXPECT_EQ(view.IsObjectActive(), 0);
    EXPECT_EQ(view.IsReplacingSelection(), 0);
    EXPECT_FALSE(IsBoxShown(crate));
    // The design's object keeps its graphic: it can be picked again.
    ClickAtGround(0.0f, 0.0f);
    EXPECT_EQ(view.GetHeldObject(), crate);

    // A right click while placing ends the placement too.
    view.SetMode(CTileEditorViewWindow::MODE_PLACING_OBJECT);
    view.BeginPlacement(FindProp(CRATE), true);
    ASSERT_EQ(view.IsObjectActive(), 1);
    ClickAtGround(30.0f, 30.0f, SELECTION_RIGHT_CLICK);
    EXPECT_EQ(view.GetMode(), CTileEditorViewWindow::MODE_IDLE);
    EXPECT_EQ(view.IsObjectActive(), 0);
    EXPECT_EQ(view.GetPreviewGraphic(), nullptr);
    // The one object is the crate added at the start; the right click placed no copy of the held
    // one.
    EXPECT_EQ(view.GetTileDesign()->GetObjectCount(), 1u);
}

TEST_F(TileEditorViewSelectionTest, DeleteRemovesTheSelectedObjectOnly)
{
    CTileEditorViewWindow& view = MakeView();
    ASSERT_NE(AddBoxObject("Keep", 30.0f, 30.0f, 5.0f), nullptr);
    CTileDesignObject* doomed = AddBoxObject("Doomed", 0.0f, 0.0f, 5.0f);
    ASSERT_NE(doomed, nullptr);
    // Nothing selected: nothing goes.
    view.DeleteSelection();
    EXPECT_EQ(view.GetTileDesign()->GetObjectCount(), 2u);

    ClickAtGround(0.0f, 0.0f);
    ASSERT_EQ(view.GetHeldObject(), doomed);
    // Keep was added first and has index 0, so Doomed has index 1.
    EXPECT_EQ(view.IndexOfSelectedObject(), 1);
    view.DeleteSelection();
    CTileDesign* design = view.GetTileDesign();
    // The doomed pointer was borrowed from the design and is not followed after the deletion; the
    // lookup by name shows that the object is gone.
    EXPECT_EQ(design->GetObjectCount(), 1u);
    SmartPtr<CTileDesignObject> gone;
    gone.Attach(design->FindObject("Doomed"));
    EXPECT_FALSE(gone);
    SmartPtr<CTileDesignObject> kept;
    kept.Attach(design->FindObject("Keep"));
    EXPECT_TRUE(kept);
    EXPECT_EQ(view.GetMode(), CTileEditorViewWindow::MODE_IDLE);
    EXPECT_EQ(view.GetHeldObject(), nullptr);
    EXPECT_EQ(view.IndexOfSelectedObject(), -1);
}

TEST_F(TileEditorViewSelectionTest, PickUpLiftsTheObjectAndPlacesItOnce)
{
    CTileEditorViewWindow& view = MakeView();
    CTileEditorViewWindow::ResetPlacedCopyCounter();
    CTileDesignObject* crate = AddBoxObject("Crate", 0.0f, 0.0f, 5.0f);
    ASSERT_NE(crate, nullptr);
    // Scale and LOD are given distinct values so that the later checks can tell whether lifting
    // and placing carry them along.
    crate->SetScale(1.5f);
    crate->SetLOD(6);
    ClickAtGround(0.0f, 0.0f);
    ASSERT_EQ(view.GetHeldObject(), crate);

    view.PickUpSelection();
    CTileDesign* design = view.GetTileDesign();
    // Lifting takes the object out of the design, so crate is not used from here on and the held
    // object is fetched from the view.
    EXPECT_EQ(design->GetObjectCount(), 0u);
    EXPECT_EQ(view.GetMode(), CTileEditorViewWindow::MODE_PLACING_OBJECT);
    EXPECT_EQ(view.IsFollowingMouse(), 1);
    EXPECT_EQ(view.IsReplacingSelection(), 1);
    CTileDesignObject* lifted = view.GetHeldObject();
    ASSERT_NE(lifted, nullptr);
    EXPECT_FLOAT_EQ(lifted->GetScale(), 1.5f);
    EXPECT_EQ(lifted->GetLOD(), 6);
    // A lifted object still names the design as its parent, unlike one freshly made by
    // BeginPlacement, which has none.
    EXPECT_EQ(lifted->PeekDesignParent(), design);

    ClickAtGround(20.0f, -10.0f);
    ASSERT_EQ(design->GetObjectCount(), 1u);
    SmartPtr<CTileDesignObject> placed;
    placed.Attach(design->GetObject(0));
    // The new name is built from the model's name and the counter, so the object's earlier name,
    // Crate, is not kept.
    EXPECT_STREQ(placed->GetInternalName(), "Test_Crate0");
    // Snapping is off, so the position carries the rounding to whole pixels and is compared with a
    // tolerance of 1.
    EXPECT_NEAR(placed->GetPosition().x, 20.0f, 1.0f);
    EXPECT_NEAR(placed->GetPosition().z, -10.0f, 1.0f);
    EXPECT_FLOAT_EQ(placed->GetScale(), 1.5f);
    // Placing a lifted object ends the placement, whereas one begun with BeginPlacement stays in
    // placing mode for further copies.
    EXPECT_EQ(view.GetMode(), CTileEditorViewWindow::MODE_IDLE);
    EXPECT_EQ(view.IsObjectActive(), 0);
    // Placed once: a further click adds nothing.
    ClickAtGround(-20.0f, 10.0f);
    EXPECT_EQ(design->GetObjectCount(), 1u);
}

TEST_F(TileEditorViewSelectionTest, TransformOperationsReachTheHeldObject)
{
    CTileEditorViewWindow& view = MakeView();
    CTileDesignObject* crate = AddBoxObject("Crate", 10.0f, 0.0f, 5.0f);
    ASSERT_NE(crate, nullptr);
    view.SelectObject(crate);
    ASSERT_EQ(view.GetMode(), CTileEditorViewWindow::MODE_OBJECT_SELECTED);
    SmartPtr<CTileDesignObject> selected;
    selected.Attach(view.GetSelectedObject());
    EXPECT_EQ(selected.Get(), crate);

    view.SetObjectRotation(0.0f, 1.5f, 0.0f);
    EXPECT_FLOAT_EQ(crate->GetRotation().y, 1.5f);
    EXPECT_FLOAT_EQ(view.GetRotation().y, 1.5f);
    SmartPtr<CSceneNode> graphic;
    graphic.Attach(crate->GetLastGraphic());
    GFXMatrix expected;
    crate->GetWorldMatrix(expected.m);
    GFXMatrix shown;
    graphic->GetWorldMatrix(&shown);
    // AddBoxObject set the node's matrix before the rotation, so the two match only if the view
    // passed the new transform on to the graphic.
    EXPECT_EQ(shown, expected);

    view.SetRotationSpeed(0.0f, 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(crate->GetRotationSpeed().y, 0.5f);
    view.SetObjectLOD(7);
    EXPECT_EQ(crate->GetLOD(), 7);
    view.SetIgnoreTerrain(1);
    EXPECT_EQ(crate->GetIgnoreTerrain(), 1);

    // Null selects nothing and leaves the object mode.
    view.SelectObject(nullptr);
    EXPECT_EQ(view.GetHeldObject(), nullptr);
    EXPECT_EQ(view.GetMode(), CTileEditorViewWindow::MODE_IDLE);
    // With nothing held the call has no target, so the crate keeps the LOD of 7 it was given while
    // selected.
    view.SetObjectLOD(3);
    EXPECT_EQ(crate->GetLOD(), 7);
}

TEST_F(TileEditorViewSelectionTest, PathModeClicksAddWaypointsOnTheGround)
{
    CTileEditorViewWindow& view = MakeView();
    view.SetMode(CTileEditorViewWindow::MODE_PATH);
    ClickAtGround(10.0f, 20.0f);
    ClickAtGround(-10.0f, 5.0f);
    SmartPtr<CTileDesignPath> path;
    // The test adds no path itself; it reads the one the view names as current, which must hold
    // both clicks in order.
    path.Attach(view.GetTileDesign()->GetPath(uint32_t(view.GetCurrentPath())));
    ASSERT_TRUE(path);
    ASSERT_EQ(path->GetWaypointCount(), 2u);
    SmartPtr<CTileDesignPathWaypoint> first;
    first.Attach(path->GetWaypoint(0));
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->GetPosition().x, 10.0f, 1.0f);
    EXPECT_FLOAT_EQ(first->GetPosition().y, 0.0f);
    EXPECT_NEAR(first->GetPosition().z, 20.0f, 1.0f);
    // A click supplies only a position. The direction along z, the time of 10 and the animation ID
    // of -1 are what a new waypoint starts with.
    EXPECT_FLOAT_EQ(first->GetDirection().z, 1.0f);
    EXPECT_FLOAT_EQ(first->GetTimeToWaypoint(), 10.0f);
    EXPECT_EQ(first->GetAnimationID(), -1);
    // Right clicks leave the path mode alone.
    ClickAtGround(0.0f, 0.0f, SELECTION_RIGHT_CLICK);
    EXPECT_EQ(view.GetMode(), CTileEditorViewWindow::MODE_PATH);
}
