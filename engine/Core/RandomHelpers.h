#pragma once

#include <cstdint>

// Small numeric helpers the text formatting and the GUI share.

// min + (max - min) * r / 32767 for one draw r of this thread's classic C
// runtime generator, so a seeded run repeats.
float RandomFloatInRange(float min, float max);

// What is drawn only for the eye (which animation of several plays, a
// member's start delay, an idle's pace): the same 15-bit generator with a
// state of its own per thread, seed 1 until seeded. A game shown on screen
// then draws the same numbers for its rules as the same game played without
// a scene, and peers that see different parts of the map stay in step.
int PresentationRand();
// min + (max - min) * r / 32767 for one PresentationRand draw r.
float PresentationRandomFloatInRange(float min, float max);
void SeedPresentationRandom(uint32_t seed);

// Draws for the eye or the ear that older code takes from the thread's
// generator (a character's blinks, an interface click's variant, a preview
// unit's making, the map's changed vertices): they take the presentation's
// numbers while a game's orders are recorded or replayed (the game thread's
// numbers then belong to the world's steps alone, game/Events/
// GameOrderRecorder.h), and the thread's otherwise, as the games of the
// recorded transcripts drew them. Set on the game thread.
void SetEyeDrawsApart(bool apart);
bool AreEyeDrawsApart();
// PresentationRand while apart, CrtRand otherwise.
int EyeRand();
// The same for RandomFloatInRange.
float EyeRandomFloatInRange(float min, float max);
// SeedPresentationRandom of it continues the sequence where it was taken.
uint32_t GetPresentationRandomState();

// Rounds half away from zero at the given number of decimals (negative counts
// round to tens, hundreds, ...). The scaled value passes through a signed
// 32-bit integer: results beyond its range saturate, and NaN gives 0.
double RoundToDecimals(double value, int decimals);
