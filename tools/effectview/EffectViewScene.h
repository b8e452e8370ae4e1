#pragma once

#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <memory>

class CQuadBatch;
class CScene;
struct SToolGraphics;

// The stage effectview draws its effect on, built as a map view builds its
// scene: a fixed camera looking down at the ground from the south, a
// textured ground quad of GROUND_EXTENT units a side centred at the origin
// (a map tile is 100 units), the quads drawn in the batch pass, then the
// effect renderer's render sets of this scene, back to front.
struct SEffectViewScene
{
    std::unique_ptr<CScene> scene;
    SmartPtr<CQuadBatch> ground;
};

constexpr float EFFECT_VIEW_GROUND_EXTENT = 240.0f;

// False, with an ERROR line, when the scene or the ground's batch cannot be
// made.
bool BuildEffectViewScene(int32_t width, int32_t height, SEffectViewScene& built);
// One frame of the scene, its tree built as a model view window builds it
// (the window's view node over the scene's visible nodes) and drawn by
// DrawToolFrame. False, with an ERROR line, when no node or frame came of it.
bool DrawEffectViewFrame(SToolGraphics& graphics, SEffectViewScene& built);

// The scene and the batch let go of (after the graphics thread stopped).
void ReleaseEffectViewScene(SEffectViewScene& built);
