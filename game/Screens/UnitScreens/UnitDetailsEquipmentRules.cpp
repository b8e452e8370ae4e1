/*
 * Sorts a unit's items into the tab's four groups and works out the action button for one item.
 * CollectDetailsEquipment takes worn slots, then accessories, then carried items, and lets the
 * type rules above it pick the group and the greyed flag. BuildDetailsItemAction sees just a type,
 * the equipped mark and the unit, so it depends on the caller passing the mark that belongs to the
 * selected entry. No state is kept between calls.
 */
#include "game/Screens/UnitScreens/UnitDetailsEquipmentRules.h"

#include "game/Defs/GameItemType.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/Unit.h"
#include "game/Screens/UnitScreens/TradeEquipmentActions.h"

#include <algorithm>

const char* const DETAILS_ITEM_GROUP_TITLES[DETAILS_ITEM_GROUP_COUNT] = {"Weapons", "Armor", "Equipment", "Other"};

namespace
{
// Either flag is enough: an accessory with GetCanBeEquipped 0 still counts as wearable. The same
// test splits Other from the worn groups and Use from Equip, so a change here moves both.
bool DetailsRulesWearable(const CGameItemType& type)
{
    return type.GetCanBeEquipped() != 0 || type.GetIsAccessory() != 0;
}

// An item the unit type has art for (every item when the unit has no type).
bool DetailsRulesFitsUnitType(const CGameItemType& type, const CUnitType* unitType)
{
    return unitType == nullptr || unitType->HasItemArt(&type);
}

void DetailsRulesAddEntry(std::vector<SDetailsEquipmentEntry>& group, CGameItem* item, int32_t equipped,
                          int32_t disabled)
{
    SDetailsEquipmentEntry entry;
    // The entry holds the item through its own SmartPtr, because the caller's local one ends with
    // its loop turn.
    entry.item = item;
    entry.equipped = equipped;
    entry.disabled = disabled;
    group.push_back(std::move(entry));
}
} // namespace

int32_t GetDetailsWornItemGroup(const CGameItemType& type)
{
    // Weapons are asked first, so a type that passes both tests lands in Weapons. Whatever passes
    // neither, accessories included, falls through to Equipment.
    if (type.IsEquippableWeapon()) {
        return DETAILS_ITEM_WEAPONS;
    }
    if (type.IsArmor()) {
        return DETAILS_ITEM_ARMOR;
    }
    return DETAILS_ITEM_EQUIPMENT;
}

int32_t GetDetailsCarriedItemGroup(const CGameItemType& type)
{
    if (!DetailsRulesWearable(type)) {
        return DETAILS_ITEM_OTHER;
    }
    return GetDetailsWornItemGroup(type);
}

bool IsDetailsCarriedItemListed(const CGameItemType& type, bool champion)
{
    if (type.GetHeroOnly() != 0 && !champion) {
        return false;
    }
    return !type.IsHair() && !type.IsFaceItem();
}

bool IsDetailsCarriedItemDisabled(CGameItemType& type, const CUnit& unit)
{
    // Null for an ordinary unit, which relaxes both tests below. A plain item is then greyed by
    // IsUsable alone, and a wearable one is not greyed at all; its Equip button is disabled by
    // BuildDetailsItemAction instead.
    const auto* champion = dynamic_cast<const CChampion*>(&unit);
    if (!DetailsRulesWearable(type)) {
        return type.IsUsable() == 0 || (champion != nullptr && !type.CanApplyModifiersTo(&unit, nullptr));
    }
    return champion != nullptr && champion->CanEquip(&type, nullptr) == 0;
}

