#pragma once

#include <cstdint>

// The relation levels between players, 0 "RELATIONS_UNKNOWN" to 11
// "RELATIONS_TEAM"; a relation value's whole part is its level.
constexpr int32_t RELATION_LEVEL_COUNT = 12;

// 1 and the level for a level name, with or without a leading "[" and a
// trailing "]" (each removed when present); names compare case-sensitively.
// 0 for null, empty or unknown names, and level is then untouched.
int32_t FindRelationLevelByName(const char* text, int32_t& level);
// The name of a level, or null out of range.
const char* GetRelationLevelName(int32_t level);
