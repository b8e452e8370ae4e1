#pragma once

#include <cstdint>
#include <string>

struct SDrawCheckOptions
{
    std::string installFolder;
    std::string pngPrefix;          // DIR/draw: DIR/draw_40.png, DIR/draw_40_checker.png
    uint32_t frames = 40;
    bool graphicsThread = false;    // as the game's -GFXTHREAD
    uint32_t loseDeviceAt = 0;      // the frame whose present finds the device lost; 0 for none
};

// Starts the display, the resource folders and the draw manager as the game
// does, draws the frames in fixed steps, saves the last frame's screenshot
// and the checker's rectangle, and shuts down. 0 when every step worked,
// 1 otherwise (the reason in an ERROR line).
int RunDrawCheck(const SDrawCheckOptions& options);
