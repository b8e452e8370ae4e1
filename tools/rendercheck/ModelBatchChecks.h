#pragma once

class CDrawManager;
class IRenderer;

namespace platform
{
class IGfxDevice;
}

// Draws a grove of the install's static tree (40 copies: a full batch and
// an overflow batch, and shader instancing's windows ending part full)
// through ModelBatch.fxo twice, by hardware and by shader instancing (the
// shared vertex shader version forced each way), and checks that both give
// the same picture pixel for pixel and that the trees drew. With
// SUNDERMOOR_MODELBATCHCHECK_PNG set, the first picture is also written to
// that path, to look at. Prints one OK or FAIL line a check; returns the
// number that failed.
int RunModelBatchChecks(CDrawManager& drawManager, IRenderer& renderer, platform::IGfxDevice& device);
