/*
 * Works out what a strike deals. ResolveStrike takes the attacker's attack stats, or a spell's
 * effect list if there is one, reduces each value by the defender's resistance, rolls it against
 * the defence and sums the rolls; ApplyStrikeModifiers then scales the sum. The result record is
 * input as well as output: its attack factor, hit margin and the splash, clumsy and counter-attack
 * flags must be set beforehand. The estimates follow the same path in the minimum and maximum
 * modes, where this code draws no random numbers.
 */
#include "game/Battle/AttackRolls.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/IntegerConversion.h"
#include "engine/Core/RandomHelpers.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/DamageResult.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Spells/SpellDef.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>

namespace
{
// The priority in which a strike's collected types decide its type.
constexpr int32_t RESULT_PRIORITY[] = {
    DAMAGE_RESULT_EFFECTIVE, DAMAGE_RESULT_PING,   DAMAGE_RESULT_NORMAL, DAMAGE_RESULT_RESIST,
    DAMAGE_RESULT_IMMUNE,    DAMAGE_RESULT_ABSORB, DAMAGE_RESULT_DODGE,  DAMAGE_RESULT_HEAL,
};

float StrikeStat(const CUnit* unit, const char* name)
{
    return unit->GetUnitStat(name);
}

int32_t CritThreshold()
{
    // Stands in while no global definitions are loaded, so a strike can still be resolved.
    static const SOrvaneRuleValues defaults;
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->CritThreshold : defaults.CritThreshold;
}

int32_t PercentDraw()
{
    // Gives 0 to 99, so "draw < chance" succeeds for 25 of the 100 values at a chance of 25 and
    // for all of them at 100.
    return platform::CrtRand() % 100;
}

int32_t Scaled(float factor, int32_t damage)
{
    // Multiplied as doubles because a float cannot hold every 32-bit integer exactly. The fraction
    // is dropped: 1.5 times 7 gives 10.
    return TruncateToInt32(double(factor) * double(damage));
}

int32_t AddStrikeDamage(int32_t a, int32_t b)
{
    // Saturates instead of wrapping, so very large rolls cannot add up to a negative total.
    const int64_t sum = int64_t(a) + int64_t(b);
    return int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// One attack value against the defender's resist and defence stats of the
// stat type (null: no resistance, defence 0). false when the value is
// resisted away entirely (the caller then counts Immune).
bool ApplyResistance(const CUnit* defender, const CUnitStatType* stat, float pierce, float& value, float& defence)
{
    defence = 0.0f;
    if (stat == nullptr) {
        return true;
    }
    const std::string& resistName = stat->GetCorrespondingResistStat();
    if (!resistName.empty()) {
        // Only the upper end is capped. A resistance of 25 turns a value of 20 into 15, 100
        // removes it, and a negative one of -50 raises it to 30.
        const float resist = std::min(StrikeStat(defender, resistName.c_str()), 100.0f);
        value -= value * resist / 100.0f;
        if (value <= 0.0f) {
            return false;
        }
    }
    const std::string& defenceName = stat->GetCorrespondingDefenseStat();
    if (!defenceName.empty()) {
        defence = StrikeStat(defender, defenceName.c_str());
    }
    // Piercing works on physical stats and on a positive defence only; shrinking a negative
    // defence would weaken the attack. A pierce of 50 cuts a defence of 20 to 10.
    if (defence > 0.0f && stat->IsPhysicalStat() != 0) {
        defence -= defence * pierce / 100.0f;
    }
    return true;
}
}   // namespace

int32_t CalcDamageRoll(const SCombatant& attacker, float attack, const char* statName, float defence, int32_t mode)
{
    if (attacker.unit == nullptr) {
        EchoDebugMessage("WARNING: CalcDamageRoll FAILED: Unit is NULL");
        return 0;
    }
    float a = attack;
    // The order matters: the flat bonus is added, the sum multiplied, and the percentage taken of
    // that. An attack of 10 with +2, a factor of 1.5 and 50 percent goes 12, 18, 27. A factor of 0
    // is skipped, so it does not erase the attack.
    if (statName != nullptr && statName[0] != '\0') {
        const auto flat = attacker.flatBonuses.find(statName);
        if (flat != attacker.flatBonuses.end()) {
            a += flat->second;
        }
        const auto factor = attacker.factors.find(statName);
        if (factor != attacker.factors.end() && factor->second != 0.0f) {
            a *= factor->second;
        }
        const auto percent = attacker.percentBonuses.find(statName);
        if (percent != attacker.percentBonuses.end() && percent->second != 0.0f) {
            a += percent->second * a / 100.0f;
        }
    }
    const int32_t troops = GetRollTroopCount(attacker.unit);
    // The attack is divided by the troop count, so 40 with 4 troops rolls as 10. Counts below 2
    // leave it alone, which also keeps 0 out of the divisor.
    if (troops >= 2) {
        a /= float(troops);
    }
    // A negative defence that cancels the attack would divide by zero or
    // flip the sign: such a defence counts as none.
    float d = defence;
    if (a + d <= 0.0f) {
        d = std::max(d, 0.0f);
    }
    const float sum = a + d;
    // Defence has a diminishing effect: an attack of 10 gives 10 against defence 0 and 5 against
    // defence 10, while a defence of -5 raises it to 20.
    float e = sum > 0.0f ? a * a / sum : 0.0f;
    float f = 0.5f * e;
    // The upper end is lifted to 1 after the lower end was derived from it. Attack 1 against
    // defence 3 gives 0.25 and 0.125, so the maximum becomes 1 while the minimum still truncates
    // to 0.
    if (e <= 1.0f) {
        e = 1.0f;
    }
    if (f <= 0.0f) {
        f = 0.0f;
    }
    switch (mode) {
    case DAMAGE_ROLL_RANDOM:
        // Truncation would make the top number nearly unreachable without the extra 0.25: an upper
        // end of 5 draws from 2.5 to 5.25 and gives 2 to 5.
        return TruncateToInt32(double(RandomFloatInRange(f, e + 0.25f)));
    case DAMAGE_ROLL_MINIMUM:
        return TruncateToInt32(double(f));
    case DAMAGE_ROLL_MAXIMUM:
        return TruncateToInt32(double(e));
    default:
        return 0;
    }
}

void ResolveStrike(const SCombatant& attacker, const SCombatant& defender, SDamageResult& result, int32_t mode,
                   const SpellEffectList& effects, int32_t spellDamage)
{
    if (attacker.unit == nullptr || defender.unit == nullptr) {
        return;
    }
    const CUnit* a = attacker.unit;
    const CUnit* d = defender.unit;
    result.resultType = DAMAGE_RESULT_NORMAL;
    CResultTypeFlags types;
    int32_t total = 0;
    const float pierce = std::clamp(StrikeStat(a, "UnitStat_ArmorPierce"), 0.0f, 100.0f);
    float factor = result.attackFactor;
    // Scales a local copy, so the record's own attack factor stays as it was for a further call.
    if (result.splash != 0) {
        factor *= StrikeStat(a, "UnitStat_SplashDamage");
    }

    if (effects.empty()) {
        UnitStatTypeList attackStats;
        GetAttackStatTypes(attackStats);
        for (const SmartPtr<CUnitStatType>& stat : attackStats) {
            float value = StrikeStat(a, stat->GetInternalName()) * factor;
            // A value skipped here sets no type. If no value is positive, the type combines to
            // none and the zero total turns it into Absorb at the end.
            if (value <= 0.0f) {
                continue;
            }
            float defence = 0.0f;
            if (!ApplyResistance(d, stat.Get(), pierce, value, defence)) {
                types.Set(DAMAGE_RESULT_IMMUNE);
                continue;
            }
            total = AddStrikeDamage(total, CalcDamageRoll(attacker, value, stat->GetInternalName(), defence, mode));
            types.Set(DAMAGE_RESULT_NORMAL);
        }
    } else {
        for (const SSpellEffect& effect : effects) {
            float value = effect.amount * factor;
            if (value <= 0.0f) {
                continue;
            }
            SmartPtr<CUnitStatType> stat;
            // An unknown stat name leaves this null: the value then meets no resistance or
            // defence, and its empty name picks up none of the attacker's bonuses.
            stat.Attach(FindUnitStatType(effect.statName.c_str()));
            float defence = 0.0f;
            if (!ApplyResistance(d, stat.Get(), pierce, value, defence)) {
                types.Set(DAMAGE_RESULT_IMMUNE);
                continue;
            }
            const char* name = stat ? stat->GetInternalName() : "";
            total = AddStrikeDamage(total, CalcDamageRoll(attacker, value, name, defence, mode));
            types.Set(DAMAGE_RESULT_NORMAL);
        }
    }

    // Immune survives only if no value got through, since Normal ranks above it.
    result.resultType = types.Combine();
    ApplyStrikeModifiers(attacker, defender, mode == DAMAGE_ROLL_RANDOM ? 1 : 0, total, result, spellDamage);
    result.damage = total;
    // Runs after the modifiers because they can also bring the total to 0, for instance through a
    // multiplier of 0.
    if (total == 0 && result.resultType != DAMAGE_RESULT_RESIST && result.resultType != DAMAGE_RESULT_IMMUNE) {
        result.resultType = DAMAGE_RESULT_ABSORB;
    }
}

void ApplyStrikeModifiers(const SCombatant& attacker, const SCombatant& defender, int32_t random, int32_t& damage,
                          SDamageResult& result, int32_t spellDamage)
{
    if (damage <= 0 || result.clumsy != 0 || attacker.unit == nullptr || defender.unit == nullptr) {
        return;
    }
    const CUnit* a = attacker.unit;
    const CUnit* d = defender.unit;
    bool crit = false;
    if (random != 0) {
        // Such a defender is struck critically without any draw, and its chance to avoid is not
        // consulted.
        crit = d->HasGraveseal();
        // Compared signed: a defender dodging better than the attacker aims
        // leaves a negative margin, which must not pass the threshold.
        if (!crit && a->IsSingleTroop() != 0 && result.hitMargin >= CritThreshold()) {
            if (float(PercentDraw()) < StrikeStat(a, "UnitStat_ChanceToCrit")) {
                crit = true;
            }
            const float avoid = StrikeStat(d, "UnitStat_ChanceToAvoidCrit");
            // Drawn whenever the chance is positive, even if no critical was scored, so moving it
            // shifts the random numbers that follow.
            if (avoid > 0.0f && avoid > float(PercentDraw())) {
                crit = false;
            }
        }
        result.critical = crit ? 1 : 0;
    }
    // Each step below truncates before the next, so their order affects the result: 7 halved is 3,
    // and doubled afterwards 6, not 7.
    if (result.counterAttack != 0) {
        damage = Scaled(StrikeStat(a, "UnitStat_CounterattackMultiplier"), damage);
    }
    const int32_t troops = GetRollTroopCount(d);
    const float overpower = StrikeStat(a, "UnitStat_OverpowerMultiplier");
    // Grows with the defender's troops: a multiplier of 0.5 against 4 troops turns 10 into 20.
    // Against a single troop it does nothing.
    if (overpower > 0.0f && troops > 1) {
        damage = TruncateToInt32(double(overpower) * double(troops) * double(damage));
    }
    if (crit) {
        damage = Scaled(StrikeStat(a, "UnitStat_CritDamageMultiplier"), damage);
    }
    if (spellDamage != 0) {
        damage = Scaled(StrikeStat(a, "UnitStat_SpellDamage"), damage);
    }
    if (random != 0 && result.counterAttack == 0) {
        // Needs two successes. The second draw is measured against the damage after all scaling,
        // so 30 damage passes it 30 times in 100 and 100 or more every time.
        if (StrikeStat(a, "UnitStat_BashChance") > float(PercentDraw()) && PercentDraw() < damage) {
            result.bash = 1;
        }
    }
}

void CResultTypeFlags::Set(int32_t type)
{
    // Guards the shift: none is -1 and would be an invalid shift count.
    if (type >= DAMAGE_RESULT_NORMAL && type <= DAMAGE_RESULT_PING) {
        m_Bits |= 1u << uint32_t(type);
    }
}

int32_t CResultTypeFlags::Combine() const
{
    // Returns the first type in priority order whose bit is set, so Normal together with Immune
    // gives Normal.
    for (int32_t type : RESULT_PRIORITY) {
        if ((m_Bits & (1u << uint32_t(type))) != 0) {
            return type;
        }
    }
    return DAMAGE_RESULT_NONE;
}

void EstimateWeaponDamageRange(CUnit* attacker, CUnit* defender, int32_t counterAttack, int32_t* minimumOut,
                               int32_t* maximumOut)
{
    int32_t minimum = 0;
    int32_t maximum = 0;
    if (attacker != nullptr && defender != nullptr) {
        SmartPtr<CSpellDef> ranged;
        ranged.Attach(attacker->GetRangedAttackSpell());
        SDamageResult result;
        // A ranged attack takes precedence, and the counter-attack flag is then dropped, which
        // keeps the counter-attack multiplier out of the estimate.
        result.Init(ranged ? ATTACK_TYPE_RANGED : ATTACK_TYPE_MELEE, ranged ? 0 : counterAttack);
        SCombatant a;
        SCombatant d;
        BuildCombatant(a, attacker, 0);
        BuildCombatant(d, defender, 0);
        const SpellEffectList none;
        ResolveStrike(a, d, result, DAMAGE_ROLL_MINIMUM, none, 0);
        minimum = std::min(result.damage, result.GetTotalDamage());
        // The record can be reused because each call rewrites damage and type, and neither mode
        // sets the critical or bash flag.
        ResolveStrike(a, d, result, DAMAGE_ROLL_MAXIMUM, none, 0);
        maximum = result.damage;
    }
    if (minimumOut != nullptr) {
        *minimumOut = minimum;
    }
    if (maximumOut != nullptr) {
        *maximumOut = maximum;
    }
}

float EstimateWeaponDamage(CUnit* attacker, CUnit* defender, int32_t counterAttack, int32_t* minimumOut)
{
    int32_t minimum = 0;
    int32_t maximum = 0;
    EstimateWeaponDamageRange(attacker, defender, counterAttack, &minimum, &maximum);
    if (minimumOut != nullptr) {
        *minimumOut = std::max(minimum, 0);
    }
    // The midpoint of both ends: 3 and 8 give 5.5. Converting before adding avoids integer
    // overflow, and the unfloored minimum is used here.
    const float expected = (float(minimum) + float(maximum)) / 2.0f;
    return expected > 0.0f ? expected : 0.0f;
}
