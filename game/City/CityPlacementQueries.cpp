// Whether a city can take another improvement at all: a terrain for the
// type among its build tiles, a free quarter left, and whether a single
// improvement outside it touches its development.
#include "game/City/City.h"

#include "engine/Core/RecursiveLock.h"
#include "game/City/CityTileObject.h"
#include "game/Defs/ImprovementType.h"
#include "game/Map/MapData.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/World/World.h"

int32_t CCity::CanPlaceTypeInCity(const CImprovementType* type) const
{
    if (type == nullptr) {
        return 0;
    }
    // A type without a tile design takes no quarter of any tile.
    if (type->GetSubTileCount() == 0) {
        return 1;
    }
    const CWorld* world = GetWorld();
    if (world == nullptr || world->MapData == nullptr) {
        return 0;
    }
    CRecursiveLockGuard hold(m_BuildTileLock);
    for (const CCityTileObject* tile : m_BuildTiles) {
        if (tile == nullptr || tile->IsDestroyed() || !tile->IsBuildable()) {
            continue;
        }
        const int32_t x = tile->GetTileColumn();
        const int32_t y = tile->GetTileRow();
        if (x < 0 || y < 0 || world->MapData->IsValidTile(uint32_t(x), uint32_t(y)) == 0) {
            continue;
        }
        if (type->IsTerrainAllowed(world->MapData->GetTileTerrainTypeIndex(uint32_t(x), uint32_t(y)))) {
            return 1;
        }
    }
    return 0;
}

int32_t CCity::HasRoomToBuild() const
{
    if (m_FreeBuildableTiles > 0) {
        return 1;
    }
    // The free count can run out while a tile the city already covers still
    // has a free quarter; the sector mapper's occupancy tells.
    if (GetWorldSectorMapper() == nullptr) {
        return 0;
    }
    CRecursiveLockGuard hold(m_TileObjectLock);
    for (const CCityTileObject* tile : m_TileObjects) {
        if (tile != nullptr && !tile->IsDestroyed() && tile->CountFreeSubTiles() > 0) {
            return 1;
        }
    }
    return 0;
}

int32_t CCity::IsNextToCity(const CImprovement* improvement) const
{
    if (improvement == nullptr || improvement->GetPlacementCount() != 1) {
        return 0;
    }
    int32_t column = 0;
    int32_t row = 0;
    uint32_t mask = 0;
    const CWorld* world = GetWorld();
    if (world == nullptr || world->MapData == nullptr || !improvement->GetPlacement(0, column, row, mask)) {
        return 0;
    }
    for (int32_t y = row - 1; y <= row + 1; ++y) {
        for (int32_t x = column - 1; x <= column + 1; ++x) {
            if ((x == column && y == row) || x < 0 || y < 0 ||
                world->MapData->IsValidTile(uint32_t(x), uint32_t(y)) == 0) {
                continue;
            }
            CCityTileObject* tile = FindTileObject(x, y);
            if (tile == nullptr) {
                continue;
            }
            // Touching means a developed quarter of the city's tile faces
            // the improvement's tile; a corner alone does not join them.
            int32_t sides[CCityTileObject::SUB_TILE_COUNT] = {};
            const bool touches = GetDevelopedSides(column, row, tile, sides, 1, 0, improvement);
            tile->Release();
            if (touches) {
                return 1;
            }
        }
    }
    return 0;
}
