#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// The random draws of applying a map image. Each draws from
// platform::CrtRand and answers -1 (drawing nothing) when there is nothing
// to draw from, so no draw ever divides by zero.

// Goodie huts come in ten levels, one list of hut types each.
constexpr int32_t HUT_LEVEL_LIST_COUNT = 10;

// The level list index of a random goodie hut: level -1 draws from the
// table 0, 0, 0, 1, 1, 2, 2, 3, 4, 4, 5; any other level gives level - 1.
// -1 for an index outside 0..9 (a level of 0 or below, or above 10).
int32_t DrawGoodieHutLevelIndex(int32_t level);

// An index drawn by weight: a draw below the sum, then the first entry whose
// running sum exceeds it. Entries of weight 0 or below never win. -1 when
// the weights sum to 0 or less.
int32_t DrawWeightedIndex(const std::vector<int32_t>& weights);

// Every entry whose rarity, truncated to an integer, is positive rolls a
// draw modulo that integer; the highest roll wins, the earlier entry on a
// tie. -1 when no entry rolls (rarities between 0 and 1 truncate to 0).
int32_t DrawByRarity(const std::vector<float>& rarities);

// A random start index below count, then the first index in cyclic order
// that the test accepts. -1 for a count of 0 or when none is accepted.
int32_t DrawCyclicIndex(int32_t count, const std::function<bool(int32_t)>& accept);
