// The conditional modifiers of a unit in a fight: those that hold only
// against some opponents ("vs" conditions) and those that last a number of
// actions ("xActions") become timed instances for the fight and go after it.
#include "game/Objects/Unit.h"
#include "game/Objects/VersusModifierList.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/DamageApplication.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GameItemType.h"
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

// For each stat type in list order from firstStat on: the unit's own
// modifiers for the stat, and what the army passes on when it is a member; a
// modifier found under several stats comes once per stat.
template <typename Visit>
void ForEachBattleModifier(const CUnit& unit, Visit visit, int32_t firstStat = 0)
{
    const bool member = unit.IsInArmy() && !unit.IsArmy();
    const int32_t statCount = GetUnitStatTypeCount();
    for (int32_t index = firstStat; index < statCount; ++index) {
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
        for (COrvaneGameModifier* modifier : own) {
            visit(*modifier, BATTLE_MODIFIER_OWN, index);
        }
        for (COrvaneGameModifier* modifier : army) {
            visit(*modifier, BATTLE_MODIFIER_ARMY, index);
        }
        ReleaseAndClearRefVector(own, 1);
        ReleaseAndClearRefVector(army, 1);
    }
}

bool IsVersusModifier(const COrvaneGameModifier* modifier)
{
    return modifier != nullptr && modifier->IsConditionalUnitModifier() && modifier->xActions == 0;
}

void AppendItemSources(std::vector<CGameItemType*>& items, std::vector<uintptr_t>& out)
{
    out.push_back(items.size());
    for (const CGameItemType* item : items) {
        out.push_back(reinterpret_cast<uintptr_t>(item));
    }
    ReleaseAndClearRefVector(items, 1);
}

// What the walk reads of one unit as a source, as numbers to compare: its
// identity, type, ability options, items and accessories and, with
// instanceModifiers, the modifiers of its versus instances (also appended
// there, a reference each). The walk keeps only versus modifiers: the other
// instances (the action-limited ones counted down in a battle among them)
// change nothing it visits.
void AppendUnitSources(const CUnit& unit, std::vector<uintptr_t>& out,
                       std::vector<COrvaneGameModifier*>* instanceModifiers)
{
    // The number goes with the address: a unit made where a freed one was
    // has another.
    out.push_back(reinterpret_cast<uintptr_t>(&unit));
    out.push_back(uintptr_t(uint32_t(unit.GetObjectID())));
    out.push_back(reinterpret_cast<uintptr_t>(unit.GetUnitType()));
    std::vector<CAbilityBonusOption*> options;
    unit.GetOwnAbilityOptions(options);
    out.push_back(options.size());
    for (const CAbilityBonusOption* option : options) {
        out.push_back(reinterpret_cast<uintptr_t>(option));
    }
    ReleaseAndClearRefVector(options, 1);
    std::vector<CGameItemType*> items;
    unit.GetEquippedItemTypes(items);
    AppendItemSources(items, out);
    unit.GetAccessoryItemTypes(items);
    AppendItemSources(items, out);
    if (instanceModifiers == nullptr) {
        return;
    }
    std::vector<COrvaneGameModifierInstance*> instances = unit.GetModifierInstances();
    const size_t counted = out.size();
    out.push_back(0);
    for (COrvaneGameModifierInstance* instance : instances) {
        if (IsVersusModifier(instance->PeekModifier())) {
            out.push_back(reinterpret_cast<uintptr_t>(instance->PeekModifier()));
            instanceModifiers->push_back(instance->GetModifier());
            ++out[counted];
        }
    }
    ReleaseAndClearRefVector(instances, 1);
}

// Everything the walk reads to decide which modifiers it visits, in the
// order it reads them; equal sources give the same visits. The numbers of
// the lists go first, so that no two different sources read the same.
void AppendWalkSources(const CUnit& unit, std::vector<uintptr_t>& out,
                       std::vector<COrvaneGameModifier*>* instanceModifiers)
{
    out.push_back(uintptr_t(GetUnitStatTypeCount()));
    AppendUnitSources(unit, out, nullptr);
    const bool member = unit.IsInArmy() && !unit.IsArmy();
    out.push_back(member ? 1 : 0);
    if (!member) {
        return;
    }
    const CUnit* army = unit.GetArmy();
    out.push_back(reinterpret_cast<uintptr_t>(army));
    if (army == nullptr || army->IsDestroyed() || army->GetArmyMemberCount() == 0) {
        out.push_back(0);
        return;
    }
    out.push_back(army->GetArmyMemberCount());
    if (army != &unit) {
        AppendUnitSources(*army, out, instanceModifiers);
    }
    for (uint32_t i = 0; i < army->GetArmyMemberCount(); ++i) {
        SmartPtr<CUnit> member;
        member.Attach(army->GetArmyMember(i));
        out.push_back(reinterpret_cast<uintptr_t>(member.Get()));
        if (member && member.Get() != &unit && !member->IsDestroyed()) {
            AppendUnitSources(*member, out, instanceModifiers);
        } else {
            out.push_back(0);
        }
    }
}
} // namespace

