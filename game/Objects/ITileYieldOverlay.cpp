#include "game/Objects/ITileYieldOverlay.h"

#include <atomic>

namespace
{
std::atomic<ITileYieldOverlay*> g_Overlay{nullptr};
}

ITileYieldOverlay* GetTileYieldOverlay()
{
    return g_Overlay.load();
}

void SetTileYieldOverlay(ITileYieldOverlay* overlay)
{
    g_Overlay.store(overlay);
}
