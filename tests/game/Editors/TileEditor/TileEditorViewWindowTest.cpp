/*
 * Drives the tile editor's 3D view with window messages and direct calls, then reads back the
 * camera, the viewport, the held object and the draw tree. Send delivers a message to the view
 * under test, and the camera holds most of the state the checks look at, with GetTargetY carrying
 * the ground's z. A pan or a zoom changes the target at once, while distance and rotation are read
 * only after Settle has sent a long tick. Expected pan steps are worked out from ScreenToGround
 * before the camera moves, because the same pixel meets other ground afterwards.
 */
#include "game/Editors/TileEditor/TileEditorViewWindow.h"

#include "engine/DrawManagerNode.h"
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/ICamera.h"
#include "engine/Scene.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "game/TileDesigns/TileDesignPath.h"
#include "game/TileEditorDrawManagerNode.h"
#include "tests/game/Editors/TileEditor/TileEditorViewTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// Modifier bits for the second argument of Wheel; they can be combined with a bitwise or, as the
// test for Shift winning over Ctrl does.
constexpr uint32_t VIEW_CTRL = 0x4000;
constexpr uint32_t VIEW_SHIFT = 0x8000;

// Straight-line distance on the ground plane. It is zero for equal points, so a caller that
// divides by it needs two different ones.
float Distance(float x0, float z0, float x1, float z1)
{
    return std::sqrt((x1 - x0) * (x1 - x0) + (z1 - z0) * (z1 - z0));
}
} // namespace

class TileEditorViewWindowTest : public TileEditorViewTest
{
protected:
    // Needs a view that already has its camera: a null pointer is recorded as a failure, but the
    // return still dereferences it.
    ICamera& Camera()
    {
        ICamera* camera = m_View->GetCamera();
        EXPECT_NE(camera, nullptr);
        return *camera;
    }

    // The smoothed camera takes up what it was given.
    void Settle() { Send(MWIN_TICK, 1000, 0); }

    // Puts the target on a chosen ground point without a drag, so a test can begin right beside a
    // limit.
    void SetTarget(float x, float z) { Camera().MoveTargetTo(x, z, true); }

    // The first horizontal pixel offset from (x, y) whose ground lies at
    // least minimum and less than maximum units away; 0 for none.
    int32_t FindPixelStep(int16_t x, int16_t y, float minimum, float maximum)
    {
        float x0 = 0.0f;
        float z0 = 0.0f;
        EXPECT_TRUE(m_View->ScreenToGround(x, y, &x0, &z0));
        // Starts at 1 so that 0 stays free to mean that nothing was found. From x = 400 the search
        // ends at 599, still inside the 800 pixel wide view. Pixels that meet no ground are passed
        // over.
        for (int32_t step = 1; step < 200; ++step) {
            float x1 = 0.0f;
            float z1 = 0.0f;
            if (!m_View->ScreenToGround(x + step, y, &x1, &z1)) {
                continue;
            }
            const float distance = Distance(x0, z0, x1, z1);
            // The range is half open. At about two thirds of a unit per pixel, 0.5 to 0.95 is met
            // by one pixel (0.67) and 4.5 to 5.5 by seven (4.67).
            if (distance >= minimum && distance < maximum) {
                return step;
            }
        }
        return 0;
    }

    // Only presses the left button, which starts the drag; the caller sends the moves and the
    // release.
    void Drag(int16_t fromX, int16_t fromY)
    {
        Send(MWIN_LEFT_DOWN, 0, Point(fromX, fromY));
    }
};

// ---- Making ----

