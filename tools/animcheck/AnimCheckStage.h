#pragma once

#include "engine/Core/SmartPtr.h"
#include "tools/animcheck/AnimCheckQueue.h"
#include "tools/animcheck/AnimCheckTrees.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAnimationNode;
class CAnimCheckEvents;
class CCutScene;
class CSceneViewWindow;
class CScene;
struct SAnimCheckOptions;

// What animcheck stages: the cut scene attached to a model view window of
// the back buffer's size, its walker with a sword on "Hand_R" and its
// queue, more walkers in a row behind it (--characters), the trees of the
// model batch (--batch) and the nodes of further animation files (--model).
struct SAnimCheckStage
{
    std::unique_ptr<CSceneViewWindow> window;
    SmartPtr<CCutScene> cutScene;
    std::vector<SmartPtr<CAnimationNode>> characters;   // [0]: the cut scene's walker
    std::vector<SmartPtr<CAnimationNode>> models;       // --model's, loaded
    SAnimCheckTrees trees;                              // --batch's
    SAnimCheckSchedule schedule;                        // the walkers' queue
    uint32_t modelsRefused = 0;                         // --model files that did not load
};

// Builds the stage for a back buffer of width x height; the annotations of
// the first walker go to events. False, with an ERROR line, when the cut
// scene, its walker or the sword cannot be made; a --model file that cannot
// be loaded is logged and left out.
bool BuildAnimCheckStage(const SAnimCheckOptions& options, int32_t width, int32_t height, CAnimCheckEvents& events,
                         SAnimCheckStage& stage);
// Borrowed; null before the stage is built.
CScene* GetAnimCheckScene(const SAnimCheckStage& stage);
// The window, the cut scene and the nodes let go of (after the graphics
// thread stopped).
void ReleaseAnimCheckStage(SAnimCheckStage& stage);
