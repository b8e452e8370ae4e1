#pragma once

#include "engine/Batching/ModelBatch.h"
#include "engine/Core/SmartPtr.h"

#include <cstdint>

class CCutScene;
class CSceneViewWindow;

// The trees of --batch: one model batch of the tree model and a node for
// every tree, each adding its copy to the batch when it is drawn (so trees
// out of the camera's view add none). The batch is the program's own, or
// with --game-batch the game's (COrvaneModelBatch).
struct SAnimCheckTrees
{
    SmartPtr<CModelBatch> batch;
    uint32_t count = 0;
};

// count trees in rows behind the stage, turned and sized by the project's
// generator with a fixed seed, lit as the cut scene lights its models.
// False, with an ERROR line, when the batch cannot be made.
bool PlantAnimCheckTrees(uint32_t count, bool gameBatch, CSceneViewWindow& window, const CCutScene& cutScene,
                         SAnimCheckTrees& trees);
