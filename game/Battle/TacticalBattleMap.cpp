/*
 * Answers tile questions about the running battle from two sources: the world's tactical map for
 * size, terrain and blocking, and m_Units for who stands where. The map is fetched through the
 * world on each call and not kept, so a replaced map is seen at once. Without a map the size is 0,
 * the terrain is -1 or null and tiles count as blocked.
 */
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Map/MapData.h"
#include "game/World/World.h"

#include <cstdlib>

namespace
{
const CMapData* TacticalBattleMapData()
{
    const CWorld* world = GetWorld();
    return world != nullptr ? world->TacticalMapData : nullptr;
}

bool IsOnTacticalBattleMap(const CMapData* map, int32_t x, int32_t y)
{
    return map != nullptr && x >= 0 && y >= 0 && uint32_t(x) < map->GetWidth() && uint32_t(y) < map->GetHeight();
}
}

int32_t CTacticalBattle::GetWidth() const
{
    const CMapData* map = TacticalBattleMapData();
    return map != nullptr ? int32_t(map->GetWidth()) : 0;
}

int32_t CTacticalBattle::GetHeight() const
{
    const CMapData* map = TacticalBattleMapData();
    return map != nullptr ? int32_t(map->GetHeight()) : 0;
}

int32_t CTacticalBattle::GetTerrainCategory(int32_t x, int32_t y) const
{
    const CMapData* map = TacticalBattleMapData();
    return IsOnTacticalBattleMap(map, x, y) ? map->GetTileTerrainCategory(x, y) : -1;
}

const char* CTacticalBattle::GetTerrainTypeName(int32_t x, int32_t y) const
{
    const CMapData* map = TacticalBattleMapData();
    return IsOnTacticalBattleMap(map, x, y) ? map->GetTileTerrainTypeName(uint32_t(x), uint32_t(y)) : nullptr;
}

// A tile off the map counts as blocked, so callers may probe neighbours without a range check of
// their own.
int32_t CTacticalBattle::IsTileBlocked(int32_t x, int32_t y) const
{
    const CMapData* map = TacticalBattleMapData();
    if (!IsOnTacticalBattleMap(map, x, y)) {
        return 1;
    }
    return map->IsTileBlocked(uint32_t(x), uint32_t(y), 0) != 0 || IsUnitAtTile(x, y) != 0 ? 1 : 0;
}

// The area is a square and not a circle: with distance 1 a live unit at 6,6 is near 5,5, and
// distance 0 means the tile itself.
int32_t CTacticalBattle::HasActiveObjectNear(int32_t x, int32_t y, int32_t distance) const
{
    for (const CTacticalUnit* unit : m_Units) {
        if (IsLive(unit) && std::abs(unit->CBasicGameObject::GetTileX() - x) <= distance &&
            std::abs(unit->CBasicGameObject::GetTileY() - y) <= distance) {
            return 1;
        }
    }
    return 0;
}

// Goes by ID alone and does not test IsLive, unlike the tile searches here, so a unit that is no
// longer live can be returned.
CTacticalUnit* CTacticalBattle::GetTacticalUnitByID(int32_t id) const
{
    for (CTacticalUnit* unit : m_Units) {
        if (unit != nullptr && unit->CBasicGameObject::GetObjectID() == id) {
            return unit;
        }
    }
    return nullptr;
}

CTacticalUnit* CTacticalBattle::FindTacticalUnitAt(int32_t x, int32_t y) const
{
    return FindUnitAtTile(x, y, 0);
}

// Appends to the list without clearing it.
void CTacticalBattle::CollectTacticalUnitsAtTile(int32_t x, int32_t y, std::vector<CTacticalUnit*>& out) const
{
    for (CTacticalUnit* unit : m_Units) {
        if (IsLive(unit) && unit->CBasicGameObject::GetTileX() == x && unit->CBasicGameObject::GetTileY() == y) {
            out.push_back(unit);
        }
    }
}

int32_t CTacticalBattle::TakeNewCastID()
{
    CWorld* world = GetWorld();
    return world != nullptr ? world->NextCastID() : -1;
}
