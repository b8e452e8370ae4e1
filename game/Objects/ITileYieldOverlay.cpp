#include "game/Objects/ITileYieldOverlay.h"

#include "engine/Renderer/Handles/TextureWrapper.h"
#include "game/hud/HUDManager.h"

#include <atomic>

namespace
{
std::atomic<ITileYieldOverlay*> g_Overlay{nullptr};
}

void* ITileYieldOverlay::GetYieldTexture(const std::string& yieldText)
{
    CTextureWrapper* texture = CHUDManager::GetTotalYieldHUDTexture(CHUDManager::ParseYieldKey(yieldText));
    if (texture == nullptr) {
        return nullptr;
    }
    // The record keeps its own reference: the caller only borrows.
    texture->Release();
    return texture;
}

ITileYieldOverlay* GetTileYieldOverlay()
{
    return g_Overlay.load();
}

void SetTileYieldOverlay(ITileYieldOverlay* overlay)
{
    g_Overlay.store(overlay);
}
