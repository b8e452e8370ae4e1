#pragma once

class CBasicGameObject;
class CBattleResults;
class CUnit;

// Acts a decided quick battle out on the world map as one chain of
// processes in the shell's list: camera, move, rotate, animate, a 250 ms
// wait, clean-up. The clean-up applies the results, so the battle ends as
// if completed at once, only later. Chains wait for one another through the
// world's battle-animation flag. Each process holds the units (and the
// animate and clean-up processes the results) until it is destroyed; the
// caller may release its own references at once.
//
// Returns 1 when the chain was added; 0, adding nothing, without a shell
// or a unit, or when a process could not be made.
//
// Threads: the game thread (the shell's presentation brings a call made
// elsewhere there).
int StartQuickBattleAnimation(CUnit* attacker, CBasicGameObject* defender, CBattleResults* results);
