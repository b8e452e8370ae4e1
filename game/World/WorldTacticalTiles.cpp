// The world's answers about the tiles of the tactical map that movement and
// placement on it ask for.
#include "game/World/World.h"

#include "engine/SectorMapper.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Map/MapData.h"
#include "game/Objects/TacticalSectorMapper.h"

bool CWorld::IsTacticalTileFreeForPlacement(int32_t x, int32_t y, const CSectorMapper* mapper,
                                            int32_t movementClass) const
{
    if (mapper == nullptr || mapper != GetTacticalSectorMapper()) {
        return true;
    }
    const CMapData* map = TacticalMapData;
    if (map == nullptr || x < 0 || y < 0 || map->IsValidTile(uint32_t(x), uint32_t(y)) == 0) {
        return false;
    }
    if (mapper->IsTileReserved(x, y)) {
        return false;
    }
    // Passable also asks the blocked flag.
    return map->IsTilePassable(uint32_t(x), uint32_t(y), movementClass) != 0;
}

CTacticalUnit* CWorld::FindTacticalObjectNear(int32_t x, int32_t y, int32_t useFootprint) const
{
    const CTacticalBattle* battle = GetTacticalBattle();
    return battle != nullptr ? battle->FindUnitAtTile(x, y, useFootprint) : nullptr;
}
