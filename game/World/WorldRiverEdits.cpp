// Rivers started and cut on the world map (the map editor and spells): the
// map data changes its rivers, the world keeps the river objects in step.
#include "game/World/World.h"

#include "game/Map/MapData.h"

namespace
{
bool IsRiverEditTile(const CMapData* map, int32_t x, int32_t y)
{
    return map != nullptr && x >= 0 && y >= 0 && map->IsValidTile(uint32_t(x), uint32_t(y)) != 0;
}
} // namespace

int32_t CWorld::StartRiverAtTile(int32_t x, int32_t y)
{
    if (!IsRiverEditTile(MapData, x, y) || MapData->StartRiverAtTile(uint32_t(x), uint32_t(y)) == 0) {
        return 0;
    }
    CreateRiverObject(nullptr, x, y, MapData->GetTileRiverID(uint32_t(x), uint32_t(y)));
    return 1;
}

int32_t CWorld::AddRiverAtTile(int32_t x, int32_t y)
{
    if (!IsRiverEditTile(MapData, x, y) || MapData->AddRiverTile(uint32_t(x), uint32_t(y)) == 0) {
        return 0;
    }
    // The tile may have joined an existing course: its sides and the
    // pieces of the whole river follow the map.
    MapData->UpdateRivers();
    RebuildRiverObjects();
    return 1;
}

int32_t CWorld::CutRiverAtTile(int32_t x, int32_t y)
{
    if (!IsRiverEditTile(MapData, x, y) || MapData->CutRiverAtTile(uint32_t(x), uint32_t(y)) == 0) {
        return 0;
    }
    // The sides of the shortened courses first, then the objects: the cut
    // tile's piece goes, the downstream pieces take the new river's id.
    MapData->UpdateRivers();
    RebuildRiverObjects();
    return 1;
}
