#pragma once

class CDrawManager;
class IRenderer;

namespace platform
{
class IGfxDevice;
}

// Draws with line engines on a frame of their own, through BoundBox.fxo's
// coloured-line pass with identity matrices (points in clip space on pixel
// centres), and checks pixels exactly: a line strip turns its corner, a line
// list leaves the gap between its pairs, points land on their pixels, each
// in the colour set before it, and an engine given more points than it
// holds draws the ones that fit and none past them. Prints one OK or FAIL
// line a check; returns the number that failed.
int RunLineEngineChecks(CDrawManager& drawManager, IRenderer& renderer, platform::IGfxDevice& device);
