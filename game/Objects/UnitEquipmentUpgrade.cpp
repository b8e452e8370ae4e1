// Upgrading a unit's equipment: what its type offers the owner, the price,
// and the order that puts the new items on and charges the owner.
#include "game/Objects/Unit.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/IntegerConversion.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/UnitType.h"
#include "game/Player/Player.h"
#include "game/Player/ResourceQuantity.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr const char* GOLD = "Gold";
// An upgrade's gold is a ninth of the item's worth.
constexpr uint32_t UPGRADE_WORTH_DIVISOR = 9;

// The item's worth: its own when set, else its value from its costs.
uint32_t GetItemWorth(const CGameItemType& item)
{
    const int32_t worth = item.GetWorth() > 0 ? item.GetWorth() : item.GetValue(0, 1.0f);
    // A negative worth becomes 0 here, since the unsigned result would otherwise turn it into a
    // huge price.
    return worth > 0 ? uint32_t(worth) : 0u;
}

// Compares pointers, so an item counts as worn only if it is the very same type object, not one
// with an equal name.
bool IsWorn(const std::vector<CGameItemType*>& worn, const CGameItemType* item)
{
    return std::find(worn.begin(), worn.end(), item) != worn.end();
}
} // namespace

// Answers 1 as soon as one offered item is not worn yet. Both lists hold references, which are
// given back before returning.
int32_t CUnit::HasEquipmentUpgrade(int32_t kind) const
{
    if (m_UnitType == nullptr || !m_UnitType->HasEquipmentUpgrades()) {
        return 0;
    }
    std::vector<CGameItemType*> offers;
    m_UnitType->GetEquipmentUpgradesForUnit(offers, this, GetOwner(), kind);
    std::vector<CGameItemType*> worn;
    GetEquippedItemTypes(worn);
    const bool anyNew = std::any_of(offers.begin(), offers.end(),
                                    [&worn](const CGameItemType* item) { return !IsWorn(worn, item); });
    ReleaseAllAndClear(worn);
    ReleaseAllAndClear(offers);
    return anyNew ? 1 : 0;
}

// Sums the costs of the offered items not yet worn, adds the gold share, then scales the whole
// list. Entries already in the list would be scaled too, so callers pass an empty one. If a list
// for the new items is given, each gets a reference of its own that the caller must release.
void CUnit::CalculateUpgradeCost(std::vector<CResourceQuantity>& costs, int32_t kind,
                                 std::vector<CGameItemType*>* newItems) const
{
    if (m_UnitType == nullptr || !m_UnitType->HasEquipmentUpgrades()) {
        return;
    }
    float multiplier = 1.0f;
    float aiDivisor = 1.0f;
    bool computer = false;
    if (const CPlayer* owner = GetOwnerPlayer()) {
        // The ability value is a percentage: 80 makes the price 0.8 of the full one. A unit
        // without an owner pays the full price.
        multiplier = owner->GetAbilityValue("A_UnitUpgrades") / 100.0f;
        if (owner->IsAI()) {
            computer = true;
            const float ratio = owner->GetAIEconomicRatio();
            // A ratio of 0 would divide by zero: taken as none.
            aiDivisor = ratio != 0.0f ? ratio : 1.0f;
        }
    }

    float gold = 0.0f;
    std::vector<CGameItemType*> offers;
    m_UnitType->GetEquipmentUpgradesForUnit(offers, this, GetOwner(), kind);
    std::vector<CGameItemType*> worn;
    GetEquippedItemTypes(worn);
    for (CGameItemType* item : offers) {
        if (item == nullptr || IsWorn(worn, item)) {
            continue;
        }
        // Whole-number division: a worth of 100 gives 11 gold, and anything below 9 gives none.
        uint32_t share = GetItemWorth(*item) / UPGRADE_WORTH_DIVISOR;
        if (computer) {
            // Both steps cut off fractions. A share of 11 at a ratio of 2 becomes 5, and half of
            // that becomes 2. The lower bound of 0 keeps a negative ratio from wrapping in the
            // unsigned share.
            share = uint32_t(std::max<int32_t>(
                0, TruncateToInt32(double(TruncateToInt32(double(share) / double(aiDivisor))) * 0.5)));
        }
        gold += float(share);
        item->AddResourceCosts(costs, 0);
        if (newItems != nullptr) {
            item->AddRef();
            newItems->push_back(item);
        }
    }
    ReleaseAllAndClear(worn);
    ReleaseAllAndClear(offers);

    // The items' own costs may already include gold. The share joins that entry, so that the
    // affordability check compares the owner's gold with the whole amount.
    auto goldEntry = std::find_if(costs.begin(), costs.end(), [](const CResourceQuantity& entry) {
        const char* name = entry.GetInternalName();
        return name != nullptr && std::strcmp(name, GOLD) == 0;
    });
    if (goldEntry != costs.end()) {
        goldEntry->AddAmountClamped(gold);
    } else {
        SmartPtr<CResourceType> goldType;
        goldType.Attach(FindResourceType(GOLD));
        if (goldType) {
            costs.emplace_back(goldType.Get(), gold, 0, 0.0f);
        }
    }

    // Prices so far are for one troop. A grouping of 40 troops at 5 gold each pays 200 before the
    // other factors; a unit without a grouping pays once.
    const int32_t troops = m_GroupingType != nullptr ? GetGroupingTroopCount() : 1;
    for (CResourceQuantity& entry : costs) {
        float amount = entry.GetAmount();
        if (m_GroupingType != nullptr) {
            amount *= float(troops);
        }
        amount *= multiplier;
        if (computer) {
            amount /= aiDivisor;
        }
        entry.SetAmountClamped(amount);
    }
}

