/*
 * Drives the camera with explicit time steps through its two modes. In orbit mode zoom, pitch and
 * yaw place the eye round a target on the ground; in free mode a pose or a motion path places it.
 * Update takes up pending input, applies the limits and rebuilds the view; with 0 seconds it does
 * so without time passing. The last tests add a draw manager, for the copy a graphics thread draws
 * with and for handing the matrices to the renderer. Ground points are pairs: with Y up, (10, 20)
 * is the world point (10, 0, 20).
 */
#include "engine/Camera.h"
#include "engine/ICatmullRomSplineMotionPath.h"
#include "engine/Renderer/GFXViewMath.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float CAMERA_TEST_TWO_PI = 6.2831855f;
constexpr float CAMERA_TEST_HALF_PI = 1.5707964f;

GFXVector3 CameraEyeOf(const ICamera& camera)
{
    GFXVector3 eye;
    return *camera.GetEye(&eye);
}

GFXVector3 CameraTargetOf(const ICamera& camera)
{
    GFXVector3 target;
    return *camera.GetTarget(&target);
}

void ExpectCameraNear(const GFXVector3& actual, const GFXVector3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The game's camera: Y-up, an 800 x 600 view, looking straight down at (10, 20).
void SetUpCameraLookingDown(CCamera& camera)
{
    // The zoom is not set here and stays at its default of 100, which puts the eye 100 above the
    // target.
    camera.SetYUp(true);
    camera.SetViewport(0, 0, 800, 600, 1.0f, 1000.0f);
    camera.ResetOrientation();
    camera.SetTarget(10.0f, 20.0f);
}
} // namespace

TEST(Camera, SmoothingTakesUpAShareOfThePendingInput)
{
    CCamera camera;
    camera.SetSmoothing(true, 0.3f);
    camera.AddZoom(100.0f, false);
    camera.Update(0.1f);
    // A third of 100 in 0.1 s of 0.3 s; 66.7 stays pending.
    EXPECT_NEAR(camera.GetZoom(), 133.333f, 1e-3f);
    EXPECT_NEAR(camera.GetLastZoomStep(), 33.333f, 1e-3f);
    EXPECT_TRUE(camera.IsMoving(66.6f, 0.01f));
    EXPECT_FALSE(camera.IsMoving(66.7f, 0.01f));
    // A third again, but of the 66.7 left: the steps shrink as the rest does.
    camera.Update(0.1f);
    EXPECT_NEAR(camera.GetLastZoomStep(), 22.222f, 1e-3f);

    // Without smoothing input applies at once.
    CCamera direct;
    direct.AddZoom(50.0f, true);
    EXPECT_FLOAT_EQ(direct.GetZoom(), 150.0f);
    EXPECT_FALSE(direct.IsMoving(0.001f, 0.001f));
}

TEST(Camera, YawAfterAStopIsTakenUpSlowlyThenFaster)
{
    CCamera camera;
    camera.SetSmoothing(true, 0.3f);
    // After a stop yaw is taken up over 8 s at first, not over the 0.3 s set above.
    camera.StopMotion();
    camera.AddRotation(0.0f, 1.0f, 0);
    camera.Update(0.1f);
    // 0.1 s of 8 s at first.
    EXPECT_NEAR(camera.GetYaw(), 0.0125f, 1e-5f);
    const float before = camera.GetYaw();
    // The view's commits before each drawing take no time: no speed-up.
    camera.Update(0.0f);
    camera.Update(0.0f);
    EXPECT_FLOAT_EQ(camera.GetYaw(), before);
    camera.Update(0.1f);
    const float second = camera.GetYaw() - before;
    // The 0.9875 left is now taken up over 8 x 0.97 = 7.76 s, giving about 0.01273. Had the two
    // updates of no time counted, the factor would have been applied three times and the step
    // would be about 0.01353.
    EXPECT_NEAR(second, (1.0f - 0.0125f) * 0.1f / (8.0f * 0.97f), 1e-5f);
    EXPECT_TRUE(camera.IsMoving(0.001f, 0.001f));
    camera.StopMotion();
    EXPECT_FALSE(camera.IsMoving(0.001f, 0.001f));
}

