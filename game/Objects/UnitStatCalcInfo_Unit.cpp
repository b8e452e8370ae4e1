/*
 * Answers the questions of a stat calculation from one live unit, with a fixed neutral answer
 * where the unit pointer is null. Item lists are put together here with the preview item swapped
 * in, and the item modifier lists are built from those lists so that both agree. Objects the unit
 * only lends get a reference before they are returned, since callers release what they receive.
 * Stat values and the load percent are kept after the first request; the load is computed from two
 * other stats, and a per-thread flag keeps those from asking for it again.
 */
#include "game/Objects/UnitStatCalcInfo_Unit.h"

#include "engine/Core/ContainerUtils.h"
#include "game/Battle/DamageApplication.h"
#include "game/Battle/TacticalUnit.h"
#include "game/City/City.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/WeightPercent.h"
#include "game/Objects/Unit.h"
#include "game/Spells/OrvaneGameModifierInstance.h"

#include <algorithm>
#include <string>

namespace UnitStatCalcHelpers
{
namespace
{
// Whether the item fills a slot the preview item fills.
bool UnitSubjectSharesSlot(const CGameItemType& item, const CGameItemType& preview)
{
    // One common slot is enough. A preview with slots 1 and 2 displaces an item in slot 1 and
    // another in slot 2, while an item in slot 3 stays; an item with no slots shares none.
    const std::vector<int32_t>& slots = item.GetSlotTypeList();
    return std::any_of(slots.begin(), slots.end(), [&preview](int32_t slot) { return preview.HasSlotType(slot); });
}

// The units of the army the unit leads or belongs to, the leader counted;
// 1 outside an army.
int32_t CountUnitSubjectArmy(const CUnit& unit)
{
    // The leader is not among the counted members, hence the 1 added: a leader with three members
    // gives 4, whether the leader or a member is asked.
    const CUnit* leader = unit.IsArmy() ? &unit : unit.GetArmy();
    return leader != nullptr ? int32_t(leader->GetArmyMemberCount()) + 1 : 1;
}
} // namespace

CUnitStatCalcInfo_Unit::CUnitStatCalcInfo_Unit(const CUnit* unit, CGameItemType* previewItem)
    // The subject only reads the unit; the references it hands out are
    // counted on the unit's objects, which the count does not make changes.
    : m_Unit(const_cast<CUnit*>(unit))
{
    if (previewItem != nullptr) {
        SetPreviewItem(previewItem);
    }
}

float CUnitStatCalcInfo_Unit::GetBaseValue(const char* statName)
{
    if (m_Unit != nullptr && statName != nullptr) {
        const std::map<std::string, float>& stored = m_Unit->GetStoredStats();
        // Every stat read asks for its base value: the key is made in a
        // buffer kept for the thread rather than a new string each time.
        thread_local std::string key;
        key.assign(statName);
        const auto found = stored.find(key);
        // A stored value wins even when it is 0; the default of the stat type answers only for
        // names the unit has no entry for. The match is exact, case included.
        if (found != stored.end()) {
            return found->second;
        }
    }
    return CUnitStatCalcInfo::GetBaseValue(statName);
}

int32_t CUnitStatCalcInfo_Unit::GetLoadPercent()
{
    // The weight stats are computed through fresh subjects: a band that
    // changes them would ask for the load again, on this thread, without
    // end. The load counts as 0 inside its own computation.
    static thread_local bool s_ComputingLoad = false;
    if (m_Unit == nullptr || s_ComputingLoad) {
        return 0;
    }
    // The guard above returns before anything is kept, so the 0 given during the computation does
    // not become the remembered load.
    if (m_LoadKnown) {
        return m_LoadPercent;
    }
    s_ComputingLoad = true;
    // Both stats are read with the same preview item, so the percent shows the load the unit would
    // have with it. A weight of 30 against a capacity of 120 gives 25.
    const float weight = m_Unit->GetUnitStat("UnitStat_CurrentWeight", PeekPreviewItem());
    const float capacity = m_Unit->GetUnitStat("UnitStat_WeightCapacity", PeekPreviewItem());
    s_ComputingLoad = false;
    m_LoadPercent = GetWeightPercent(weight, capacity);
    m_LoadKnown = true;
    return m_LoadPercent;
}

void CUnitStatCalcInfo_Unit::GetEquippedItemTypes(std::vector<CGameItemType*>& out)
{
    if (m_Unit == nullptr) {
        return;
    }
    CGameItemType* preview = PeekPreviewItem();
    // An accessory preview displaces no equipment; GetAccessoryItemTypes adds it instead.
    const bool previewEquips = preview != nullptr && preview->GetIsAccessory() == 0;
    if (!previewEquips) {
        // Asked for every stat read: nothing to take out, so no list between.
        m_Unit->GetEquippedItemTypes(out);
        return;
    }
    // The unit's items go through a list of their own, because the out list may already hold
    // entries that this swap must not touch.
    std::vector<CGameItemType*> equipped;
    m_Unit->GetEquippedItemTypes(equipped);
    for (CGameItemType* item : equipped) {
        // A displaced item gives back the reference it came with; a kept one passes that reference
        // on to the out list. The preview is added once after the loop, however many items it
        // displaced.
        if (UnitSubjectSharesSlot(*item, *preview)) {
            item->Release();
            continue;
        }
        out.push_back(item);
    }
    preview->AddRef();
    out.push_back(preview);
}

void CUnitStatCalcInfo_Unit::GetAccessoryItemTypes(std::vector<CGameItemType*>& out)
{
    if (m_Unit == nullptr) {
        return;
    }
    // Remembers where this unit's accessories begin, as an index because an iterator might not
    // survive the list growing. Only that part is searched below, so an entry the caller already
    // had does not keep the preview out.
    const size_t first = out.size();
    m_Unit->GetAccessoryItemTypes(out);
    CGameItemType* preview = PeekPreviewItem();
    if (preview != nullptr && preview->GetIsAccessory() != 0 &&
        std::find(out.begin() + std::ptrdiff_t(first), out.end(), preview) == out.end()) {
        preview->AddRef();
        out.push_back(preview);
    }
}

void CUnitStatCalcInfo_Unit::GetAbilityOptions(std::vector<CAbilityBonusOption*>& out)
{
    if (m_Unit == nullptr) {
        return;
    }
    m_Unit->GetOwnAbilityOptions(out);
    if (m_Unit->GetUnitType() != nullptr) {
        m_Unit->GetUnitType()->GetAbilityBonusOptions(out, -1);
    }
}

void CUnitStatCalcInfo_Unit::GetModifierInstances(std::vector<COrvaneGameModifierInstance*>& out)
{
    if (m_Unit != nullptr) {
        // The unit's list already comes with references, which move to the out list unchanged;
        // releasing them here would leave the caller with one too few.
        std::vector<COrvaneGameModifierInstance*> instances = m_Unit->GetModifierInstances();
        out.insert(out.end(), instances.begin(), instances.end());
    }
}

CUnit* CUnitStatCalcInfo_Unit::GetArmy()
{
    // The unit only lends its army, so the reference for the caller is taken here. GetUnitType,
    // GetGroupingType and GetCity follow the same pattern.
    CUnit* army = m_Unit != nullptr ? m_Unit->GetArmy() : nullptr;
    if (army != nullptr) {
        army->AddRef();
    }
    return army;
}

CUnitType* CUnitStatCalcInfo_Unit::GetUnitType()
{
    CUnitType* type = m_Unit != nullptr ? m_Unit->GetUnitType() : nullptr;
    if (type != nullptr) {
        type->AddRef();
    }
    return type;
}

void CUnitStatCalcInfo_Unit::GetItemModifiersForStat(const char* statName, std::vector<COrvaneGameModifier*>& out)
{
    // Goes through the swapped list rather than the unit, so the preview's modifiers count and
    // those of displaced items do not. The items are held only for the loop; the modifiers in the
    // out list are left for the caller to release.
    std::vector<CGameItemType*> items;
    GetEquippedItemTypes(items);
    for (const CGameItemType* item : items) {
        item->GetStatModifiers(statName, out);
    }
    ReleaseAndClearRefVector(items, 1);
}

void CUnitStatCalcInfo_Unit::GetAccessoryModifiersForStat(const char* statName,
                                                          std::vector<COrvaneGameModifier*>& out)
{
    std::vector<CGameItemType*> items;
    GetAccessoryItemTypes(items);
    for (const CGameItemType* item : items) {
        item->GetStatModifiers(statName, out);
    }
    ReleaseAndClearRefVector(items, 1);
}

void CUnitStatCalcInfo_Unit::GetAbilityModifiersForStat(const char* statName,
                                                        std::vector<COrvaneGameModifier*>& out)
{
    if (m_Unit != nullptr) {
        m_Unit->GetAbilityModifiersForStat(statName, out);
    }
}

void CUnitStatCalcInfo_Unit::GetInstanceModifiersForStat(const char* statName,
                                                         std::vector<COrvaneGameModifier*>& out)
{
    if (m_Unit == nullptr) {
        return;
    }
    std::vector<COrvaneGameModifierInstance*> instances = m_Unit->GetModifierInstances();
    for (COrvaneGameModifierInstance* instance : instances) {
        if (instance->IsUnitStatModifierFor(statName)) {
            // GetModifier hands over a reference along with the modifier, so it goes to the out
            // list as it is and only the instances are released here.
            if (COrvaneGameModifier* modifier = instance->GetModifier()) {
                out.push_back(modifier);
            }
        }
    }
    ReleaseAndClearRefVector(instances, 1);
}

void CUnitStatCalcInfo_Unit::GetArmyLeaderModifiersForStat(const char* statName,
                                                           std::vector<COrvaneGameModifier*>& out)
{
    if (m_Unit != nullptr) {
        m_Unit->GetArmyLeaderModifiersForStat(statName, out, PeekPreviewItem());
    }
}

void CUnitStatCalcInfo_Unit::GetUnitTypeModifiersForStat(const char* statName,
                                                         std::vector<COrvaneGameModifier*>& out)
{
    if (m_Unit != nullptr && m_Unit->GetUnitType() != nullptr) {
        m_Unit->GetUnitType()->GetStatModifiers(statName, out);
    }
}

bool CUnitStatCalcInfo_Unit::HasLocation()
{
    return m_Unit != nullptr;
}

float CUnitStatCalcInfo_Unit::CombineStat(const char* statName, float additive, float percent, float multiplier,
                                          std::vector<SUnitStatEffect>* breakdown, int32_t* noValueFlag)
{
    if (m_Unit == nullptr) {
        return CUnitStatCalcInfo::CombineStat(statName, additive, percent, multiplier, breakdown, noValueFlag);
    }
    return m_Unit->ApplyLocationStatEffects(statName, additive, percent, multiplier, breakdown, noValueFlag);
}

int32_t CUnitStatCalcInfo_Unit::GetCurrentHitPoints()
{
    return m_Unit != nullptr ? GetBattleAwareHitPoints(*m_Unit) : 0;
}

int32_t CUnitStatCalcInfo_Unit::GetMaxHitPoints()
{
    return m_Unit != nullptr ? m_Unit->GetMaxHitPoints() : 0;
}

int32_t CUnitStatCalcInfo_Unit::GetLevel()
{
    return m_Unit != nullptr ? m_Unit->GetLevel() : 1;
}

int32_t CUnitStatCalcInfo_Unit::GetOwnerIndex()
{
    return m_Unit != nullptr ? m_Unit->GetOwner() : -1;
}

CUnitGroupingType* CUnitStatCalcInfo_Unit::GetGroupingType()
{
    CUnitGroupingType* grouping = m_Unit != nullptr ? m_Unit->GetGroupingType() : nullptr;
    if (grouping != nullptr) {
        grouping->AddRef();
    }
    return grouping;
}

int32_t CUnitStatCalcInfo_Unit::GetTroopCount()
{
    if (m_Unit == nullptr) {
        return 1;
    }
    // In a battle the troops still standing count, not the muster.
    const auto* tactical = dynamic_cast<const CTacticalUnit*>(m_Unit->GetTacticalUnit());
    // The cast gives null both without a tactical unit and for one of another class; then the
    // unit's own count applies.
    return tactical != nullptr ? tactical->GetLivingTroops() : m_Unit->GetTroopCount();
}

bool CUnitStatCalcInfo_Unit::IsProne()
{
    const auto* tactical = m_Unit != nullptr ? dynamic_cast<const CTacticalUnit*>(m_Unit->GetTacticalUnit()) : nullptr;
    return tactical != nullptr && tactical->IsKnockedProne() != 0;
}

CCity* CUnitStatCalcInfo_Unit::GetCity()
{
    CCity* city = m_Unit != nullptr ? m_Unit->GetCity() : nullptr;
    if (city != nullptr) {
        city->AddRef();
    }
    return city;
}

bool CUnitStatCalcInfo_Unit::IsInCity()
{
    return m_Unit != nullptr && m_Unit->GetCity() != nullptr;
}

bool CUnitStatCalcInfo_Unit::IsSovereign()
{
    return m_Unit != nullptr && m_Unit->IsSovereign();
}

bool CUnitStatCalcInfo_Unit::IsChampion()
{
    return m_Unit != nullptr && m_Unit->IsChampion();
}

bool CUnitStatCalcInfo_Unit::IsSummoned()
{
    // -1 stands for no summoning source, so any other id, 0 included, counts as summoned.
    return m_Unit != nullptr && m_Unit->GetSummonSourceId() != -1;
}

bool CUnitStatCalcInfo_Unit::IsInArmy()
{
    return m_Unit != nullptr && m_Unit->IsInArmy();
}

bool CUnitStatCalcInfo_Unit::IsArmy()
{
    return m_Unit != nullptr && m_Unit->IsArmy();
}

int32_t CUnitStatCalcInfo_Unit::GetArmySize()
{
    return m_Unit != nullptr ? CountUnitSubjectArmy(*m_Unit) : 1;
}

float CUnitStatCalcInfo_Unit::GetStatValue(const char* statName)
{
    float value = 0.0f;
    // The preview item needs no part in the cache key, since setting another one empties the
    // cache.
    if (FindCachedValue(statName, value)) {
        return value;
    }
    value = m_Unit != nullptr ? m_Unit->GetUnitStat(statName, PeekPreviewItem()) : GetUnitStatDefaultValue(statName);
    StoreCachedValue(statName, value);
    return value;
}
} // namespace UnitStatCalcHelpers
