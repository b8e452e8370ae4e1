#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SAnimCheckOptions
{
    std::string installFolder;
    std::string pngPrefix;              // DIR/walker: DIR/walker_45.png for frame 45
    std::vector<uint32_t> pngFrames;    // the frames saved, ascending
    uint32_t lastFrame = 180;           // frames 0 .. lastFrame are drawn, 1/30 s apart
    std::string cutScene = "WalkerScene";
    std::string camera;                 // empty: the cut scene's active camera
    bool report = false;                // the core's statistics and the walker's annotations
    bool skeleton = false;              // the characters' skeleton lines
    bool normals = false;               // the characters' normal lines
    bool graphicsThread = false;        // as the game's -GFXTHREAD
    uint32_t batch = 0;                 // trees drawn through one model batch
    int32_t method = 1;                 // 2: the caps switch forcing shader instancing
    bool gameBatch = false;             // the trees through the game's model batch and effect
    uint32_t characters = 1;            // walkers on the stage
    std::vector<std::string> models;    // data names of more animation files, each a node beside the stage
};

// Starts the display, the resource folders and the draw manager as the
// game does, loads the definitions, builds the cut scene in a model view
// window with CreateCutScene, gives the walker its sword and its queue (the
// walk as a loop of 3, the attack, then random idles) and draws the window
// in steps of 1/30 s: a line for every annotation the walker crosses, the
// frames asked for as PNGs. 0 when every step worked, 1 otherwise (the
// reason in an ERROR line). Files of --model that cannot be loaded are
// logged and left out: the run goes on.
int RunAnimCheck(const SAnimCheckOptions& options);
