#pragma once

#include <cstdint>
#include <string>

// The names of the animation types: the "Type" text of an animation sub
// pack turned into the index the character graphics and saved definitions
// use. 161 types, 0 "Idle" to 160 "TrueStrikeBow"; type 49 has a name
// ("CastSpellRanged_UNUSED") that no sub pack may be given.
//
// Threads: a constant table, read from any thread.

constexpr int32_t ANIMATION_TYPE_COUNT = 161;
// The answer of GetAnimationTypeByName for no type.
constexpr int32_t NO_ANIMATION_TYPE = ANIMATION_TYPE_COUNT;
constexpr int32_t IDLE_ANIMATION_TYPE = 0;
constexpr int32_t CLOTH_POSE_ANIMATION_TYPE = 11;

// The type's name; empty for an index outside 0..160.
std::string GetAnimationTypeName(int32_t type);
// The same into out; for an index outside 0..160 out keeps what it held.
void GetAnimationTypeName(int32_t type, std::string& out);
// The index of the exact name (letter case counts); NO_ANIMATION_TYPE for a
// null, empty or unknown name and for the unused type's name.
int32_t GetAnimationTypeByName(const char* name);
