#pragma once

namespace platform
{
class IGfxDevice;
}
class CDrawManager;
class IRenderer;

// Runs the install's sample effect chains (Gfx/fx/fxo/Blur.fxo and
// Sepia.fxo) through the effect-script engine on the display device, over
// a picture of a black left half and a white right half that an effect at
// the bottom of the chain draws where the scene would be, and checks
// pixels: the picture alone comes through untouched, Blur softens the edge
// between the halves and keeps their far sides, Sepia warms both halves
// (red above green above blue), and both chained do both. With
// SUNDERMOOR_EFFECTCHECK_PNG set to a path prefix, each picture is also
// written as PREFIXnone.png, PREFIXblur.png, PREFIXsepia.png and
// PREFIXboth.png, to look at. Prints one OK or FAIL line a check; returns
// the number that failed.
int RunEffectChainChecks(CDrawManager& drawManager, IRenderer& renderer, platform::IGfxDevice& device);
