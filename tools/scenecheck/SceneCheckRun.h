#pragma once

#include "tools/scenecheck/SceneCheckPost.h"

#include <cstdint>
#include <string>
#include <vector>

struct SSceneCheckOptions
{
    std::string installFolder;
    std::string pngPrefix;            // DIR/scene: DIR/scene_30.png for frame 30
    std::vector<uint32_t> pngFrames;  // the frames saved, ascending
    uint32_t lastFrame = 90;          // frames 0 .. lastFrame are drawn
    uint32_t nodes = 10000;           // items under the quad tree
    int32_t method = 1;               // 2: the caps switch forcing shader instancing
    bool graphicsThread = false;      // as the game's -GFXTHREAD
    std::string post = "none";        // none, blur, sepia or both
    std::vector<SSceneCheckEffect> effects;   // --post's and --effect's, in the order added
    std::vector<SSceneCheckUIValue> uiValues; // set from another thread after the effects
    std::string textureFromScene;     // a PNG of the scene drawn into a texture, or empty
};

// Starts the display, the resource folders and the draw manager as the
// game does, builds the scene and draws it as the model view window does
// (a DXSAS draw node with the scene as its render context, filled each
// frame by BuildSceneDrawTree), the camera in fixed steps; prints a line a
// frame and saves the frames asked for. 0 when every step worked, 1
// otherwise (the reason in an ERROR line).
int RunSceneCheck(const SSceneCheckOptions& options);
