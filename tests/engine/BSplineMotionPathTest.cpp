/*
 * Checks the B-spline motion path: finding the curve piece for a time, editing the points, and
 * drawing. Most tests use points on a straight line one unit apart, where the expected x can be
 * worked out by hand. The outputs are often preset to odd values, which tells a written zero from
 * an output left alone.
 */
#include "engine/BSplineMotionPath.h"
#include "engine/Core/SmartPtr.h"
#include "platform/gfx/NullGfxDevice.h"

#include <gtest/gtest.h>

namespace
{
// Points at x = 0, 1, 2, ...: on a straight line the spline's x is
// stretch - 1 + u, which shows both the stretch and u.
SmartPtr<CBSplineMotionPath> MakeBSplineLine(int count, float duration = 1.0f)
{
    SmartPtr<CBSplineMotionPath> path(new CBSplineMotionPath());
    for (int i = 0; i < count; ++i) {
        path->AddPoint(GFXVector3{float(i), 0.0f, 0.0f}, duration);
    }
    return path;
}
} // namespace

// A stretch s takes points s - 2 to s + 1, so five points give stretches 2 and 3. Time 2.5 is
// stretch 2 at u 0.5, x = 2 - 1 + 0.5 = 1.5. Times before 2 are held at its start, x = 1, and
// times from 4 to 5 at the end of stretch 3, x = 3.
TEST(BSplineMotionPath, TimeFindsItsStretch)
{
    SmartPtr<CBSplineMotionPath> path = MakeBSplineLine(5);
    EXPECT_FLOAT_EQ(path->GetDuration(), 5.0f);
    struct SCase { const char* name; float time; float x; };
    const SCase cases[] = {
        {"stretch 2 at u 0.5", 2.5f, 1.5f},
        {"stretch 3 at u 0.5", 3.5f, 2.5f},
        // No stretch of their own: the nearest one's start or end.
        {"within the first duration", 0.5f, 1.0f},
        {"within the second duration", 1.5f, 1.0f},
        {"within the last duration", 4.5f, 3.0f},
        {"past the end: the origin", 5.5f, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        GFXVector3 position{9, 9, 9};
        GFXVector3 direction;
        path->Evaluate(c.time, &position, &direction);
        EXPECT_NEAR(position.x, c.x, 1e-5f);
        EXPECT_FLOAT_EQ(position.y, 0.0f);
        // An x of 0 marks the case past the end, where no direction is expected.
        if (c.x != 0.0f) {
            EXPECT_NEAR(direction.x, 1.0f, 1e-5f);
        }
    }
}

TEST(BSplineMotionPath, PathsWithoutAStretchGiveTheOrigin)
{
    // Three points have no stretch to read: nothing outside the points is touched.
    SmartPtr<CBSplineMotionPath> path = MakeBSplineLine(3);
    GFXVector3 position{9, 9, 9};
    GFXVector3 direction{7, 7, 7};
    path->Evaluate(1.5f, &position, &direction);
    EXPECT_FLOAT_EQ(position.x, 0.0f);
    // The position is set to the origin, but the direction keeps what the caller had in it.
    EXPECT_FLOAT_EQ(direction.x, 7.0f);
}

TEST(BSplineMotionPath, RemovingAndReversingPointsKeepsTheDurations)
{
    SmartPtr<CBSplineMotionPath> path(new CBSplineMotionPath());
    for (int i = 0; i < 4; ++i) {
        path->AddPoint(GFXVector3{float(i), 0.0f, 0.0f}, float(i + 1));
    }
    // Each duration travels with its point: x becomes 3, 2, 1, 0 with durations 4, 3, 2, 1.
    // Removing the last takes 1 from the total of 10.
    path->Reverse();
    GFXVector3 first;
    path->GetPoint(0, &first);
    EXPECT_FLOAT_EQ(first.x, 3.0f);
    // The last point now is the first added, with duration 1.
    path->RemoveLastPoints(1);
    EXPECT_FLOAT_EQ(path->GetDuration(), 9.0f);
    // Asking for more than the three points left empties the path.
    path->RemoveLastPoints(10);
    EXPECT_EQ(path->GetPointCount(), 0u);
    EXPECT_NEAR(path->GetDuration(), 0.0f, 1e-6f);
    GFXVector3 untouched{5, 5, 5};
    // An index past the end leaves the output as it was.
    path->GetPoint(0, &untouched);
    EXPECT_FLOAT_EQ(untouched.x, 5.0f);
}

TEST(BSplineMotionPath, DrawsTenSamplesAStretchAsALineStrip)
{
    platform::CNullGfxDevice* device = new platform::CNullGfxDevice();
    platform::D3DPRESENT_PARAMETERS parameters;
    parameters.BackBufferWidth = 64;
    parameters.BackBufferHeight = 32;
    ASSERT_EQ(device->CreateWithParameters(parameters, platform::D3DCREATE_HARDWARE_VERTEXPROCESSING), S_OK);

    // Four points are too few to draw.
    MakeBSplineLine(4)->Draw(device);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE_UP).count, 0u);

    SmartPtr<CBSplineMotionPath> path = MakeBSplineLine(7);
    path->Draw(device);
    // Seven points give four stretches, 4 x 10 = 40 vertices; a line strip of 40 vertices has 39
    // lines. The last argument checked below is the vertex stride in bytes.
    EXPECT_EQ(path->GetLineVertexCount(), 40u);
    const platform::SNullGfxCallRecord& draw = device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE_UP);
    ASSERT_EQ(draw.count, 1u);
    EXPECT_EQ(draw.args[0], uint32_t(platform::D3DPT_LINESTRIP));
    EXPECT_EQ(draw.args[1], 39u);
    EXPECT_EQ(draw.args[3], 16u);
    device->Release();
}
