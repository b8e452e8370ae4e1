// Damage previews of spells for the screens and the computer players: the
// same strikes as a cast, rolled at their low and high ends instead of at
// random.
#include "game/Battle/AttackRolls.h"

#include "game/Battle/DamageResult.h"
#include "game/Spells/SpellDef.h"

namespace
{
// The damage one strike with these effects (none: the attack stats) deals
// when rolled in the mode, by the results' damage rule.
int32_t EstimateStrike(const SCombatant& attacker, const SCombatant& target, int32_t attackType, int32_t mode,
                       const SpellEffectList& effects, int32_t spellDamage)
{
    SDamageResult result;
    result.Init(attackType, 0);
    ResolveStrike(attacker, target, result, mode, effects, spellDamage);
    return result.GetTotalDamage();
}

// The stat of the first entry with the largest amount; "" when none names one.
const std::string& StrongestEffect(const SpellEffectList& effects)
{
    static const std::string none;
    const SSpellEffect* strongest = nullptr;
    for (const SSpellEffect& effect : effects) {
        if (strongest == nullptr || effect.amount > strongest->amount) {
            strongest = &effect;
        }
    }
    return strongest != nullptr ? strongest->statName : none;
}
} // namespace

void EstimateSpellDamage(CUnit* caster, CUnit* target, const CSpellDef* spell, int32_t* minimumOut,
                         int32_t* maximumOut, std::string* strongestOut)
{
    if (minimumOut != nullptr) {
        *minimumOut = 0;
    }
    if (maximumOut != nullptr) {
        *maximumOut = 0;
    }
    if (strongestOut != nullptr) {
        strongestOut->clear();
    }
    if (caster == nullptr || target == nullptr || spell == nullptr) {
        return;
    }
    int32_t needsStrike = 0;
    SpellEffectList plain;
    SpellEffectList resisted;
    BuildSpellEffectList(caster, target, spell, needsStrike, plain, 0);
    BuildSpellEffectList(caster, target, spell, needsStrike, resisted, 1);
    SCombatant a;
    SCombatant d;
    BuildCombatant(a, caster, 0);
    BuildCombatant(d, target, 0);
    const int32_t maximum = EstimateStrike(a, d, ATTACK_TYPE_SPELL, DAMAGE_ROLL_MAXIMUM, plain, 1);
    // Damage no defence can stop always lands whole.
    const int32_t minimum =
        needsStrike != 0 ? EstimateStrike(a, d, ATTACK_TYPE_SPELL, DAMAGE_ROLL_MINIMUM, resisted, 1) : maximum;
    if (minimumOut != nullptr) {
        *minimumOut = minimum;
    }
    if (maximumOut != nullptr) {
        *maximumOut = maximum;
    }
    if (strongestOut != nullptr) {
        *strongestOut = StrongestEffect(plain);
    }
}

int32_t EstimateMaxDamage(CUnit* attacker, CUnit* target, const CSpellDef* spell)
{
    if (attacker == nullptr || target == nullptr) {
        return 0;
    }
    SCombatant a;
    SCombatant d;
    BuildCombatant(a, attacker, 0);
    BuildCombatant(d, target, 0);
    if (spell == nullptr || spell->IsRangedAttack() != 0) {
        const int32_t type = spell != nullptr ? ATTACK_TYPE_RANGED : ATTACK_TYPE_MELEE;
        return EstimateStrike(a, d, type, DAMAGE_ROLL_MAXIMUM, SpellEffectList(), 0);
    }
    int32_t needsStrike = 0;
    SpellEffectList plain;
    BuildSpellEffectList(attacker, target, spell, needsStrike, plain, 0);
    return EstimateStrike(a, d, ATTACK_TYPE_SPELL, DAMAGE_ROLL_MAXIMUM, plain, 1);
}
