/*
 * Puts single tiles of terrain on the map, at once or through a queue, and computes the vertex
 * heights at the end. PaintTile and QueuePendingTile share the IsTilePaintable guard; the first
 * writes through PaintTileFromRecord, the second stores a record and adds the tile to its type's
 * newest region. Reservations in the sector mapper keep later strokes off a tile, so one painted
 * without a reserve can be painted again.
 */
#include "game/MapGen/MapGenerator.h"

#include "engine/Core/RandomHelpers.h"
#include "engine/Core/TimeBlock.h"
#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Map/MapData.h"

int32_t CMapGenerator::PaintTile(CTerrainType* type, int32_t x, int32_t y, int32_t direction, float distance,
                                 int32_t reserve, int32_t nameIndex, int32_t extra)
{
    if (!IsTilePaintable(x, y)) {
        return 0;
    }
    const SPendingTile record{x, y, direction, distance, reserve, nameIndex, extra};
    return PaintTileFromRecord(type, record);
}

// Runs no guard of its own: the coordinates are cast to unsigned as they come, so the caller must
// already know that the tile is on the map and free. A null type makes no random draw and gives
// height 0.
int32_t CMapGenerator::PaintTileFromRecord(CTerrainType* type, const SPendingTile& record)
{
    CMapData* map = m_Map.Get();
    const uint32_t x = uint32_t(record.m_X);
    const uint32_t y = uint32_t(record.m_Y);
    // The height is drawn first: the draw order fixes the map a seed gives.
    const float height = type != nullptr ? RandomFloatInRange(type->GetMinHeight(), type->GetMaxHeight()) : 0.0f;
    if (map != nullptr) {
        map->SetTileDirectionToSpawnPoint(x, y, record.m_Direction);
        map->SetTileDistanceFromSpawnPoint(x, y, record.m_Distance);
        map->SetTileHeight(x, y, height);
        map->SetTileNameIndex(x, y, record.m_NameIndex);
        map->SetTileExtraData(x, y, record.m_ExtraData);
        map->ApplyTerrainTypeToTile(x, y, type, 0, nullptr);
    }
    // Reserved only after the terrain is down, so that the tile is painted
    // once and later strokes pass it by.
    if (record.m_Reserve != 0 && m_SectorMapper != nullptr) {
        m_SectorMapper->ReserveTiles(record.m_X, record.m_Y, 0);
    }
    // Nothing removes duplicates here, so a tile painted twice without a reserve is listed twice.
    m_PaintedTiles.emplace_back(record.m_X, record.m_Y);
    return 1;
}

int32_t CMapGenerator::QueuePendingTile(CTerrainType* type, int32_t x, int32_t y, int32_t direction, float distance,
                                        int32_t reserve, int32_t nameIndex, int32_t extra)
{
    if (!IsTilePaintable(x, y)) {
        return 0;
    }
    // The set answers whether the tile already waits without a search through the queue. A repeat
    // returns before the region code, so no tile enters a region twice through the same queue.
    if (!m_PendingKeys.insert({x, y}).second) {
        return 1;
    }
    // The record carries no terrain type, so whoever paints the queue has to supply it.
    m_PendingTiles.push_back(SPendingTile{x, y, direction, distance, reserve, nameIndex, extra});
    if (type == nullptr) {
        return 1;
    }
    std::vector<STerrainRegion>* regions = GetTerrainRegionsOf(type->GetTerrainIndex());
    if (regions == nullptr) {
        return 1;
    }
    // A caller that queues before starting a region gets one starting here
    // rather than a write past the end of an empty list.
    if (regions->empty()) {
        regions->emplace_back(x, y);
    }
    STerrainRegion& region = regions->back();
    region.m_Tiles.emplace_back(x, y);
    // The else is enough because the box already spans a valid range: with 4 to 6, an x of 9 moves
    // only the maximum, giving 4 to 9.
    if (x < region.m_MinX) {
        region.m_MinX = x;
    } else if (x > region.m_MaxX) {
        region.m_MaxX = x;
    }
    if (y < region.m_MinY) {
        region.m_MinY = y;
    } else if (y > region.m_MaxY) {
        region.m_MaxY = y;
    }
    return 1;
}

void CMapGenerator::CalculateVertexHeights()
{
    CMapData* map = m_Map.Get();
    if (map == nullptr) {
        return;
    }
    CTimeBlock timer("MapGenerator::CalculateVertexHeights: ");
    const uint32_t across = m_TilesAcross > 0 ? uint32_t(m_TilesAcross) : 0;
    const uint32_t down = m_TilesDown > 0 ? uint32_t(m_TilesDown) : 0;
    for (uint32_t y = 0; y < down; ++y) {
        for (uint32_t x = 0; x < across; ++x) {
            map->ComputeTileVertexHeights(x, y);
            map->RefineTileVertices(x, y);
        }
    }
    // These passes cover the whole grid, so they run once, after the loop has given every tile its
    // heights.
    map->FinishVertexArea(0, across, 0, down);
    map->FinishVertexTerrainArea(0, across, 0, down);
    map->SetVertexDataReady(1);
    map->ClearTileByteBuffer();
}

STerrainRegion* CMapGenerator::BeginTerrainRegion(const CTerrainType* type, int32_t x, int32_t y)
{
    if (type == nullptr) {
        return nullptr;
    }
    std::vector<STerrainRegion>* regions = GetTerrainRegionsOf(type->GetTerrainIndex());
    if (regions == nullptr) {
        return nullptr;
    }
    regions->emplace_back(x, y);
    return &regions->back();
}

const std::vector<STerrainRegion>& CMapGenerator::GetTerrainRegions(int32_t typeIndex) const
{
    static const std::vector<STerrainRegion> none;
    if (typeIndex < 0 || size_t(typeIndex) >= m_Regions.size()) {
        return none;
    }
    return m_Regions[size_t(typeIndex)];
}

std::vector<STerrainRegion>* CMapGenerator::GetTerrainRegionsOf(int32_t typeIndex)
{
    if (typeIndex < 0) {
        return nullptr;
    }
    // A type added after the lists were sized still gets its regions.
    if (size_t(typeIndex) >= m_Regions.size()) {
        // Index 12 with 10 lists grows them to 13, leaving 10 and 11 empty. Growth may move the
        // lists, so a pointer from an earlier call must not be kept across it.
        m_Regions.resize(size_t(typeIndex) + 1);
    }
    return &m_Regions[size_t(typeIndex)];
}

void CMapGenerator::ClearPendingTiles()
{
    // Both go together: a key left behind would make QueuePendingTile answer 1 for a tile that is
    // no longer queued.
    m_PendingTiles.clear();
    m_PendingKeys.clear();
}

bool CMapGenerator::IsTilePaintable(int32_t x, int32_t y) const
{
    const CMapData* map = m_Map.Get();
    // The sign is tested before the casts below, which would turn -1 into 4294967295.
    if (m_SectorMapper == nullptr || map == nullptr || x < 0 || y < 0) {
        return false;
    }
    if (map->IsValidTile(uint32_t(x), uint32_t(y)) == 0) {
        return false;
    }
    return !m_SectorMapper->IsTileReserved(x, y);
}
