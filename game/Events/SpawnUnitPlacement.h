#pragma once

#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <vector>

class CUnit;
class CWorld;

// How a spawned unit finds its place among the units already on the map:
// the lookups and the army joining the spawn records and the world listener
// share. Game thread only; each walk takes the world's unit lock.

// The unit of the world's unit list with that id, or null.
SmartPtr<CUnit> FindWorldUnitByID(const CWorld& world, int32_t unitId);
// The units of the world's unit list standing on the tile, in list order.
std::vector<SmartPtr<CUnit>> CollectWorldUnitsAtTile(const CWorld& world, int32_t x, int32_t y);
// The member leaves any army it is in and joins the leader's group; a
// unit never joins itself, and one the group refuses stays alone.
void JoinUnitToArmy(CUnit* member, CUnit* leader);
