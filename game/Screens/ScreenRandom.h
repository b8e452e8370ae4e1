#pragma once

#include <cstdint>

// The screens' own random draws: which of two fanfares a window plays,
// which coin sound a purchase makes. They come from a generator of their
// own, never the game's (platform::CrtRand): what the player only sees and
// hears must not move the game's sequence, or a game played with its
// screens open would differ from the same game played without them, and a
// game continued from a save would not repeat the game played through.
//
// Threads: game thread (the screens').

// 0..32767, the classic generator's range.
int32_t DrawScreenRandom();
// 0..count-1; 0 for a count below 1.
int32_t DrawScreenRandomBelow(int32_t count);
// Seeds the screens' generator (tests, for a known sequence).
void SeedScreenRandom(uint32_t seed);
