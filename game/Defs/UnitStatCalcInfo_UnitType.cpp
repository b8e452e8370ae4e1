/*
 * Answers the stat calculation's questions for a unit type that has no unit yet. GetStatValue
 * looks in the cache and otherwise passes this object to CalculateStat, which can call back into
 * the getters for base value, modifiers, load and troop count. Equipment reaches the calculation
 * through GetCountedItems, so the preview item's effect is decided in one place. The constructor
 * takes a reference on each object it is given and the destructor returns it.
 */
#include "game/Defs/UnitStatCalcInfo_UnitType.h"

#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/WeightPercent.h"
#include "game/Objects/UnitStatCalculation.h"

#include <algorithm>

namespace UnitStatCalcHelpers
{
namespace
{
// Whether the item fills a slot of the preview item.
bool SharesSlotWithPreviewItem(const CGameItemType& item, const CGameItemType& preview)
{
    // One common slot is enough: an item for slots 1 and 2 is displaced by a preview item for slot
    // 2. An item without slots shares none and stays.
    const std::vector<int32_t>& slots = item.GetSlotTypeList();
    return std::any_of(slots.begin(), slots.end(), [&preview](int32_t slot) { return preview.HasSlotType(slot); });
}
} // namespace

CUnitStatCalcInfo_UnitType::CUnitStatCalcInfo_UnitType(CUnitType* unitType, int32_t playerIndex,
                                                       const std::vector<CGameItemType*>& items, int32_t level,
                                                       CUnitGroupingType* groupingType)
    : m_UnitType(unitType)
    , m_PlayerIndex(playerIndex)
    , m_Level(level)
    , m_GroupingType(groupingType)
{
    if (m_UnitType != nullptr) {
        m_UnitType->AddRef();
    }
    if (m_GroupingType != nullptr) {
        m_GroupingType->AddRef();
    }
    m_Items.reserve(items.size());
    for (CGameItemType* item : items) {
        // Nulls are dropped here, so the later loops over m_Items use each entry without a check.
        if (item != nullptr) {
            item->AddRef();
            m_Items.push_back(item);
        }
    }
}

CUnitStatCalcInfo_UnitType::~CUnitStatCalcInfo_UnitType()
{
    if (m_UnitType != nullptr) {
        m_UnitType->Release();
    }
    if (m_GroupingType != nullptr) {
        m_GroupingType->Release();
    }
    for (CGameItemType* item : m_Items) {
        item->Release();
    }
}

float CUnitStatCalcInfo_UnitType::GetBaseValue(const char* statName)
{
    if (m_UnitType == nullptr) {
        return GetUnitStatDefaultValue(statName);
    }
    // The level is raised to 0 before the cast, since -1 as uint32_t would become 4294967295 and
    // ask for an enormous level.
    return m_UnitType->GetBaseStatAtLevel(uint32_t(std::max(m_Level, 0)), statName);
}

int32_t CUnitStatCalcInfo_UnitType::GetLoadPercent()
{
    // Working out the weight may ask for the load again, which would ask for the weight without
    // end. The nested call gets 0 instead. The flag must be lowered on each way out, or later
    // calls would also answer 0.
    if (m_ComputingLoad) {
        return 0;
    }
    m_ComputingLoad = true;
    const float weight = GetStatValue("UnitStat_CurrentWeight");
    const float capacity = GetStatValue("UnitStat_WeightCapacity");
    m_ComputingLoad = false;
    // A capacity of 0 divided by zero and truncated an infinite quotient.
    return GetWeightPercent(weight, capacity);
}

void CUnitStatCalcInfo_UnitType::GetEquippedItemTypes(std::vector<CGameItemType*>& out)
{
    for (CGameItemType* item : GetCountedItems()) {
        // GetCountedItems lends its pointers, so each one gets a reference of its own before it is
        // handed out; the caller releases them.
        item->AddRef();
        out.push_back(item);
    }
}

void CUnitStatCalcInfo_UnitType::GetAbilityOptions(std::vector<CAbilityBonusOption*>& out)
{
    if (m_UnitType != nullptr) {
        m_UnitType->GetAbilityBonusOptions(out, -1);
    }
}

CUnitType* CUnitStatCalcInfo_UnitType::GetUnitType()
{
    if (m_UnitType != nullptr) {
        m_UnitType->AddRef();
    }
    return m_UnitType;
}

void CUnitStatCalcInfo_UnitType::GetItemModifiersForStat(const char* statName,
                                                         std::vector<COrvaneGameModifier*>& out)
{
    // The preview item's modifiers come last, after those of the items it leaves in place. Entries
    // are added to whatever out already holds.
    for (const CGameItemType* item : GetCountedItems()) {
        item->GetStatModifiers(statName, out);
    }
}

void CUnitStatCalcInfo_UnitType::GetAbilityModifiersForStat(const char* statName,
                                                            std::vector<COrvaneGameModifier*>& out)
{
    if (m_UnitType == nullptr) {
        return;
    }
    for (int32_t i = 0; i < m_UnitType->GetAbilityBonusOptionCount(); ++i) {
        CAbilityBonusOption* option = m_UnitType->GetAbilityBonusOptionByIndex(i);
        if (option != nullptr) {
            option->GetUnitStatModifiers(statName, out);
            // GetAbilityBonusOptionByIndex returns a reference, given back once the option's
            // modifiers are collected.
            option->Release();
        }
    }
}

void CUnitStatCalcInfo_UnitType::GetUnitTypeModifiersForStat(const char* statName,
                                                             std::vector<COrvaneGameModifier*>& out)
{
    if (m_UnitType != nullptr) {
        m_UnitType->GetStatModifiers(statName, out);
    }
}

CUnitGroupingType* CUnitStatCalcInfo_UnitType::GetGroupingType()
{
    if (m_GroupingType != nullptr) {
        m_GroupingType->AddRef();
    }
    return m_GroupingType;
}

int32_t CUnitStatCalcInfo_UnitType::GetTroopCount()
{
    return m_GroupingType != nullptr ? m_GroupingType->GetTroopCount() : 1;
}

float CUnitStatCalcInfo_UnitType::GetStatValue(const char* statName)
{
    float value = 0.0f;
    if (FindCachedValue(statName, value)) {
        return value;
    }
    value = CalculateStat(statName, this);
    // Stored only after the calculation returns, so a nested request for the same stat finds
    // nothing in the cache and calculates again. That is the loop GetLoadPercent's flag breaks.
    StoreCachedValue(statName, value);
    return value;
}

std::vector<CGameItemType*> CUnitStatCalcInfo_UnitType::GetCountedItems() const
{
    // Peeked at, so no reference is taken and none is released here.
    CGameItemType* preview = PeekPreviewItem();
    std::vector<CGameItemType*> counted;
    counted.reserve(m_Items.size() + 1);
    for (CGameItemType* item : m_Items) {
        // With items for slots 1 and 2 and a preview item for slot 2, the result is the first item
        // and then the preview item. A preview item that is also listed displaces itself and is
        // counted once.
        if (preview == nullptr || !SharesSlotWithPreviewItem(*item, *preview)) {
            counted.push_back(item);
        }
    }
    if (preview != nullptr) {
        counted.push_back(preview);
    }
    return counted;
}
} // namespace UnitStatCalcHelpers
