#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CAbilityBonusOption;
class CCity;
class CGameItemType;
class COrvaneGameModifier;
class COrvaneGameModifierInstance;
class CUnit;
class CUnitGroupingType;
class CUnitType;
struct SUnitStatEffect;

namespace UnitStatCalcHelpers
{
// The subject of a unit stat calculation (UnitStatCalculation.h): the
// questions the calculation asks about whatever the stat is computed for -
// base values, the items, ability options and modifier instances to count,
// the modifiers of each source for one stat, level, owner, grouping, troops
// and the unit's circumstances. This base answers as for nothing in
// particular (no items, level 1, no owner, one troop); a live unit and a bare
// unit type answer through subclasses.
//
// A subject may carry a preview item: an item type counted as equipped in
// place of whatever shares a slot with it, so that screens and the upgrade
// rules see what the item would do. Values computed through the subject are
// cached by stat name until the preview item changes.
//
// Every list filled and every object returned carries a reference the
// caller releases.
//
// Threads: built on the stack for one request on the game thread; never
// shared.
class CUnitStatCalcInfo
{
public:
    CUnitStatCalcInfo() = default;
    CUnitStatCalcInfo(const CUnitStatCalcInfo&) = delete;
    CUnitStatCalcInfo& operator=(const CUnitStatCalcInfo&) = delete;
    // Releases the preview item.
    virtual ~CUnitStatCalcInfo();

    // Holds the item (null allowed) with a reference in place of the one
    // held, and empties the cache.
    virtual void SetPreviewItem(CGameItemType* itemType);
    // The stat type's default value (0 for an unknown stat).
    virtual float GetBaseValue(const char* statName);
    // The carried weight in percent of the carrying capacity; 0 here.
    virtual int32_t GetLoadPercent();
    virtual void GetEquippedItemTypes(std::vector<CGameItemType*>& out);
    virtual void GetAccessoryItemTypes(std::vector<CGameItemType*>& out);
    virtual void GetAbilityOptions(std::vector<CAbilityBonusOption*>& out);
    virtual void GetModifierInstances(std::vector<COrvaneGameModifierInstance*>& out);
    virtual CUnit* GetArmy();
    virtual CUnitType* GetUnitType();
    // The modifiers of each source that adjust the stat.
    virtual void GetItemModifiersForStat(const char* statName, std::vector<COrvaneGameModifier*>& out);
    virtual void GetAccessoryModifiersForStat(const char* statName, std::vector<COrvaneGameModifier*>& out);
    virtual void GetAbilityModifiersForStat(const char* statName, std::vector<COrvaneGameModifier*>& out);
    virtual void GetInstanceModifiersForStat(const char* statName, std::vector<COrvaneGameModifier*>& out);
    virtual void GetArmyLeaderModifiersForStat(const char* statName, std::vector<COrvaneGameModifier*>& out);
    virtual void GetUnitTypeModifiersForStat(const char* statName, std::vector<COrvaneGameModifier*>& out);
    // Whether CombineStat adds the effects of where the subject stands.
    virtual bool HasLocation();
    // The final value from the sums: (percent + 1) * additive * multiplier
    // here. A subject with a location adds what its place changes, with
    // entries in the breakdown when given.
    virtual float CombineStat(const char* statName, float additive, float percent, float multiplier,
                              std::vector<SUnitStatEffect>* breakdown, int32_t* noValueFlag);
    virtual int32_t GetCurrentHitPoints();
    virtual int32_t GetMaxHitPoints();
    virtual int32_t GetLevel();
    // -1 for no owner.
    virtual int32_t GetOwnerIndex();
    virtual CUnitGroupingType* GetGroupingType();
    // The living troops.
    virtual int32_t GetTroopCount();
    virtual CCity* GetCity();
    virtual bool IsInCity();
    virtual bool IsSovereign();
    virtual bool IsChampion();
    virtual bool IsProne();
    virtual bool IsSummoned();
    virtual bool IsInArmy();
    virtual bool IsArmy();
    virtual int32_t GetArmySize();
    // The stat's value for this subject, cached by name.
    virtual float GetStatValue(const char* statName) = 0;

    // Borrowed; null when none.
    CGameItemType* PeekPreviewItem() const { return m_PreviewItem; }
    // The value computed for the stat (exact name) since the preview item
    // last changed; false when none.
    bool FindCachedValue(const char* statName, float& value) const;
    void StoreCachedValue(const char* statName, float value);

private:
    CGameItemType* m_PreviewItem = nullptr;      // one reference
    // Exact stat names; found by a C string without making one.
    std::map<std::string, float, std::less<>> m_ValueCache;
};
} // namespace UnitStatCalcHelpers
