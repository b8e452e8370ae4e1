#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Numbers in definition texts, read and written with a decimal point whatever
// the user's locale. The readers follow the C library's conversions: leading
// white space and a sign are skipped over, the leading number of the text is
// taken, and a text without one gives 0; nothing is reported.

// As strtod: "2.5x" gives 2.5, ".5" 0.5, "inf" infinity; a value beyond the
// double range gives the signed infinity.
double ParseDataDouble(const char* text);
// As strtol, saturated at the int32 limits. A null text gives 0.
int32_t ParseDataInt32(const char* text);
// As strtoll, saturated at the int64 limits. A null text gives 0.
int64_t ParseDataInt64(const char* text);

// The shortest text that reads back as the same double, in plain or
// scientific notation, with a decimal point: 0.1 is "0.1", 1e300 "1e+300".
std::string FormatDataDouble(double value);

// Three numbers from at most the first maxChars characters of the text, split
// at commas and each read as ParseDataDouble; a missing piece gives 0 and
// pieces past the third are ignored. A null text gives all 0.
void ParseCommaVector3(const char* text, size_t maxChars, float& x, float& y, float& z);
