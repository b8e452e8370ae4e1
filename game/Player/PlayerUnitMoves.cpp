// Moves the player makes with all its units at once: the teleport a game
// modifier orders and the retreat out of another player's territory.

#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "engine/BasicGameObjectFunctor.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitMoveEventRecords.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/UnitTilePredicates.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/World/IGameContext.h"
#include "game/World/TileHolders.h"
#include "game/World/World.h"

#include <new>
#include <vector>

namespace
{
// The player's units standing on the map on their own (army members travel
// inside their leader), each with a reference for the caller.
std::vector<SmartPtr<CUnit>> SnapshotUnitsOutsideArmies(const std::vector<CUnit*>& units)
{
    std::vector<SmartPtr<CUnit>> out;
    for (CUnit* unit : units) {
        if (unit != nullptr && !unit->IsInArmy()) {
            out.emplace_back(unit);
        }
    }
    return out;
}

// The leader on the tile, its members with it.
void PlaceUnitWithArmy(CUnit& unit, int32_t x, int32_t y)
{
    unit.SetTilePosition(x, y, 0.0f, 0.0f, true);
    for (uint32_t index = 0; index < unit.GetArmyMemberCount(); ++index) {
        SmartPtr<CUnit> member;
        member.Attach(unit.GetArmyMember(index));
        if (member) {
            member->SetTilePosition(x, y, 0.0f, 0.0f, false);
        }
    }
}

float SumPhysicalAttack(const CUnit& unit)
{
    UnitStatTypeList statTypes;
    GetPhysicalAttackStatTypes(statTypes);
    float total = 0.0f;
    for (const SmartPtr<CUnitStatType>& statType : statTypes) {
        total += unit.GetUnitStat(statType->GetInternalName());
    }
    return total;
}

bool IsTeleportedUnit(const CUnit& unit, int32_t combatUnitsOnly)
{
    if (unit.IsDestroyed() || unit.GetCity() != nullptr) {
        return false;
    }
    return combatUnitsOnly == 0 || (!unit.IsCaravan() && SumPhysicalAttack(unit) != 0.0f);
}

// Joins the army of its owner on its tile: the leader with room there, else
// a unit alone. A leader keeps its own army rather than going into another
// one. Networked, the join is posted too, so the other machines copy it.
void JoinArmyOnTile(CUnit& unit)
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr || unit.IsArmy()) {
        return;
    }
    SmartPtr<CBasicGameObject> found;
    found.Attach(mapper->FindUnitToJoinAtTile(unit.GetTileX(), unit.GetTileY(), unit.GetOwner()));
    auto* leader = dynamic_cast<CUnit*>(found.Get());
    if (leader == nullptr || leader == &unit || leader->AddArmyMember(&unit, 1) == 0) {
        return;
    }
    CGameEventCenter* centre = GetGameEventCenter();
    if (!GetGameContext().IsMultiplayer() || centre == nullptr || unit.GetListenerId() == 0) {
        return;
    }
    auto* record = new (std::nothrow) CEventData_JoinArmy(leader->GetObjectID());
    if (record != nullptr) {
        record->SetIssuedHere(1);
        centre->PostTo(unit.GetListenerId(), CEvent(CEventData_JoinArmy::EVENT_NAME, record));
    }
}

} // namespace

void CPlayer::TeleportAllUnits(int32_t x, int32_t y, int32_t combatUnitsOnly)
{
    std::vector<SmartPtr<CUnit>> units;
    {
        CRecursiveLockGuard hold(m_UnitLock);
        units = SnapshotUnitsOutsideArmies(m_Units);
    }
    // The units are moved outside the list's lock: placing and joining take
    // the world's and the mapper's locks.
    for (const SmartPtr<CUnit>& unit : units) {
        if (!IsTeleportedUnit(*unit, combatUnitsOnly)) {
            continue;
        }
        unit->SetMovesLeft(0);
        TeleportUnit(*unit, x, y);
    }
}

void CPlayer::TeleportUnit(CUnit& unit, int32_t x, int32_t y)
{
    CWorld* world = GetWorld();
    const IGameContext& context = GetGameContext();
    PlaceUnitWithArmy(unit, x, y);
    unit.CancelMove();
    unit.ClearOrder();
    SmartPtr<CCity> city;
    if (world != nullptr) {
        city.Attach(world->GetCityAtTile(x, y));
    }
    if (city) {
        if (unit.GetCity() == nullptr) {
            unit.SetCity(city.Get());
        }
    } else if (!context.IsMultiplayer() || context.IsHost()) {
        JoinArmyOnTile(unit);
    }
}

void CPlayer::MoveUnitsOutOfTerritoryOf(int32_t playerIndex)
{
    // A networked game's units move only by their owners' orders.
    if (GetGameContext().IsMultiplayer()) {
        return;
    }
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr || playerIndex < 0) {
        return;
    }
    std::vector<SmartPtr<CUnit>> units;
    {
        CRecursiveLockGuard hold(m_UnitLock);
        units = SnapshotUnitsOutsideArmies(m_Units);
    }
    for (const SmartPtr<CUnit>& unit : units) {
        // Caravans are the units that move by themselves.
        if (!unit->IsRegistered() || unit->IsDestroyed() || unit->IsCaravan() ||
            mapper->GetTileOwner(unit->GetTileX(), unit->GetTileY()) != playerIndex) {
            continue;
        }
        unit->CancelMove();
        CIsTileValidForMoveOutOfTerritoryFunctor functor(unit.Get(), 0, playerIndex);
        int32_t tileX = -1;
        int32_t tileY = -1;
        if (mapper->FindNearestFreeTile(&functor, &tileX, &tileY)) {
            PlaceUnitWithArmy(*unit, tileX, tileY);
        }
    }
}

void CPlayer::DestroyAllUnits()
{
    std::vector<SmartPtr<CUnit>> units;
    {
        CRecursiveLockGuard hold(m_UnitLock);
        for (CUnit* unit : m_Units) {
            if (unit != nullptr && !unit->IsDestroyed()) {
                units.emplace_back(unit);
            }
        }
    }
    // Destroyed outside the list's lock: a unit's end reaches the world.
    for (const SmartPtr<CUnit>& unit : units) {
        unit->SetRegistered(false);
        // The sovereign outlives the units, off the map.
        if (unit->IsSovereign() || unit->IsDestroyed()) {
            continue;
        }
        for (uint32_t index = 0; index < unit->GetArmyMemberCount(); ++index) {
            SmartPtr<CUnit> member;
            member.Attach(unit->GetArmyMember(index));
            if (member && !member->IsSovereign()) {
                member->Destroy(1, 1);
            }
        }
        unit->Destroy(1, 1);
    }
    ResetTurnOrders();
}
