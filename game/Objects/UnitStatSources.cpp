// The sources of a unit's stat modifiers outside its own items and
// instances: its ability options, its accessories, and what the other units
// of its army pass on to it.
#include "game/Objects/Unit.h"

#include "engine/Core/ContainerUtils.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/IUnitDefinitions.h"
#include "game/Objects/UnitStatCalcInfo_Unit.h"

namespace
{
// The army modifiers for the stat that one unit passes on to the others.
void CollectPassedOnArmyModifiers(const CUnit& giver, const char* statName, CGameItemType* previewItem,
                                  std::vector<COrvaneGameModifier*>& out)
{
    UnitStatCalcHelpers::CUnitStatCalcInfo_Unit subject(&giver, previewItem);
    std::vector<COrvaneGameModifier*> gathered;
    subject.GetItemModifiersForStat(statName, gathered);
    subject.GetAccessoryModifiersForStat(statName, gathered);
    subject.GetAbilityModifiersForStat(statName, gathered);
    subject.GetInstanceModifiersForStat(statName, gathered);
    for (COrvaneGameModifier* modifier : gathered) {
        if (modifier->IsArmyStatModifier() && !modifier->IsConditionalUnitModifier()) {
            modifier->AddRef();
            out.push_back(modifier);
        }
    }
    ReleaseAndClearRefVector(gathered, 1);
}
} // namespace

void CUnit::GetOwnAbilityOptions(std::vector<CAbilityBonusOption*>& out) const
{
    CRecursiveLockGuard hold(m_Lock);
    for (CDataDefObject* held : m_AbilityOptions) {
        if (auto* option = dynamic_cast<CAbilityBonusOption*>(held)) {
            option->AddRef();
            out.push_back(option);
        }
    }
}

void CUnit::GetAbilityModifiersForStat(const char* statName, std::vector<COrvaneGameModifier*>& out) const
{
    std::vector<CAbilityBonusOption*> options;
    GetOwnAbilityOptions(options);
    for (const CAbilityBonusOption* option : options) {
        option->GetUnitStatModifiers(statName, out);
    }
    ReleaseAndClearRefVector(options, 1);
    if (m_UnitType == nullptr) {
        return;
    }
    GetUnitDefinitions().CollectUnitTypeAbilityOptions(m_UnitType, options);
    for (const CAbilityBonusOption* option : options) {
        option->GetUnitStatModifiers(statName, out);
    }
    ReleaseAndClearRefVector(options, 1);
}

void CUnit::GetArmyLeaderModifiersForStat(const char* statName, std::vector<COrvaneGameModifier*>& out,
                                          CGameItemType* previewItem) const
{
    const CUnit* army = IsArmy() ? this : GetArmy();
    if (army == nullptr || army->IsDestroyed() || army->GetArmyMemberCount() == 0) {
        return;
    }
    if (army != this) {
        CollectPassedOnArmyModifiers(*army, statName, previewItem, out);
    }
    for (uint32_t i = 0; i < army->GetArmyMemberCount(); ++i) {
        CUnit* member = army->GetArmyMember(i);
        if (member == nullptr) {
            continue;
        }
        if (member != this && !member->IsDestroyed()) {
            CollectPassedOnArmyModifiers(*member, statName, previewItem, out);
        }
        member->Release();
    }
}

void CUnit::GetAccessoryItemTypes(std::vector<CGameItemType*>&) const {}
