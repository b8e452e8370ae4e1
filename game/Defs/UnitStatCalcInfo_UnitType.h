#pragma once

#include "game/Objects/UnitStatCalcInfo.h"

#include <cstdint>
#include <vector>

namespace UnitStatCalcHelpers
{
// The stat subject of a bare unit type: its stats at a chosen level, with a
// chosen list of equipment, for a chosen player (-1 for none) and grouping,
// before any unit exists. The design screens, the combined stats of a
// design and the upgrade rules (which try each candidate as the preview
// item) compute through it.
//
// The preview item displaces every listed item that shares a slot with it
// and is counted last. Base values come from the unit type's level
// milestones (the stat types' defaults without a unit type); the unit
// type's selected ability options and its own modifiers count; the troop
// count is the grouping's (1 without one). Everything else answers as the
// base does: no owner's army, no location, no modifier instances.
//
// The unit type, the grouping and each item are held with a reference for
// the subject's life.
//
// Threads: built on the stack for one request; never shared.
class CUnitStatCalcInfo_UnitType : public CUnitStatCalcInfo
{
public:
    // Null entries of items are skipped; the caller's list is not kept.
    CUnitStatCalcInfo_UnitType(CUnitType* unitType, int32_t playerIndex, const std::vector<CGameItemType*>& items,
                               int32_t level, CUnitGroupingType* groupingType);
    ~CUnitStatCalcInfo_UnitType() override;

    float GetBaseValue(const char* statName) override;
    // The carried weight in percent of the capacity, truncated: 0 when the
    // design carries nothing; without capacity, or far beyond it, the
    // highest load (MAX_WEIGHT_PERCENT). 0 while the load itself is being
    // computed, so a band that changes the weight stats cannot recurse.
    int32_t GetLoadPercent() override;
    void GetEquippedItemTypes(std::vector<CGameItemType*>& out) override;
    void GetAbilityOptions(std::vector<CAbilityBonusOption*>& out) override;
    CUnitType* GetUnitType() override;
    void GetItemModifiersForStat(const char* statName, std::vector<COrvaneGameModifier*>& out) override;
    void GetAbilityModifiersForStat(const char* statName, std::vector<COrvaneGameModifier*>& out) override;
    void GetUnitTypeModifiersForStat(const char* statName, std::vector<COrvaneGameModifier*>& out) override;
    int32_t GetLevel() override { return m_Level; }
    int32_t GetOwnerIndex() override { return m_PlayerIndex; }
    CUnitGroupingType* GetGroupingType() override;
    int32_t GetTroopCount() override;
    // The cached value, else the calculation's (which caches it).
    float GetStatValue(const char* statName) override;

private:
    // The listed items the preview item leaves in place, then the preview
    // item; borrowed.
    std::vector<CGameItemType*> GetCountedItems() const;

    CUnitType* m_UnitType = nullptr;                  // one reference
    std::vector<CGameItemType*> m_Items;              // one reference each
    int32_t m_PlayerIndex = -1;
    int32_t m_Level = 1;
    CUnitGroupingType* m_GroupingType = nullptr;      // one reference
    bool m_ComputingLoad = false;
};
} // namespace UnitStatCalcHelpers
