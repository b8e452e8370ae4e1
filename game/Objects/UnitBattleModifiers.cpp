// The conditional modifiers of a unit in a fight: those that hold only
// against some opponents ("vs" conditions) and those that last a number of
// actions ("xActions") become timed instances for the fight and go after it.
#include "game/Objects/Unit.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/DamageApplication.h"
#include "game/Defs/MonsterClass.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

namespace
{
// Where a conditional modifier came from: the unit's own sources, or what
// its army passes on to it. The two read some conditions differently.
enum EBattleModifierSource
{
    BATTLE_MODIFIER_OWN,
    BATTLE_MODIFIER_ARMY,
};

int32_t UnitOwnerAllegiance(const CUnit& unit)
{
    const CPlayer* owner = PeekWorldPlayer(unit.GetOwner());
    return owner != nullptr ? owner->GetAllegiance() : -1;
}

// The versus conditions of the modifier hold against the opponent.
bool VersusConditionsHold(const COrvaneGameModifier& modifier, const CUnit& unit, const CUnit& opponent,
                          EBattleModifierSource source)
{
    const char* stat = modifier.StrVal.c_str();
    // In a battle the opponent's wounds are its counterpart's.
    if (modifier.vsDamaged != 0 && GetBattleAwareHitPoints(opponent) == opponent.GetMaxHitPoints()) {
        return false;
    }
    if (modifier.vsLower != 0 && !(opponent.GetUnitStat(stat) < unit.GetUnitStat(stat))) {
        return false;
    }
    if (modifier.vsHigher != 0 && !(opponent.GetUnitStat(stat) > unit.GetUnitStat(stat))) {
        return false;
    }
    if (modifier.vsOtherAllegiance != 0) {
        const bool same = UnitOwnerAllegiance(opponent) == UnitOwnerAllegiance(unit);
        // What an army passes on holds against the creatures' factions too.
        if (source == BATTLE_MODIFIER_OWN ? same
                                          : same && !unit.IsOwnedByCreatureFaction() &&
                                                !opponent.IsOwnedByCreatureFaction()) {
            return false;
        }
    }
    if (modifier.vsUnitType != 0) {
        if (source == BATTLE_MODIFIER_OWN) {
            if (ParseMonsterClass(stat) != opponent.GetCreatureType()) {
                return false;
            }
        } else {
            const CUnitType* type = opponent.GetUnitType();
            if (type == nullptr || !platform::EqualsNoCase(type->GetInternalName(), modifier.StrVal)) {
                return false;
            }
        }
    }
    return true;
}

void AddUnitBattleInstance(CUnit& unit, const COrvaneGameModifier& modifier)
{
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(CreateGameModifierInstance(&modifier));
    if (instance) {
        unit.AddTemporaryModifier(instance.Get());
    }
}

// For each stat type in list order: the unit's own modifiers for the stat,
// and what the army passes on when it is a member; a modifier found under
// several stats comes once per stat.
template <typename Visit>
void ForEachBattleModifier(const CUnit& unit, Visit visit)
{
    const bool member = unit.IsInArmy() && !unit.IsArmy();
    const int32_t statCount = GetUnitStatTypeCount();
    for (int32_t index = 0; index < statCount; ++index) {
        SmartPtr<CUnitStatType> stat;
        stat.Attach(GetUnitStatTypeByIndex(index));
        if (!stat) {
            continue;
        }
        const char* name = stat->GetInternalName();
        std::vector<COrvaneGameModifier*> own;
        unit.GetEquipmentStatModifiers(name, own, nullptr);
        unit.GetAccessoryStatModifiers(name, own, nullptr);
        unit.GetAbilityModifiersForStat(name, own);
        std::vector<COrvaneGameModifier*> army;
        if (member) {
            unit.GatherArmyModifiersForStat(name, army, nullptr);
        }
        for (const COrvaneGameModifier* modifier : own) {
            visit(*modifier, BATTLE_MODIFIER_OWN);
        }
        for (const COrvaneGameModifier* modifier : army) {
            visit(*modifier, BATTLE_MODIFIER_ARMY);
        }
        ReleaseAndClearRefVector(own, 1);
        ReleaseAndClearRefVector(army, 1);
    }
}

bool IsVersusModifier(const COrvaneGameModifier* modifier)
{
    return modifier != nullptr && modifier->IsConditionalUnitModifier() && modifier->xActions == 0;
}
} // namespace

void CUnit::ApplyVersusModifiers(const CUnit* opponent)
{
    if (opponent == nullptr) {
        return;
    }
    ForEachBattleModifier(*this, [this, opponent](const COrvaneGameModifier& modifier, EBattleModifierSource source) {
        if (IsVersusModifier(&modifier) && VersusConditionsHold(modifier, *this, *opponent, source)) {
            AddUnitBattleInstance(*this, modifier);
        }
    });
}

void CUnit::ApplyActionLimitedModifiers()
{
    ForEachBattleModifier(*this, [this](const COrvaneGameModifier& modifier, EBattleModifierSource) {
        if (modifier.xActions != 0) {
            AddUnitBattleInstance(*this, modifier);
        }
    });
}

void CUnit::RemoveVersusModifiers()
{
    std::vector<COrvaneGameModifierInstance*> instances = GetModifierInstances();
    for (auto it = instances.rbegin(); it != instances.rend(); ++it) {
        if (IsVersusModifier((*it)->PeekModifier())) {
            RemoveTemporaryModifier(*it);
        }
    }
    ReleaseAndClearRefVector(instances, 1);
}

void CUnit::CountActionLimitedModifiers()
{
    std::vector<COrvaneGameModifierInstance*> instances = GetModifierInstances();
    for (auto it = instances.rbegin(); it != instances.rend(); ++it) {
        COrvaneGameModifierInstance* instance = *it;
        const COrvaneGameModifier* modifier = instance->PeekModifier();
        if (modifier != nullptr && modifier->xActions != 0) {
            instance->IncrementTurnCount();
            if (instance->HasExpired()) {
                RemoveTemporaryModifier(instance);
            }
        }
    }
    ReleaseAndClearRefVector(instances, 1);
}

void CUnit::RemoveBattleOnlyModifiers()
{
    std::vector<COrvaneGameModifierInstance*> instances = GetModifierInstances();
    for (auto it = instances.rbegin(); it != instances.rend(); ++it) {
        const COrvaneGameModifier* modifier = (*it)->PeekModifier();
        if (modifier != nullptr && modifier->IsConditionalUnitModifier()) {
            RemoveTemporaryModifier(*it);
        }
    }
    ReleaseAndClearRefVector(instances, 1);
}
