#pragma once

class CDrawManager;
class IRenderer;

namespace platform
{
class IGfxDevice;
}

// Draws one scene of billboards and quads through the install's batch
// effects twice, by hardware and by shader instancing (the shared vertex
// shader version forced each way), and checks that both give the same
// picture pixel for pixel and that the batches drew. With
// SUNDERMOOR_BATCHCHECK_PNG set, the first picture is also written to that
// path, to look at. Prints one OK or FAIL line a check; returns the number
// that failed.
int RunBatchChecks(CDrawManager& drawManager, IRenderer& renderer, platform::IGfxDevice& device);
