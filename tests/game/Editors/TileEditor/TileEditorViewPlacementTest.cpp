/*
 * Drives the tile editor view's placement of objects, from the static grid snapping to the copies
 * that end up in the design. The tests start a placement with BeginPlacement, flip options with
 * ExecuteCommand, send mouse messages at projected ground points, then read back the held object
 * and the design. A mouse move positions the held object, and a left click adds a named copy of
 * it. The copy counter outlives a single view, so tests that look copies up by name reset it
 * first.
 */
#include "tests/game/Editors/TileEditor/TileEditorViewTestFixture.h"

#include "engine/ISceneSink.h"
#include "game/SceneNodes/GameSceneSink.h"
#include "platform/os/CrtRandom.h"

#include <cmath>
#include <string>

namespace
{
// The view's commands that flip snapping and the position-x randomisation.
constexpr uint32_t PLACEMENT_COMMAND_SNAP = 7;
constexpr uint32_t PLACEMENT_COMMAND_RANDOM_POSITION_X = 28;
constexpr uint32_t PLACEMENT_MOUSE_MOVE = 0x8004;
constexpr uint32_t PLACEMENT_LEFT_CLICK = 0x8006;
} // namespace

TEST(TileEditorViewSnapping, SnapsToTheNearestCornerOfTheCellHoldingThePoint)
{
    struct SCase
    {
        const char* name;
        uint32_t cells;
        float x;
        float z;
        float snappedX;
        float snappedZ;
    };
    // The tile spans -50 to 50, so four cells are 25 wide. For x = 13 the cell's ends 0 and 25 are
    // 13 and 12 away, which gives 25; z = -37 gives -25 likewise. Points outside are not clamped
    // to the tile: -60 and 80 both end in the window [50, 75], whose nearer ends are 50 and 75.
    const SCase cases[] = {
        {"inside [0, 25] x [-50, -25]", 4, 13.0f, -37.0f, 25.0f, -25.0f},
        {"equally far from four corners: the low one", 4, 12.5f, -37.5f, 0.0f, -50.0f},
        {"left of the tile: the window after the last move", 4, -60.0f, 10.0f, 50.0f, 0.0f},
        {"past the far edge: to the window's high end", 4, 10.0f, 80.0f, 0.0f, 75.0f},
        {"on a cell edge: the first window holding it", 4, 0.0f, -25.0f, 0.0f, -25.0f},
        {"finer cells", 8, 13.0f, -37.0f, 12.5f, -37.5f},
        {"one cell: the tile's corners", 1, 10.0f, 30.0f, 50.0f, 50.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        float x = c.x;
        float z = c.z;
        // The point is changed in place, so each case works on its own copies. The cell size has
        // to agree with the count: 100 / 4 = 25.
        CTileEditorViewWindow::SnapToGrid(&x, &z, c.cells, 100.0f / float(c.cells));
        EXPECT_FLOAT_EQ(x, c.snappedX);
        EXPECT_FLOAT_EQ(z, c.snappedZ);
    }
    // No cells: nothing to snap to.
    float x = 13.0f;
    float z = -37.0f;
    CTileEditorViewWindow::SnapToGrid(&x, &z, 0, 25.0f);
    EXPECT_FLOAT_EQ(x, 13.0f);
    EXPECT_FLOAT_EQ(z, -37.0f);
}

class TileEditorViewPlacementTest : public TileEditorViewTest
{
protected:
    // A left click at the window pixel of the ground point, after a move
    // there.
    void ClickAtGround(float x, float z)
    {
        int32_t sx = 0;
        int32_t sy = 0;
        // A failed ASSERT leaves this helper but not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(m_View->GroundToScreen(x, z, &sx, &sy));
        // The move gives the held object its position under the cursor before the click places it.
        Send(PLACEMENT_MOUSE_MOVE, 0, Point(sx, sy));
        Send(PLACEMENT_LEFT_CLICK, 0, Point(sx, sy));
    }

    static SmartPtr<CTileDesignObject> Find(CTileDesign* design, const char* name)
    {
        SmartPtr<CTileDesignObject> object;
        // Attach takes over the reference that FindObject returns; an unknown name leaves the
        // pointer empty, which callers test for.
        object.Attach(design->FindObject(name));
        return object;
    }
};

TEST_F(TileEditorViewPlacementTest, BeginPlacementHoldsAFreshObjectOfTheModel)
{
    CTileEditorViewWindow& view = MakeView();
    EXPECT_EQ(view.BeginPlacement(nullptr, true), 0);
    EXPECT_EQ(view.IsObjectActive(), 0);

    CDataDefObject* boulder = FindProp(BOULDER);
    ASSERT_NE(boulder, nullptr);
    view.SetMode(CTileEditorViewWindow::MODE_PLACING_OBJECT);
    view.BeginPlacement(boulder, true);
    CTileDesignObject* held = view.GetHeldObject();
    ASSERT_NE(held, nullptr);
    EXPECT_STREQ(held->GetInternalName(), BOULDER);
    EXPECT_EQ(held->GetObjectType(), CPropModelType::TYPE_ID);
    // The 1.25 comes from the boulder's Scale in the fixture's XML. It stays apart from the
    // object's own scale, which starts at 1.
    EXPECT_FLOAT_EQ(held->GetBaseScale(), 1.25f);
    EXPECT_FLOAT_EQ(held->GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(view.GetScale(), 1.0f);
    // Until a click places a copy, the held object belongs to no design, so the design's count
    // stays 0.
    EXPECT_EQ(held->PeekDesignParent(), nullptr);
    EXPECT_EQ(view.IsObjectActive(), 1);
    EXPECT_EQ(view.IsFollowingMouse(), 1);
    EXPECT_EQ(view.GetTileDesign()->GetObjectCount(), 0u);
}

TEST_F(TileEditorViewPlacementTest, ClicksPlaceNumberedCopiesSnappedToTheGrid)
{
    CTileEditorViewWindow& view = MakeView();
    CTileEditorViewWindow::ResetPlacedCopyCounter();
    // The command is a toggle. The fixture resets the toggles before each test, so one call turns
    // snapping on.
    view.ExecuteCommand(PLACEMENT_COMMAND_SNAP);
    ASSERT_EQ(view.IsSnapToGrid(), 1);
    view.SetMode(CTileEditorViewWindow::MODE_PLACING_OBJECT);
    view.BeginPlacement(FindProp(BOULDER), true);

    struct SClick
    {
        float x;
        float z;
        const char* name;
        float placedX;
        float placedZ;
    };
    // The positions follow the four-cell grid: 40 lies between 25 and 50 and goes to 50. Snapping
    // also absorbs the rounding to whole pixels, which is why the placed positions can be compared
    // exactly.
    const SClick clicks[] = {
        {13.0f, -37.0f, "Test_Boulder0", 25.0f, -25.0f},
        {-60.0f, 10.0f, "Test_Boulder1", 50.0f, 0.0f},
        {40.0f, 40.0f, "Test_Boulder2", 50.0f, 50.0f},
    };
    for (const SClick& click : clicks) {
        SCOPED_TRACE(click.name);
        ClickAtGround(click.x, click.z);
        const SmartPtr<CTileDesignObject> placed = Find(view.GetTileDesign(), click.name);
        ASSERT_TRUE(placed);
        EXPECT_FLOAT_EQ(placed->GetPosition().x, click.placedX);
        EXPECT_FLOAT_EQ(placed->GetPosition().y, 0.0f);
        EXPECT_FLOAT_EQ(placed->GetPosition().z, click.placedZ);
        EXPECT_FLOAT_EQ(placed->GetBaseScale(), 1.25f);
        // The object being placed keeps the model's name for the next copy.
        EXPECT_STREQ(view.GetHeldObject()->GetInternalName(), BOULDER);
        // The mode survives the click, so one BeginPlacement serves all three copies.
        EXPECT_EQ(view.GetMode(), CTileEditorViewWindow::MODE_PLACING_OBJECT);
    }
    EXPECT_EQ(view.GetTileDesign()->GetObjectCount(), 3u);
    EXPECT_FALSE(Find(view.GetTileDesign(), BOULDER));
}

TEST_F(TileEditorViewPlacementTest, TheOffsetIsAddedToThePlacementPosition)
{
    CTileEditorViewWindow& view = MakeView();
    view.SetMode(CTileEditorViewWindow::MODE_PLACING_OBJECT);
    view.BeginPlacement(FindProp(CRATE), true);
    view.SetEffectOffset(0.0f, 2.0f, 1.0f);
    view.ExecuteCommand(PLACEMENT_COMMAND_SNAP);
    int32_t sx = 0;
    int32_t sy = 0;
    ASSERT_TRUE(view.GroundToScreen(13.0f, -37.0f, &sx, &sy));
    Send(PLACEMENT_MOUSE_MOVE, 0, Point(sx, sy));
    const SVector3& position = view.GetHeldObject()->GetPosition();
    // The point snaps to (25, -25) first and the offset (0, 2, 1) is added afterwards, giving (25,
    // 2, -24). Adding it before snapping would put z back on a grid line.
    EXPECT_FLOAT_EQ(position.x, 25.0f);
    EXPECT_FLOAT_EQ(position.y, 2.0f);
    EXPECT_FLOAT_EQ(position.z, -24.0f);
    EXPECT_FLOAT_EQ(view.GetPlacementPosition().z, -24.0f);
    view.ResetOffset();
    EXPECT_FLOAT_EQ(view.GetOffset().y, 0.0f);
    // Resetting the offset leaves the object where it is.
    EXPECT_FLOAT_EQ(view.GetHeldObject()->GetPosition().y, 2.0f);
}

TEST_F(TileEditorViewPlacementTest, RandomizationVariesOnlyTheChosenValuesWithinTheirRange)
{
    CTileEditorViewWindow& view = MakeView();
    view.SetMode(CTileEditorViewWindow::MODE_PLACING_OBJECT);
    view.BeginPlacement(FindProp(CRATE), true);
    CTileDesignObject* held = view.GetHeldObject();
    ASSERT_NE(held, nullptr);
    held->SetPosition(SVector3{10.0f, 1.0f, -5.0f});
    const platform::CCrtRandStateScope keep;
    // With no randomisation switched on, the call must leave the object where it was put.
    view.ApplyRandomization();
    EXPECT_FLOAT_EQ(held->GetPosition().x, 10.0f);

    view.ExecuteCommand(PLACEMENT_COMMAND_RANDOM_POSITION_X);
    // A fixed seed makes the draw repeatable, so the check that x really changed cannot fail by
    // chance on some runs.
    platform::CrtSrand(7);
    view.ApplyRandomization();
    EXPECT_NE(held->GetPosition().x, 10.0f);
    // The range is 2.5 either side of the starting x of 10. The checks after it show that y, z,
    // rotation and scale stay untouched.
    EXPECT_GE(held->GetPosition().x, 7.5f);
    EXPECT_LE(held->GetPosition().x, 12.5f);
    EXPECT_FLOAT_EQ(held->GetPosition().y, 1.0f);
    EXPECT_FLOAT_EQ(held->GetPosition().z, -5.0f);
    EXPECT_FLOAT_EQ(held->GetRotation().y, 0.0f);
    EXPECT_FLOAT_EQ(held->GetScale(), 1.0f);
}

TEST_F(TileEditorViewPlacementTest, PlacedCopiesGetTheDesignGraphicsNodeAndArePicked)
{
    CTileEditorViewWindow& view = MakeView();
    // The game's sink hands placed copies to the design graphic.
    CGameSceneSink sink(view.GetScene());
    // The sink is declared before its scope, so it is destroyed after the scope has ended.
    const CSceneSinkScope scope(sink);
    CTileEditorViewWindow::ResetPlacedCopyCounter();
    view.SetMode(CTileEditorViewWindow::MODE_PLACING_OBJECT);
    view.BeginPlacement(FindProp(CRATE), true);
    EXPECT_NE(view.GetPreviewGraphic(), nullptr);
    ClickAtGround(0.0f, 0.0f);
    Send(0x8042, 16, 0);
    const SmartPtr<CTileDesignObject> placed = Find(view.GetTileDesign(), "Test_Crate0");
    ASSERT_TRUE(placed);
    SmartPtr<CSceneNode> graphic;
    graphic.Attach(placed->GetLastGraphic());
    EXPECT_TRUE(graphic);

    // The placement has to end before picking: cancelling returns the view to idle and drops the
    // preview graphic.
    view.CancelAction();
    ASSERT_EQ(view.GetMode(), CTileEditorViewWindow::MODE_IDLE);
    EXPECT_EQ(view.GetPreviewGraphic(), nullptr);
    int32_t sx = 0;
    int32_t sy = 0;
    ASSERT_TRUE(view.GroundToScreen(0.0f, 0.0f, &sx, &sy));
    EXPECT_EQ(view.Pick(sx, sy), 1);
    // The pick holds the design's own object, not a copy, so the pointers must be equal.
    EXPECT_EQ(view.GetHeldObject(), placed.Get());
    EXPECT_EQ(view.GetMode(), CTileEditorViewWindow::MODE_OBJECT_SELECTED);
}
