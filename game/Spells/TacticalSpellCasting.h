#pragma once

#include "game/Spells/TacticalCastRecord.h"

#include <cstdint>
#include <vector>

class COrvaneGameModifier;
class COrvaneGameModifierInstance;
class CSpellDef;
class CTacticalUnit;
class CTacticalBattle;

// Spells cast in a tactical battle: the request, the cast itself (turning,
// animating, paying, starting the application) and the application of the
// spell's game modifiers to the tactical units, the tiles and a city of the
// battle map, at a tile, in a radius or over a whole army. Spells are found
// in the spell repository; everything else goes through the battle
// (CTacticalBattle.h).
//
// Threads: game thread only.

// Animation types a cast may give the caster.
constexpr int32_t TACTICAL_CAST_ANIMATION_RANGED = 11;
constexpr int32_t TACTICAL_CAST_ANIMATION_TARGETED = 13;
constexpr int32_t TACTICAL_CAST_ANIMATION_MELEE = 14;
constexpr int32_t TACTICAL_CAST_ANIMATION_AREA = 15;
// Milliseconds the application waits at most for a caster's animation.
constexpr uint32_t TACTICAL_CAST_ANIMATION_TIMEOUT_MS = 15000;

// An instance of the modifier bound to the spell (source name, type,
// display name and image), acting for the caster (its unit as acting unit
// and "CastingUnit"; the target's unit as "TargetUnit"). One reference for
// the caller; null with a "WARNING: " line when it cannot be made.
COrvaneGameModifierInstance* CreateTacticalSpellModifierInstance(const COrvaneGameModifier* modifier,
                                                                 const CSpellDef& spell, CTacticalUnit& caster,
                                                                 CTacticalUnit* target);

// Has the caster post the cast of the named spell at (x, y) with its
// tactical mana cost. 1 when posted; 0 without caster, battle or spell.
int32_t CastTacticalSpellAt(CTacticalUnit* caster, const char* spellName, int32_t x, int32_t y);

// The posted cast carried out: cast id, facing, animation, the apply process
// handed to the caster, moves, costs, cooldown, and the battle told. 1 when
// done; 0 when the spell or the caster is not found.
int32_t PerformTacticalCast(CTacticalBattle& battle, STacticalCastRecord& cast);

// The animation type the caster takes for the spell.
int32_t GetTacticalCastAnimation(const CSpellDef& spell, const CTacticalUnit& caster);

// The spell's modifiers at one tile. 1 when a modifier reached a tactical
// unit or a city or was placed on the tile for a unit target type; the last
// affected unit's id goes to affectedID (may be null). notFirst: an army
// form's later target, which no longer applies the caster's modifiers.
int32_t ApplyTacticalSpellAtTile(const CSpellDef& spell, CTacticalUnit& caster, int32_t x, int32_t y,
                                 int32_t* affectedID, STacticalCastRecord& cast, int32_t notFirst);

// The area and army forms. Each appends to out one entry per tile applied,
// or, with preview, per tile that would be tried (nothing is applied then).
void ApplyTacticalSpellInRadius(const CSpellDef& spell, CTacticalUnit& caster, int32_t x, int32_t y,
                                STacticalCastRecord& cast, std::vector<STacticalApplyEntry>& out, int32_t preview);
void ApplyTacticalSpellToAllFriendly(const CSpellDef& spell, CTacticalUnit& caster, STacticalCastRecord& cast,
                                     std::vector<STacticalApplyEntry>& out, int32_t summonedOnly, int32_t preview);
void ApplyTacticalSpellToAllEnemies(const CSpellDef& spell, CTacticalUnit& caster, STacticalCastRecord& cast,
                                    std::vector<STacticalApplyEntry>& out, int32_t preview);
// Draws the enemy with CrtRand(); nothing without enemies.
void ApplyTacticalSpellToRandomEnemy(const CSpellDef& spell, CTacticalUnit& caster, STacticalCastRecord& cast,
                                     std::vector<STacticalApplyEntry>& out, int32_t preview);

// The form "SpellTargetType" chooses: the armies for types 2, 3, 6 and 7,
// else the radius when "Radius" is above 0, else the target tile.
void ApplyTacticalSpell(const CSpellDef& spell, CTacticalUnit& caster, STacticalCastRecord& cast,
                        std::vector<STacticalApplyEntry>& out);
