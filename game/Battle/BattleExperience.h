#pragma once

#include <cstdint>
#include <vector>

class CUnit;

// Experience for winning a battle: what each side would earn by defeating
// the other (worked out when the battle starts), how the winning side's
// award splits between its ordinary units and its sovereign, and how it is
// given.
//
// Threads: game thread only.

// What the worth of a victory is worked out from.
struct SVictoryExperienceInputs
{
    int32_t loserValue = 0;                   // the loser's experience value
    std::vector<int32_t> loserArmyValues;     // each of its army members'
    int32_t divisor = 1;                      // dividing champions; below 1 counts as 1
    int32_t mapWidth = 0;                     // in tiles; below 6 counts as 6
    int32_t maxExperience = -1;               // "MaxExpFromCombat"; -1 no cap
    int32_t minExperience = 0;                // "MinExpFromCombat"
    bool loserIsMajorFaction = false;         // halves the worth
};

// The worth of the victory: the loser's value shared among the dividing
// champions and scaled by the map width, plus each army member's share,
// capped, halved against a major faction, and at least the minimum.
int32_t ComputeVictoryExperience(const SVictoryExperienceInputs& inputs);

// The experience the winner's side earns by defeating the loser's, read from
// the units, their players, the map and the global constants. 0 (logged)
// when either is missing.
int32_t CalcUnitExperienceForVictory(const CUnit* winner, const CUnit* loser);

// The unit (and, with includeArmy, each army member still standing) gains
// the amount through its own gain adjustments. Nothing for an amount below
// 1 or a destroyed unit; a null unit is logged.
void AddExperienceToUnit(CUnit* unit, int32_t amount, int32_t includeArmy);

// The winning side's award: ordinary units get it whole; the sovereign also
// gets percent / 100 x the other champions x the award when it has any.
struct SVictoryAward
{
    int32_t ordinary = 0;
    int32_t sovereign = 0;
};
// percent: the sovereign's "UnitStat_ExperienceFromChampionsPercent"; no
// sovereign (hasSovereign false) or no other champions leaves both equal.
SVictoryAward SplitVictoryAward(int32_t award, bool hasSovereign, float percent, int32_t otherChampions);