TEST_F(TileEditorViewWindowTest, TheViewStartsWithTheEditableDesignAndTheFieldDefaults)
{
    CTileEditorViewWindow& view = MakeView(false);
    EXPECT_EQ(view.GetName(), "TileEditorViewWindow");
    EXPECT_EQ(view.GetId(), 1);
    EXPECT_EQ(view.GetParent(), &m_Root);
    EXPECT_EQ(view.GetOwnerWindow(), nullptr);
    EXPECT_EQ(view.GetMode(), CTileEditorViewWindow::MODE_IDLE);
    EXPECT_EQ(view.GetGridCellCount(), 4u);
    EXPECT_FLOAT_EQ(view.GetGridCellSize(), 25.0f);
    EXPECT_EQ(view.GetTerrainIndex(), 2);
    EXPECT_EQ(view.GetLODFilterLevel(), 4);
    EXPECT_EQ(view.GetLODFilterSelection(), 40);
    EXPECT_EQ(view.IsLODFilterExact(), 0);
    EXPECT_EQ(view.IsBloomOn(), 1);
    EXPECT_EQ(view.IsFreePitch(), 0);
    EXPECT_FLOAT_EQ(view.GetEffectScale(), 1.0f);
    EXPECT_EQ(view.GetEffectInstance(), -1);
    // The held object exists from the start although it is not active. The Ctrl and Shift wheel
    // tests rely on this and change it without picking anything first.
    EXPECT_NE(view.GetHeldObject(), nullptr);
    EXPECT_EQ(view.IsObjectActive(), 0);

    // The design: registered under the editable name, whole tile, with its
    // first path.
    CTileDesign* design = view.GetTileDesign();
    ASSERT_NE(design, nullptr);
    EXPECT_STREQ(design->GetInternalName(), "tb_editable_tiledesign");
    EXPECT_EQ(design->GetDisplayName(), "New Tile Design");
    EXPECT_EQ(design->GetTypeID(), 42);
    // 15 is 1 + 2 + 4 + 8, one bit for each quadrant of the tile.
    EXPECT_EQ(design->GetSubTileFlags(), 15u);
    EXPECT_TRUE(IsTileDesignRegistered("tb_editable_tiledesign"));
    SmartPtr<CTileDesignPath> path;
    path.Attach(design->FindPath("tilebuilderpath_0"));
    EXPECT_TRUE(path);
    EXPECT_EQ(view.GetCurrentPath(), 0);

    // White but for the three building colours.
    const SDefColor* colours = view.GetColorTable();
    for (int32_t index = 0; index < CTileEditorViewWindow::COLOR_COUNT; ++index) {
        if (index >= 6 && index <= 8) {
            continue;
        }
        EXPECT_EQ(colours[index], (SDefColor{1.0f, 1.0f, 1.0f, 1.0f})) << index;
    }
    // Channels are written as 8-bit values over 255. The colour at index 7 is the one with an
    // alpha below one, 155 / 255 or about 0.61.
    EXPECT_EQ(colours[6], (SDefColor{212.0f / 255.0f, 190.0f / 255.0f, 148.0f / 255.0f, 1.0f}));
    EXPECT_EQ(colours[7], (SDefColor{181.0f / 255.0f, 186.0f / 255.0f, 184.0f / 255.0f, 155.0f / 255.0f}));
    EXPECT_EQ(colours[8], (SDefColor{209.0f / 255.0f, 41.0f / 255.0f, 41.0f / 255.0f, 1.0f}));
}

