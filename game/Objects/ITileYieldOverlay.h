#pragma once

#include <cstdint>
#include <string>

// The city-site overlay of the world map: per explored tile, a marker with
// the yields a city founded there would have. The answers come from the
// cities (the yields around a tile), the players (whether the local player
// may found a city there), the HUD (one texture per distinct yield text,
// made once and cached) and the terrain graphics (the markers). The game
// installs it with its graphics; without one the overlay is off.
//
// A yield text is the HUD's yield key (CHUDManager::MakeYieldKey): resource
// name, comma and amount per entry, joined with "_".
//
// Threads: game thread only.
class ITileYieldOverlay
{
public:
    virtual ~ITileYieldOverlay() = default;

    virtual bool IsCitySiteOverlayOn() const = 0;
    // The map editor's sum of the yields of the tile and its neighbours, as
    // the text the HUD shows.
    virtual std::string SumTileYieldsAround(int32_t x, int32_t y) = 0;
    // CPlayer::CheckCityFoundingSite: false when the player may not found a
    // city there; else true and the tile's yield text.
    virtual bool CheckCityFoundingSite(int32_t player, int32_t x, int32_t y, std::string& yieldText) = 0;
    // The total-yield texture for a text (a CTextureWrapper), null when
    // there is none. Borrowed: the HUD's record keeps it until the world is
    // cleared. The HUD manager's total-yield texture here.
    virtual void* GetYieldTexture(const std::string& yieldText);
    // Position in render order (x, height, y); tint red, green, blue, alpha.
    // By default the marker is the tile's tile-yield billboard of the
    // cloth-map icons (ClothMapIcons.h), sized from the texture's pixels; a
    // texture without a size gives none. The billboards reach the screen
    // with the next tile-yield rebuild.
    virtual void PlaceTileMarker(int32_t x, int32_t y, const float position[3], const float tint[4], void* texture,
                                 float size);
    // By default the tile's tile-yield billboard goes.
    virtual void RemoveTileMarker(int32_t x, int32_t y);
};

// Null when the overlay does not exist. The caller keeps it alive while installed.
ITileYieldOverlay* GetTileYieldOverlay();
void SetTileYieldOverlay(ITileYieldOverlay* overlay);
