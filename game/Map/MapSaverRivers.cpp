// Capturing the rivers of a live map grid into the map image.
#include "game/Map/MapSaver.h"

#include "game/Map/MapData.h"
#include "game/Map/MapRiverData.h"

#include <cmath>

namespace
{
// A river point's coordinate as a tile coordinate: its whole part.
int32_t TileCoordinate(float value)
{
    if (!std::isfinite(value) || value < 0.0f || value >= 2147483647.0f) {
        return -1;
    }
    return int32_t(value);
}
} // namespace

void CMapSaver::AddRiversFromMap(const CMapData& map)
{
    for (int32_t i = 0; i < map.GetNumRivers(); ++i) {
        const CMapRiverData* river = map.GetRiver(i);
        if (river == nullptr) {
            continue;
        }
        for (const SRiverTile& point : river->GetTiles()) {
            const int32_t x = TileCoordinate(point.m_X);
            const int32_t y = TileCoordinate(point.m_Y);
            if (x < 0 || y < 0 || !map.TileHasRiver(uint32_t(x), uint32_t(y))) {
                continue;
            }
            SMapFileRiverTile record;
            record.x = x;
            record.y = y;
            record.riverId = map.GetTileRiverID(uint32_t(x), uint32_t(y));
            for (int32_t side = 0; side < 4; ++side) {
                record.sides[side] = map.GetTileRiverSide(uint32_t(x), uint32_t(y), side);
            }
            m_RiverTiles.push_back(record);
        }
    }
}