// The reason is written only when the answer is 0, and names the first resource that falls short.
int32_t CUnit::CanAffordEquipmentUpgrade(int32_t kind, std::string* reason) const
{
    const CPlayer* owner = GetOwnerPlayer();
    if (owner == nullptr) {
        if (reason != nullptr) {
            *reason = "the unit has no owner";
        }
        return 0;
    }
    if (HasEquipmentUpgrade(kind) == 0) {
        if (reason != nullptr) {
            *reason = "nothing to upgrade";
        }
        return 0;
    }
    std::vector<CResourceQuantity> costs;
    CalculateUpgradeCost(costs, kind, nullptr);
    for (const CResourceQuantity& entry : costs) {
        const char* name = entry.GetInternalName();
        // Entries that cost nothing cannot block the upgrade.
        if (name == nullptr || entry.GetAmount() <= 0.0f) {
            continue;
        }
        // Having exactly the price is enough.
        if (owner->GetResourceAmount(name) < entry.GetAmount()) {
            if (reason != nullptr) {
                *reason = std::string("not enough ") + name;
            }
            return 0;
        }
    }
    return 1;
}

// Does not ask whether the owner can pay; CanAffordEquipmentUpgrade answers that beforehand. The
// result is 1 even when there was nothing new to put on.
int32_t CUnit::UpgradeEquipment(int32_t kind)
{
    if (m_UnitType == nullptr || !m_UnitType->HasEquipmentUpgrades()) {
        return 0;
    }
    std::vector<CResourceQuantity> costs;
    std::vector<CGameItemType*> newItems;
    // The price must be worked out before the items go on: once worn, they would no longer count
    // as new and would add nothing to it.
    CalculateUpgradeCost(costs, kind, &newItems);
    EquipItems(newItems);
    ReleaseAllAndClear(newItems);
    // Without an owner the items are still put on and nobody is charged.
    if (CPlayer* owner = GetOwnerPlayer()) {
        for (const CResourceQuantity& entry : costs) {
            const char* name = entry.GetInternalName();
            if (name != nullptr) {
                owner->AdjustResource(name, -entry.GetAmount(), 0, 0.0f, 0);
            }
        }
    }
    return 1;
}