TEST(Camera, UpdateKeepsZoomPitchAndYawInTheirRanges)
{
    struct SCase { const char* name; float zoom; float pitch; float yaw; float zoomOut; float stepOut; float pitchOut; float yawOut; };
    // A zoom under 300 ends at 300.1, one over 15000 at 15000 itself. Yaw of -0.1 comes out as
    // 6.183 and 7 as 0.717. No pitch range is set in this test, so the default of 0 to a quarter
    // turn applies.
    const SCase cases[] = {
        {"zoom below the lower limit stops just above it", 200.0f, 0.5f, 1.0f, 300.1f, 0.0f, 0.5f, 1.0f},
        {"zoom above the upper limit stops at it", 16000.0f, 0.5f, 1.0f, 15000.0f, 0.0f, 0.5f, 1.0f},
        {"negative yaw wraps once", 400.0f, 0.5f, -0.1f, 400.0f, 0.0f, 0.5f, CAMERA_TEST_TWO_PI - 0.1f},
        {"yaw past a turn wraps once", 400.0f, 0.5f, 7.0f, 400.0f, 0.0f, 0.5f, 7.0f - CAMERA_TEST_TWO_PI},
        {"pitch clamped to the range", 400.0f, 2.0f, 1.0f, 400.0f, 0.0f, CAMERA_TEST_HALF_PI, 1.0f},
        {"negative pitch clamped", 400.0f, -0.5f, 1.0f, 400.0f, 0.0f, 0.0f, 1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCamera camera;
        camera.SetZoomRange(300.0f, 15000.0f);
        camera.SetZoom(c.zoom, false);
        camera.SetRotation(c.pitch, c.yaw);
        camera.Update(0.0f);
        EXPECT_NEAR(camera.GetZoom(), c.zoomOut, 1e-3f);
        EXPECT_FLOAT_EQ(camera.GetLastZoomStep(), c.stepOut);
        EXPECT_NEAR(camera.GetPitch(), c.pitchOut, 1e-6f);
        EXPECT_NEAR(camera.GetYaw(), c.yawOut, 1e-6f);
    }

    // A step that hits the limit reports 0; one inside reports itself.
    CCamera camera;
    camera.SetZoomRange(300.0f, 15000.0f);
    camera.SetZoom(400.0f, false);
    camera.AddZoom(-50.0f, true);
    EXPECT_FLOAT_EQ(camera.GetLastZoomStep(), -50.0f);
    // From 350 the zoom does move, by -49.9 to 300.1, yet the step reads 0: a caller cannot take
    // the way moved from it once a limit is hit.
    camera.AddZoom(-500.0f, true);
    EXPECT_NEAR(camera.GetZoom(), 300.1f, 1e-3f);
    EXPECT_FLOAT_EQ(camera.GetLastZoomStep(), 0.0f);
}

TEST(Camera, OrbitPlacesTheEyeRoundTheGroundTarget)
{
    // Straight down after ResetOrientation: above the target at the zoom's height.
    CCamera down;
    SetUpCameraLookingDown(down);
    ExpectCameraNear(CameraEyeOf(down), {10.0f, 100.0f, 20.0f});
    ExpectCameraNear(CameraTargetOf(down), {10.0f, 0.0f, 20.0f});

    CCamera camera;
    camera.SetYUp(true);
    camera.SetZoom(200.0f, false);
    camera.SetRotation(0.5f, 1.0f);
    camera.SetTarget(10.0f, 20.0f);
    // Length of the orbit's arm over the ground, about 175.5. The eye comes to about (104.83,
    // 95.89, 167.69).
    const float flat = 200.0f * std::cos(0.5f);
    ExpectCameraNear(CameraEyeOf(camera), {10.0f + flat * std::cos(1.0f), 200.0f * std::sin(0.5f), 20.0f + flat * std::sin(1.0f)});
    // The offset moves what is looked at, not the orbit.
    camera.SetTargetOffset(0.0f, 3.0f, 0.0f);
    camera.Update(0.0f);
    ExpectCameraNear(CameraTargetOf(camera), {10.0f, 3.0f, 20.0f});
}

TEST(Camera, MinimumHeightLiftsEyeAndTarget)
{
    CCamera camera;
    camera.SetYUp(true);
    camera.SetMinHeight(20.0f);
    // Zoom 100 at this pitch puts the eye at height 5.
    camera.SetRotation(std::asin(0.05f), 0.0f);
    camera.Update(0.0f);
    // Both are raised by the missing 15, so the view direction stays the same.
    EXPECT_NEAR(CameraEyeOf(camera).y, 20.0f, 1e-4f);
    EXPECT_NEAR(CameraTargetOf(camera).y, 15.0f, 1e-4f);
}

TEST(Camera, PicksTheGroundUnderTheScreen)
{
    CCamera camera;
    SetUpCameraLookingDown(camera);
    GFXVector2 ground;
    ASSERT_EQ(camera.PickGroundPoint2D(400, 300, &ground), S_OK);
    EXPECT_NEAR(ground.x, 10.0f, 1e-3f);
    EXPECT_NEAR(ground.y, 20.0f, 1e-3f);
    GFXVector3 point;
    // The 3D form gives ground coordinates with z = 0, even for a Y-up camera: not the world point
    // (10, 0, 20).
    ASSERT_EQ(camera.PickGroundPoint(400, 300, &point), S_OK);
    ExpectCameraNear(point, {10.0f, 20.0f, 0.0f});

    // Off the centre, at a slant: the pick finds the ground point drawn there.
    camera.SetZoom(300.0f, false);
    camera.SetRotation(0.8f, 2.0f);
    camera.Update(0.0f);
    GFXVector2 screen;
    camera.Project(&screen, GFXVector3{40.0f, 0.0f, 5.0f});
    // Project and pick must undo each other. The pixel is rounded to whole numbers, which is why
    // the ground point may be off by up to 1.5.
    ASSERT_EQ(camera.PickGroundPoint2D(int32_t(std::lround(screen.x)), int32_t(std::lround(screen.y)), &ground),
              S_OK);
    EXPECT_NEAR(ground.x, 40.0f, 1.5f);
    EXPECT_NEAR(ground.y, 5.0f, 1.5f);

    // Orthographic: along the view direction from the near plane.
    CCamera ortho;
    SetUpCameraLookingDown(ortho);
    ortho.SetOrthographic(true);
    ASSERT_EQ(ortho.PickGroundPoint2D(400, 300, &ground), S_OK);
    EXPECT_NEAR(ground.x, 10.0f, 1e-3f);
    EXPECT_NEAR(ground.y, 20.0f, 1e-3f);
}

TEST(Camera, PickFailsWhenTheRayMissesTheGround)
{
    // Level with the ground, looking along it: the centre ray is parallel.
    CCamera camera;
    SetUpCameraLookingDown(camera);
    // Pitch 0 puts the eye itself at ground height, as the height is the zoom times sin(pitch).
    camera.SetRotation(0.0f, 0.0f);
    camera.SetPitchRange(0.0f, CAMERA_TEST_HALF_PI);
    camera.Update(0.0f);
    GFXVector2 ground{7.0f, 7.0f};
    EXPECT_EQ(camera.PickGroundPoint2D(400, 300, &ground), E_FAIL);
    EXPECT_FLOAT_EQ(ground.x, 7.0f);
}

TEST(Camera, ZeroViewportOrZoomRangeKeepsThePreviousValues)
{
    CCamera camera;
    SetUpCameraLookingDown(camera);
    // No area in either direction: the aspect stays, and with it a finite
    // projection to build the frustum from.
    struct SSize { uint32_t width; uint32_t height; };
    for (const SSize size : {SSize{0, 600}, SSize{800, 0}, SSize{0, 0}}) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        camera.SetViewport(0, 0, size.width, size.height, 1.0f, 1000.0f);
        EXPECT_NEAR(camera.GetAspectRatio(), 800.0f / 600.0f, 1e-6f);
        camera.Update(0.0f);
        GFXMatrix projection;
        camera.GetProjectionMatrix(&projection);
        EXPECT_TRUE(std::isfinite(projection.m[0]));
    }
    // The last size tried was 0 x 0, so there is no viewport to map a pixel through. Both calls
    // must fail and leave their outputs at these marker values.
    GFXVector3 origin{1, 2, 3};
    GFXVector3 direction{4, 5, 6};
    EXPECT_EQ(camera.GetPickRay(10, 10, &origin, &direction), E_FAIL);
    ExpectCameraNear(origin, {1, 2, 3}, 0.0f);
    ExpectCameraNear(direction, {4, 5, 6}, 0.0f);
    GFXVector3 unprojected{1, 2, 3};
    EXPECT_EQ(camera.Unproject(&unprojected, GFXVector2{1.0f, 1.0f}, 0.5f), E_FAIL);
    ExpectCameraNear(unprojected, {1, 2, 3}, 0.0f);

    CCamera zoom;
    zoom.SetZoomRange(300.0f, 15000.0f);
    zoom.SetZoom(300.0f, true);
    // The fraction runs backwards: 1 at the nearest zoom, 0 at the farthest. A range with no width
    // also gives 0, where a division by it would not be finite.
    EXPECT_FLOAT_EQ(zoom.GetZoomFraction(), 1.0f);
    zoom.SetZoom(15000.0f, true);
    EXPECT_FLOAT_EQ(zoom.GetZoomFraction(), 0.0f);
    zoom.SetZoomRange(500.0f, 500.0f);
    EXPECT_FLOAT_EQ(zoom.GetZoomFraction(), 0.0f);
}

