#include "tools/gamedraw/GameDrawManagerStart.h"

#include "game/OrvaneDrawManager.h"

int32_t StartOrvaneDrawManager(platform::SWindow* window, int32_t width, int32_t height, bool graphicsThread)
{
    bool windowed = true;
    uint32_t samples = 0;
    // 0 x 0: a back buffer of the window's client area, the same on every
    // display.
    return window != nullptr
               ? InitializeOrvaneDrawManager(window, 0, 0, windowed, samples, graphicsThread, false, 0)
               : InitializeOrvaneDrawManager(nullptr, width, height, windowed, samples, graphicsThread, false, 0);
}