void CollectDetailsEquipment(const CUnit& unit, std::vector<SDetailsEquipmentEntry> (&groups)[DETAILS_ITEM_GROUP_COUNT])
{
    // Emptied first so that the caller can pass the same arrays on every rebuild without doubling
    // the rows.
    for (std::vector<SDetailsEquipmentEntry>& group : groups) {
        group.clear();
    }
    const CUnitType* unitType = unit.GetUnitType();
    const auto* champion = dynamic_cast<const CChampion*>(&unit);
    if (champion != nullptr) {
        // An item covering two slots (a spear with its shield) is worn once.
        std::vector<CGameItem*> worn;
        for (int32_t slot = 0; slot < CChampion::SLOT_KIND_NONE; ++slot) {
            SmartPtr<CGameItem> item;
            // GetEquippedItem hands over a reference, which Attach takes without adding another.
            // The pointers in worn are compared for identity and not followed, so they need no
            // reference.
            item.Attach(champion->GetEquippedItem(slot));
            if (!item || std::find(worn.begin(), worn.end(), item.Get()) != worn.end()) {
                continue;
            }
            worn.push_back(item.Get());
            const CGameItemType* type = item->PeekItemType();
            if (type != nullptr && DetailsRulesFitsUnitType(*type, unitType)) {
                DetailsRulesAddEntry(groups[GetDetailsWornItemGroup(*type)], item.Get(), 1, 0);
            }
        }
        // Accessories get no duplicate check: each index gives its own entry.
        for (uint32_t index = 0; index < champion->GetAccessoryCount(); ++index) {
            SmartPtr<CGameItem> item;
            item.Attach(champion->GetAccessory(index));
            const CGameItemType* type = item ? item->PeekItemType() : nullptr;
            if (type != nullptr && DetailsRulesFitsUnitType(*type, unitType)) {
                DetailsRulesAddEntry(groups[GetDetailsWornItemGroup(*type)], item.Get(), 1, 0);
            }
        }
    }
    for (uint32_t index = 0; index < unit.GetPersonalItemCount(); ++index) {
        // Borrowed, unlike the worn items above: attaching it would release a reference that was
        // not taken.
        CGameItem* item = unit.PeekPersonalItem(index);
        CGameItemType* type = item != nullptr ? item->PeekItemType() : nullptr;
        if (type == nullptr || !DetailsRulesFitsUnitType(*type, unitType) ||
            !IsDetailsCarriedItemListed(*type, champion != nullptr)) {
            continue;
        }
        DetailsRulesAddEntry(groups[GetDetailsCarriedItemGroup(*type)], item, 0,
                             IsDetailsCarriedItemDisabled(*type, unit) ? 1 : 0);
    }
    // Stable, so that items of one type keep the unit's order on every rebuild.
    for (std::vector<SDetailsEquipmentEntry>& group : groups) {
        std::stable_sort(group.begin(), group.end(), CompareItemRowsByTypeIndex);
    }
}

bool CompareItemRowsByTypeIndex(const SDetailsEquipmentEntry& a, const SDetailsEquipmentEntry& b)
{
    const CGameItemType* typeA = a.item ? a.item->PeekItemType() : nullptr;
    const CGameItemType* typeB = b.item ? b.item->PeekItemType() : nullptr;
    // Gives the order: no item, item without a type, then rising sequence number. Two entries of
    // the same kind compare false both ways, as a strict ordering needs; numbers 4 and 9 put the 4
    // first, while 4 and 4 leave the order to the stable sort.
    if (!a.item || !b.item) {
        return !a.item && b.item;
    }
    if (typeA == nullptr || typeB == nullptr) {
        return typeA == nullptr && typeB != nullptr;
    }
    return typeA->GetSequenceNumber() < typeB->GetSequenceNumber();
}

SDetailsItemAction BuildDetailsItemAction(CGameItemType* type, bool equippedMark, const CUnit* unit)
{
    SDetailsItemAction action;
    // Both flags imply a type, so the Use branch can call it without a null check. An unwearable
    // type with IsUsable and IsUsableInBattle both set is not battle-only and gets the full check.
    const bool battleOnly = type != nullptr && type->IsUsable() == 0 && type->IsUsableInBattle() != 0;
    const bool usable = type != nullptr && !DetailsRulesWearable(*type) && type->IsUsable() != 0;
    if (battleOnly || usable) {
        action.kind = DETAILS_ACTION_USE;
        action.label = "Use";
        if (battleOnly) {
            action.enabled = 0;
            action.tooltip = "CannotUseTactical";
            return action;
        }
        std::string reason;
        // On a refusal the text written to reason goes along with the general tooltip key, for the
        // window to show in its place.
        if (type->CanApplyModifiersTo(unit, &reason)) {
            action.tooltip = "Use";
        } else {
            action.enabled = 0;
            action.tooltip = "CannotUse";
            action.reasonText = reason;
        }
        return action;
    }
    // Taking off has no conditions here, so enabled keeps its default of 1.
    if (equippedMark) {
        action.kind = DETAILS_ACTION_UNEQUIP;
        action.label = "Unequip";
        action.tooltip = "Unequip";
        return action;
    }
    action.kind = DETAILS_ACTION_EQUIP;
    action.label = "Equip";
    const auto* champion = dynamic_cast<const CChampion*>(unit);
    // Reason 0 means allowed, and anything else disables the button. Starting at 1 keeps a
    // champion's refusal disabled even if CanEquip writes no reason. A sword on an ordinary unit
    // gives reason 3, so enabled is 0 and the tooltip is the key for 3.
    int32_t reason = 1;
    if (champion == nullptr) {
        // Only a champion wears items: nothing would happen on a click.
        reason = type == nullptr ? 1 : 3;
    } else if (champion->CanEquip(type, &reason) != 0) {
        reason = 0;
    }
    // The trade window's reasons and texts: the two tables share the keys.
    action.enabled = reason == 0 ? 1 : 0;
    action.tooltip = GetTradeEquipReasonKey(reason);
    return action;
}
