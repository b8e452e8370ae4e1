#pragma once

#include <string>
#include <vector>

// Texts that describe definition fields for comparisons: two definitions
// whose descriptions are equal hold equal fields.

// Nine significant digits, which give back the same float.
std::string DescribeDefFieldReal(float value);
// The texts joined with "|".
std::string JoinDefFieldTexts(const std::vector<std::string>& list);
