#pragma once

class CDrawManager;
class IRenderer;

namespace platform
{
class IGfxDevice;
}

// Draws background nodes as a scene draws them, on a frame of their own,
// and checks pixels exactly against each other: a tiled background repeats
// its image at 1:1 and cuts its last column where the rectangle ends; a
// plain one fills its rectangle to the last column and row, and its
// mirrored copy is the upright one turned left for right. The picture is
// "Gfx\\Scene\\QuadTexture.png" of the install (indexed by the caller).
// Prints one OK or FAIL line a check; returns the number that failed.
int RunBackgroundChecks(CDrawManager& drawManager, IRenderer& renderer, platform::IGfxDevice& device);
