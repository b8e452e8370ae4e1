#pragma once

#include "game/Defs/DefValueTypes.h"

// The distance fog every map view draws with (process-wide): its colour,
// which a fade carries to a new colour over time, and its near and far
// plane factors (multiplied by the camera's distance to its target) and
// maximum interpolation. Defaults: colour (0.684, 0.816, 1.0, 1.0), near
// 1.5, far 5.0, interpolation 0.8.
//
// Threads: the game thread.

// Under 0.0001 seconds the colour is taken at once and a running fade
// stops; otherwise a fade from the colour now to this one starts.
void SetFadeColor(const SDefColor& color, float seconds);
// Moves a running fade on by step (a share of the whole fade, the progress
// capped at 1); the fade ends once its progress passes 0.9999. Nothing
// while no fade runs.
void UpdateFade(float step);
bool IsFogFadeRunning();
SDefColor GetFogColor();

// Add the amount to the plane's factor and log "Adjusted Distance Fog Near
// Plane to %f." or "Adjusted Distance Fog Far Plane to %f.".
void AdjustFogNear(float amount);
void AdjustFogFar(float amount);
float GetFogNearPlane();
float GetFogFarPlane();
float GetFogMaxInterpolation();

// Back to the defaults, no fade running (a new run, the tests).
void ResetDistanceFog();
