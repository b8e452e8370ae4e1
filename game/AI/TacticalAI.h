#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSpellDef;
class CTacticalUnit;

// The tactical battle AI: the units that no human commands on the tactical
// map are driven by these free functions. They hold no state: everything is
// read from the tactical units, their world units, their owners and the
// spell definitions at the moment of the call. Draws come from the game's
// generator (platform::CrtRand) in the order of the steps, so a seeded
// battle repeats.
//
// Spell lists hand out a reference per spell; the caller releases them
// (ReleaseTacticalSpells). Units are borrowed from the running battle.
//
// Threads: game thread only, inside the battle controller's update.

// Action codes of the choosers, carried out by RunTacticalUnitAI.
constexpr int32_t TACTICAL_ACTION_NONE = -1;
constexpr int32_t TACTICAL_ACTION_DAMAGE_SPELL = 0;
constexpr int32_t TACTICAL_ACTION_ABILITY = 1;
constexpr int32_t TACTICAL_ACTION_WEAPON = 2;
constexpr int32_t TACTICAL_ACTION_BUFF = 3;
constexpr int32_t TACTICAL_ACTION_DEBUFF = 4;
constexpr int32_t TACTICAL_ACTION_HEAL = 5;
constexpr int32_t TACTICAL_ACTION_PROTECT = 6;

// "SpellSubClass" keys of the collectors (-1 any).
constexpr int32_t TACTICAL_SUBCLASS_ANY = -1;
constexpr int32_t TACTICAL_SUBCLASS_BUFF = 0;
constexpr int32_t TACTICAL_SUBCLASS_DAMAGE = 1;
constexpr int32_t TACTICAL_SUBCLASS_DEBUFF = 2;
constexpr int32_t TACTICAL_SUBCLASS_HEAL = 3;
constexpr int32_t TACTICAL_SUBCLASS_PROTECT = 5;

// The personality whose hints the tactical AI reads on every spell.
constexpr const char* TACTICAL_AI_PERSONALITY = "AI_General";

// ---- Draws and small terms (TacticalAIUnits.cpp) ----
// One draw modulo n (0 .. n - 1); 0 for n <= 0, drawing nothing.
int32_t TacticalRoll(int32_t n);
// The whole part of a float for a roll bound: 0 for a negative or
// non-finite value, clamped to the int range.
int32_t TacticalWholePart(float value);
// Chebyshev tile distance between two tactical units.
int32_t GetTacticalDistance(const CTacticalUnit& a, const CTacticalUnit& b);
// Hit points x 100 / maximum; 100 for a unit without a maximum.
int32_t GetTacticalHealthPercent(const CTacticalUnit& unit);
// The owner is the world's wild-creatures or wildlands player.
bool IsTacticalWildSide(int32_t owner);
// The whole part of (the player's "Mana" + 1); 0 for an unknown player.
int32_t GetTacticalManaBudget(int32_t owner);

// ---- A spell as the tactical AI reads it (TacticalAIHints.cpp) ----
// H: the "AI_General" hint's priority (1.0 without a hint).
float GetTacticalHintValue(const CSpellDef& spell);
// EB, LB: the hint's early / late battle multiplier, 0 when not above 0;
// 1.0 without a hint.
float GetTacticalEarlyBattleMultiplier(const CSpellDef& spell);
float GetTacticalLateBattleMultiplier(const CSpellDef& spell);
// Never without an "AI_General" hint, so such a spell is never used.
bool IsTacticalTargetWorthy(const CSpellDef& spell, const CTacticalUnit& caster, const CTacticalUnit& target);
// The spell's target-type check at the target's tile, the battle's sides
// deciding friend and foe.
bool ValidatesTacticalTarget(const CSpellDef& spell, const CTacticalUnit& caster, const CTacticalUnit& target);
// "Range", or the caster's weapon range with "UseWeaponRange".
float GetTacticalSpellRange(const CSpellDef& spell, const CTacticalUnit& caster);
// "ManaCost" / 10 + 1.
float GetTacticalCostFactor(const CSpellDef& spell);
// The whole part of "CastTime" + 1.
int32_t GetTacticalCastTimeTerm(const CSpellDef& spell);

// ---- Unit lists (TacticalAIUnits.cpp) ----
// The battle's living units not owned / owned by the player, battle order.
void CollectEnemyTacticalUnits(std::vector<CTacticalUnit*>& out, int32_t player);
void CollectOwnTacticalUnits(std::vector<CTacticalUnit*>& out, int32_t player);
int32_t CountRangedTacticalUnits(int32_t player);
// The nearest living unit of another player (ties: the earlier); null when
// none.
CTacticalUnit* FindNearestEnemyTacticalUnit(const CTacticalUnit& unit);
// 10 sovereign / 5 champion / 0, plus level, plus 2, minus 2 when not free
// to act; -1 without a world unit.
int32_t GetTacticalUnitImportance(const CTacticalUnit& unit);

