// Starting a river on a tile and cutting one in two: the map editor's and
// the world's river edits, built on the map's tile-by-tile river operations.
#include "game/Map/MapData.h"

#include "game/Map/MapRiverData.h"
#include "game/Map/MapTileInfo.h"

namespace
{
// (dx, dy) of the four sides a river flows through.
constexpr int32_t RIVER_CUT_DX[4] = {0, -1, 0, 1};
constexpr int32_t RIVER_CUT_DY[4] = {-1, 0, 1, 0};
} // namespace

int32_t CMapData::StartRiverAtTile(uint32_t x, uint32_t y)
{
    if (IsValidTile(x, y) == 0 || TileHasRiver(x, y) != 0) {
        return 0;
    }
    for (int32_t side = 0; side < 4; ++side) {
        const int64_t nx = int64_t(x) + RIVER_CUT_DX[side];
        const int64_t ny = int64_t(y) + RIVER_CUT_DY[side];
        if (nx >= 0 && ny >= 0 && TileHasRiver(uint32_t(nx), uint32_t(ny)) != 0) {
            return 0;
        }
    }
    // Alone on its tile, the added tile becomes a river of its own.
    return AddRiverTile(x, y);
}

int32_t CMapData::CutRiverAtTile(uint32_t x, uint32_t y)
{
    if (TileHasRiver(x, y) == 0) {
        return 0;
    }
    CMapRiverData* river = FindRiver(GetTileRiverID(x, y));
    if (RemoveRiverTile(x, y) == 0) {
        return 0;
    }
    // A one-tile river cut at its only tile would stay listed with no
    // course at all.
    if (river != nullptr && river->GetTiles().empty()) {
        RemoveRiver(river, 0);
    }
    return 1;
}
