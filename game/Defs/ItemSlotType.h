#pragma once

#include <cstdint>

// The enumerations item types are described with: the equipment slots an
// item fills, the kind of weapon it is, and the kinds of randomly generated
// units that may carry it. The names are the texts of the data files,
// matched without regard to case.

enum EItemSlotType : int32_t
{
    ITEM_SLOT_HEAD = 0,
    ITEM_SLOT_HEAD_ACCESSORY = 1,
    ITEM_SLOT_FACE = 2,
    ITEM_SLOT_TORSO = 3,
    ITEM_SLOT_SURCOAT = 4,
    ITEM_SLOT_CLOAK = 5,
    ITEM_SLOT_FOREARMS = 6,
    ITEM_SLOT_WEAPON = 7,
    ITEM_SLOT_DEFENSE = 8,
    ITEM_SLOT_LOWER_BODY = 9,
    ITEM_SLOT_BOOTS = 10,
    ITEM_SLOT_MOUNT = 11,
    // An index past an item's slot list, and the filter for items without a slot.
    ITEM_SLOT_NONE = 12,
};

enum EWeaponType : int32_t
{
    WEAPON_TYPE_NONE = -1,
    WEAPON_TYPE_ONE_HANDED = 0,
    WEAPON_TYPE_TWO_HANDED = 1,
    WEAPON_TYPE_SPEAR = 2,
    WEAPON_TYPE_BOW = 3,
    WEAPON_TYPE_SHIELD = 4,
    WEAPON_TYPE_BLUNT = 5,
    WEAPON_TYPE_BLUNT_TWO = 6,
    WEAPON_TYPE_STAFF = 7,
    WEAPON_TYPE_SPEAR_AND_SHIELD = 8,
};

// Keys of an item type's random-unit likelihoods.
enum ERandomUnitKind : int32_t
{
    RANDOM_UNIT_PEASANT = 0,
    RANDOM_UNIT_MERCHANT = 1,
    RANDOM_UNIT_HERO = 2,
};

// "Head" .. "Mount"; -1 for any other text and for null.
int32_t ParseItemSlotType(const char* text);
// Null for a value outside 0..11.
const char* GetItemSlotTypeName(int32_t slot);

// "OneHanded" .. "SpearAndShield"; -1 for any other text and for null.
int32_t ParseWeaponType(const char* text);
// The empty text for a value outside the table.
const char* GetWeaponTypeName(int32_t weaponType);
