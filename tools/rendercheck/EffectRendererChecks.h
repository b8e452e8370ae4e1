#pragma once

class CDrawManager;
class IRenderer;

namespace platform
{
class IGfxDevice;
}

// Draws particles and a beam segment through the effect renderer with the
// install's effect shader and checks by pixel that every technique of the
// shader builds, that live particles and segments cover the pixels around
// where they stand, and that dead ones draw nothing. Prints one OK or FAIL
// line a check; returns the number that failed.
int RunEffectRendererChecks(CDrawManager& drawManager, IRenderer& renderer, platform::IGfxDevice& device);
