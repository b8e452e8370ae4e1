#pragma once

#include <cstdint>

// The arithmetic of a unit's power rating, apart from the unit so that it
// can be checked against its definition by counting.
//
// The rating weighs the unit's defence share (hit points raised by the
// square root of its physical defence, doubled less the chance that a roll
// of 0..12 beats its dodge) against its attack share (the combined attacks,
// physical counted once and the rest twice, times the square root of half
// its combat speed), scales the attack by the chance that its accuracy beats
// a roll of 0..6 and adds what critical hits bring once accuracy passes 10.
// The chances are counts over pairs of whole numbers; they are computed in
// closed form here, so that a huge stat costs no more than a small one.
// Inputs below 0 count as 0; NaN counts as 0.
//
// Threads: any; pure functions.
namespace UnitPowerRating
{
struct SPowerRatingInputs
{
    double physicalAttack = 0.0;   // "UnitStat_CombinedPhysicalAttack"
    double attack = 0.0;           // "UnitStat_CombinedAttack"
    double defense = 0.0;          // "UnitStat_CombinedPhysicalDefense"
    double hitPoints = 0.0;        // current hit points
    double troops = 1.0;           // living troops
    double dodge = 0.0;
    double combatSpeed = 0.0;
    double accuracy = 0.0;
    double critChance = 0.0;       // in percent
    double critMultiplier = 0.0;
};

// 2 - (pairs (i, j), i = 0.. while i <= dodge, j = 0..12, with j > i) / (all
// such pairs): 12/13 for a dodge of 0, falling towards 1.
double GetDodgeFactor(double dodge);
// Over pairs (i, j), i = 0..6, j = 0.. while j <= accuracy: pairs = their
// number, success = those with j > i, critSuccess = those with j > i and
// j <= accuracy - 10.
void CountAccuracyPairs(double accuracy, double& pairs, double& success, double& critSuccess);
// The rating before the options and traits; 0 when the combined attack is
// below 1 or there are no living troops. Truncated toward zero and capped
// at the largest int32.
uint32_t ComputeCombatRating(const SPowerRatingInputs& inputs);
} // namespace UnitPowerRating
