/*
 * Looks up units in the world's list by id or by tile, under the unit lock, and links one unit to
 * another's army. The lookups return smart pointers, while the joining works on plain pointers and
 * takes no lock itself.
 */
#include "game/Events/SpawnUnitPlacement.h"

#include "engine/Core/RecursiveLock.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

SmartPtr<CUnit> FindWorldUnitByID(const CWorld& world, int32_t unitId)
{
    if (unitId < 0) {
        return nullptr;
    }
    CRecursiveLockGuard hold(world.UnitLock);
    for (CWorldUnit* object : world.Units) {
        CUnit* unit = dynamic_cast<CUnit*>(object);
        if (unit != nullptr && unit->GetObjectID() == unitId) {
            // The smart pointer is built before the guard unlocks.
            return SmartPtr<CUnit>(unit);
        }
    }
    return nullptr;
}

std::vector<SmartPtr<CUnit>> CollectWorldUnitsAtTile(const CWorld& world, int32_t x, int32_t y)
{
    std::vector<SmartPtr<CUnit>> units;
    CRecursiveLockGuard hold(world.UnitLock);
    for (CWorldUnit* object : world.Units) {
        CUnit* unit = dynamic_cast<CUnit*>(object);
        if (unit != nullptr && unit->GetTileX() == x && unit->GetTileY() == y) {
            units.emplace_back(unit);
        }
    }
    return units;
}

void JoinUnitToArmy(CUnit* member, CUnit* leader)
{
    if (member == nullptr || leader == nullptr || member == leader) {
        return;
    }
    if (member->IsInArmy()) {
        member->LeaveArmy();
    }
    // The army link follows the group's acceptance, so a refusal never reaches SetArmy.
    if (leader->AddToGroup(member) == 0) {
        return;
    }
    member->SetArmy(leader);
}
