/*
 * Translates item slots and weapon types between their data file names and their numbers, using
 * one table per enumeration in which a name's position is its value.
 */
#include "game/Defs/ItemSlotType.h"

#include "platform/os/AsciiText.h"

#include <iterator>

namespace
{
// The order must match EItemSlotType: "Weapon" stands at index 7, which is ITEM_SLOT_WEAPON.
// ITEM_SLOT_NONE, 12, has no name here.
const char* const ITEM_SLOT_TYPE_NAMES[] = {
    "Head",     "HeadAccessory", "Face",    "Torso",     "Surcoat", "Cloak",
    "Forearms", "Weapon",        "Defense", "LowerBody", "Boots",   "Mount",
};

const char* const ITEM_WEAPON_TYPE_NAMES[] = {
    "OneHanded", "TwoHanded", "Spear", "Bow", "Shield", "Blunt", "BluntTwo", "Staff", "SpearAndShield",
};

// N comes from the table itself, so the search follows a table that grows. For weapons, the -1 of
// a miss equals WEAPON_TYPE_NONE.
template <size_t N>
int32_t FindItemEnumName(const char* const (&names)[N], const char* text)
{
    if (text == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < N; ++i) {
        if (platform::EqualsNoCase(names[i], text)) {
            return int32_t(i);
        }
    }
    return -1;
}
} // namespace

int32_t ParseItemSlotType(const char* text)
{
    return FindItemEnumName(ITEM_SLOT_TYPE_NAMES, text);
}

const char* GetItemSlotTypeName(int32_t slot)
{
    if (slot < 0 || size_t(slot) >= std::size(ITEM_SLOT_TYPE_NAMES)) {
        return nullptr;
    }
    return ITEM_SLOT_TYPE_NAMES[slot];
}

int32_t ParseWeaponType(const char* text)
{
    return FindItemEnumName(ITEM_WEAPON_TYPE_NAMES, text);
}

const char* GetWeaponTypeName(int32_t weaponType)
{
    if (weaponType < 0 || size_t(weaponType) >= std::size(ITEM_WEAPON_TYPE_NAMES)) {
        return "";
    }
    return ITEM_WEAPON_TYPE_NAMES[weaponType];
}
