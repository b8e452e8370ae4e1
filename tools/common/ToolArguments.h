#pragma once

#include <cstdint>

// A whole decimal number of a command-line argument within [low, high];
// false (value untouched) for anything else, trailing text included.
bool ParseToolNumber(const char* text, int64_t low, int64_t high, int64_t& value);
