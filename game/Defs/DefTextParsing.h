#pragma once

// TruncateToInt32: truncates toward zero, saturating; NaN gives 0.
#include "engine/Core/IntegerConversion.h"

#include "game/Defs/DefValueTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// Conversions of definition texts into the values the game's records keep,
// with a decimal point whatever the locale.

// The field readers, like the C library's atol and atof: white space and a
// sign passed over, the leading number of the text taken ("42 gold" is 42,
// "70.9" a whole number 70), an empty text 0. A text that does not begin
// with a number ("many", "nan", "inf") and a number beyond the field's range
// give 0, the value of a field never set, with a "WARNING: " line naming the
// file, tag and value when a definition file is being read
// (DefinitionFieldContext.h).
int32_t ParseDefInt(const char* text);
// A finite number within the 32-bit float range.
float ParseDefFloat(const char* text);
// True when the text begins with 'T', 't' or '1'; false for null or empty.
bool ParseDefBool(const char* text);
// ParseDefBool as the 0/1 the definitions store.
int32_t ParseDefFlag(const char* text);

// Beyond the float range: the signed infinity; NaN stays NaN.
float NarrowToFloat(double value);

// Splits at every character of separators; runs of separators count as one,
// so no token is empty. A null text gives no tokens.
void SplitDefTokens(const char* text, const char* separators, std::vector<std::string>& tokens);

// "x, y, z": split at commas, each part read as ParseDefFloat; positional,
// so "1,,3" is x 1, y 0, z 3 and a missing part is 0; parts past the third
// are ignored. Null reads as all 0.
SDefVector3 ParseDefVector3(const char* text);
