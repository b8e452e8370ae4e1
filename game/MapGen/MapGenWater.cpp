/*
 * Lays the initial sea, blocks water against painting and repairs shores once land exists.
 * GenerateWaterLayer fills the grid through SetTile, which ignores reservations and leaves the
 * painted list alone. BlockWaterTiles then marks water in the sector mapper, the same marks that
 * CanPlaceTerrainAt and the tile painting guard consult. FixCoastTerrain works on the terrain as
 * it stands and does not look at reservations.
 */
#include "game/MapGen/MapGenerator.h"

#include "engine/Core/RandomHelpers.h"
#include "engine/Core/TimeBlock.h"
#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapData.h"

namespace
{
// A terrain type with a reference held for a scope.
SmartPtr<CTerrainType> MapGenFirstTypeOfCategory(int32_t category)
{
    SmartPtr<CTerrainType> type;
    // The smart pointer gives the reference back when it goes out of scope, so FixCoastTerrain can
    // return early without releasing anything by hand.
    type.Attach(FindFirstTerrainTypeOfCategory(category));
    return type;
}
} // namespace

void CMapGenerator::GenerateWaterLayer(CTerrainType* waterType)
{
    if (m_Map.Get() == nullptr) {
        return;
    }
    CTimeBlock timer("MapGenerator::Generating Water Layer: ");
    if (waterType == nullptr || m_TilesAcross < 1) {
        return;
    }
    // SetTile draws one random height per tile, so swapping these loops would hand the same draws
    // to other tiles and change the map of a seed.
    for (int32_t x = 0; x < m_TilesAcross; ++x) {
        for (int32_t y = 0; y < m_TilesDown; ++y) {
            SetTile(x, y, waterType, 8, 0.0f, -1);
        }
    }
}

// Only negative coordinates are refused here; the upper bounds are left to the caller, as
// GenerateWaterLayer does by looping over the generator's dimensions.
void CMapGenerator::SetTile(int32_t x, int32_t y, CTerrainType* type, int32_t direction, float distance,
                            int32_t nameIndex)
{
    CMapData* map = m_Map.Get();
    if (map == nullptr || x < 0 || y < 0) {
        return;
    }
    const uint32_t tileX = uint32_t(x);
    const uint32_t tileY = uint32_t(y);
    map->ApplyTerrainTypeToTile(tileX, tileY, type, 0, nullptr);
    map->SetTileDirectionToSpawnPoint(tileX, tileY, direction);
    map->SetTileDistanceFromSpawnPoint(tileX, tileY, distance);
    const float height = type != nullptr ? RandomFloatInRange(type->GetMinHeight(), type->GetMaxHeight()) : 0.0f;
    map->SetTileHeight(tileX, tileY, height);
    map->SetTileNameIndex(tileX, tileY, nameIndex);
}

void CMapGenerator::BlockWaterTiles()
{
    const CMapData* map = m_Map.Get();
    if (map == nullptr) {
        return;
    }
    CTimeBlock timer("MapGenerator::BlockWaterTiles: ");
    if (m_SectorMapper == nullptr) {
        return;
    }
    // The bounds come from the map itself, not from the generator's dimensions, so this covers the
    // whole map even if SetDimensions was given other sizes.
    for (uint32_t x = 0; x < map->GetWidth(); ++x) {
        for (uint32_t y = 0; y < map->GetHeight(); ++y) {
            if (map->GetTileTerrainCategory(int32_t(x), int32_t(y)) == TERRAIN_CATEGORY_WATER) {
                m_SectorMapper->ReserveTiles(int32_t(x), int32_t(y), 0);
            }
        }
    }
}

