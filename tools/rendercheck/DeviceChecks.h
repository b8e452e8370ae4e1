#pragma once

// The display device's own checks, below the renderer: opens a window,
// starts the OpenGL device on it, clears the back buffer to a known colour,
// reads it back and presents one frame, then runs the draw checks
// (DrawChecks.h). Prints the monitors, renderer, samples and display modes
// and one "OK: " or "FAIL: " line a check; 0 when every check passed, else 1.
int RunDeviceChecks();
