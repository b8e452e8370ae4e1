#pragma once

#include <cstdint>

class CUnit;
struct SDamageResult;

// Damage taken off hit points, with the struck unit's damage reflection
// ("UnitStat_DamageReflect" x the hit points it actually lost) sent back to
// the attacker and noted in the result's reflected damage.
//
// The tactical form acts on world units; a unit fighting on a tactical map
// loses the hit points of its tactical unit (which has its own maximum and
// mana shield) and is never destroyed here: the battle decides its death.
//
// Threads: game thread only.

// A unit fighting on a tactical map gains or loses the hit points of its
// tactical unit, within 0 and the tactical maximum, and is never destroyed
// here (the battle decides its death); any other unit changes its own
// through its change-hit-points step (0 destroys it). The answer is the
// hit points as they now count.
int32_t ChangeBattleAwareHitPoints(CUnit& unit, int32_t delta);
// The tactical unit's hit points while the unit fights on a tactical map,
// else its own.
int32_t GetBattleAwareHitPoints(const CUnit& unit);

// The defender loses damage hit points through its change-hit-points step
// (0 destroys it), or its tactical unit's set-hit-points step; the attacker
// loses the reflection the same way. Nothing
// for a missing unit or a damage below 1.
void ApplyDamageWithReflect(int32_t damage, CUnit* attacker, CUnit* defender, SDamageResult& result);

// In a running tactical battle, for a hit of an attacker with
// "UnitStat_SplashDamage": every other live battle unit within one tile of
// the defender takes a melee strike of its own (marked splash), noted in the
// result's targets (also when it deals nothing), with a line in the
// attacker's combat log and the kill handled. (SplashDamage.cpp)
void ApplySplashDamage(CUnit* attacker, CUnit* defender, SDamageResult& result);

// The quick battle's form: the real units follow the battle loosely and
// never drop below 1 hit point there. The damage is scaled by the sides'
// stored power ratings (attacker's / defender's, within 1..2); the
// reflection sent back is at least 1 to count.
void ApplyQuickBattleDamage(int32_t damage, CUnit* attacker, CUnit* defender, SDamageResult& result);
