// The world's entry points for a game modifier instance: it is sent by what
// its modifier targets to the map, a unit, a player or a city.
#include "game/World/World.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "game/Battle/TacticalUnit.h"
#include "game/City/City.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/ModifierResult.h"

void CWorld::ApplyGameModifierToObject(COrvaneGameModifierInstance* instance, CBasicGameObject* object,
                                       SModifierResult* result)
{
    if (instance == nullptr) {
        return;
    }
    if (instance->IsMapModifier()) {
        if (object != nullptr) {
            ApplyGameModifier_Map(instance, object->GetTileX(), object->GetTileY(), 0);
        }
        return;
    }
    if (instance->IsUnitModifier()) {
        ApplyGameModifier_Unit(instance, dynamic_cast<CUnit*>(object), result);
        return;
    }
    if (instance->IsGiveItem()) {
        ApplyGiveItemModifier(instance, dynamic_cast<CUnit*>(object));
        return;
    }
    if (instance->IsPlayerWideModifier() && object != nullptr) {
        if (CPlayer* player = GetPlayer(object->GetOwner())) {
            ApplyGameModifier_Player(instance, player);
        }
        return;
    }
    // A per-turn or lasting resource yield cast on a unit ("Mana" each turn
    // for three turns) would otherwise reach nothing and its enchantment
    // would never end: the unit keeps it and counts its turns.
    CUnit* unit = dynamic_cast<CUnit*>(object);
    if (unit != nullptr && instance->IsResourceModifier()) {
        ApplyGameModifier_Unit(instance, unit, result);
    }
}

namespace
{
// The world unit a battle object stands for: the unit itself, or the world
// unit of a tactical unit.
CUnit* WorldUnitOfBattleObject(CBasicGameObject* object, CUnit* unit)
{
    if (unit != nullptr) {
        return unit;
    }
    const CTacticalUnit* battleUnit = dynamic_cast<const CTacticalUnit*>(object);
    return battleUnit != nullptr ? battleUnit->GetWorldUnit() : nullptr;
}
}   // namespace

int32_t CWorld::ApplyGameModifierToTacticalObject(COrvaneGameModifierInstance* instance, CBasicGameObject* object,
                                                  SModifierResult* result)
{
    if (instance == nullptr) {
        return 0;
    }
    // A spell's effect keeps its own record when the caller passes none, so
    // that what it did can be shown over the object.
    SModifierResult local;
    SModifierResult* record = result != nullptr ? result : &local;
    CMobileGameObject* target = dynamic_cast<CMobileGameObject*>(object);
    CUnit* unit = dynamic_cast<CUnit*>(object);
    if (instance->IsMapModifier()) {
        if (object != nullptr) {
            ApplyGameModifier_Map(instance, object->GetTileX(), object->GetTileY(), 1);
        }
    } else if (instance->IsTacticalUnitModifier()) {
        ApplyGameModifier_TacticalUnit(instance, target);
    } else if (instance->IsUnitModifier()) {
        ApplyGameModifier_Unit(instance, WorldUnitOfBattleObject(object, unit), record);
    } else if (instance->IsGiveItem()) {
        ApplyGiveItemModifier(instance, WorldUnitOfBattleObject(object, unit));
    } else if (instance->IsPlayerWideModifier() && object != nullptr) {
        if (CPlayer* player = GetPlayer(object->GetOwner())) {
            ApplyGameModifier_Player(instance, player);
        }
    }
    if (object == nullptr) {
        return 0;
    }
    GetGamePresentation().ShowModifierResult(object, *record);
    if (unit != nullptr && !unit->IsDestroyed() && unit->GetHitPoints() <= 0) {
        unit->Destroy(1, 1);
    }
    return 1;
}

void CWorld::ApplyGameModifierAtTile(COrvaneGameModifierInstance* instance, int32_t x, int32_t y, int32_t tactical)
{
    if (instance == nullptr || instance->PeekModifier() == nullptr) {
        return;
    }
    if (instance->IsMapModifier()) {
        ApplyGameModifier_Map(instance, x, y, tactical);
        return;
    }
    if (tactical != 0) {
        EchoDebugMessage("WARNING: CWorld::ApplyGameModifierAtTile: no battle objects in the world; %s not applied",
                         instance->GetName().c_str());
        return;
    }
    if (instance->IsUnitModifier() || instance->IsGiveItem()) {
        std::vector<CUnit*> units;
        CollectUnitsAtTile(x, y, units, true);
        for (CUnit* unit : units) {
            SModifierResult result;
            ApplyGameModifierToObject(instance, unit, &result);
            unit->Release();
        }
        return;
    }
    if (instance->IsCityModifier()) {
        if (CCity* city = GetCityAtTile(x, y)) {
            ApplyGameModifier_City(instance, city);
            city->Release();
        }
    }
}

void CWorld::ApplyGameModifierToCity(COrvaneGameModifierInstance* instance, CCity* city)
{
    if (instance == nullptr || city == nullptr) {
        return;
    }
    if (instance->IsPlayerWideModifier()) {
        ApplyGameModifier_Player(instance, GetPlayer(city->GetOwnerPlayerId()));
        return;
    }
    ApplyGameModifier_City(instance, city);
}

void CWorld::CollectUnitsAtTile(int32_t x, int32_t y, std::vector<CUnit*>& out, bool clear) const
{
    if (clear) {
        out.clear();
    }
    CRecursiveLockGuard hold(UnitLock);
    for (CWorldUnit* object : Units) {
        CUnit* unit = dynamic_cast<CUnit*>(object);
        if (unit != nullptr && unit->GetTileX() == x && unit->GetTileY() == y) {
            unit->AddRef();
            out.push_back(unit);
        }
    }
}

CUnit* CWorld::GetUnitByID(int32_t id) const
{
    if (id == NO_ID) {
        return nullptr;
    }
    CRecursiveLockGuard hold(UnitLock);
    for (CWorldUnit* object : Units) {
        CUnit* unit = dynamic_cast<CUnit*>(object);
        if (unit != nullptr && unit->GetObjectID() == id) {
            unit->AddRef();
            return unit;
        }
    }
    return nullptr;
}
