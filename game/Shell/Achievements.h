#pragma once

#include <cstdint>
#include <vector>

class CPlayer;

// The achievements the local player earns: at the end of a game by its
// outcome, and with a large population. Awards go to the online service's
// list of the user's achievements, which keeps each one once; they are for
// the local player outside networked games only.
//
// Threads: the game thread.

// The achievements of a game's end for the result code the world records
// (1 a conquest, 3 a quest victory, 4 a spell victory, 5 a diplomatic one,
// 8 the turn limit: 14 to 18) and, with a population of 10000 or more,
// 19 as well; in that order, empty for other codes and a smaller
// population.
std::vector<int32_t> GetGameEndAchievements(int32_t outcome, uint32_t population);
// Awards them to the player (its population now); nothing without one.
void AwardGameEndAchievements(CPlayer* player, int32_t outcome);

// A game that is not networked, and the player is the world's local player.
bool CanAwardAchievementTo(const CPlayer* player);
// Nothing unless CanAwardAchievementTo.
void AwardAchievement(const CPlayer* player, int32_t achievementId);
