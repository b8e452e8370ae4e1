#pragma once

#include <cstdint>

namespace platform
{
struct SWindow;
}

// The game's draw manager made as the shell makes it, for the developer
// programs' start (SToolGraphics::startDrawManager): windowed at the
// window's client area (the size asked for without a window), no
// multisampling, hardware vertex processing, the first adapter, the
// graphics thread when asked for. The device initialisation's result.
int32_t StartOrvaneDrawManager(platform::SWindow* window, int32_t width, int32_t height, bool graphicsThread);
