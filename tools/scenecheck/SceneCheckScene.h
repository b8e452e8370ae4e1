#pragma once

#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <memory>

class CBillboardBatch;
class CQuadBatch;
class CScene;

// The scene scenecheck draws, built as a map view builds its own: a tiled
// background behind everything, a ground grid, and a quad tree of 64 x 64
// cells under which the items stand, each adding a billboard or a quad to
// a batch when drawn. Every 16th item is a deferred (blended) billboard of
// a batch of its own; every 500th shows its debug box. Item places, sizes
// and colours come from the project's generator with seed 1: every run
// builds the same scene.
struct SSceneCheckScene
{
    std::unique_ptr<CScene> scene;
    SmartPtr<CBillboardBatch> billboards;   // the items' billboards
    SmartPtr<CBillboardBatch> glass;        // the deferred items'
    SmartPtr<CQuadBatch> quads;
    uint32_t itemCount = 0;
    uint32_t deferredCount = 0;
    uint32_t boxCount = 0;
};

// The world's extent: 64 cells of this many units along x and z.
constexpr int32_t SCENE_CHECK_CELLS = 64;
constexpr float SCENE_CHECK_CELL_SIZE = 4.0f;

// Builds the scene for a back buffer of width x height with items items.
// The batches take the method the shared vertex-shader version gives, so
// it must be set before. False, with an ERROR line, when a batch or the
// scene cannot be made.
bool BuildSceneCheckScene(uint32_t items, int32_t width, int32_t height, SSceneCheckScene& built);
// The scene and the batches let go of (after the graphics thread stopped).
void ReleaseSceneCheckScene(SSceneCheckScene& built);
