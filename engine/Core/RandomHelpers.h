#pragma once

// Small numeric helpers the text formatting and the GUI share.

// min + (max - min) * r / 32767 for one draw r of this thread's classic C
// runtime generator, so a seeded run repeats.
float RandomFloatInRange(float min, float max);

// Rounds half away from zero at the given number of decimals (negative counts
// round to tens, hundreds, ...). The scaled value passes through a signed
// 32-bit integer: results beyond its range saturate, and NaN gives 0.
double RoundToDecimals(double value, int decimals);
