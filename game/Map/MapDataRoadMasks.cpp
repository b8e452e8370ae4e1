// The adjacent-road masks of road tiles: one bit per map direction for each
// neighbour that has a road too, kept in step whenever a road is laid or
// taken up.
#include "game/Map/MapData.h"

#include "game/Map/MapTileInfo.h"

int32_t CMapData::GetTileRoadMask(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr || tile->HasRoad() == 0) {
        return -1;
    }
    return int32_t(tile->GetAdjacentRoadMask());
}

void CMapData::SetTileRoadMask(uint32_t x, uint32_t y, uint32_t mask)
{
    CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr || tile->HasRoad() == 0) {
        return;
    }
    tile->SetAdjacentRoadMask(mask);
    if (m_BulkEdit == 0) {
        MarkSectionChanged(x, y, 1, 0, 0, 0);
    }
}

void CMapData::UpdateRoadMasksAround(uint32_t x, uint32_t y)
{
    CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr) {
        return;
    }
    const bool hasRoad = tile->HasRoad() != 0;
    uint32_t mask = 0;
    for (int32_t direction = 0; direction < NUM_DIRECTIONS; ++direction) {
        const int64_t nx = int64_t(x) + DIRECTION_DX[direction];
        const int64_t ny = int64_t(y) + DIRECTION_DY[direction];
        CMapTileInfo* neighbour = nx >= 0 && ny >= 0 ? PeekTile(uint32_t(nx), uint32_t(ny)) : nullptr;
        if (neighbour == nullptr || neighbour->HasRoad() == 0) {
            continue;
        }
        mask |= 1u << direction;
        // The neighbour's bit that points back at this tile: the opposite
        // direction, four steps round.
        const uint32_t back = 1u << ((direction + NUM_DIRECTIONS / 2) % NUM_DIRECTIONS);
        const uint32_t other = neighbour->GetAdjacentRoadMask();
        neighbour->SetAdjacentRoadMask(hasRoad ? (other | back) : (other & ~back));
    }
    if (hasRoad) {
        tile->SetAdjacentRoadMask(mask);
    }
}
