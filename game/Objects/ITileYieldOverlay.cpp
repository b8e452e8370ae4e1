/*
 * Turns a yield text into a HUD texture and a texture into a tile's billboard, and keeps the
 * installed overlay pointer. The untyped pointer from GetYieldTexture is the CTextureWrapper that
 * PlaceTileMarker casts back, so no other kind of object may be passed there.
 */
#include "game/Objects/ITileYieldOverlay.h"

#include "engine/Renderer/Handles/TextureWrapper.h"
#include "game/SceneNodes/ClothMapIcons.h"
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

void ITileYieldOverlay::PlaceTileMarker(int32_t x, int32_t y, const float position[3], const float tint[4],
                                        void* texture, float size)
{
    const auto* wrapper = static_cast<const CTextureWrapper*>(texture);
    // Without a texture or position the earlier marker is taken away, so no stale one stays on the
    // tile.
    if (wrapper == nullptr || position == nullptr) {
        RemoveTileYieldIcon(x, y);
        return;
    }
    const STextureDescription& description = wrapper->GetDescription();
    // Only the height is taken from position; x and y already name the tile.
    SetTileYieldIcon(wrapper->GetName().c_str(), x, y, float(description.width), float(description.height), tint,
                     position[1], size);
}

void ITileYieldOverlay::RemoveTileMarker(int32_t x, int32_t y)
{
    RemoveTileYieldIcon(x, y);
}

ITileYieldOverlay* GetTileYieldOverlay()
{
    return g_Overlay.load();
}

void SetTileYieldOverlay(ITileYieldOverlay* overlay)
{
    g_Overlay.store(overlay);
}
