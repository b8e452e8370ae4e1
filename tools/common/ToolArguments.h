#pragma once

#include <cstdint>
#include <vector>

// A whole decimal number of a command-line argument within [low, high];
// false (value untouched) for anything else, trailing text included.
bool ParseToolNumber(const char* text, int64_t low, int64_t high, int64_t& value);

// A list of frames such as "0,30,60", each 0..highest, in any order: sorted,
// each kept once. False (frames untouched) for an empty list, an empty
// item or anything that is not such a number.
bool ParseToolFrameList(const char* text, int64_t highest, std::vector<uint32_t>& frames);
