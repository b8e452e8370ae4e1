/*
 * Supplies a stat calculation with neutral answers, as if no unit stood behind it: flags are
 * false, pointers null, lists get nothing added, and level, troop count and army size are 1. Two
 * things carry state, a preview item held by reference and a cache of values by stat name.
 * Changing the item empties the cache, so values stored for one item are not served for the next.
 */
#include "game/Objects/UnitStatCalcInfo.h"

#include "game/Defs/GameItemType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Objects/UnitStatEffect.h"

namespace UnitStatCalcHelpers
{
CUnitStatCalcInfo::~CUnitStatCalcInfo()
{
    if (m_PreviewItem != nullptr) {
        m_PreviewItem->Release();
    }
}

// Null removes the preview. The caller keeps its own reference.
void CUnitStatCalcInfo::SetPreviewItem(CGameItemType* itemType)
{
    // The new item is referenced before the old one is released; if both are the same item, the
    // reverse order could free it in between.
    if (itemType != nullptr) {
        itemType->AddRef();
    }
    if (m_PreviewItem != nullptr) {
        m_PreviewItem->Release();
    }
    m_PreviewItem = itemType;
    // Cached values may include the old item's modifiers.
    m_ValueCache.clear();
}

// With no unit to ask, the base is the default registered for the stat.
float CUnitStatCalcInfo::GetBaseValue(const char* statName)
{
    return GetUnitStatDefaultValue(statName);
}

int32_t CUnitStatCalcInfo::GetLoadPercent()
{
    return 0;
}

// The list is left as it came, so entries the caller already had remain.
void CUnitStatCalcInfo::GetEquippedItemTypes(std::vector<CGameItemType*>&) {}

void CUnitStatCalcInfo::GetAccessoryItemTypes(std::vector<CGameItemType*>&) {}

void CUnitStatCalcInfo::GetAbilityOptions(std::vector<CAbilityBonusOption*>&) {}

void CUnitStatCalcInfo::GetModifierInstances(std::vector<COrvaneGameModifierInstance*>&) {}

CUnit* CUnitStatCalcInfo::GetArmy()
{
    return nullptr;
}

CUnitType* CUnitStatCalcInfo::GetUnitType()
{
    return nullptr;
}

void CUnitStatCalcInfo::GetItemModifiersForStat(const char*, std::vector<COrvaneGameModifier*>&) {}

void CUnitStatCalcInfo::GetAccessoryModifiersForStat(const char*, std::vector<COrvaneGameModifier*>&) {}

void CUnitStatCalcInfo::GetAbilityModifiersForStat(const char*, std::vector<COrvaneGameModifier*>&) {}

void CUnitStatCalcInfo::GetInstanceModifiersForStat(const char*, std::vector<COrvaneGameModifier*>&) {}

void CUnitStatCalcInfo::GetArmyLeaderModifiersForStat(const char*, std::vector<COrvaneGameModifier*>&) {}

void CUnitStatCalcInfo::GetUnitTypeModifiersForStat(const char*, std::vector<COrvaneGameModifier*>&) {}

bool CUnitStatCalcInfo::HasLocation()
{
    return false;
}

// The percent is a fraction added to one: 10 additive, 0.25 percent and a multiplier of 2 give
// 1.25 * 10 * 2 = 25. A percent of -1 brings the result to 0. The effect list and the last
// argument are left untouched.
float CUnitStatCalcInfo::CombineStat(const char*, float additive, float percent, float multiplier,
                                     std::vector<SUnitStatEffect>*, int32_t*)
{
    return (percent + 1.0f) * additive * multiplier;
}

int32_t CUnitStatCalcInfo::GetCurrentHitPoints()
{
    return 0;
}

int32_t CUnitStatCalcInfo::GetMaxHitPoints()
{
    return 0;
}

int32_t CUnitStatCalcInfo::GetLevel()
{
    return 1;
}

int32_t CUnitStatCalcInfo::GetOwnerIndex()
{
    return -1;
}

CUnitGroupingType* CUnitStatCalcInfo::GetGroupingType()
{
    return nullptr;
}

int32_t CUnitStatCalcInfo::GetTroopCount()
{
    return 1;
}

CCity* CUnitStatCalcInfo::GetCity()
{
    return nullptr;
}

bool CUnitStatCalcInfo::IsInCity()
{
    return false;
}

bool CUnitStatCalcInfo::IsSovereign()
{
    return false;
}

bool CUnitStatCalcInfo::IsChampion()
{
    return false;
}

bool CUnitStatCalcInfo::IsProne()
{
    return false;
}

bool CUnitStatCalcInfo::IsSummoned()
{
    return false;
}

bool CUnitStatCalcInfo::IsInArmy()
{
    return false;
}

bool CUnitStatCalcInfo::IsArmy()
{
    return false;
}

int32_t CUnitStatCalcInfo::GetArmySize()
{
    return 1;
}

// On a miss the value stays unchanged, so callers must go by the result; a stored 0 is a hit like
// any other.
bool CUnitStatCalcInfo::FindCachedValue(const char* statName, float& value) const
{
    if (statName == nullptr) {
        return false;
    }
    const auto found = m_ValueCache.find(statName);
    if (found == m_ValueCache.end()) {
        return false;
    }
    value = found->second;
    return true;
}

void CUnitStatCalcInfo::StoreCachedValue(const char* statName, float value)
{
    if (statName != nullptr) {
        // A second store for the same stat replaces the first.
        m_ValueCache[statName] = value;
    }
}
} // namespace UnitStatCalcHelpers
