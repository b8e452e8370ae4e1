#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CSpellDef;
class CUnit;
struct SDamageResult;

// The damage model of every fight: whether strikes hit, what each deals
// after resistances, defences, armour pierce and the defending city's
// tables, and the critical, counter-attack, overpower, spell-damage and bash
// modifiers. Tactical battles, the quick battle, attack previews and the
// computer players' estimates all roll here, with the game's seeded 15-bit
// generator (platform::CrtRand, RandomFloatInRange), so a seeded game
// repeats: the draws happen in the order the functions below describe.
//
// The rolls take world units. A unit standing on the tactical map counts
// the troops its tactical unit has left, and its ranged and spell attacks
// take the tactical unit's opening-attack flag (and clear it there).
//
// Threads: game thread only; nothing is kept between calls.

// One side of a roll, built for the roll and dropped after it.
struct SCombatant
{
    CUnit* unit = nullptr;   // borrowed: the caller keeps it alive
    // Copies of the tables of the city the unit is stationed in, by stat
    // name; empty outside a city.
    std::map<std::string, float> flatBonuses;
    std::map<std::string, float> factors;
    std::map<std::string, float> percentBonuses;
    int32_t openingAttack = 0;   // carried for the caller; the rolls ignore it
};

// The troops the unit strikes and is struck with: its tactical unit's while
// it has one on the battle map, else its own. 0 for null.
int32_t GetRollTroopCount(const CUnit* unit);
// The opening-attack flag of an attack the unit makes: its tactical unit's,
// which is cleared (the opening attack is spent), else the given one.
int32_t TakeOpeningAttack(CUnit* unit, int32_t given);

// One entry of a spell's effect on a strike: the amount and the stat it
// attacks with ("" for none).
struct SSpellEffect
{
    float amount = 0.0f;
    std::string statName;
};
using SpellEffectList = std::vector<SSpellEffect>;

enum EDamageRollMode : int32_t
{
    DAMAGE_ROLL_RANDOM = 0,
    DAMAGE_ROLL_MINIMUM = 1,
    DAMAGE_ROLL_MAXIMUM = 2,
};

// Fills out for the unit (null allowed: a combatant without a unit rolls
// nothing) and answers it.
SCombatant& BuildCombatant(SCombatant& out, CUnit* unit, int32_t openingAttack);

// Accuracy against dodge (plus dodge against ranged when ranged), cut to a
// whole number and kept within 3..97 percent. 0 for a missing unit.
float CalcHitChance(const CUnit* attacker, const CUnit* defender, int32_t ranged);
// 1 on a hit (hit count + 1, hit margin set); 0 when dodged or lost to the
// defender's "CloakOfFear" (result type Dodge).
int32_t RollHit(const CUnit* attacker, const CUnit* defender, SDamageResult& result, int32_t ranged);
// The preview chance of a spell taking hold: magic power against magic
// resistance within 3..97; 0 against "ProtectFromSpells"; 100 for a spell
// that cannot be resisted.
float CalcSpellHitChance(const CUnit* caster, const CUnit* target, const CSpellDef* spell);
// 1 when the spell takes hold (hit count + 1, Normal); 0 with Immune or
// Resist. A null spell rolls as a resistable special ability.
int32_t RollSpellHit(const CSpellDef* spell, const CUnit* caster, const CUnit* target, SDamageResult& result);

// The damage one attack value deals against one defence value: per troop,
// a x a / (a + d), then a draw between half of that and the whole (mode
// random), or one end (minimum, maximum). A sum a + d of 0 or less takes the
// defence as 0 so the division never flips or fails. 0 (logged) without a
// unit.
int32_t CalcDamageRoll(const SCombatant& attacker, float attack, const char* statName, float defence,
                       int32_t mode);
// One strike: every attack stat (effects empty) or every spell effect
// against the defender's resistances and defences, then the strike
// modifiers; fills the result's damage and type. Nothing without units.
void ResolveStrike(const SCombatant& attacker, const SCombatant& defender, SDamageResult& result, int32_t mode,
                   const SpellEffectList& effects, int32_t spellDamage);
