#include "tools/scenecheck/SceneCheckCamera.h"

#include "engine/Core/DebugLog.h"
#include "engine/ICamera.h"
#include "engine/ICatmullRomSplineMotionPath.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXViewMath.h"

namespace
{
constexpr float FIELD_OF_VIEW = 0.7853982f;   // radians
constexpr float NEAR_PLANE = 1.0f;
constexpr float FAR_PLANE = 800.0f;

// The flight: the first and last points only shape its ends; key times in
// seconds.
struct SPathPoint
{
    GFXVector3 point;
    float time;
};
const SPathPoint FLIGHT[] = {
    {{-60.0f, 200.0f, -60.0f}, 0.0f}, {{-20.0f, 160.0f, -20.0f}, 0.0f}, {{40.0f, 110.0f, 30.0f}, 0.5f},
    {{90.0f, 75.0f, 60.0f}, 1.0f},    {{120.0f, 55.0f, 80.0f}, 1.5f},   {{140.0f, 40.0f, 95.0f}, 1.5f},
};

// The orbit's input each step, and how long the smoothing takes it up.
constexpr float ORBIT_YAW_STEP = 0.03f;     // radians
constexpr float ORBIT_ZOOM_STEP = -0.8f;    // world units
constexpr float ORBIT_SMOOTHING = 0.5f;     // seconds
} // namespace

bool StartSceneCheckCamera(ICamera& camera, int32_t width, int32_t height)
{
    camera.SetYUp(true);
    camera.SetViewport(0, 0, uint32_t(width), uint32_t(height), NEAR_PLANE, FAR_PLANE);
    camera.SetPerspective(FIELD_OF_VIEW, height > 0 ? float(width) / float(height) : 1.0f, NEAR_PLANE, FAR_PLANE);
    camera.SetZoomRange(20.0f, 400.0f);
    camera.SetFreeMode(true);
    // The path moves the free position to its start; the view along its
    // lead-in is set first (a pose drops any path).
    const GFXVector3 leadIn = GFXVec3Subtract(FLIGHT[1].point, FLIGHT[0].point);
    camera.SetFreePose(FLIGHT[1].point, GFXVec3Normalize(leadIn));
    ICatmullRomSplineMotionPath* path = CreateCatmullRomSplineMotionPath();
    if (path == nullptr) {
        EchoDebugMessage("ERROR: scenecheck: the camera's path could not be made");
        return false;
    }
    for (const SPathPoint& point : FLIGHT) {
        path->AddPoint(point.point, point.time);
    }
    // The camera takes over the reference.
    camera.SetMotionPath(path);
    camera.Update(0.0f);
    return true;
}

const char* StepSceneCheckCamera(ICamera& camera)
{
    if (camera.IsFreeMode()) {
        if (!camera.IsPathFinished()) {
            return "flight";
        }
        // Where the flight ended becomes the orbit's pose round the ground
        // point it looks at.
        camera.SetFreeMode(false);
        camera.SetSmoothing(true, ORBIT_SMOOTHING);
    }
    camera.AddRotation(0.0f, ORBIT_YAW_STEP, 0);
    camera.AddZoom(ORBIT_ZOOM_STEP, false);
    return "orbit";
}
