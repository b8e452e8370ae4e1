// The gold a unit costs its owner each turn, and the price of a larger
// troop grouping.
#include "game/Objects/Unit.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "game/City/City.h"
#include "game/City/UnitTrainingCosts.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitType.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

namespace
{
// A computer player pays its units' training share at this rate.
constexpr float COMPUTER_WAGE_SHARE = 0.67f;
// An owner this far in debt pays the poverty wage instead.
constexpr float POVERTY_GOLD = -1000.0f;

// The wage constants; without a constants record the game's defaults.
struct SWageRules
{
    // These values stand only when there is no constants record. With them a wage is just one
    // hundredth of the training share, and both the poverty wage and the group upgrade are free.
    float baseWages = 0.0f;
    float trainingCostFactor = 0.01f;
    float povertyWages = 0.0f;
    float upgradeGoldPerTroop = 0.0f;
};

SWageRules GetWageRules()
{
    SWageRules rules;
    if (const COrvaneDefs* defs = GetGlobalDefs()) {
        rules.baseWages = defs->BaseUnitWages;
        rules.trainingCostFactor = defs->TrainingCostFactorOnWage;
        rules.povertyWages = defs->PovertyUnitWages;
        rules.upgradeGoldPerTroop = defs->UpgradeGoldCostPerTroop;
    }
    return rules;
}

// The grouping with the most troops that the owner may train (the first of
// equals), with a reference; null when none.
CUnitGroupingType* FindLargestTrainableGrouping(const CPlayer& owner)
{
    CUnitGroupingType* best = nullptr;
    const int32_t count = GetUnitGroupingTypeCount();
    for (int32_t index = 0; index < count; ++index) {
        CUnitGroupingType* grouping = GetUnitGroupingTypeByIndex(index);
        if (grouping == nullptr) {
            continue;
        }
        // The strict comparison keeps the first of equals: of groupings with 10, 20 and 20 troops,
        // the second is returned.
        if (grouping->IsAllowedForTraining() != 0 && grouping->IsUnlockedForPlayer(&owner, nullptr) != 0 &&
            (best == nullptr || grouping->GetTroopCount() > best->GetTroopCount())) {
            // One reference is held at a time: the beaten grouping is released here, and the new
            // best skips the Release below because its reference goes to the caller.
            if (best != nullptr) {
                best->Release();
            }
            best = grouping;
            continue;
        }
        grouping->Release();
    }
    return best;
}
} // namespace

void CUnit::SetHasWages(int32_t hasWages)
{
    m_HasWages = hasWages != 0 ? 1 : 0;
}

// Works in a fixed order: the type's override or the calculated wage, then the poverty wage in its
// place, then the maintenance ability, then the grouping's multiplier. The last two therefore act
// on an override and on the poverty wage as well.
float CUnit::GetWages() const
{
    if (m_HasWages == 0) {
        return 0.0f;
    }
    const CWorld* world = GetWorld();
    if (world == nullptr || world->IsWildCreaturesPlayer(GetOwner()) != 0 ||
        world->IsChampNPCPlayer(GetOwner()) != 0) {
        return 0.0f;
    }
    const CPlayer* owner = PeekWorldPlayer(GetOwner());
    if (owner == nullptr) {
        return 0.0f;
    }
    const SWageRules rules = GetWageRules();
    // A grouping of no troops (bad data) pays as one troop rather than
    // dividing by zero.
    const int32_t troops = std::max<int32_t>(GetGroupingTroopCount(), 1);
    // Stays 0 for an owner without a capital, whose units then pay the base wage alone unless the
    // type has an override.
    float perTroopCost = 0.0f;
    {
        SmartPtr<CCity> capital;
        capital.Attach(owner->GetCapitalCity());
        if (capital) {
            perTroopCost = GetUnitTrainingCost(this, capital.Get()) / float(troops);
        }
    }
    float wage = m_UnitType != nullptr ? m_UnitType->GetWageOverride() : 0.0f;
    // An override of 0 means none. With base 1, factor 0.01 and a training cost of 200 for 10
    // troops, the share is 20: a human pays 1 + 0.2 = 1.2, a computer player 1 + 0.134 = 1.134.
    if (wage == 0.0f) {
        const float share = owner->IsHuman() != 0 ? perTroopCost : perTroopCost * COMPUTER_WAGE_SHARE;
        wage = rules.baseWages + rules.trainingCostFactor * share;
    }
    // Gold of exactly -1000 still pays the usual wage; only a deeper debt switches to the poverty
    // wage.
    if (owner->GetGold() < POVERTY_GOLD) {
        wage = rules.povertyWages;
    }
    // A percentage taken off: 25 turns a wage of 4 into 3, and a negative value raises it.
    const float maintenance = owner->GetAbilityValue("A_ArmyMaintenance");
    if (maintenance != 0.0f) {
        wage -= maintenance * wage / 100.0f;
    }
    if (m_GroupingType != nullptr) {
        wage *= m_GroupingType->GetWageMultiplier();
    }
    return wage;
}

// Starts from this unit's own wage and adds each member's, so every unit's override, grouping and
// exemption counts for itself.
float CUnit::GetArmyWages() const
{
    float wages = GetWages();
    for (uint32_t index = 0; index < GetArmyMemberCount(); ++index) {
        SmartPtr<CUnit> member;
        member.Attach(GetArmyMember(index));
        if (member) {
            wages += member->GetWages();
        }
    }
    return wages;
}

std::string& CUnit::FormatArmyWages(std::string& text) const
{
    return FormatRoundedNumber(double(GetArmyWages()), 1, text);
}

int32_t CUnit::CanUpgradeGroup() const
{
    const CPlayer* owner = GetWorld() != nullptr ? PeekWorldPlayer(GetOwner()) : nullptr;
    if (owner == nullptr || GetUnitGroupingTypeCount() == 0) {
        return 0;
    }
    SmartPtr<CUnitGroupingType> best;
    best.Attach(FindLargestTrainableGrouping(*owner));
    return best && m_GroupingType != nullptr && m_GroupingType->GetTroopCount() < best->GetTroopCount() ? 1 : 0;
}

// Leaves all the outputs untouched when there is no larger grouping to move to, so the caller must
// set them beforehand or ask CanUpgradeGroup first.
void CUnit::GetGroupUpgradeCost(float& gold, int32_t& troopsAdded, int32_t& newTroopCount,
                                CUnitGroupingType** target) const
{
    const CPlayer* owner = GetWorld() != nullptr ? PeekWorldPlayer(GetOwner()) : nullptr;
    if (owner == nullptr || m_GroupingType == nullptr) {
        return;
    }
    SmartPtr<CUnitGroupingType> best;
    best.Attach(FindLargestTrainableGrouping(*owner));
    if (!best || m_GroupingType->GetTroopCount() >= best->GetTroopCount()) {
        return;
    }
    troopsAdded = best->GetTroopCount() - m_GroupingType->GetTroopCount();
    newTroopCount = best->GetTroopCount();
    // The ability acts as a percentage of the full price: at 2 gold a troop, going from 10 to 30
    // troops costs 40 at 100, 20 at 50 and nothing at 0.
    gold = GetWageRules().upgradeGoldPerTroop * float(troopsAdded) *
           (owner->GetAbilityValue("A_UnitUpgrades") / 100.0f);
    // Detach passes the reference to the caller, who must release it. Without a target the
    // SmartPtr releases the grouping on return.
    if (target != nullptr) {
        *target = best.Detach();
    }
}
