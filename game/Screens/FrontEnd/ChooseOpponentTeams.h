#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The team numbers of the computer opponents as the choose opponents screen
// keeps them. Team 1 is always the human player's side; 0 means "not set".
// Teams are compared unsigned, so a negative number read from a saved game
// counts as a very large one and is packed like any other.
//
// Threads: any; the functions keep no state.

// The teams of n opponents packed: each unset team first becomes a team of
// its own (n + 2, n + 3, ... in order, skipping the numbers listed, so that
// it never joins listed opponents), then every team above n + 1 is moved
// to the smallest number from 1 up that no team holds, in ascending order of
// the old numbers. Teams up to n + 1 keep their numbers. So 0, 0, 7 becomes
// 2, 3, 4.
std::vector<uint32_t> NormalizeOpponentTeams(const std::vector<uint32_t>& teams);

// The team for an opponent just chosen when chosenCount opponents are chosen
// (that one included) and the others hold otherTeams: the smallest number
// from 2 to chosenCount + 1 (at least 2) that none of them holds, else one
// above that limit.
uint32_t PickFreeOpponentTeam(const std::vector<uint32_t>& otherTeams, size_t chosenCount);
