/*
 * Three groups of plain int32_t constants, one for each spell value table, to be compared with a
 * spell's target type, class and tile-occupancy rule. The groups overlap in value: 1 is a friendly
 * unit, the defensive class or an empty tile depending on the field it is held against, and the
 * compiler cannot catch a constant taken from the wrong group.
 */
#pragma once

#include <cstdint>

// The numbers of the spell's value tables that tactical casting and its
// target checks decide by, in the order of the tables in SpellDef.cpp.
struct STacticalSpellCodes
{
    // "SpellTargetType"
    static constexpr int32_t TARGET_ANY = 0;
    static constexpr int32_t TARGET_FRIENDLY_UNIT = 1;
    static constexpr int32_t TARGET_ALL_FRIENDLY_UNITS = 2;
    static constexpr int32_t TARGET_ALL_FRIENDLY_SUMMONED_UNITS = 3;
    static constexpr int32_t TARGET_FRIENDLY_CHAMPION = 4;
    static constexpr int32_t TARGET_ENEMY_UNIT = 5;
    static constexpr int32_t TARGET_ALL_ENEMY_UNITS = 6;
    static constexpr int32_t TARGET_RANDOM_ENEMY_UNIT = 7;
    static constexpr int32_t TARGET_ENEMY_UNIT_IGNORE_FRIENDLY = 8;
    static constexpr int32_t TARGET_MONSTER = 9;
    static constexpr int32_t TARGET_SELF = 10;
    static constexpr int32_t TARGET_EMPTY_TILE = 11;
    // The numbering has gaps. 12, 13 and 16 to 19 have no name here, yet the target checks still
    // treat 12, 13 and 17 to 19 as ground types.
    static constexpr int32_t TARGET_FRIENDLY_CITY = 14;
    static constexpr int32_t TARGET_ENEMY_CITY = 15;
    static constexpr int32_t TARGET_FRIENDLY_CHAMPION_OR_SOV = 20;
    static constexpr int32_t TARGET_ENEMY_CASTER = 21;
    static constexpr int32_t TARGET_ENEMY_TRAINED_UNIT = 22;
    static constexpr int32_t TARGET_FRIENDLY_TRAINED_UNIT = 23;
    // "SpellClass"
    static constexpr int32_t CLASS_OFFENSIVE = 0;
    static constexpr int32_t CLASS_DEFENSIVE = 1;
    static constexpr int32_t CLASS_TERRAFORM = 2;
    static constexpr int32_t CLASS_MOVEMENT = 3;
    // "SpellTargetTileOccupied"
    static constexpr int32_t OCCUPIED_ANY = 0;
    static constexpr int32_t OCCUPIED_EMPTY = 1;
    static constexpr int32_t OCCUPIED_FRIENDLY_OR_EMPTY = 2;
    static constexpr int32_t OCCUPIED_ENEMY_OR_EMPTY = 3;
    static constexpr int32_t OCCUPIED_FRIENDLY = 4;
    static constexpr int32_t OCCUPIED_ENEMY = 5;
};
