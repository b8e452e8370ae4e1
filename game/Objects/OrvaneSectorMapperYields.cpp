/*
 * Refreshes the yield icons on the tiles of one sector while the city site overlay is on. Each
 * tile on the map either gets an icon made from its yields or loses the one it had, so no stale
 * icon stays after fog, site or yields change. The map editor skips the fog and site tests and
 * needs no local player.
 */
#include "game/Objects/OrvaneSectorMapper.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "game/Map/MapData.h"
#include "game/Player/Player.h"
#include "game/SceneNodes/ClothMapIcons.h"
#include "game/Shell/GameGlobals.h"
#include "game/World/World.h"
#include "game/hud/HUDManager.h"

#include <string>

namespace
{
// Below this fog level the local player has at least explored the tile.
constexpr float YIELD_MARKER_EXPLORED_FOG = 0.9999f;
constexpr float YIELD_MARKER_SIZE = 50.0f;
constexpr float YIELD_MARKER_TINT[4] = {1.0f, 1.0f, 1.0f, 1.0f};
} // namespace

void COrvaneSectorMapper::RefreshTileYieldMarkers(int32_t sectorX, int32_t sectorY)
{
    if (GetCitySiteOverlayOption() == 0) {
        return;
    }
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    const bool editor = world->MapData != nullptr && world->MapData->IsMapEditorMode() != 0;
    const CPlayer* local = world->GetLocalPlayer();
    // Past this point local may be null in the editor alone; the code below uses it just in the
    // branch for play.
    if (local == nullptr && !editor) {
        return;
    }
    if (SectorCoordsToIndex(sectorX, sectorY) == -1) {
        return;
    }
    const int32_t firstX = SectorXToTile(sectorX);
    const int32_t firstY = SectorYToTile(sectorY);
    for (int32_t x = firstX; x < firstX + GetSectorWidth(); ++x) {
        for (int32_t y = firstY; y < firstY + GetSectorHeight(); ++y) {
            // The last sectors may reach past the edge of the map.
            if (!IsTileInBounds(x, y)) {
                continue;
            }
            if (!editor && GetTileFogAlpha(x, y, world->LocalPlayerIndex) >= YIELD_MARKER_EXPLORED_FOG) {
                RemoveTileYieldIcon(x, y);
                continue;
            }
            HUDYieldMap yields;
            if (editor) {
                world->SumTileYieldsAround(yields, x, y);
            } else {
                std::string reason;
                // One call both judges the site and fills the yields; the reason text is not used
                // here.
                if (local->CheckCityFoundingSite(x, y, reason, yields) == 0) {
                    RemoveTileYieldIcon(x, y);
                    continue;
                }
            }
            // The HUD's record keeps the texture: the marker names it.
            SmartPtr<CTextureWrapper> texture;
            texture.Attach(CHUDManager::GetTotalYieldHUDTexture(yields));
            if (!texture) {
                RemoveTileYieldIcon(x, y);
                continue;
            }
            const STextureDescription& description = texture->GetDescription();
            // The icon's ground height is sampled at the middle of the tile.
            const float centreX = float(TileXToWorld(x, true));
            const float centreY = float(TileYToWorld(y, true));
            SetTileYieldIcon(texture->GetName().c_str(), x, y, float(description.width), float(description.height),
                             YIELD_MARKER_TINT, GetMapHeightAtPosition(centreX, centreY, 0), YIELD_MARKER_SIZE);
        }
    }
}
