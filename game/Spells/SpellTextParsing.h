#pragma once

#include <cstddef>

// Texts of spell definitions that hold several numbers.

// Reads the first count pieces of a text split at commas (at most its first
// 255 characters) as floats, like atof; a missing piece gives 0. A null
// text gives count zeros.
void ParseSpellCommaFloats(const char* text, float* out, size_t count);
