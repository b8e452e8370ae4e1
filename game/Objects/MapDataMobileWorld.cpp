/*
 * Answers movement queries from a bare map grid, with each query passing through IsOnMap first.
 */
#include "game/Objects/MapDataMobileWorld.h"

#include "game/Map/MapData.h"

CMapDataMobileWorld::CMapDataMobileWorld(CMapData* map) : m_Map(map)
{
}

CMapDataMobileWorld::~CMapDataMobileWorld() = default;

bool CMapDataMobileWorld::TileHasRoad(int32_t x, int32_t y) const
{
    return IsOnMap(x, y) && m_Map->TileHasRoad(uint32_t(x), uint32_t(y)) != 0;
}

CTerrainType* CMapDataMobileWorld::GetTileTerrainType(int32_t x, int32_t y) const
{
    return IsOnMap(x, y) ? m_Map->GetTileTerrainType(uint32_t(x), uint32_t(y)) : nullptr;
}

bool CMapDataMobileWorld::IsTileBlockedOnMap(int32_t x, int32_t y) const
{
    return IsOnMap(x, y) && m_Map->IsTileBlocked(uint32_t(x), uint32_t(y), 0) != 0;
}

bool CMapDataMobileWorld::IsOnMap(int32_t x, int32_t y) const
{
    // The null test leads, so a missing map makes the queries answer false or null and m_Map is
    // never dereferenced. The sign tests must precede the unsigned casts.
    return m_Map.Get() != nullptr && x >= 0 && y >= 0 && m_Map->IsValidTile(uint32_t(x), uint32_t(y)) != 0;
}