void CMapGenerator::FixCoastTerrain(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    CMapData* map = m_Map.Get();
    if (map == nullptr) {
        return;
    }
    const SmartPtr<CTerrainType> water = MapGenFirstTypeOfCategory(TERRAIN_CATEGORY_WATER);
    const SmartPtr<CTerrainType> beach = MapGenFirstTypeOfCategory(TERRAIN_CATEGORY_BEACH);
    const SmartPtr<CTerrainType> cliff = MapGenFirstTypeOfCategory(TERRAIN_CATEGORY_CLIFF);
    const SmartPtr<CTerrainType> land = MapGenFirstTypeOfCategory(TERRAIN_CATEGORY_LAND);
    // All four types must exist before any tile is touched, so a missing one leaves the coast
    // wholly unchanged rather than half repaired.
    if (water.Get() == nullptr || beach.Get() == nullptr || cliff.Get() == nullptr || land.Get() == nullptr) {
        return;
    }
    // Cliffs only where the data makes them the likelier shore; a tie gives beach.
    CTerrainType* shore = beach.Get();
    if (uint32_t(cliff->GetPlacementChance()) > uint32_t(beach->GetPlacementChance())) {
        shore = cliff.Get();
    }
    // One pass in place: a tile changed earlier in the sweep is seen with its
    // new terrain by the tests of its neighbours.
    for (int64_t y = int64_t(y0) - 1; y <= int64_t(y1) + 1; ++y) {
        for (int64_t x = int64_t(x0) - 1; x <= int64_t(x1) + 1; ++x) {
            if (x < 0 || y < 0 || map->IsValidTile(uint32_t(x), uint32_t(y)) == 0) {
                continue;
            }
            const uint32_t tileX = uint32_t(x);
            const uint32_t tileY = uint32_t(y);
            // Water tiles are left alone, so the sweep can add water but never take it away.
            if (map->GetTileTerrainCategory(int32_t(x), int32_t(y)) == TERRAIN_CATEGORY_WATER) {
                continue;
            }
            const bool coastal = map->GetTileSuperCategory(int32_t(x), int32_t(y)) == TERRAIN_CATEGORY_COASTAL;
            CTerrainType* replacement = nullptr;
            // Three cases lead to a change. A tile beside water that may not border water becomes
            // shore. A coastal tile beside water that may border it, but is not on a mixed coast,
            // becomes water. A coastal tile with no water beside it becomes land. So if a coastal
            // tile at (5, 3) turns to water, its neighbour (6, 3), visited next, already counts as
            // beside water.
            if (map->IsAdjacentToTerrainCategoryOne(tileX, tileY) != 0) {
                if (map->CanTileBorderCategory(tileX, tileY, TERRAIN_CATEGORY_WATER) == 0) {
                    replacement = shore;
                } else if (coastal && map->IsTileOnMixedCoast(tileX, tileY, 0) == 0) {
                    replacement = water.Get();
                }
            } else if (coastal) {
                replacement = land.Get();
            }
            if (replacement != nullptr) {
                // The height is drawn again in the new type's range, as the
                // shore must sit at shore height.
                map->ApplyTerrainTypeToTile(tileX, tileY, replacement, 1, nullptr);
            }
        }
    }
}

// The unused type parameter gives this the TileTest signature, so it can be passed wherever
// CanPlaceTerrainAt can.
bool CMapGenerator::IsWaterOrCoastalTile(int32_t x, int32_t y, const CTerrainType* type) const
{
    const CMapData* map = m_Map.Get();
    if (map == nullptr) {
        return false;
    }
    return map->GetTileTerrainCategory(x, y) == TERRAIN_CATEGORY_WATER ||
           map->GetTileSuperCategory(x, y) == TERRAIN_CATEGORY_COASTAL;
}

bool CMapGenerator::CanPlaceTerrainAt(int32_t x, int32_t y, const CTerrainType* type) const
{
    // The default is put in before the null test, so a null type fails only when no default was
    // set either.
    if (type == nullptr) {
        type = m_DefaultTerrainType.Get();
    }
    const CMapData* map = m_Map.Get();
    if (type == nullptr || map == nullptr || x < 0 || y < 0) {
        return false;
    }
    const uint32_t tileX = uint32_t(x);
    const uint32_t tileY = uint32_t(y);
    if (map->IsValidTile(tileX, tileY) == 0 || map->AcceptsTerrainType(tileX, tileY, type) == 0) {
        return false;
    }
    // Without a mapper no tile counts as reserved and the test goes on, whereas IsTilePaintable
    // refuses every tile in that case.
    if (m_SectorMapper != nullptr && m_SectorMapper->IsTileReserved(x, y)) {
        return false;
    }
    return map->IsTerrainTypeAllowedAt(type, tileX, tileY) != 0;
}
