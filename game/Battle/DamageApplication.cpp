/*
 * Takes damage off a defender and sends a share of the real loss back to the attacker. Both forms
 * measure that loss as hit points before minus after, so damage beyond what the defender had left
 * is not reflected. The tactical form changes both sides through the battle-aware helpers, while
 * the quick form writes the units' own hit points and keeps them at 1 or more.
 */
#include "game/Battle/DamageApplication.h"

#include "engine/Core/IntegerConversion.h"
#include "game/Battle/DamageResult.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Objects/Unit.h"

#include <algorithm>

namespace
{
int32_t ReflectedDamage(const CUnit* defender, int32_t dealt)
{
    // The stat is a plain factor, not a percentage: 0.25 on 10 lost hit points gives 2.5, cut to
    // 2.
    return TruncateToInt32(double(defender->GetUnitStat("UnitStat_DamageReflect")) * double(dealt));
}

void LoseBattleAwareHitPoints(CUnit* unit, int32_t amount)
{
    ChangeBattleAwareHitPoints(*unit, -amount);
}

int32_t ScaledDamage(int32_t damage, float scale)
{
    return TruncateToInt32(double(damage) * double(scale));
}
}   // namespace

int32_t GetBattleAwareHitPoints(const CUnit& unit)
{
    const CTacticalUnit* tactical = dynamic_cast<const CTacticalUnit*>(unit.GetTacticalUnit());
    return tactical != nullptr ? tactical->GetHitPoints() : unit.GetHitPoints();
}

int32_t ChangeBattleAwareHitPoints(CUnit& unit, int32_t delta)
{
    CTacticalUnit* tactical = dynamic_cast<CTacticalUnit*>(unit.GetTacticalUnit());
    if (tactical == nullptr) {
        unit.ChangeHitPoints(delta);
        return unit.GetHitPoints();
    }
    // Summed in 64 bits so that an extreme delta cannot overflow before the limits apply; 5 hit
    // points and a delta of -8 end at 0.
    const int64_t changed = std::max<int64_t>(0, int64_t(tactical->GetHitPoints()) + delta);
    tactical->SetHitPoints(int32_t(std::min<int64_t>(changed, tactical->GetMaxHitPoints())));
    return tactical->GetHitPoints();
}

void ApplyDamageWithReflect(int32_t damage, CUnit* attacker, CUnit* defender, SDamageResult& result)
{
    if (attacker == nullptr || defender == nullptr || damage < 1) {
        return;
    }
    const int32_t before = GetBattleAwareHitPoints(*defender);
    LoseBattleAwareHitPoints(defender, damage);
    // Read again rather than taken from damage: a tactical unit with 12 left that is hit for 30
    // has lost 12, and the reflection is based on 12.
    const int32_t dealt = before - GetBattleAwareHitPoints(*defender);
    if (dealt < 1) {
        return;
    }
    const int32_t reflect = ReflectedDamage(defender, dealt);
    if (reflect > 0) {
        result.reflectedDamage = reflect;
        LoseBattleAwareHitPoints(attacker, reflect);
    }
}

void ApplyQuickBattleDamage(int32_t damage, CUnit* attacker, CUnit* defender, SDamageResult& result)
{
    if (attacker == nullptr || defender == nullptr) {
        return;
    }
    const float attackerPower = float(attacker->GetPowerRating(0, 1));
    const float defenderPower = float(defender->GetPowerRating(0, 1));
    // The 0.1 avoids dividing by a power of 0. Ratings of 30 against 20 give about 1.49; a weaker
    // attacker still strikes at 1.
    const float scale = std::clamp(attackerPower / (defenderPower + 0.1f), 1.0f, 2.0f);
    const int32_t before = defender->GetHitPoints();
    const int64_t lowered = int64_t(before) - ScaledDamage(damage, scale);
    // The upper limit is raised to at least 1 because std::clamp needs its low bound not above its
    // high one. With 10 hit points and 14 scaled damage the unit stays at 1 and has lost 9.
    const int32_t after =
        int32_t(std::clamp<int64_t>(lowered, 1, std::max<int64_t>(defender->GetMaxHitPoints(), 1)));
    defender->SetHitPoints(after);
    const int32_t dealt = before - after;
    if (dealt < 1) {
        return;
    }
    const int32_t reflect = ReflectedDamage(defender, dealt);
    if (reflect >= 1) {
        result.reflectedDamage = reflect;
        const int64_t left = std::max<int64_t>(1, int64_t(attacker->GetHitPoints()) - reflect);
        attacker->SetHitPoints(int32_t(std::min<int64_t>(left, attacker->GetMaxHitPoints())));
    }
}