// Critical (random mode only), counter-attack, overpower, critical damage,
// spell damage and bash (random, not a counter-attack) on a positive
// damage; nothing for a clumsy strike.
void ApplyStrikeModifiers(const SCombatant& attacker, const SCombatant& defender, int32_t random,
                          int32_t& damage, SDamageResult& result, int32_t spellDamage);

// The result type that a strike's collected types come to: the first held in
// the order Effective, Ping, Normal, Resist, Immune, Absorb, Dodge, Heal;
// -1 for none. Miss is never chosen.
class CResultTypeFlags
{
public:
    // Types outside 0..8 are ignored.
    void Set(int32_t type);
    void Clear() { m_Bits = 0; }
    int32_t Combine() const;

private:
    uint32_t m_Bits = 0;
};

// One strike per attacking troop, each rolled to hit first.
void RollMeleeAttack(CUnit* attacker, CUnit* defender, SDamageResult& result, int32_t openingAttack);
// One strike per hit already counted in the result (the caller rolls the
// hits); a result without hits deals nothing.
void RollRangedAttack(CUnit* attacker, CUnit* defender, SDamageResult& result, const SpellEffectList& effects,
                      int32_t openingAttack);
// Immune against "ProtectFromSpells" unless a special ability; otherwise
// one strike with the spell's effects and the caster's spell damage.
void RollSpellAttack(const CSpellDef* spell, CUnit* target, CUnit* caster, SDamageResult& result,
                     const SpellEffectList& effects);

// The effects the spell would strike the target with, appended to effects
// (the caller empties it): one entry (amount, attack stat) per instant
// health or damage modifier of the spell (its "IsForSpellResist" list for
// the resisted form of a resistable spell that has one; one modifier drawn
// at random with "AppliesRandomModifier"), each |value| rounded half up.
// Modifiers applied to the caster are no part of the strike, and damage or
// healing per turn is not struck at once. needsStrike becomes 1 for a
// "DefendableDamage" modifier. When no entry names a stat, one entry (sum,
// "") stands for the spell. The sum of the amounts is returned; 0 (logged)
// without a spell. target may be null.
float BuildSpellEffectList(CUnit* caster, CUnit* target, const CSpellDef* spell, int32_t& needsStrike,
                           SpellEffectList& effects, int32_t resistedForm);

// The expected damage of one weapon strike, (minimum + maximum) / 2 (0 when
// not positive), and the minimum (at least 0) in minimumOut when given.
float EstimateWeaponDamage(CUnit* attacker, CUnit* defender, int32_t counterAttack, int32_t* minimumOut);
// The least and the most one weapon strike deals (the ranged form when the
// attacker's equipment lends it a ranged attack), rolled at the low and high
// ends; the least may be negative (a strike that heals). Either out may be
// null; both get 0 without an attacker or defender.
void EstimateWeaponDamageRange(CUnit* attacker, CUnit* defender, int32_t counterAttack, int32_t* minimumOut,
                               int32_t* maximumOut);
// The damage one cast of the spell would deal the target, by the damage
// rule of the results (an immune or resisted strike counts 0): the least
// (its resisted form, rolled low) and the most (its plain form, rolled
// high), both with the caster's spell damage; a spell none of whose effects
// can be defended against deals the most either way. strongestOut gets the
// attack stat of the plain form's largest effect ("" for none). Any out may
// be null; all get 0 or "" without a caster, target or spell. A spell that
// applies one modifier at random draws it (twice) from the game's
// generator.
void EstimateSpellDamage(CUnit* caster, CUnit* target, const CSpellDef* spell, int32_t* minimumOut,
                         int32_t* maximumOut, std::string* strongestOut);
// The most one strike can deal the target, by the damage rule of the
// results: the spell's plain effects with the caster's spell damage, or
// the attacker's attack stats for a ranged-attack spell or no spell. 0
// without an attacker or target.
int32_t EstimateMaxDamage(CUnit* attacker, CUnit* target, const CSpellDef* spell);
