/*
 * Rolls hits and strikes for melee, ranged and spell attacks and writes the outcome into the
 * caller's damage result. Melee rolls and strikes troop by troop in one loop, while a ranged
 * attack strikes once for each hit that earlier RollHit calls counted, and a spell strikes once. A
 * strike leaves its damage and type in the same result object, so the loops gather sums and types
 * outside it and write them back at the end. Failed checks return before later draws, so moving a
 * check changes the random sequence that follows.
 */
#include "game/Battle/AttackRolls.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/IntegerConversion.h"
#include "engine/Core/RandomHelpers.h"
#include "game/Battle/DamageResult.h"
#include "game/Battle/TacticalUnit.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/Spells/SpellDef.h"

#include <algorithm>

namespace
{
constexpr int32_t MIN_HIT_CHANCE = 3;
constexpr int32_t MAX_HIT_CHANCE = 97;
// More hits than this on one ranged attack come only from a broken or
// hostile record; the strikes stop there instead of stalling the game.
constexpr int32_t MAX_RANGED_STRIKES = 256;

float RollStat(const CUnit* unit, const char* name)
{
    return unit->GetUnitStat(name);
}

// Keeps every chance away from certainty: accuracy 50 against dodge 60 gives -10, which becomes 3,
// and a difference of 140 becomes 97.
int32_t ClampHitChance(int32_t chance)
{
    if (chance <= 2) {
        return MIN_HIT_CHANCE;
    }
    return chance > 96 ? MAX_HIT_CHANCE : chance;
}

// trunc(max(value, 0)): the magic stats count nothing below zero.
int32_t NonNegativeWhole(float value)
{
    return TruncateToInt32(double(std::max(value, 0.0f)));
}

// The "CloakOfFear" draw: the bearer's magic power against the other's
// magic resistance; true when the strike is lost to fear.
bool LostToFear(const CUnit* bearer, const CUnit* other)
{
    // Each stat is cut to a whole number before the subtraction: power 30.2 against resistance
    // 10.9 gives 30 - 10 = 20, not 19.
    const int32_t fear = std::max(0, NonNegativeWhole(RollStat(bearer, "UnitStat_MagicPower")) -
                                         NonNegativeWhole(RollStat(other, "UnitStat_MagicResist")));
    // The draw is made even when fear is 0, and a draw below 1 then still loses the strike. A fear
    // of 20 loses it on whole draws 0 to 20.
    return fear >= TruncateToInt32(double(RandomFloatInRange(0.0f, 100.0f)));
}

int32_t AddDamage(int32_t a, int32_t b)
{
    // Summed in 64 bits and then limited, because overflowing a signed 32-bit sum is undefined; a
    // huge total stays at the limit instead of turning negative.
    const int64_t sum = int64_t(a) + int64_t(b);
    return int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Strikes of an attack: their damage summed, their types collected.
void StrikeAndCollect(const SCombatant& a, const SCombatant& d, SDamageResult& result, const SpellEffectList& effects,
                      int32_t& total, CResultTypeFlags& types)
{
    // The strike's damage and type must be taken out of the result before the next strike reuses
    // it.
    ResolveStrike(a, d, result, DAMAGE_ROLL_RANDOM, effects, 0);
    total = AddDamage(total, result.damage);
    types.Set(result.resultType);
}

// The stats a hit roll reads, each read once.
struct SHitStats
{
    float accuracy = 0.0f;
    float dodge = 0.0f;           // the defender's dodge alone
    float rangedDodge = 0.0f;     // added against ranged attacks only
};

// For a melee attack rangedDodge stays 0, so HitChanceOf can subtract it without asking which kind
// of attack it is.
SHitStats ReadHitStats(const CUnit* attacker, const CUnit* defender, int32_t ranged)
{
    SHitStats stats;
    stats.dodge = RollStat(defender, "UnitStat_Dodge");
    if (ranged != 0) {
        stats.rangedDodge = RollStat(defender, "UnitStat_DodgeAgainstRanged");
    }
    stats.accuracy = RollStat(attacker, "UnitStat_Accuracy");
    return stats;
}

float HitChanceOf(const SHitStats& stats)
{
    // Only the final difference is cut: accuracy 80.5 against dodge 20 and ranged dodge 5 leaves
    // 55.5, a chance of 55.
    return float(ClampHitChance(TruncateToInt32(double(stats.accuracy - (stats.dodge + stats.rangedDodge)))));
}
}   // namespace

int32_t GetRollTroopCount(const CUnit* unit)
{
    if (unit == nullptr) {
        return 0;
    }
    // A dynamic_cast of a null pointer gives null, so a unit without a tactical unit falls through
    // to its own troop count.
    const auto* tactical = dynamic_cast<const CTacticalUnit*>(unit->GetTacticalUnit());
    return tactical != nullptr ? tactical->GetTroopCount() : unit->GetTroopCount();
}

// Call it once per attack and keep the answer: the flag is read and then cleared, so a second call
// no longer sees it.
int32_t TakeOpeningAttack(CUnit* unit, int32_t given)
{
    auto* tactical = unit != nullptr ? dynamic_cast<CTacticalUnit*>(unit->GetTacticalUnit()) : nullptr;
    if (tactical == nullptr) {
        return given;
    }
    const int32_t opening = tactical->IsOpeningAttack();
    tactical->ClearOpeningAttack();
    return opening;
}

SCombatant& BuildCombatant(SCombatant& out, CUnit* unit, int32_t openingAttack)
{
    // Starts from an empty combatant, so a reused one carries no city tables over from an earlier
    // unit.
    out = SCombatant();
    out.unit = unit;
    out.openingAttack = openingAttack;
    if (unit != nullptr && unit->GetCity() != nullptr) {
        const CCity* city = unit->GetCity();
        city->CopyDefenderStatBonuses(out.flatBonuses);
        city->CopyDefenderStatMultipliers(out.factors);
        city->CopyDefenderStatPercentBonuses(out.percentBonuses);
    }
    return out;
}

float CalcHitChance(const CUnit* attacker, const CUnit* defender, int32_t ranged)
{
    // A result of 0 can only mean a missing unit, since the limits keep a real chance at 3 or
    // more.
    if (attacker == nullptr || defender == nullptr) {
        return 0.0f;
    }
    return HitChanceOf(ReadHitStats(attacker, defender, ranged));
}

// Fear is rolled first, and a strike lost to it never makes the accuracy draw. A hit leaves the
// result type alone for the strike to fill in; null units leave the whole result untouched.
int32_t RollHit(const CUnit* attacker, const CUnit* defender, SDamageResult& result, int32_t ranged)
{
    if (attacker == nullptr || defender == nullptr) {
        return 0;
    }
    if (defender->HasCloakOfFear() && LostToFear(defender, attacker)) {
        result.resultType = DAMAGE_RESULT_DODGE;
        result.cloakOfFear = 1;
        return 0;
    }
    // A stat read is a whole calculation over the unit's modifiers: the
    // chance and the margin share one read of each stat.
    const SHitStats stats = ReadHitStats(attacker, defender, ranged);
    const int32_t chance = TruncateToInt32(double(HitChanceOf(stats)));
    // Both sides are whole numbers and equality hits: a chance of 55 hits on draws 0 to 55.
    if (chance >= TruncateToInt32(double(RandomFloatInRange(0.0f, 100.0f)))) {
        ++result.hitCount;
        // The margin that the critical test reads ignores dodge against ranged.
        result.hitMargin = TruncateToInt32(double(stats.accuracy - stats.dodge));
        return 1;
    }
    result.resultType = DAMAGE_RESULT_DODGE;
    result.hitMargin = 0;
    return 0;
}

float CalcSpellHitChance(const CUnit* caster, const CUnit* target, const CSpellDef* spell)
{
    if (caster == nullptr || target == nullptr) {
        return 0.0f;
    }
    if (spell != nullptr && spell->IsResistable() == 0) {
        return 100.0f;
    }
    if (target->IsProtectedFromSpells()) {
        return 0.0f;
    }
    // Negative stats count as 0 here: power -5 against resistance 20 gives -20, shown as 3.
    const int32_t chance =
        NonNegativeWhole(RollStat(caster, "UnitStat_MagicPower")) - NonNegativeWhole(RollStat(target, "UnitStat_MagicResist"));
    return float(ClampHitChance(chance));
}

// Checks run in the order immunity, fear, resistance, and the first that fails decides the result
// type.
int32_t RollSpellHit(const CSpellDef* spell, const CUnit* caster, const CUnit* target, SDamageResult& result)
{
    if (caster == nullptr || target == nullptr) {
        return 0;
    }
    const bool special = spell == nullptr || spell->IsSpecialAbility() != 0;
    const bool resistable = spell == nullptr || spell->IsResistable() != 0;
    if (!special && target->IsProtectedFromSpells()) {
        result.resultType = DAMAGE_RESULT_IMMUNE;
        return 0;
    }
    if (target->HasCloakOfFear() && LostToFear(target, caster)) {
        result.resultType = DAMAGE_RESULT_RESIST;
        result.cloakOfFear = 1;
        return 0;
    }
    if (resistable) {
        // The 3..97 limits of the preview do not apply here: power 130 against resistance 20 gives
        // 110, which no draw exceeds.
        const int32_t chance = std::max(0, NonNegativeWhole(RollStat(caster, "UnitStat_MagicPower")) -
                                               NonNegativeWhole(RollStat(target, "UnitStat_MagicResist")));
        if (chance < TruncateToInt32(double(RandomFloatInRange(0.0f, 100.0f)))) {
            result.resultType = DAMAGE_RESULT_RESIST;
            return 0;
        }
    }
    ++result.hitCount;
    result.resultType = DAMAGE_RESULT_NORMAL;
    return 1;
}

// Three troops that strike for 10, are dodged and strike for 12 leave damage 22, two more hits in
// the count and the type combined from all three. The hit count adds to what the caller passed in,
// while damage and type are replaced.
void RollMeleeAttack(CUnit* attacker, CUnit* defender, SDamageResult& result, int32_t openingAttack)
{
    if (attacker == nullptr || defender == nullptr) {
        return;
    }
    SCombatant a;
    SCombatant d;
    BuildCombatant(a, attacker, openingAttack);
    BuildCombatant(d, defender, 0);
    // An empty effect list makes the strike use the attacker's attack stats.
    const SpellEffectList none;
    CResultTypeFlags types;
    int32_t total = 0;
    const int32_t troops = GetRollTroopCount(attacker);
    for (int32_t troop = 0; troop < troops; ++troop) {
        // RollHit sets no type on a hit, so without this reset a Dodge from the previous troop
        // would still stand when this one strikes.
        result.resultType = DAMAGE_RESULT_NONE;
        if (RollHit(attacker, defender, result, 0) != 0) {
            StrikeAndCollect(a, d, result, none, total, types);
        } else {
            types.Set(result.resultType);
        }
    }
    result.damage = total;
    result.resultType = types.Combine();
}

void RollRangedAttack(CUnit* attacker, CUnit* defender, SDamageResult& result, const SpellEffectList& effects,
                      int32_t openingAttack)
{
    if (attacker == nullptr || defender == nullptr) {
        return;
    }
    SCombatant a;
    SCombatant d;
    // Taken before the hit count is looked at, so an attack without a single hit also spends the
    // opening attack.
    BuildCombatant(a, attacker, TakeOpeningAttack(attacker, openingAttack));
    BuildCombatant(d, defender, 0);
    CResultTypeFlags types;
    int32_t total = 0;
    // Copied before the loop, because the strikes work on the same result object.
    int32_t hits = result.hitCount;
    // Leaves damage and type as they were, so the Dodge of a missed hit roll survives.
    if (hits < 1) {
        return;
    }
    if (hits > MAX_RANGED_STRIKES) {
        EchoDebugMessage("WARNING: RollRangedAttack: %d hits taken as %d", hits, MAX_RANGED_STRIKES);
        hits = MAX_RANGED_STRIKES;
    }
    for (int32_t hit = 0; hit < hits; ++hit) {
        StrikeAndCollect(a, d, result, effects, total, types);
    }
    result.damage = total;
    result.resultType = types.Combine();
}

// With a single strike there is nothing to sum, so its damage and type stay in the result
// directly. An immune target ends the attack before the caster's opening attack is taken.
void RollSpellAttack(const CSpellDef* spell, CUnit* target, CUnit* caster, SDamageResult& result,
                     const SpellEffectList& effects)
{
    if (target == nullptr || caster == nullptr) {
        return;
    }
    const bool special = spell == nullptr || spell->IsSpecialAbility() != 0;
    if (!special && target->IsProtectedFromSpells()) {
        result.resultType = DAMAGE_RESULT_IMMUNE;
        return;
    }
    SCombatant a;
    SCombatant d;
    BuildCombatant(a, caster, TakeOpeningAttack(caster, 0));
    BuildCombatant(d, target, 0);
    ResolveStrike(a, d, result, DAMAGE_ROLL_RANDOM, effects, 1);
}
