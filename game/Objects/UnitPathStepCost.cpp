// What a unit's path searches pay for each step: terrain the unit cannot
// use closes the tile (a boat of its owner there is noted as the place to
// board), blocked tiles are closed, and a zone of control the owner may not
// cross closes the tile to an explorer and costs any other unit extra.
#include "game/Objects/Unit.h"

#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Objects/IMobileObjectWorld.h"

namespace
{
// What leaving one owner's land for a zone of control the unit may not
// cross adds to the step.
constexpr uint32_t ZONE_OF_CONTROL_COST = 100;

// -1 without a terrain type on the tile; else whether the movement type may
// use it.
int32_t TerrainAllows(const IMobileObjectWorld& world, int32_t x, int32_t y, int32_t movementType)
{
    CTerrainType* type = world.GetTileTerrainType(x, y);
    if (type == nullptr) {
        return -1;
    }
    const int32_t allows = type->IsPassableBy(movementType) != 0 ? 1 : 0;
    type->Release();
    return allows;
}
} // namespace

void CUnit::InstallPathStepCost()
{
    SetStepCostFunction(&UnitPathStepCost);
}

void CUnit::InstallPathStepCostSimple()
{
    SetSecondStepCostFunction(&UnitPathStepCostSimple);
}

uint32_t CUnit::UnitPathStepCost(void* context, CAStarPathFinder* /*finder*/, int32_t fromX, int32_t fromY,
                                 int32_t toX, int32_t toY, int32_t /*direction*/, uint32_t /*flags*/,
                                 const SAStarNode* /*node*/)
{
    CUnit* unit = dynamic_cast<CUnit*>(static_cast<CMobileGameObject*>(context));
    return unit != nullptr ? unit->GetPathStepCost(fromX, fromY, toX, toY) : CAStarPathFinder::STEP_IMPOSSIBLE;
}

uint32_t CUnit::UnitPathStepCostSimple(void* context, CAStarPathFinder* /*finder*/, int32_t fromX, int32_t fromY,
                                       int32_t toX, int32_t toY, int32_t /*direction*/, uint32_t /*flags*/,
                                       const SAStarNode* /*node*/)
{
    CUnit* unit = dynamic_cast<CUnit*>(static_cast<CMobileGameObject*>(context));
    return unit != nullptr ? unit->GetPathStepCostSimple(fromX, fromY, toX, toY)
                           : CAStarPathFinder::STEP_IMPOSSIBLE;
}

bool CUnit::GroupMayUseTerrainAt(int32_t x, int32_t y) const
{
    IMobileObjectWorld* world = GetMobileObjectWorld();
    if (world == nullptr) {
        return false;
    }
    bool carried = false;
    for (uint32_t index = 0; index < GetGroupedObjectCount(); ++index) {
        CBasicGameObject* object = GetGroupedObject(index);
        const CMobileGameObject* member = dynamic_cast<const CMobileGameObject*>(object);
        if (!carried && member != nullptr) {
            carried = TerrainAllows(*world, x, y, member->GetMovementType()) == 1;
        }
        if (object != nullptr) {
            object->Release();
        }
    }
    return carried;
}

uint32_t CUnit::GetPathStepCost(int32_t fromX, int32_t fromY, int32_t x, int32_t y)
{
    IMobileObjectWorld* world = GetMobileObjectWorld();
    CSectorMapper* mapper = GetSectorMapper();
    uint32_t cost = 0;
    // The stop mark: the path must end before this tile.
    bool stop = world != nullptr && world->IsTileBlockedOnMap(x, y);
    const int32_t movementType = GetMovementType();
    if (stop) {
        cost = 10;
    } else {
        if (world != nullptr && TerrainAllows(*world, x, y, movementType) == 0) {
            const bool onFoot = IsMovementTypeLand();
            const bool boat = GetOwner() != -1 && world->HasBoatOfPlayerAtTile(x, y, GetOwner());
            if (TerrainAllows(*world, fromX, fromY, movementType) != 0) {
                // Stepping off ground the unit can use: it boards there at
                // most, and the path ends.
                if (onFoot && boat) {
                    SetEncounterTile(x, y);
                }
                stop = true;
            } else if (onFoot) {
                // Already carried over terrain of its own kind.
                if (boat) {
                    SetEncounterTile(x, y);
                } else {
                    stop = GetGroupedObjectCount() == 0 || !GroupMayUseTerrainAt(x, y);
                }
            }
        }
        // Without a world or terrain the tile costs a plain step: free steps
        // would let the search wander.
        cost += uint32_t(GetWorldTileMovementCost(x, y));
    }
    if (x == fromX && y == fromY && GetDistanceToTile(x, y, 0) > 1) {
        return cost;
    }
    if (stop) {
        return CAStarPathFinder::STEP_IMPOSSIBLE;
    }
    if (mapper != nullptr && world != nullptr && movementType <= MOVEMENT_TYPE_WATER && GetOwner() != -1 &&
        !IsCaravan() && !world->IsTileTraversableBy(GetOwner(), x, y)) {
        if (GetMoveModeCode() == MOVE_MODE_EXPLORE) {
            return CAStarPathFinder::STEP_IMPOSSIBLE;
        }
        if (mapper->GetTileOwner(fromX, fromY) != mapper->GetTileOwner(x, y)) {
            cost += ZONE_OF_CONTROL_COST;
        }
    }
    return cost;
}

uint32_t CUnit::GetPathStepCostSimple(int32_t fromX, int32_t fromY, int32_t x, int32_t y)
{
    IMobileObjectWorld* world = GetMobileObjectWorld();
    const bool stop = world != nullptr && TerrainAllows(*world, x, y, GetMovementType()) == 0;
    const uint32_t cost = uint32_t(GetWorldTileMovementCost(x, y));
    if (x == fromX && y == fromY && GetDistanceToTile(x, y, 0) > 1) {
        return cost;
    }
    return stop ? CAStarPathFinder::STEP_IMPOSSIBLE : cost;
}