void CUnit::ApplyVersusModifiers(const CUnit* opponent)
{
    if (opponent == nullptr) {
        return;
    }
    ForEachBattleModifier(*this, [this, opponent](const COrvaneGameModifier& modifier, EBattleModifierSource source,
                                                  int32_t) {
        if (IsVersusModifier(&modifier) && VersusConditionsHold(modifier, *this, *opponent, source)) {
            AddUnitBattleInstance(*this, modifier);
        }
    });
}

struct CVersusModifierList::SEntry
{
    SmartPtr<COrvaneGameModifier> modifier;
    EBattleModifierSource source = BATTLE_MODIFIER_OWN;
    int32_t stat = 0;
};

struct CVersusModifierList::SHeld
{
    SmartPtr<COrvaneGameModifier> modifier;
};

CVersusModifierList::CVersusModifierList() = default;
CVersusModifierList::~CVersusModifierList() = default;
CVersusModifierList::CVersusModifierList(CVersusModifierList&& other) noexcept = default;
CVersusModifierList& CVersusModifierList::operator=(CVersusModifierList&& other) noexcept = default;

void CVersusModifierList::Gather(CUnit& unit)
{
    ++m_Walks;
    m_Entries.clear();
    m_Held.clear();
    m_Unit = &unit;
    // The sources are read before the walk and the walk changes none of
    // them: no instance is made while gathering.
    std::vector<COrvaneGameModifier*> instanceModifiers;
    m_Sources.clear();
    AppendWalkSources(unit, m_Sources, &instanceModifiers);
    // Compared by address while kept: held, none is freed and another made
    // in its place.
    for (COrvaneGameModifier* modifier : instanceModifiers) {
        m_Held.emplace_back();
        m_Held.back().modifier.Attach(modifier);
    }
    ForEachBattleModifier(unit, [this](COrvaneGameModifier& modifier, EBattleModifierSource source, int32_t stat) {
        if (IsVersusModifier(&modifier)) {
            m_Entries.push_back({SmartPtr<COrvaneGameModifier>(&modifier), source, stat});
        }
    });
    m_Kept = true;
}

void CVersusModifierList::Apply(CUnit& unit, const CUnit& opponent)
{
    std::vector<COrvaneGameModifier*> instanceModifiers;
    if (m_Kept && m_Unit == &unit) {
        m_Check.clear();
        AppendWalkSources(unit, m_Check, &instanceModifiers);
        ReleaseAndClearRefVector(instanceModifiers, 1);
    }
    if (!m_Kept || m_Unit != &unit || m_Check != m_Sources) {
        Gather(unit);
    }
    for (size_t at = 0; at < m_Entries.size(); ++at) {
        const SEntry& entry = m_Entries[at];
        if (!VersusConditionsHold(*entry.modifier, unit, opponent, entry.source)) {
            continue;
        }
        AddUnitBattleInstance(unit, *entry.modifier);
        m_Check.clear();
        AppendWalkSources(unit, m_Check, &instanceModifiers);
        ReleaseAndClearRefVector(instanceModifiers, 1);
        if (m_Check == m_Sources) {
            continue;
        }
        // The instance changed what the walk reads: the rest of its stat
        // was gathered before, as the walk gathers a stat at once; the
        // stats after it are read afresh.
        m_Kept = false;
        const int32_t stat = entry.stat;
        std::vector<SEntry> rest;
        for (size_t next = at + 1; next < m_Entries.size() && m_Entries[next].stat == stat; ++next) {
            rest.push_back({m_Entries[next].modifier, m_Entries[next].source, stat});
        }
        for (const SEntry& left : rest) {
            if (VersusConditionsHold(*left.modifier, unit, opponent, left.source)) {
                AddUnitBattleInstance(unit, *left.modifier);
            }
        }
        ForEachBattleModifier(
            unit,
            [&unit, &opponent](const COrvaneGameModifier& modifier, EBattleModifierSource source, int32_t) {
                if (IsVersusModifier(&modifier) && VersusConditionsHold(modifier, unit, opponent, source)) {
                    AddUnitBattleInstance(unit, modifier);
                }
            },
            stat + 1);
        return;
    }
}

void CUnit::ApplyActionLimitedModifiers()
{
    ForEachBattleModifier(*this, [this](const COrvaneGameModifier& modifier, EBattleModifierSource, int32_t) {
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