TEST_F(TileEditorViewWindowTest, ASecondViewEditsTheSameRegisteredDesignAndTheGlobalFollowsTheViews)
{
    CTileEditorViewWindow& first = MakeView(false);
    CTileDesign* design = first.GetTileDesign();
    // Made through Create directly, beside the first view under the same root, with its own id.
    MWin* second = CTileEditorViewWindow::Create(&m_Root, nullptr, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(CurrentTileEditorView, second);
    EXPECT_EQ(CurrentTileEditorView->GetTileDesign(), design);
    // Deleting the newest view leaves the global null. It does not fall back to the first view,
    // which still exists at this point.
    delete second;
    EXPECT_EQ(CurrentTileEditorView, nullptr);
}

TEST_F(TileEditorViewWindowTest, TheLayoutsKnowTheControlType)
{
    CTileEditorViewWindow::RegisterUserType();
    // The second call checks that registering again is harmless and the type can still be found.
    CTileEditorViewWindow::RegisterUserType();
    const EFUserType* type = FindEFUserType("TileEditorViewWindow");
    ASSERT_NE(type, nullptr);
    // The registered entry must hold this very function, since it is what makes the control for a
    // given type name.
    EXPECT_EQ(type->create, &CTileEditorViewWindow::Create);
}

// ---- Set-up ----

TEST_F(TileEditorViewWindowTest, InitialiseSetsUpSceneCameraAndViewport)
{
    CTileEditorViewWindow& view = MakeView();
    EXPECT_TRUE(view.IsInitialized());
    ASSERT_NE(view.GetScene(), nullptr);
    ICamera& camera = Camera();
    EXPECT_EQ(&camera, view.GetScene()->GetCamera());
    EXPECT_TRUE(camera.IsYUp());
    // Angles are in radians: 0.31415927 is a tenth of pi, or 18 degrees. The pitch limits below
    // are 15 and 83.7 degrees, so the camera stays above the ground and short of looking straight
    // down.
    EXPECT_FLOAT_EQ(camera.GetFieldOfView(), 0.31415927f);
    EXPECT_FLOAT_EQ(camera.GetZoom(), 1262.5f);
    EXPECT_FLOAT_EQ(camera.GetZoomMin(), 50.0f);
    EXPECT_FLOAT_EQ(camera.GetZoomMax(), 5000.0f);
    EXPECT_FLOAT_EQ(camera.GetPitchMin(), 0.2617994f);
    EXPECT_FLOAT_EQ(camera.GetPitchMax(), 1.4608406f);
    EXPECT_FLOAT_EQ(camera.GetNearPlane(), 20.0f);
    EXPECT_FLOAT_EQ(camera.GetFarPlane(), 6000.0f);
    EXPECT_FLOAT_EQ(camera.GetTargetX(), 0.0f);
    EXPECT_FLOAT_EQ(camera.GetTargetY(), 0.0f);
    EXPECT_EQ(view.GetScene()->GetLODCalculatorCount(), 8);
    // The first and the last of the eight thresholds, indices 0 and 7.
    EXPECT_FLOAT_EQ(view.GetScene()->GetLODThreshold(0), 0.5f);
    EXPECT_FLOAT_EQ(view.GetScene()->GetLODThreshold(7), 0.99f);
    EXPECT_NE(view.GetEffectRenderNode(), nullptr);

    const GFXViewport& viewport = view.GetViewport();
    EXPECT_EQ(viewport.width, 800u);
    EXPECT_EQ(viewport.height, 600u);
    EXPECT_FLOAT_EQ(viewport.minZ, 0.0f);
    EXPECT_FLOAT_EQ(viewport.maxZ, 1.0f);

    // The ground under the view's centre is the target.
    float x = 1.0f;
    float z = 1.0f;
    // Both outputs start at 1, outside the tolerance of 0.5, so a call that reported success
    // without writing them would fail the checks below.
    ASSERT_TRUE(view.ScreenToGround(400, 300, &x, &z));
    EXPECT_NEAR(x, 0.0f, 0.5f);
    EXPECT_NEAR(z, 0.0f, 0.5f);
}

TEST_F(TileEditorViewWindowTest, TheViewportAddsTheParentsPositionAndFollowsMovesAndResizes)
{
    MWin* parent = new MWin(&m_Root);
    parent->SetPosition(30, 40);
    MWin* made = CTileEditorViewWindow::Create(parent, nullptr, 3);
    auto* view = dynamic_cast<CTileEditorViewWindow*>(made);
    ASSERT_NE(view, nullptr);
    view->Initialize();
    // Moved and resized only after Initialize, so the viewport has to follow later changes. The
    // expected corner is the parent's 30, 40 plus the view's 10, 20, which gives 40, 60.
    view->SetPosition(10, 20);
    view->SetSize(320, 200);
    GFXViewport camera;
    view->GetCamera()->GetViewport(&camera);
    // The view keeps a viewport and the camera has one too; both must show the same rectangle, or
    // picking and drawing would disagree.
    for (const GFXViewport& viewport : {view->GetViewport(), camera}) {
        EXPECT_EQ(viewport.x, 40u);
        EXPECT_EQ(viewport.y, 60u);
        EXPECT_EQ(viewport.width, 320u);
        EXPECT_EQ(viewport.height, 200u);
    }
    // Window pixels, not screen pixels: the middle of the view.
    int32_t sx = 0;
    int32_t sy = 0;
    ASSERT_TRUE(view->GroundToScreen(view->GetCamera()->GetTargetX(), view->GetCamera()->GetTargetY(), &sx, &sy));
    // Half of 320 by 200 is 160 by 100. Had the viewport's corner been added, the result would be
    // 200 by 160.
    EXPECT_NEAR(sx, 160, 1);
    EXPECT_NEAR(sy, 100, 1);
}

TEST_F(TileEditorViewWindowTest, GroundToScreenAndScreenToGroundMeet)
{
    CTileEditorViewWindow& view = MakeView();
    // Besides the origin the points have coordinates of opposite sign, so an axis swapped or
    // mirrored in just one of the two directions cannot pass.
    for (const auto& point : {std::pair{0.0f, 0.0f}, std::pair{25.0f, -25.0f}, std::pair{-40.0f, 30.0f}}) {
        int32_t sx = 0;
        int32_t sy = 0;
        ASSERT_TRUE(view.GroundToScreen(point.first, point.second, &sx, &sy));
        float x = 0.0f;
        float z = 0.0f;
        ASSERT_TRUE(view.ScreenToGround(sx, sy, &x, &z));
        // A pixel is about two thirds of a unit at the start distance.
        EXPECT_NEAR(x, point.first, 1.0f) << point.first << "," << point.second;
        EXPECT_NEAR(z, point.second, 1.0f) << point.first << "," << point.second;
    }
}

TEST_F(TileEditorViewWindowTest, FreePitchLetsTheCameraLookFromBelowAndBack)
{
    CTileEditorViewWindow& view = MakeView();
    view.ToggleFreePitch();
    EXPECT_EQ(view.IsFreePitch(), 1);
    // The lower limit becomes the negative of the upper one, which lets the camera go as far below
    // the ground as above it. The second toggle must bring back the 15 degree limit.
    EXPECT_FLOAT_EQ(Camera().GetPitchMin(), -1.4608406f);
    EXPECT_FLOAT_EQ(Camera().GetPitchMax(), 1.4608406f);
    view.ToggleFreePitch();
    EXPECT_EQ(view.IsFreePitch(), 0);
    EXPECT_FLOAT_EQ(Camera().GetPitchMin(), 0.2617994f);
}

// ---- Messages ----

TEST_F(TileEditorViewWindowTest, MessagesOutsideTheMouseAndTimerRangeAreNotTaken)
{
    CTileEditorViewWindow& view = MakeView();
    EXPECT_EQ(Send(0x8003, 0, Point(5, 6)), 0);
    EXPECT_EQ(Send(0x8050, 0, Point(7, 8)), 0);
    // The position is stored before anything else.
    EXPECT_EQ(view.GetMouseX(), 7);
    EXPECT_EQ(view.GetMouseY(), 8);
    EXPECT_EQ(Send(MWIN_BUTTON_CLICKED, 0, 0), 1);
    // A tick is answered with 0 although the view acts on it: Settle depends on this message to
    // bring the camera to rest.
    EXPECT_EQ(Send(MWIN_TICK, 16, 0), 0);
}

TEST_F(TileEditorViewWindowTest, ButtonsTakeAndReleaseTheCaptureAndSetTheDrags)
{
    CTileEditorViewWindow& view = MakeView();
    EXPECT_EQ(Send(MWIN_LEFT_DOWN, 0, Point(100, 120)), 1);
    EXPECT_EQ(MWin::GetMouseCaptureWindow(), &view);
    EXPECT_EQ(view.IsLeftDragging(), 1);
    EXPECT_EQ(view.GetLastMouseX(), 100);
    EXPECT_EQ(view.GetLastMouseY(), 120);
    // A middle press during a left drag replaces it, so at most one of the two drags runs at a
    // time.
    EXPECT_EQ(Send(MWIN_MIDDLE_DOWN, 0, Point(110, 130)), 1);
    EXPECT_EQ(view.IsLeftDragging(), 0);
    EXPECT_EQ(view.IsMiddleDragging(), 1);
    EXPECT_EQ(Send(MWIN_MIDDLE_UP, 0, Point(110, 130)), 1);
    EXPECT_EQ(MWin::GetMouseCaptureWindow(), nullptr);
    EXPECT_EQ(view.IsMiddleDragging(), 0);
    // The right button takes the capture but starts neither drag, hence the sum of both flags is
    // zero.
    EXPECT_EQ(Send(MWIN_RIGHT_DOWN, 0, Point(1, 2)), 1);
    EXPECT_EQ(MWin::GetMouseCaptureWindow(), &view);
    EXPECT_EQ(view.IsLeftDragging() + view.IsMiddleDragging(), 0);
    // A double click also gives up the capture that the right press took, without a right button
    // release in between.
    EXPECT_EQ(Send(MWIN_LEFT_DOUBLE_CLICK, 0, Point(1, 2)), 1);
    EXPECT_EQ(MWin::GetMouseCaptureWindow(), nullptr);
}

TEST_F(TileEditorViewWindowTest, AMiddleDragOrbitsTheCamera)
{
    CTileEditorViewWindow& view = MakeView();
    // From the middle of the allowed pitches, so no limit interferes.
    Camera().SetRotation(0.8f, 1.0f);
    Camera().Update(0.0f);
    // The move that follows goes 20 pixels left and 20 pixels down.
    Send(MWIN_MIDDLE_DOWN, 0, Point(400, 300));
    Send(MWIN_MOUSE_MOVE, 0, Point(380, 320));
    Settle();
    // Pitch grows by 0.0075 for each pixel down, 0.8 + 0.15 = 0.95, and yaw by 0.005 for each
    // pixel left, 1.0 + 0.1 = 1.1.
    EXPECT_NEAR(Camera().GetPitch(), 0.8f + 20.0f * 0.0075f, 1e-4f);
    EXPECT_NEAR(Camera().GetYaw(), 1.0f + 20.0f * 0.005f, 1e-4f);
    // An orbit step uses up its movement: the next one is measured from here.
    EXPECT_EQ(view.GetLastMouseX(), 380);
    EXPECT_EQ(view.GetLastMouseY(), 320);
}

TEST_F(TileEditorViewWindowTest, APanStepBelowOneUnitIsLeftToAddUpAndALongOneIsCutToTwo)
{
    CTileEditorViewWindow& view = MakeView();
    // The steps are searched for rather than fixed, because the ground a pixel covers depends on
    // the camera. This must happen before the drag, while the target is still at the origin.
    const int32_t small = FindPixelStep(400, 300, 0.5f, 0.95f);
    const int32_t large = FindPixelStep(400, 300, 4.5f, 5.5f);
    ASSERT_GT(small, 0);
    ASSERT_GT(large, small);

    Drag(400, 300);
    Send(MWIN_MOUSE_MOVE, 0, Point(400 + small, 300));
    EXPECT_FLOAT_EQ(Camera().GetTargetX(), 0.0f);
    EXPECT_FLOAT_EQ(Camera().GetTargetY(), 0.0f);
    // The last position stays at the press, so the small movement is not lost but counts towards
    // the next move.
    EXPECT_EQ(view.GetLastMouseX(), 400);

    // Measured from the old position: about 5 units, cut to 2, against the
    // mouse.
    float x0 = 0.0f;
    float z0 = 0.0f;
    float x1 = 0.0f;
    float z1 = 0.0f;
    // Both ground points are taken before the move is sent; once the target has shifted, the same
    // pixels would give other points.
    ASSERT_TRUE(view.ScreenToGround(400, 300, &x0, &z0));
    ASSERT_TRUE(view.ScreenToGround(400 + large, 300, &x1, &z1));
    Send(MWIN_MOUSE_MOVE, 0, Point(400 + large, 300));
    const float tx = Camera().GetTargetX();
    const float tz = Camera().GetTargetY();
    EXPECT_NEAR(Distance(0.0f, 0.0f, tx, tz), 2.0f, 1e-4f);
    // The expected step points from the new ground point back to the old one. Dividing by the
    // length and multiplying by 2 keeps that direction and gives the cut length.
    const float length = Distance(x0, z0, x1, z1);
    EXPECT_NEAR(tx, (x0 - x1) / length * 2.0f, 1e-4f);
    EXPECT_NEAR(tz, (z0 - z1) / length * 2.0f, 1e-4f);
    // The last position moves on in full although only 2 of about 5 units were panned, so the part
    // cut off is not made up later.
    EXPECT_EQ(view.GetLastMouseX(), 400 + large);

    // Without the capture a move pans nothing.
    Send(MWIN_LEFT_UP, 0, Point(400 + large, 300));
    // Going back to 400 would be another step of about 5 units, long enough to show if the view
    // still panned.
    Send(MWIN_MOUSE_MOVE, 0, Point(400, 300));
    EXPECT_FLOAT_EQ(Camera().GetTargetX(), tx);
}

TEST_F(TileEditorViewWindowTest, TheTargetStaysWithinAHundredUnitsAfterPansAndZooms)
{
    CTileEditorViewWindow& view = MakeView();
    const int32_t large = FindPixelStep(400, 300, 4.5f, 5.5f);
    ASSERT_GT(large, 0);
    struct SCase
    {
        float startX;
        float startZ;
    };
    // Each start lies just inside the limit of 100. From 99.5 a full step of 2 units straight
    // outwards would end at 101.5 if nothing held it back.
    for (const SCase& start : {SCase{99.5f, 0.0f}, SCase{-99.5f, 0.0f}, SCase{0.0f, 99.5f}, SCase{0.0f, -99.5f},
                               SCase{99.9f, 99.9f}}) {
        // Each drag both ways, so that at least one pushes past the edge.
        for (int32_t direction : {1, -1}) {
            // The target is put back for each direction, so the second drag does not start from
            // where the first one ended.
            SetTarget(start.startX, start.startZ);
            Drag(400, 300);
            Send(MWIN_MOUSE_MOVE, 0, Point(int16_t(400 + direction * large), 300));
            // Ends this drag, so the next press starts a new one with its own last position.
            Send(MWIN_LEFT_UP, 0, Point(0, 0));
            EXPECT_LE(std::fabs(Camera().GetTargetX()), 100.0f) << start.startX << "," << start.startZ;
            EXPECT_LE(std::fabs(Camera().GetTargetY()), 100.0f) << start.startX << "," << start.startZ;
        }
        // Zooming in towards a far corner pulls the target outwards.
        for (const auto& corner : {std::pair{0, 0}, std::pair{799, 599}, std::pair{799, 0}, std::pair{0, 599}}) {
            SetTarget(start.startX, start.startZ);
            // Brings the cursor to the corner before the notch. No button is held by now, so the
            // move itself pans nothing.
            Send(MWIN_MOUSE_MOVE, 0, Point(corner.first, corner.second));
            Send(MWIN_WHEEL, Wheel(120), Point(corner.first, corner.second));
            EXPECT_LE(std::fabs(Camera().GetTargetX()), 100.0f);
            EXPECT_LE(std::fabs(Camera().GetTargetY()), 100.0f);
        }
    }
    EXPECT_EQ(view.GetMode(), CTileEditorViewWindow::MODE_IDLE);
}

TEST_F(TileEditorViewWindowTest, TheWheelZoomsByATenthOfTheDistancePerNotch)
{
    MakeView();
    struct SCase
    {
        int32_t delta;
        float factor;
    };
    // 119 is no notch; -240 is two notches out.
    for (const SCase& wheel : {SCase{-240, 1.2f}, SCase{-120, 1.1f}, SCase{119, 1.0f}, SCase{-119, 1.0f}}) {
        // Distance and target are reset for each case, otherwise the factors would build on one
        // another.
        Camera().SetZoom(1000.0f, true);
        SetTarget(0.0f, 0.0f);
        Send(MWIN_WHEEL, Wheel(wheel.delta), Point(100, 100));
        Settle();
        // The notches add up on the starting distance: two notches out give 1000 + 2 * 100 = 1200,
        // not 1210. A delta of 119 either way falls short of the 120 of a notch and is dropped
        // whole.
        EXPECT_NEAR(Camera().GetZoom(), 1000.0f * wheel.factor, 0.01f) << wheel.delta;
        // Zooming out never moves the target.
        EXPECT_FLOAT_EQ(Camera().GetTargetX(), 0.0f) << wheel.delta;
        EXPECT_FLOAT_EQ(Camera().GetTargetY(), 0.0f) << wheel.delta;
    }
}

TEST_F(TileEditorViewWindowTest, ZoomingInDrawsTheTargetTowardsTheCursorUnlessAtTheNearestDistance)
{
    CTileEditorViewWindow& view = MakeView();
    Camera().SetZoom(1000.0f, true);
    float gx = 0.0f;
    float gz = 0.0f;
    // The ground under the cursor is read before the notch, since zooming in moves the target and
    // so changes what lies there.
    ASSERT_TRUE(view.ScreenToGround(600, 150, &gx, &gz));
    Send(MWIN_MOUSE_MOVE, 0, Point(600, 150));
    Send(MWIN_WHEEL, Wheel(120), Point(600, 150));
    // One notch in takes the target 15 percent of the way to the ground point. It starts at the
    // origin, so a point 40 units away would draw it 6 units.
    EXPECT_NEAR(Camera().GetTargetX(), gx * 0.15f, 1e-3f);
    EXPECT_NEAR(Camera().GetTargetY(), gz * 0.15f, 1e-3f);
    Settle();
    EXPECT_NEAR(Camera().GetZoom(), 900.0f, 0.01f);

    // At the nearest distance the step would pass the limit: only the
    // camera's own limit acts, the target stays.
    Camera().SetZoom(50.0f, true);
    SetTarget(0.0f, 0.0f);
    Send(MWIN_MOUSE_MOVE, 0, Point(600, 150));
    // A tenth off 50 would be 45, below the minimum distance of 50.
    Send(MWIN_WHEEL, Wheel(120), Point(600, 150));
    EXPECT_FLOAT_EQ(Camera().GetTargetX(), 0.0f);
    EXPECT_FLOAT_EQ(Camera().GetTargetY(), 0.0f);
}

TEST_F(TileEditorViewWindowTest, CtrlWheelScalesTheHeldObjectWithinTheScaleRange)
{
    CTileEditorViewWindow& view = MakeView();
    CTileDesignObject* object = view.GetHeldObject();
    ASSERT_NE(object, nullptr);
    struct SCase
    {
        float start;
        int32_t delta;
        float expected;
    };
    // One notch changes the scale by 0.075. 1.98 + 0.075 = 2.055 is held at 2, and 0.05 - 0.075
    // would be negative and is held at 0.01. Two notches give 1 + 0.15.
    for (const SCase& wheel : {SCase{1.98f, 120, 2.0f}, SCase{0.05f, -120, 0.01f}, SCase{1.0f, 240, 1.15f},
                               SCase{1.0f, -120, 0.925f}}) {
        object->SetScale(wheel.start);
        const float zoom = Camera().GetZoom();
        Send(MWIN_WHEEL, Wheel(wheel.delta, VIEW_CTRL), Point(400, 300));
        EXPECT_NEAR(object->GetScale(), wheel.expected, 1e-5f) << wheel.start << " " << wheel.delta;
        // Without this tick a zoom step wrongly started by the wheel would not show yet in the
        // distance compared below.
        Settle();
        // The camera is left alone.
        EXPECT_FLOAT_EQ(Camera().GetZoom(), zoom);
    }
}

TEST_F(TileEditorViewWindowTest, ShiftWheelTurnsTheHeldObjectAboutY)
{
    CTileEditorViewWindow& view = MakeView();
    CTileDesignObject* object = view.GetHeldObject();
    ASSERT_NE(object, nullptr);
    // Three different angles, so a turn about the wrong axis shows.
    object->SetRotation(SVector3{0.1f, 0.5f, 0.2f});
    Send(MWIN_WHEEL, Wheel(-240, VIEW_SHIFT), Point(400, 300));
    // Two notches back at 0.075 each take 0.15 off, which leaves 0.35.
    EXPECT_NEAR(object->GetRotation().y, 0.5f - 0.15f, 1e-6f);
    EXPECT_FLOAT_EQ(object->GetRotation().x, 0.1f);
    EXPECT_FLOAT_EQ(object->GetRotation().z, 0.2f);
    // Shift wins over Ctrl: the scale stays.
    object->SetScale(1.0f);
    Send(MWIN_WHEEL, Wheel(120, VIEW_SHIFT | VIEW_CTRL), Point(400, 300));
    EXPECT_FLOAT_EQ(object->GetScale(), 1.0f);
    // One notch forward from 0.35 gives 0.425, the same as 0.5 - 0.075.
    EXPECT_NEAR(object->GetRotation().y, 0.5f - 0.075f, 1e-6f);
}

// ---- The draw tree ----

TEST_F(TileEditorViewWindowTest, AHiddenViewContributesNoDrawNodeUnlessForced)
{
    CTileEditorViewWindow& view = MakeView();
    // The view starts out hidden, which the unforced update below depends on.
    ASSERT_TRUE(view.IsHidden(true));
    EXPECT_FALSE(view.IsNodeTreeDirty());
    CDrawManagerNode* root = TakeNode();
    ASSERT_NE(root, nullptr);
    view.UpdateNodeTree(root, false);
    EXPECT_EQ(root->GetChildCount(), 0u);

    view.UpdateNodeTree(root, true);
    ASSERT_EQ(root->GetChildCount(), 1u);
    // The tree has two levels below the root: a node for the window, and in it the node that draws
    // the scene.
    CDrawManagerNode* windowNode = root->GetChild(0);
    ASSERT_EQ(windowNode->GetChildCount(), 1u);
    auto* sceneNode = dynamic_cast<CTileEditorDrawManagerNode*>(windowNode->GetChild(0));
    ASSERT_NE(sceneNode, nullptr);
    EXPECT_EQ(sceneNode->GetScene(), view.GetScene());
    EXPECT_EQ(sceneNode->GetBloom(), 1);
    // Each frame starts on a cleared viewport.
    EXPECT_NE(view.GetScene()->GetFlags() & IScene::FLAG_CLEAR, 0);
    root->Release();

    // Shown, it draws without being forced, and the bloom flag goes along.
    view.Show();
    ASSERT_FALSE(view.IsHidden(true));
    // Command 5 switches the bloom: the first node carried 1, and the one built after the command
    // must carry 0.
    view.ExecuteCommand(5);
    CDrawManagerNode* second = TakeNode();
    ASSERT_NE(second, nullptr);
    view.UpdateNodeTree(second, false);
    ASSERT_EQ(second->GetChildCount(), 1u);
    ASSERT_EQ(second->GetChild(0)->GetChildCount(), 1u);
    auto* shown = dynamic_cast<CTileEditorDrawManagerNode*>(second->GetChild(0)->GetChild(0));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetBloom(), 0);
    second->Release();
}

