#pragma once

#include <cstdint>

// The names of the map stamp styles and usage rules, as stamp files write
// them and the map editor offers them.

// 9.
int32_t GetNumStampStyles();
// "Generic", "Mountains", "Arctic", "Desert", "Chasms", "Rugged", "Fertile",
// "Swamps", "Forests"; null outside 0 .. 8.
const char* GetStampStyleName(int32_t style);
// The index of a style name (exact letter case); -1 for null or unknown.
int32_t GetStampStyleIndex(const char* name);
// "Usage_Placement_Any_Terrain" .. "Usage_StartingPoint"; null outside 0 .. 20.
const char* GetStampUsageName(int32_t bit);
