#pragma once

#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <string>
#include <vector>

class CGameItem;
class CGameItemType;
class CUnit;

// The rules of the unit details screen's Equipment tab that need no window:
// which of a unit's items are listed, under which of the four groups, which
// are greyed, and what the one action button offers for an item. The
// window (CUnitDetailsWnd, UnitDetailsWndEquipment.cpp) turns them into
// rows and the button; tests call them on bare units.
//
// Threads: game thread (they read the unit's items).

enum EDetailsItemGroup : int32_t
{
    DETAILS_ITEM_WEAPONS = 0,
    DETAILS_ITEM_ARMOR = 1,
    DETAILS_ITEM_EQUIPMENT = 2,
    DETAILS_ITEM_OTHER = 3,   // neither equippable nor an accessory: never marked equipped
    DETAILS_ITEM_GROUP_COUNT = 4
};

// The group titles, string-table names of the window, in group order.
extern const char* const DETAILS_ITEM_GROUP_TITLES[DETAILS_ITEM_GROUP_COUNT];

enum EDetailsItemActionKind : int32_t
{
    DETAILS_ACTION_EQUIP = 3,
    DETAILS_ACTION_UNEQUIP = 4,
    DETAILS_ACTION_USE = 8
};

// What the action button shows and does for the selected item.
struct SDetailsItemAction
{
    int32_t kind = DETAILS_ACTION_EQUIP;
    int32_t enabled = 1;
    int32_t hidden = 0;
    std::string label;        // a string-table name of the window
    std::string tooltip;      // a string-table name of the window, or empty
    std::string reasonText;   // a text shown as is (why the item cannot be used); wins over tooltip
};

// One listed item: held, with its equipped and greyed flags.
struct SDetailsEquipmentEntry
{
    SmartPtr<CGameItem> item;
    int32_t equipped = 0;
    int32_t disabled = 0;
};

// A worn item's group: Weapons (equippable, no accessory, the Weapon slot),
// Armor (CGameItemType::IsArmor), else Equipment.
int32_t GetDetailsWornItemGroup(const CGameItemType& type);
// A carried item's group: as a worn one, but Other when the type is
// neither equippable nor an accessory.
int32_t GetDetailsCarriedItemGroup(const CGameItemType& type);
// Hair and face items are never listed; hero-only ones only for a champion.
bool IsDetailsCarriedItemListed(const CGameItemType& type, bool champion);
// Greyed: a plain item the unit cannot use (not usable, or a champion the
// item refuses), or an equippable item or accessory a champion may not wear.
bool IsDetailsCarriedItemDisabled(CGameItemType& type, const CUnit& unit);

// The unit's items by group, each group sorted (CompareItemRowsByTypeIndex):
// a champion's worn items and accessories (equipped 1) and every carried
// item listed. With a unit type, items without art for its model type are
// left out. Items without a type are skipped.
void CollectDetailsEquipment(const CUnit& unit, std::vector<SDetailsEquipmentEntry> (&groups)[DETAILS_ITEM_GROUP_COUNT]);

// True when a goes before b: an entry without an item first, then by the
// definition index of the items' types.
bool CompareItemRowsByTypeIndex(const SDetailsEquipmentEntry& a, const SDetailsEquipmentEntry& b);

// The action button for an item of the type: Use for a usable or
// battle-only item that cannot be worn, else Equip or (equippedMark set)
// Unequip. Equip is checked by the unit's champion (CChampion::CanEquip):
// any refusal disables it with the trade window's reason key
// (GetTradeEquipReasonKey; "CannotUse" where a click would change nothing);
// a unit that is no champion cannot equip. A null type gives a disabled
// Equip.
SDetailsItemAction BuildDetailsItemAction(CGameItemType* type, bool equippedMark, const CUnit* unit);