TEST_F(TileEditorViewWindowTest, TheDrawNodeListsTheDesignGraphicAsATileDesignAndTheGroundAmongTheRest)
{
    CTileEditorViewWindow& view = MakeView();
    ASSERT_NE(view.GetDesignGraphic(), nullptr);
    ASSERT_NE(view.GetBaseGraphic(), nullptr);
    CDrawManagerNode* root = TakeNode();
    ASSERT_NE(root, nullptr);
    // Forced, because this view has not been shown and would otherwise add no node.
    view.UpdateNodeTree(root, true);
    ASSERT_EQ(root->GetChildCount(), 1u);
    ASSERT_EQ(root->GetChild(0)->GetChildCount(), 1u);
    auto* sceneNode = dynamic_cast<CTileEditorDrawManagerNode*>(root->GetChild(0)->GetChild(0));
    ASSERT_NE(sceneNode, nullptr);
    const CTileEditorDrawManagerNode::SLists& lists = sceneNode->GetLists();
    // Looks for the very node by its address, not for one that is equal to it.
    auto listed = [](const DrawNodeItemList& items, const CSceneNode* node) {
        return std::find(items.begin(), items.end(), node) != items.end();
    };
    EXPECT_TRUE(listed(lists.tileDesigns, view.GetDesignGraphic()));
    EXPECT_TRUE(listed(lists.otherItems, view.GetBaseGraphic()));
    // The ground must not be in both lists, or it would be handled as part of the design as well.
    EXPECT_FALSE(listed(lists.tileDesigns, view.GetBaseGraphic()));
    root->Release();
}
