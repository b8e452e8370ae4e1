#pragma once

#include "game/Objects/UnitStatCalcInfo.h"

class CUnit;

namespace UnitStatCalcHelpers
{
// The stat subject of a live unit on the map: its stored base values, its
// equipment (the preview item in place of whatever shares a slot with it)
// and accessories, its ability options and its type's, its modifier
// instances, its army, level, owner, grouping, troops and city; its
// location changes the final value (CUnit::ApplyLocationStatEffects).
//
// The unit is borrowed: the subject lives for one request while the unit
// does. A null unit answers as the base subject does.
//
// Threads: the game thread; built on the stack, never shared.
class CUnitStatCalcInfo_Unit : public CUnitStatCalcInfo
{
public:
    CUnitStatCalcInfo_Unit(const CUnit* unit, CGameItemType* previewItem);

    float GetBaseValue(const char* statName) override;
    // Current weight in percent of the capacity, truncated; 0 without a
    // capacity, and while the load itself is being computed. Computed once
    // for the subject: every encumbered stat of a request asks for it.
    int32_t GetLoadPercent() override;
    void GetEquippedItemTypes(std::vector<CGameItemType*>& out) override;
    void GetAccessoryItemTypes(std::vector<CGameItemType*>& out) override;
    void GetAbilityOptions(std::vector<CAbilityBonusOption*>& out) override;
    void GetModifierInstances(std::vector<COrvaneGameModifierInstance*>& out) override;
    CUnit* GetArmy() override;
    CUnitType* GetUnitType() override;
    void GetItemModifiersForStat(const char* statName, std::vector<COrvaneGameModifier*>& out) override;
    void GetAccessoryModifiersForStat(const char* statName, std::vector<COrvaneGameModifier*>& out) override;
    void GetAbilityModifiersForStat(const char* statName, std::vector<COrvaneGameModifier*>& out) override;
    void GetInstanceModifiersForStat(const char* statName, std::vector<COrvaneGameModifier*>& out) override;
    void GetArmyLeaderModifiersForStat(const char* statName, std::vector<COrvaneGameModifier*>& out) override;
    void GetUnitTypeModifiersForStat(const char* statName, std::vector<COrvaneGameModifier*>& out) override;
    bool HasLocation() override;
    float CombineStat(const char* statName, float additive, float percent, float multiplier,
                      std::vector<SUnitStatEffect>* breakdown, int32_t* noValueFlag) override;
    int32_t GetCurrentHitPoints() override;
    int32_t GetMaxHitPoints() override;
    int32_t GetLevel() override;
    int32_t GetOwnerIndex() override;
    CUnitGroupingType* GetGroupingType() override;
    int32_t GetTroopCount() override;
    // Knocked prone in the battle the unit fights.
    bool IsProne() override;
    CCity* GetCity() override;
    bool IsInCity() override;
    bool IsSovereign() override;
    bool IsChampion() override;
    bool IsSummoned() override;
    bool IsInArmy() override;
    bool IsArmy() override;
    int32_t GetArmySize() override;
    // The cached value, else the unit's GetUnitStat with the preview item
    // (cached); the stat type's default without a unit.
    float GetStatValue(const char* statName) override;

private:
    CUnit* m_Unit = nullptr;   // borrowed; read only
    int32_t m_LoadPercent = 0;
    bool m_LoadKnown = false;
};
} // namespace UnitStatCalcHelpers
