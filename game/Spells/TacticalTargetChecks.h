#pragma once

#include <cstdint>
#include <string>

class CSpellDef;
class CTacticalUnit;
class CTacticalBattle;

// Whether a spell may be cast by a tactical unit at a tile of its battle
// map, and, when not, why. Each check answers 1 or 0; given a text, it leaves
// there the reason the player is shown: a text of string table
// "Spellcasting", formatted through the checked formatter where it takes a
// value. A later reason replaces an earlier one. With a null text the answer
// is the same and nothing is written. The checks change nothing else.
//
// Threads: the caller's (the battle's thread or a computer player's).

// Range in tiles from (casterX, casterY): the spell's range, or the caster's
// weapon range with "UseWeaponRange"; negative is unlimited; a ranged attack
// reaches as far as the caster's ranged weapon. 0 without a caster.
int32_t IsTacticalTileInRange(const CSpellDef& spell, const CTacticalUnit* caster, int32_t casterX, int32_t casterY,
                              int32_t x, int32_t y);
// Every tile of the spell's area around (x, y) on the battle map carries a
// tile modifier of this spell, from any cast.
int32_t IsTacticalAreaAlreadyEnchanted(const CSpellDef& spell, const CTacticalBattle& battle, int32_t x, int32_t y);
// "ValidTerrainCategory" and "ValidTerrainType" against the battle map's tile.
int32_t IsValidTacticalTerrain(const CSpellDef& spell, const CTacticalBattle& battle, int32_t x, int32_t y,
                               std::string* reason);
// "SpellTargetTileOccupied" against the tactical units on the tile; a null
// battle collects nothing.
int32_t CheckTacticalTileOccupancy(const CSpellDef& spell, const CTacticalBattle* battle, int32_t x, int32_t y,
                                   int32_t casterOwner, std::string* reason);
// The target-type part of the tactical check. 0 without a caster or battle.
int32_t ValidateTacticalTargetType(const CSpellDef& spell, const CTacticalUnit* caster, int32_t x, int32_t y,
                                   std::string* reason);
// The full tactical check: caster, tile, range (skipped with ignoreRange),
// terrain, target type by "SpellClass", then occupancy.
int32_t ValidateTacticalTarget(const CSpellDef& spell, const CTacticalUnit* caster, int32_t x, int32_t y,
                               std::string* reason, int32_t ignoreRange);
