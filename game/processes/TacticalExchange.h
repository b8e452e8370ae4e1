#pragma once

#include <cstdint>

class CTacticalUnit;

// The exchange of blows between two tactical units as the player sees it:
// the chain wait -> animate -> return to formation -> clean-up
// (TacticalBattle*Process.h), added to the shell's processes. The rules
// have decided the exchange already; the chain only plays it.

// Makes each unit the other's combat opponent and turns the two to face
// each other (a unit holding its facing, destroyed, or a defender in its
// stance, stays as it is). Nothing when either is null.
void PrepareTacticalExchange(CTacticalUnit* attacker, CTacticalUnit* defender);

// Prepares the exchange and starts its chain; 1 when the chain was added to
// the shell's processes, 0 (nothing started) when either unit is null or
// there is no shell with a process manager.
int32_t StartTacticalExchangeAnimation(CTacticalUnit* attacker, CTacticalUnit* defender);

// The unit's path or its troops' walk is still to be carried out.
bool IsTacticalMovePending(const CTacticalUnit& unit);

// Turns unit towards target (SetFacing with the direction to the target's
// tile) when it may be turned: not destroyed, not holding its facing, and,
// with checkStance, not in its stance.
void TurnTacticalUnitTowards(CTacticalUnit& unit, const CTacticalUnit& target, bool checkStance);
