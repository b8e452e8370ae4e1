#include "game/Map/MapData.h"

#include "engine/Core/IndexSequence.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Map/MapTileInfo.h"

#include <algorithm>

namespace
{
void AppendIfAbsent(std::vector<int32_t>& ids, int32_t id)
{
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
        ids.push_back(id);
    }
}

void CountByID(const std::multimap<int32_t, CGridPoint>& tiles, const std::vector<int32_t>& ids,
               std::vector<int32_t>& counts)
{
    counts.clear();
    for (int32_t id : ids) {
        counts.push_back(int32_t(tiles.count(id)));
    }
}
} // namespace

void CMapData::PrepareRandomTileLists(int32_t excludeShoreTiles)
{
    // Set first, so that accessors called from inside do not prepare again.
    m_RandomTilesPrepared = 1;
    for (std::vector<CGridPoint>& list : m_CategoryTiles) {
        list.clear();
    }
    m_ShoreTiles.clear();
    m_ContinentTiles.clear();
    m_ContinentIDs.clear();
    m_ContinentCounts.clear();
    m_WaterBodyTiles.clear();
    m_WaterBodyIDs.clear();
    m_WaterBodyCounts.clear();
    for (uint32_t x = 0; x < m_Width && !m_Tiles.empty(); ++x) {
        for (uint32_t y = 0; y < m_Height; ++y) {
            const CMapTileInfo* tile = m_Tiles[x][y];
            if (tile == nullptr || tile->PeekTerrainType() == nullptr) {
                continue;
            }
            const int32_t category = tile->GetTerrainCategory();
            const CGridPoint point{int32_t(x), int32_t(y)};
            bool shore = false;
            if (category == TERRAIN_CATEGORY_WATER) {
                const int32_t id = tile->GetWaterBodyID();
                if (id != -1) {
                    m_WaterBodyTiles.emplace(id, point);
                    AppendIfAbsent(m_WaterBodyIDs, id);
                }
            } else {
                const int32_t id = tile->GetContinentID();
                m_ContinentTiles.emplace(id, point);
                AppendIfAbsent(m_ContinentIDs, id);
                shore = IsShoreTile(int32_t(x), int32_t(y), nullptr) != 0;
                if (shore) {
                    m_ShoreTiles.push_back(point);
                }
            }
            if (category >= 0 && category < NUM_CATEGORIES && !(excludeShoreTiles != 0 && shore)) {
                m_CategoryTiles[category].push_back(point);
            }
        }
    }
    CountByID(m_ContinentTiles, m_ContinentIDs, m_ContinentCounts);
    CountByID(m_WaterBodyTiles, m_WaterBodyIDs, m_WaterBodyCounts);
    ReshuffleRandomTiles(-1);
}

void CMapData::ReshuffleRandomTiles(int32_t category)
{
    if (m_RandomTilesPrepared == 0) {
        // Preparing ends by reshuffling every list.
        PrepareRandomTileLists(0);
        return;
    }
    if (category >= 0 && category < NUM_CATEGORIES) {
        m_CategoryCursors[category] = 0;
        FillShuffledIndexSequence(m_CategoryOrders[category], int32_t(m_CategoryTiles[category].size()));
        return;
    }
    if (category != -1) {
        return;
    }
    for (int32_t index = 0; index < NUM_CATEGORIES; ++index) {
        m_CategoryCursors[index] = 0;
        FillShuffledIndexSequence(m_CategoryOrders[index], int32_t(m_CategoryTiles[index].size()));
    }
    m_ShoreCursor = 0;
    FillShuffledIndexSequence(m_ShoreOrder, int32_t(m_ShoreTiles.size()));
}

int32_t CMapData::IsShoreTile(int32_t x, int32_t y, int32_t* waterBodyID) const
{
    const bool inside = x >= 0 && y >= 0 && uint32_t(x) < m_Width && uint32_t(y) < m_Height;
    if (inside && GetTileTerrainCategory(x, y) == TERRAIN_CATEGORY_WATER) {
        return 0;
    }
    for (int32_t direction = 0; direction < NUM_DIRECTIONS; ++direction) {
        const int64_t nx = int64_t(x) + DIRECTION_DX[direction];
        const int64_t ny = int64_t(y) + DIRECTION_DY[direction];
        if (nx < 0 || ny < 0 || nx >= int64_t(m_Width) || ny >= int64_t(m_Height)) {
            continue;
        }
        if (GetTileTerrainCategory(int32_t(nx), int32_t(ny)) == TERRAIN_CATEGORY_WATER) {
            if (waterBodyID != nullptr) {
                *waterBodyID = inside ? GetTileWaterBodyID(uint32_t(x), uint32_t(y)) : -1;
            }
            return 1;
        }
    }
    return 0;
}

uint32_t CMapData::GetNumTilesOfCategory(uint32_t category)
{
    if (m_RandomTilesPrepared == 0) {
        PrepareRandomTileLists(0);
    }
    if (category >= uint32_t(NUM_CATEGORIES)) {
        return 0;
    }
    return uint32_t(m_CategoryTiles[category].size());
}