TEST(Camera, LeavingFreeModeOrbitsOnFromTheFreeView)
{
    CCamera camera;
    camera.SetYUp(true);
    camera.SetZoom(200.0f, false);
    camera.SetRotation(0.5f, 1.0f);
    camera.SetTarget(10.0f, 20.0f);
    EXPECT_TRUE(camera.SetFreeMode(true));
    EXPECT_TRUE(camera.IsFreeMode());
    EXPECT_FALSE(camera.SetFreeMode(false));
    // Nothing moved in free mode, so the orbit worked out from the view must be the one it was
    // entered with; the tolerances leave room for rounding.
    EXPECT_NEAR(camera.GetTargetX(), 10.0f, 1e-3f);
    EXPECT_NEAR(camera.GetTargetY(), 20.0f, 1e-3f);
    EXPECT_NEAR(camera.GetZoom(), 200.0f, 1e-3f);
    EXPECT_NEAR(camera.GetPitch(), 0.5f, 1e-4f);
    EXPECT_NEAR(camera.GetYaw(), 1.0f, 1e-4f);
}

TEST(Camera, FreePoseOfAnyLengthLooksAtItsEndWithTheSameUp)
{
    // The eye-to-target way as the direction: the target is its end, and the
    // view keeps the up the unit direction gives; only a view along the up
    // axis takes the other one.
    struct SCase { const char* name; GFXVector3 direction; GFXVector3 up; };
    // The oblique view ends at (1350, 50, 850), the one straight down at (1350, -550, -410). The
    // latter runs along the Y axis, which therefore cannot serve as up, and z takes its place.
    const SCase cases[] = {
        {"oblique", {0.0f, -1800.0f, 1260.0f}, {0.0f, 1.0f, 0.0f}},
        {"straight down", {0.0f, -2400.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCamera camera;
        camera.SetYUp(true);
        camera.SetFreeMode(true);
        const GFXVector3 eye{1350.0f, 1850.0f, -410.0f};
        camera.SetFreePose(eye, c.direction);
        ExpectCameraNear(CameraTargetOf(camera), GFXVec3Add(eye, c.direction));
        GFXVector3 up;
        ExpectCameraNear(*camera.GetUp(&up), c.up);
    }
}

TEST(Camera, FliesAlongAPathAndStopsAtItsEnd)
{
    for (int32_t straight : {0, 1}) {
        SCOPED_TRACE(straight);
        CCamera camera;
        camera.SetYUp(true);
        camera.SetFreeMode(true);
        camera.SetFreePose(GFXVector3{0.0f, 100.0f, 0.0f}, GFXVector3{1.0f, 0.0f, 0.0f});
        ICatmullRomSplineMotionPath* path =
            camera.FlyTo(GFXVector3{100.0f, 100.0f, 0.0f}, GFXVector3{1.0f, 0.0f, 0.0f}, 2.0f, straight);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->GetPointCount(), straight != 0 ? 4u : 6u);
        EXPECT_FALSE(camera.IsPathFinished());
        camera.Update(1.0f);
        EXPECT_TRUE(camera.IsMoving(0.001f, 0.001f));
        GFXVector3 position;
        GFXVector3 direction;
        camera.GetFreePose(&position, &direction);
        // One of two seconds is half the way, x = 50. The curve need not be exactly there, hence
        // its wider tolerance of 5.
        EXPECT_NEAR(position.x, 50.0f, straight != 0 ? 1e-3f : 5.0f);
        EXPECT_NEAR(position.y, 100.0f, 1e-3f);
        ExpectCameraNear(CameraEyeOf(camera), position);
        // 2.5 s in all for a flight of 2 s: the pose stops at the end and does not run past it.
        // The camera lets go of the path here, so the borrowed pointer must not be used
        // afterwards.
        camera.Update(1.5f);
        camera.GetFreePose(&position, &direction);
        ExpectCameraNear(position, {100.0f, 100.0f, 0.0f});
        EXPECT_TRUE(camera.IsPathFinished());
        EXPECT_EQ(camera.GetMotionPath(), nullptr);
        EXPECT_FALSE(camera.IsMoving(0.001f, 0.001f));
    }

    // Already there: only the direction turns, and no path is made.
    CCamera camera;
    camera.SetFreeMode(true);
    camera.SetFreePose(GFXVector3{5.0f, 5.0f, 5.0f}, GFXVector3{1.0f, 0.0f, 0.0f});
    // Here null is no failure: 0.00005 counts as no distance, and the new direction is set at
    // once.
    EXPECT_EQ(camera.FlyTo(GFXVector3{5.0f, 5.00005f, 5.0f}, GFXVector3{0.0f, 0.0f, 1.0f}, 2.0f, 0), nullptr);
    GFXVector3 position;
    GFXVector3 direction;
    camera.GetFreePose(&position, &direction);
    ExpectCameraNear(direction, {0.0f, 0.0f, 1.0f});
}

TEST(Camera, HandedInPathIsFlownAsACurveAfterAStraightFlyTo)
{
    CCamera camera;
    camera.SetFreeMode(true);
    camera.SetFreePose(GFXVector3{0.0f, 0.0f, 0.0f}, GFXVector3{1.0f, 0.0f, 0.0f});
    // The straight setting of this flight must not carry over to the path handed in next.
    ASSERT_NE(camera.FlyTo(GFXVector3{10.0f, 0.0f, 0.0f}, GFXVector3{1.0f, 0.0f, 0.0f}, 1.0f, 1), nullptr);
    ICatmullRomSplineMotionPath* path = CreateCatmullRomSplineMotionPath();
    ASSERT_NE(path, nullptr);
    // The first and last points are not flown to; they share their neighbours' times and shape the
    // curve at its ends, as a Catmull-Rom span needs a point on either side. The flight runs from
    // the second point at 0 s over (5, 5, 0) at 1 s to (10, 0, 0) at 2 s.
    path->AddPoint(GFXVector3{0.0f, -1.0f, 0.0f}, 0.0f);
    path->AddPoint(GFXVector3{0.0f, 0.0f, 0.0f}, 0.0f);
    path->AddPoint(GFXVector3{5.0f, 5.0f, 0.0f}, 1.0f);
    path->AddPoint(GFXVector3{10.0f, 0.0f, 0.0f}, 2.0f);
    path->AddPoint(GFXVector3{11.0f, 0.0f, 0.0f}, 2.0f);
    camera.SetMotionPath(path);   // the camera takes the reference over
    camera.Update(1.0f);
    GFXVector3 position;
    camera.GetFreePose(&position, nullptr);
    // On the curve's second key, not half-way along a line.
    ExpectCameraNear(position, {5.0f, 5.0f, 0.0f});
}

TEST(Camera, FlightWithoutDurationArrivesAtOnce)
{
    CCamera camera;
    camera.SetFreeMode(true);
    camera.SetFreePose(GFXVector3{0.0f, 50.0f, 0.0f}, GFXVector3{1.0f, 0.0f, 0.0f});
    // A path is made even for no duration. The pose stays at the start until the next Update,
    // which goes straight to the end.
    ASSERT_NE(camera.FlyTo(GFXVector3{30.0f, 50.0f, 0.0f}, GFXVector3{1.0f, 0.0f, 0.0f}, 0.0f, 0), nullptr);
    GFXVector3 position;
    camera.GetFreePose(&position, nullptr);
    ExpectCameraNear(position, {0.0f, 50.0f, 0.0f});
    camera.Update(0.1f);
    camera.GetFreePose(&position, nullptr);
    ExpectCameraNear(position, {30.0f, 50.0f, 0.0f});
    EXPECT_TRUE(camera.IsPathFinished());
}

TEST(Camera, LimitBoxKeepsTheTargetInside)
{
    CCamera camera;
    CBoundingBox box;
    box.InitFromMinMax(GFXVector3{0.0f, 0.0f, 0.0f}, GFXVector3{50.0f, 40.0f, 0.0f});
    camera.SetLimitBox(&box);
    // The box limits the pair passed to SetTarget: 70 is held at 50 and -5 at 0, at once and
    // without an Update.
    camera.SetTarget(70.0f, -5.0f);
    EXPECT_FLOAT_EQ(camera.GetTargetX(), 50.0f);
    EXPECT_FLOAT_EQ(camera.GetTargetY(), 0.0f);
    camera.SetLimitBox(nullptr);
    camera.SetTarget(70.0f, -5.0f);
    EXPECT_FLOAT_EQ(camera.GetTargetX(), 70.0f);
    EXPECT_NE(camera.GetMatrix(CAMERA_MATRIX_VIEW), nullptr);
    EXPECT_EQ(camera.GetMatrix(1), nullptr);
}

// GoogleTest does not let TEST and TEST_F share a suite name, so the tests that need the draw
// manager have a fixture with a name of its own.
class CameraDrawManagerTest : public NullDrawManagerTest
{
};

TEST_F(CameraDrawManagerTest, RenderCopyServesTheGraphicsThreadUntilTheNextSync)
{
    CCamera camera(true);
    // Without a graphics thread the camera draws itself.
    EXPECT_EQ(camera.GetRenderCamera(), &camera);
    drawManager.SetGraphicsThreadEnabled(true);
    ICamera* copy = camera.GetRenderCamera();
    ASSERT_NE(copy, &camera);

    camera.SetYUp(true);
    camera.SetFreeMode(true);
    camera.SetFreePose(GFXVector3{0.0f, 10.0f, 0.0f}, GFXVector3{1.0f, 0.0f, 0.0f});
    ICatmullRomSplineMotionPath* path =
        camera.FlyTo(GFXVector3{10.0f, 10.0f, 0.0f}, GFXVector3{1.0f, 0.0f, 0.0f}, 1.0f, 0);
    ASSERT_NE(path, nullptr);
    // Update hands a state over, and SyncRenderCopy takes it into the copy. Until then the copy
    // keeps its old eye, so what the graphics thread draws with does not change under it.
    camera.Update(0.0f);
    EXPECT_NE(CameraEyeOf(*copy).y, 10.0f);
    camera.SyncRenderCopy();
    ExpectCameraNear(CameraEyeOf(*copy), CameraEyeOf(camera));
    EXPECT_TRUE(copy->IsFreeMode());
    // The copy holds the path with a reference of its own, as does the state
    // the last Update handed over.
    EXPECT_EQ(path->GetRefCount(), 3);
    camera.SetFreePose(GFXVector3{0.0f, 30.0f, 0.0f}, GFXVector3{1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(CameraEyeOf(*copy).y, 10.0f, 1e-4f);
    // The new pose updates the camera, which hands over a state without the
    // path: the copy's reference is the last.
    EXPECT_EQ(path->GetRefCount(), 1);
    // The copy takes the state without the path and gives up the last reference, so path must not
    // be used after this.
    camera.SyncRenderCopy();
    EXPECT_NEAR(CameraEyeOf(*copy).y, 30.0f, 1e-4f);
    drawManager.SetGraphicsThreadEnabled(false);
}

TEST_F(CameraDrawManagerTest, CommitViewHandsTheMatricesToTheRenderer)
{
    ASSERT_EQ(Start(), S_OK);
    CCamera camera;
    SetUpCameraLookingDown(camera);
    camera.CommitView(true);
    GFXMatrix view;
    GFXMatrix projection;
    SmartPtr<IRenderer> renderer;
    renderer.Attach(drawManager.GetRenderer());
    ASSERT_TRUE(renderer);
    ASSERT_EQ(renderer->GetTransform(GFXTS_VIEW, &view), S_OK);
    ASSERT_EQ(renderer->GetTransform(GFXTS_PROJECTION, &projection), S_OK);
    // Exact equality: the renderer must hold the camera's own matrices, not ones worked out again.
    EXPECT_TRUE(view == *camera.GetMatrix(CAMERA_MATRIX_VIEW));
    EXPECT_TRUE(projection == *camera.GetMatrix(CAMERA_MATRIX_PROJECTION));

    // Not immediate: a draw task.
    const uint32_t added = drawManager.GetTasksAdded();
    camera.CommitView(false);
    EXPECT_EQ(drawManager.GetTasksAdded(), added + 1);
}
