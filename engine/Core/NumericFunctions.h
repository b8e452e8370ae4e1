#pragma once

#include <cstdint>

struct SVector3;

// Rounding, comparison at a decimal precision, powers of two and a fast
// angle, for tiling, fading and crawling text in the GUI and for the game's
// formulas. The random range is RandomFloatInRange (RandomHelpers.h) and
// the tolerant float compare FloatsNearlyEqual (FloatCompare.h).
//
// Every conversion of a float result to an integer saturates at the 32-bit
// range and takes NaN as 0, so no input makes a conversion undefined.

// max(|a.x - b.x|, |a.y - b.y|); z is ignored.
float ChebyshevDistance2D(const SVector3& a, const SVector3& b);

// Swaps the two so that a <= b.
void OrderPair(int32_t& a, int32_t& b);

// trunc(a * 10^digits) - trunc(b * 10^digits), the products in float: its
// sign orders a and b at that many decimals (0 when they agree there).
int32_t CompareAtPrecision(float a, float b, int32_t digits);

// The smallest power of two that is at least n, never below 2 (0, 1 and 2
// give 2). 0 for n above 2^31, which has no such power in 32 bits.
uint32_t NextPowerOfTwo(uint32_t n);

// floor(x + 0.5) for x >= 0, ceil(x - 0.5) below: halves go away from zero.
int32_t RoundHalfAway(double x);
// As RoundHalfAway with bias added to the half: floor(x + bias + 0.5) for
// x >= 0, ceil(x - (bias + 0.5)) below.
int32_t RoundHalfAwayWithBias(double x, double bias);
// x rounded half away from zero at the given decimals; the scaled value
// passes through a 32-bit integer (RoundToDecimals).
float RoundToDigits(float x, int32_t digits);

// (int) pow(base, exponent).
int32_t PowToInt(double base, double exponent);

// The angle of (x, y) in [0, 2 pi), counter-clockwise from the positive x
// axis, approximated piecewise linearly in the ratio of the smaller to the
// larger coordinate per octant (exact on the axes and the diagonals). A
// coordinate within 0.00001 of zero counts as on an axis.
float FastAngle(float x, float y);
