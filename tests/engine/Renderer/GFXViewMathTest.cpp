/*
 * Checks the view and projection helpers by sending world points to the screen and back, and the
 * plane test by meeting a line with the ground. Project and Unproject take the same viewport,
 * projection and view, so each case also tests that one undoes the other.
 */
#include "engine/Renderer/GFXViewMath.h"
#include "engine/Renderer/GFXTypes.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(GFXViewMath, ProjectionsMapTheViewVolumeOntoTheViewport)
{
    // Looking along +x from the origin, y up: left-handed, so +z is to the left.
    const GFXMatrix view = GFXMatrixLookAtLH(GFXVector3{0, 0, 0}, GFXVector3{1, 0, 0}, GFXVector3{0, 1, 0});
    GFXViewport viewport;
    viewport.width = 200;
    viewport.height = 100;
    const float halfAngle = std::atan(1.0f);   // a 90-degree vertical field
    struct SCase { const char* name; GFXMatrix projection; GFXVector3 point; GFXVector3 screen; };
    // At depth 10 the 90-degree field reaches 10 units up, so the point with y = 10 lands on the
    // top edge, and the aspect of 2 doubles that to 20 sideways. The depth there is 101 x (10 - 1)
    // / (100 x 10) = 0.909. The orthographic depth is linear instead: 25 / 50 = 0.5.
    const SCase cases[] = {
        {"centre of the near plane", GFXMatrixPerspectiveFovLH(2.0f * halfAngle, 2.0f, 1.0f, 101.0f), {1, 0, 0},
         {100, 50, 0}},
        {"centre of the far plane", GFXMatrixPerspectiveFovLH(2.0f * halfAngle, 2.0f, 1.0f, 101.0f), {101, 0, 0},
         {100, 50, 1}},
        {"top edge at 45 degrees", GFXMatrixPerspectiveFovLH(2.0f * halfAngle, 2.0f, 1.0f, 101.0f), {10, 10, 0},
         {100, 0, 0.909f}},
        {"right edge, half the width in z", GFXMatrixPerspectiveFovLH(2.0f * halfAngle, 2.0f, 1.0f, 101.0f),
         {10, 0, -20}, {200, 50, 0.909f}},
        {"orthographic corner", GFXMatrixOrthoLH(40.0f, 20.0f, 0.0f, 50.0f), {25, 10, -20}, {200, 0, 0.5f}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GFXVector3 screen = GFXVec3Project(c.point, viewport, c.projection, view);
        EXPECT_NEAR(screen.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(screen.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(screen.z, c.screen.z, 1e-5f);
        GFXVector3 back;
        ASSERT_TRUE(GFXVec3Unproject(&back, screen, viewport, c.projection, view));
        // The way back needs a wider tolerance. Near the far plane at 101, one unit of distance
        // changes the screen depth by only about 0.0001, so rounding errors grow.
        EXPECT_NEAR(back.x, c.point.x, 1e-2f);
        EXPECT_NEAR(back.y, c.point.y, 1e-2f);
        EXPECT_NEAR(back.z, c.point.z, 1e-2f);
    }
}

TEST(GFXViewMath, PlaneMeetsTheWholeLine)
{
    const GFXVector4 ground{0, 1, 0, 0};
    GFXVector3 hit{9, 9, 9};
    // Both points above the plane: the line still meets it beyond them.
    ASSERT_TRUE(GFXPlaneIntersectLine(&hit, ground, GFXVector3{0, 4, 0}, GFXVector3{1, 2, 0}));
    // From (0, 4) to (1, 2) the line falls 2 for each step in x, so it reaches y = 0 at x = 2,
    // twice as far as the second point.
    EXPECT_FLOAT_EQ(hit.x, 2.0f);
    EXPECT_FLOAT_EQ(hit.y, 0.0f);
    hit = GFXVector3{9, 9, 9};
    // Both points have y = 4, so the line runs parallel to the plane. The call fails and leaves
    // hit as it was.
    EXPECT_FALSE(GFXPlaneIntersectLine(&hit, ground, GFXVector3{0, 4, 0}, GFXVector3{5, 4, 1}));
    EXPECT_FLOAT_EQ(hit.x, 9.0f);
}