// ---- Spell lists (TacticalAIUnits.cpp) ----
// The unit's tactical (or universal) spells, of the subclass unless key -1;
// nothing unless its world unit exists and is free to act.
void CollectTacticalSpells(std::vector<CSpellDef*>& out, const CTacticalUnit& unit, int32_t subClass);
// Key -1: every tactical spell of class Offensive; else every tactical
// spell of that subclass.
void CollectOffensiveSpells(std::vector<CSpellDef*>& out, const CTacticalUnit& unit, int32_t subClass);
// Tactical spells of class Defensive, of the subclass unless key -1.
void CollectDefensiveSpells(std::vector<CSpellDef*>& out, const CTacticalUnit& unit, int32_t subClass);
// The world unit's ability spells, ordered by internal name so that a
// seeded battle repeats.
void CollectTacticalAbilitySpells(std::vector<CSpellDef*>& out, const CTacticalUnit& unit);
// Drops (releasing) each spell the unit cannot cast at the tile; a spell
// aimed at the caster itself is tested at its own tile; (-1, -1) tests
// without a tile.
void RemoveUncastableSpells(std::vector<CSpellDef*>& spells, const CTacticalUnit& unit, int32_t x, int32_t y);
void ReleaseTacticalSpells(std::vector<CSpellDef*>& spells);

// ---- Scoring (TacticalAIScoring.cpp, TacticalAISupport.cpp) ----
// Mode 0: the last "CurHealth" / "DefendableDamage" modifier's amount less
// the target's resistance (capped at 100, never below 0); mode 2: the
// caster's combat rating; else 0.
float EstimateSpellDamage(const CTacticalUnit& caster, const CTacticalUnit& target, int32_t mode,
                          const CSpellDef& spell);
// The best way to hurt the enemy and its score (0 and action -1 for none);
// the spell of the chosen action (null for a weapon attack), borrowed from
// the repository's definitions.
float EvaluateTacticalTarget(const CTacticalUnit& unit, const CTacticalUnit& enemy, int32_t& action,
                             const CSpellDef*& spell);
// The enemy with the strictly highest score above bestScore (start 0);
// null when none scores.
CTacticalUnit* FindBestTacticalTarget(const CTacticalUnit& unit, int32_t& action, float& bestScore,
                                      const CSpellDef*& spell);
// The friend to help with action, score and spell; null when no support is
// worth anything.
CTacticalUnit* ChooseTacticalSupportAction(const CTacticalUnit& unit, int32_t& action, float& score,
                                           const CSpellDef*& spell);

// ---- The unit's turn (TacticalAITurn.cpp) ----
// What RunTacticalUnitAI decided, for the battle's decision log.
struct STacticalDecision
{
    int32_t fled = 0;
    int32_t advance = 0;
    CTacticalUnit* target = nullptr;
    int32_t attackAction = TACTICAL_ACTION_NONE;
    float attackScore = 0.0f;
    CTacticalUnit* friendUnit = nullptr;
    int32_t supportAction = TACTICAL_ACTION_NONE;
    float supportScore = 0.0f;
    // "retreat", "attack", "support", "advance", "defend", "wait".
    std::string order;
};

// 1 when a path was set; 0 with a destination already or no path (the
// moves then end with endMoves).
int32_t MoveTacticalUnitToward(CTacticalUnit& unit, int32_t x, int32_t y, int32_t endMoves);
// 1 when the unit was sent away from the enemy, else 0.
int32_t TryTacticalRetreat(CTacticalUnit& unit, const CTacticalUnit* enemy);
// 1 when the unit may close in on enemies.
int32_t ShouldTacticalUnitAdvance(const CTacticalUnit& unit);
// Decides and issues the unit's order for this turn through its own
// operations.
STacticalDecision RunTacticalUnitAI(CTacticalUnit& unit);
// "Retreats", "Targets <name> (action A, score S)", ... one line.
std::string DescribeTacticalDecision(const CTacticalUnit& unit, const STacticalDecision& decision);

// ---- Casting without a picked target (TacticalAICasting.cpp) ----
// A random living enemy / own unit within the distance (-1 any); null.
CTacticalUnit* PickRandomEnemyInRange(const CTacticalUnit& unit, int32_t maxDistance);
CTacticalUnit* PickRandomFriendInRange(const CTacticalUnit& unit, int32_t maxDistance);
// Cast orders without the immediate flag; 1 when the cast went ahead.
int32_t CastSpellAtRandomTarget(CSpellDef& spell, CTacticalUnit& caster);
// A charged spell released at once on the caster (self and mass targets) or
// the first unit of the battle that it may strike; none: the charge is
// cancelled. 1 when cast.
int32_t AutoCastTacticalSpell(CSpellDef& spell, CTacticalUnit& caster);
