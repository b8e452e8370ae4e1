#pragma once

#include <cstdint>

class CBattleResults;
class CUnit;

// The quick battle: a battle on the world map decided at once, without the
// tactical map. Both sides' units take turns in order of combat speed, walk
// up to each other, strike with weapons or spells, strike back and die, for
// at most 100 rounds, while a text report is written; the outcome, each
// participant's final hit points and damage dealt, the damage each side
// took and the winners' experience go into the battle's results, which
// ProcessBattleResults then applies.
//
// Every roll comes from the game's seeded generator, so a seeded game
// repeats its battles.
//
// Threads: the game thread.

// Fights the battle of the results' participants and writes its end into
// them (not applied). With attackerAlone only the attacking player's first
// participant fights for the attackers; its other units stay out. 0 for
// null results, else 1.
int32_t ResolveQuickBattle(CBattleResults* results, int32_t attackerAlone);

// Creates, resolves and applies the battle of attacker against defender:
// the resolution window for the local player's battles, then
// ProcessBattleResults, then "Event_BattleFinished" (after the local
// player has seen the consequences when it took part). 1; 0 when either is
// missing (logged) or the results cannot be made. outcomeOut (optional)
// gets the battle's outcome (CBattleResults::OUTCOME_*).
int32_t RunQuickBattle(CUnit* attacker, CUnit* defender, int32_t* outcomeOut = nullptr);

// Creates and resolves the battle and hands it to the presentation's
// quick-battle animation, which applies it when it ends (the headless
// presentation at once). 0, with both units' movement released, when the
// attacker is missing or either side has no hit points. outcomeOut
// (optional) gets the battle's outcome, decided before it is applied.
int32_t RunAnimatedQuickBattle(CUnit* attacker, CUnit* defender, int32_t* outcomeOut = nullptr);

// The end of a quick battle's animation: the units' movement released, the
// results applied, the resolution window for the local player's battles,
// and "Event_BattleFinished" posted (after the local player has seen the
// consequences when it took part). Nothing for null results.
void CompleteQuickBattle(CUnit* attacker, CUnit* defender, CBattleResults* results);

// "Event_BattleFinished" for the results: at once, or through a
// CBattleEndFireEventProcess when the local player took part and a shell
// runs the processes.
void PostQuickBattleFinished(CBattleResults* results);

// ---- Rules of the quick battle, for the tests ----
// The turn-order key of a combat speed: 100 / min(speed, 95); lower keys
// act first. A speed of 0 or less acts after every positive speed.
float QuickBattleTurnKey(float combatSpeed);
// The key of the unit's "UnitStat_CombatSpeed".
float GetQuickBattleTurnKey(const CUnit& unit);
// Whether the attacker looks at its spells: never for a counter-attack or
// against "ProtectFromSpells"; always for a computer player's unit; for
// another only against a defender whose stored power rating (with its
// army) exceeds 1.5 times its own.
bool QuickBattleConsidersSpells(const CUnit& attacker, const CUnit& defender, int32_t counterAttack);
// The score of a spell whose strike came to nothing: a draw below
// trunc(aiGeneral) / 5 + 1, that divisor taken as at least 1.
uint32_t QuickBattleFallbackScore(float aiGeneral);
