#pragma once

// 1 when the two floats differ by at most 0.0001: the tolerance the game's
// rules use for values read from data, where an exact compare would turn on
// rounding in the text.
int FloatsNearlyEqual(float a, float b);
