#pragma once

#include <cstdint>

class ICamera;

// scenecheck's camera script, in fixed steps of SCENE_CHECK_STEP seconds:
// the camera flies a Catmull-Rom path in free mode from high over a corner
// of the map down toward its middle; once the path is finished it orbits
// the ground point it looks at, each step asking for a little more yaw and
// a little less zoom, which the camera's smoothing takes up over time.
constexpr float SCENE_CHECK_STEP = 1.0f / 30.0f;

// Perspective for a back buffer of width x height, Y up, free mode on the
// path's start. False, with an ERROR line, when the path cannot be made.
bool StartSceneCheckCamera(ICamera& camera, int32_t width, int32_t height);
// Before the scene's update of a step: the switch to orbiting once the
// path is done, the orbit's input. "flight" or "orbit" for the frame line.
const char* StepSceneCheckCamera(ICamera& camera);
