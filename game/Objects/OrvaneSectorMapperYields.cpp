#include "game/Objects/OrvaneSectorMapper.h"

#include "engine/GameObjectPlayerQueries.h"
#include "game/Objects/ITileYieldOverlay.h"
#include "game/Map/MapData.h"
#include "game/Shell/GameGlobals.h"
#include "game/World/World.h"

#include <string>

namespace
{
// Below this fog level the local player has at least explored the tile.
constexpr float EXPLORED_FOG = 0.9999f;
constexpr float MARKER_SIZE = 50.0f;
constexpr float MARKER_TINT[4] = {1.0f, 1.0f, 1.0f, 1.0f};
}

void COrvaneSectorMapper::RefreshTileYieldMarkers(int32_t sectorX, int32_t sectorY)
{
    ITileYieldOverlay* overlay = GetTileYieldOverlay();
    if (overlay == nullptr || !overlay->IsCitySiteOverlayOn()) {
        return;
    }
    const CWorld* world = GetWorld();
    const bool editor = world != nullptr && world->MapData != nullptr && world->MapData->IsMapEditorMode() != 0;
    const int32_t local = GetGameObjectPlayerQueries().GetLocalPlayerIndex();
    if (local == -1 && !editor) {
        return;
    }
    if (SectorCoordsToIndex(sectorX, sectorY) == -1) {
        return;
    }
    const int32_t firstX = SectorXToTile(sectorX);
    const int32_t firstY = SectorYToTile(sectorY);
    for (int32_t x = firstX; x < firstX + GetSectorWidth(); ++x) {
        for (int32_t y = firstY; y < firstY + GetSectorHeight(); ++y) {
            if (!IsTileInBounds(x, y)) {
                continue;
            }
            if (!editor && GetTileFogAlpha(x, y, local) >= EXPLORED_FOG) {
                overlay->RemoveTileMarker(x, y);
                continue;
            }
            std::string yields;
            if (editor) {
                yields = overlay->SumTileYieldsAround(x, y);
            } else if (!overlay->CheckCityFoundingSite(local, x, y, yields)) {
                overlay->RemoveTileMarker(x, y);
                continue;
            }
            void* texture = overlay->GetYieldTexture(yields);
            if (texture == nullptr) {
                overlay->RemoveTileMarker(x, y);
                continue;
            }
            const float centreX = float(TileXToWorld(x, true));
            const float centreY = float(TileYToWorld(y, true));
            const float position[3] = {centreX, GetMapHeightAtPosition(centreX, centreY, 0), centreY};
            overlay->PlaceTileMarker(x, y, position, MARKER_TINT, texture, MARKER_SIZE);
        }
    }
}
