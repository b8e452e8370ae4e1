/*
 * Turns a window pixel into a tile and a road flag. The camera gives a world ray, the first
 * terrain found in the map's layer 0 intersects it, and the hit point divided by the mapper's tile
 * and sector sizes gives the indices. The sector under the hit is then asked about roads in its
 * own coordinates.
 */
#include "tools/worldcheck/WorldCheckPick.h"

#include "engine/Core/DebugLog.h"
#include "engine/ICamera.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/SceneNode.h"
#include "game/GameInterfaceIds.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/SceneNodes/ITerrainGraphic.h"
#include "tools/worldcheck/WorldCheckMap.h"

#include <cmath>

namespace
{
// The terrain face of a grid's graphic, with a reference for the caller.
ITerrainGraphic* QueryWorldCheckTerrain(CSceneNode* node)
{
    ITerrainGraphic* terrain = nullptr;
    // The null test comes first, so a grid place without a graphic can be passed straight in.
    if (node == nullptr || !node->QueryInterface(IID_TERRAIN_GRAPHIC, reinterpret_cast<void**>(&terrain))) {
        return nullptr;
    }
    return terrain;
}

// Goes down each column in turn and stops at the first graphic that answers the query; its
// reference passes on to the caller.
ITerrainGraphic* FindWorldCheckPickingTerrain(const CWorldCheckMap& map)
{
    for (int32_t column = 0; column < map.GetColumns(); ++column) {
        for (int32_t row = 0; row < map.GetRows(); ++row) {
            if (ITerrainGraphic* terrain = QueryWorldCheckTerrain(map.GetGraphic(0, column, row))) {
                return terrain;
            }
        }
    }
    return nullptr;
}
} // namespace

bool PickWorldCheckTile(const CWorldCheckMap& map, const ICamera& camera, int32_t x, int32_t y,
                        SWorldCheckPick& pick)
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    // Any sector's picking walks the map's cells under the whole ray.
    ITerrainGraphic* terrain = FindWorldCheckPickingTerrain(map);
    if (terrain == nullptr || mapper == nullptr) {
        EchoDebugMessage("ERROR: worldcheck: no terrain graphic to pick with");
        return false;
    }
    GFXVector3 origin{};
    GFXVector3 direction{};
    camera.GetPickRay(x, y, &origin, &direction);
    const float from[3] = {origin.x, origin.y, origin.z};
    const float along[3] = {direction.x, direction.y, direction.z};
    // Clears the caller's record, so a miss leaves no tile or road flag from an earlier pick.
    pick = SWorldCheckPick();
    pick.hit = terrain->IntersectRay(from, along, pick.point) != 0;
    // Released before the hit is tested, so the return for a miss needs no release of its own.
    terrain->Release();
    if (!pick.hit) {
        return true;
    }
    // A size of zero or less becomes 1, which keeps the divisions below defined.
    const int32_t tileWidth = mapper->GetTileWidth() > 0 ? mapper->GetTileWidth() : 1;
    const int32_t tileDepth = mapper->GetTileHeight() > 0 ? mapper->GetTileHeight() : 1;
    // Floor rather than a bare cast: with tiles 10 wide, x = -5 gives tile -1, where truncation
    // would give 0.
    pick.tileX = int32_t(std::floor(pick.point[0] / float(tileWidth)));
    pick.tileY = int32_t(std::floor(pick.point[2] / float(tileDepth)));
    // The road test takes a point of the sector's own: the one the tile is in.
    const int32_t sectorWidth = mapper->GetSectorWorldWidth() > 0 ? mapper->GetSectorWorldWidth() : 1;
    const int32_t sectorDepth = mapper->GetSectorWorldHeight() > 0 ? mapper->GetSectorWorldHeight() : 1;
    const int32_t column = int32_t(std::floor(pick.point[0] / float(sectorWidth)));
    const int32_t row = int32_t(std::floor(pick.point[2] / float(sectorDepth)));
    // If no terrain answers here, onRoad stays false and the pick is still a hit.
    if (ITerrainGraphic* sector = QueryWorldCheckTerrain(map.GetGraphic(0, column, row))) {
        float corner[3] = {};
        sector->GetPosition(corner);
        // With the corner at x = 100, a hit at x = 130 is passed as 30.
        const float local[3] = {pick.point[0] - corner[0], pick.point[1] - corner[1], pick.point[2] - corner[2]};
        pick.onRoad = sector->IsPointOnRoad(local) != 0;
        sector->Release();
    }
    return true;
}
