#pragma once

#include "game/Defs/DefValueTypes.h"

// The distance fog every map view draws with (process-wide): its colour,
// which a blend carries to a new colour, and its near and far plane factors
// (multiplied by the camera's distance to its target) and maximum
// interpolation. Defaults: colour (0.684, 0.816, 1.0, 1.0), near 1.5, far
// 5.0, interpolation 0.8.
//
// The map views change it on the game thread; what a frame draws with is
// the copy PublishDistanceFogFrame took as the frame was handed over
// (GetDistanceFogFrame), so a graphics thread never reads a change half
// made.
//
// Threads: the setters and the live getters on the game thread;
// GetDistanceFogFrame anywhere (under its own lock).

// Under 0.0001 seconds the colour is taken at once and a running blend
// stops; otherwise a blend from the colour now to this one starts, taking
// that many seconds of UpdateDistanceFogColor.
void SetDistanceFogColor(const SDefColor& color, float seconds);
// Moves a running blend on by the elapsed seconds; it ends once its
// progress passes 0.9999. Nothing while no blend runs.
void UpdateDistanceFogColor(float seconds);
bool IsFogFadeRunning();
SDefColor GetFogColor();

// Add the amount to the plane's factor and log "Adjusted Distance Fog Near
// Plane to %f." or "Adjusted Distance Fog Far Plane to %f.".
void AdjustDistanceFogNearPlane(float amount);
void AdjustDistanceFogFarPlane(float amount);
// Both factors at once (the world map view's choice by camera pitch and
// zoom).
void SetDistanceFogPlanes(float nearPlane, float farPlane);
float GetFogNearPlane();
float GetFogFarPlane();
float GetFogMaxInterpolation();

// What one frame draws with.
struct SDistanceFogFrame
{
    SDefColor color;
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
    float maxInterpolation = 0.0f;
};
// The live values become the frame's: called as each frame is handed over.
void PublishDistanceFogFrame();
SDistanceFogFrame GetDistanceFogFrame();

// Back to the defaults, no blend running (a new run, the tests); the
// frame's copy too.
void ResetDistanceFog();
