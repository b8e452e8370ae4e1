// The world's entry points for a game modifier instance: it is sent by what
// its modifier targets to the map, a unit, a player or a city.
#include "game/World/World.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/BattleReportText.h"
#include "game/Battle/DamageResult.h"
#include "game/Battle/TacticalUnit.h"
#include "game/City/City.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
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

// What the modifier did, as the battle unit's result display reads it: the
// attack type of the instance's spell (unless the record names one), and
// damage or healing once the modifier acted; result type none otherwise.
SDamageResult MakeTacticalModifierResult(const COrvaneGameModifierInstance& instance, const SModifierResult& record)
{
    SDamageResult result;
    SmartPtr<CSpellDef> spell;
    CSpellRepository* repository = GetSpellRepository();
    if (repository != nullptr && instance.GetSourceType() == CSpellDef::TYPE_ID) {
        spell.Attach(repository->FindSpell(instance.GetSourceName().c_str()));
    }
    InitDamageResultForAttack(result, 0, spell.Get());
    if (!spell) {
        result.attackType = ATTACK_TYPE_NONE;
    }
    if (IsValidAttackType(record.attackKind) && record.attackKind != ATTACK_TYPE_NONE) {
        result.attackType = record.attackKind;
    }
    if (record.resultKind == SModifierResult::KIND_DAMAGE) {
        result.resultType = DAMAGE_RESULT_NORMAL;
        result.damage = record.damage;
    } else if (record.resultKind == SModifierResult::KIND_HEALING) {
        result.resultType = DAMAGE_RESULT_HEAL;
        result.healing = record.healing;
    }
    return result;
}

// A battle unit the modifier brought to 0 hit points dies as a struck unit
// does: its caster's kill (a death ward may still save it, and the caster
// earns its kill bonuses) or, without another unit to credit, its own death
// line; then it is destroyed, once. The battle sees the side emptied at its
// next update, after the cast has reached all its targets.
void KillTacticalUnitAtZero(COrvaneGameModifierInstance& instance, CTacticalUnit& victim)
{
    if (victim.GetHitPoints() > 0 || victim.IsDead() != 0 || victim.CBasicGameObject::IsDestroyed()) {
        return;
    }
    auto* killer = dynamic_cast<CTacticalUnit*>(instance.GetActingTacticalUnit());
    if (killer != nullptr && killer != &victim && killer->GetWorldUnit() != nullptr) {
        SmartPtr<CTacticalUnit> held(killer);
        killer->OnKill(&victim);
        PassCombatLogToBattle(killer, 0);
    } else {
        victim.DieWithoutKiller();
        PassCombatLogToBattle(&victim, 0);
    }
    victim.DestroyIfDead();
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
    if (CTacticalUnit* battleUnit = dynamic_cast<CTacticalUnit*>(object)) {
        // Held: the kill below may let the battle drop the unit.
        SmartPtr<CTacticalUnit> held(battleUnit);
        battleUnit->ShowTacticalModifierResult(instance, MakeTacticalModifierResult(*instance, *record));
        KillTacticalUnitAtZero(*instance, *battleUnit);
        return 1;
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
    CSharedReadGuard hold(UnitLock);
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
    CSharedReadGuard hold(UnitLock);
    for (CWorldUnit* object : Units) {
        CUnit* unit = dynamic_cast<CUnit*>(object);
        if (unit != nullptr && unit->GetObjectID() == id) {
            unit->AddRef();
            return unit;
        }
    }
    return nullptr;
}
