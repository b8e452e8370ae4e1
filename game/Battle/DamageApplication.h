#pragma once

#include <cstdint>

class CUnit;
struct SDamageResult;

// Damage taken off hit points, with the struck unit's damage reflection
// ("UnitStat_DamageReflect" x the hit points it actually lost) sent back to
// the attacker and noted in the result's reflected damage.
//
// The tactical form acts on world units: units fighting on a tactical map
// (with hit points, maximum and mana shield of their own) come later, and
// splash damage to a struck unit's neighbours needs that map, so it is not
// here yet.
//
// Threads: game thread only.

// The defender loses damage hit points through its change-hit-points step
// (0 destroys it); the attacker loses the reflection the same way. Nothing
// for a missing unit or a damage below 1.
void ApplyDamageWithReflect(int32_t damage, CUnit* attacker, CUnit* defender, SDamageResult& result);

// The quick battle's form: the real units follow the battle loosely and
// never drop below 1 hit point there. The damage is scaled by the sides'
// stored power ratings (attacker's / defender's, within 1..2); the
// reflection sent back is at least 1 to count.
void ApplyQuickBattleDamage(int32_t damage, CUnit* attacker, CUnit* defender, SDamageResult& result);
