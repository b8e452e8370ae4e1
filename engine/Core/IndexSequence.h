#pragma once

#include <cstdint>
#include <vector>

// Index orders for walking lists: in sequence, or shuffled with this thread's
// classic C runtime generator so that a run seeded alike walks alike.

// Empties the sequence and fills it with 0 .. count - 1 (nothing for count <= 0).
void FillIndexSequence(std::vector<int32_t>& sequence, int32_t count);

// The same, then for each position i from 1 up swaps it with position
// r mod (i + 1), where r is one 15-bit draw widened by further draws
// (r = r * 2^15 + draw) until the range reached covers i + 1.
void FillShuffledIndexSequence(std::vector<int32_t>& sequence, int32_t count);
