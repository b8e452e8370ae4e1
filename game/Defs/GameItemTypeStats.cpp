/*
 * Answers what an item adds to unit stats by reading its game modifiers. GetStatBonus is the
 * centre: a plain stat name is summed straight from the modifiers, while a combined name goes to a
 * method that gathers the stat types of a group and comes back to GetStatBonus once per type. The
 * modifier list is read under m_ModifierLock, which a combined sum takes anew for each stat.
 */
#include "game/Defs/GameItemType.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "platform/os/AsciiText.h"

namespace
{
bool IsItemStatModifierOf(const COrvaneGameModifier& modifier, const char* statName)
{
    // Army stat modifiers count as unit stat modifiers here.
    return modifier.IsUnitStatModifier() && platform::EqualsNoCase(modifier.StrVal, statName);
}

// Bonuses of 3 and 2 on two listed stats give 5; an empty list gives 0.
float SumItemStatBonuses(const CGameItemType& item, const UnitStatTypeList& statTypes)
{
    float total = 0.0f;
    for (const SmartPtr<CUnitStatType>& statType : statTypes) {
        total += item.GetStatBonus(statType->GetInternalName());
    }
    return total;
}
} // namespace

float CGameItemType::GetStatBonus(const char* statName) const
{
    if (statName == nullptr) {
        return 0.0f;
    }
    // The special names are answered before the walk below, so a modifier whose StrVal is itself
    // one of them does not count towards the result.
    if (platform::EqualsNoCase(statName, "UnitStat_CombinedAttack")) {
        return GetCombinedAttackBonus();
    }
    if (platform::EqualsNoCase(statName, "UnitStat_CombinedPhysicalAttack")) {
        return GetCombinedPhysicalAttackBonus();
    }
    if (platform::EqualsNoCase(statName, "UnitStat_CombinedPhysicalDefense")) {
        return GetCombinedPhysicalDefenseBonus();
    }
    if (platform::EqualsNoCase(statName, "UnitStat_DefenseDisplay")) {
        return GetStatBonus("UnitStat_Defense_Pierce");
    }
    if (platform::EqualsNoCase(statName, "UnitStat_Damage")) {
        return 0.0f;
    }
    CRecursiveLockGuard hold(m_ModifierLock);
    float total = 0.0f;
    for (const COrvaneGameModifier* modifier : m_GameModifiers) {
        if (IsItemStatModifierOf(*modifier, statName)) {
            total += modifier->Value;
        }
    }
    return total;
}

float CGameItemType::GetCombinedAttackBonus() const
{
    UnitStatTypeList statTypes;
    GetAttackStatTypes(statTypes);
    return SumItemStatBonuses(*this, statTypes);
}

float CGameItemType::GetCombinedPhysicalAttackBonus() const
{
    UnitStatTypeList statTypes;
    GetPhysicalAttackStatTypes(statTypes);
    return SumItemStatBonuses(*this, statTypes);
}

float CGameItemType::GetCombinedPhysicalDefenseBonus() const
{
    UnitStatTypeList statTypes;
    GetPhysicalDefenseStatTypes(statTypes);
    return SumItemStatBonuses(*this, statTypes);
}

// Matches StrVal literally: a combined name is not spread over its stats as in GetStatBonus.
// Matches are appended to whatever out already holds, and the caller must release each one.
void CGameItemType::GetStatModifiers(const char* statName, std::vector<COrvaneGameModifier*>& out) const
{
    if (statName == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(m_ModifierLock);
    for (COrvaneGameModifier* modifier : m_GameModifiers) {
        if (IsItemStatModifierOf(*modifier, statName)) {
            modifier->AddRef();
            out.push_back(modifier);
        }
    }
}

const char* CGameItemType::GetPhysicalAttackStatName() const
{
    CRecursiveLockGuard hold(m_ModifierLock);
    for (const COrvaneGameModifier* modifier : m_GameModifiers) {
        if (!modifier->IsUnitStatModifier()) {
            continue;
        }
        SmartPtr<CUnitStatType> statType;
        // The order of the modifiers decides: the first one naming a stat that is both physical
        // and an attack wins. A name that finds no stat type is passed over.
        statType.Attach(FindUnitStatType(modifier->StrVal.c_str()));
        // The name stays valid while the stat type list holds the type.
        if (statType && statType->IsPhysicalStat() != 0 && statType->IsAttackStat() != 0) {
            return statType->GetInternalName();
        }
    }
    return nullptr;
}
