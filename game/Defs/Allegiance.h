#pragma once

#include <cstdint>

// The two allegiances that factions and unit types may name: 0 "Kingdom",
// 1 "Empire". Names compare by name hash, so letter case does not matter.
//
// Threads: InitAllegianceNameHashes once before loading threads start (the
// definition registry does it); the rest on any thread.

void InitAllegianceNameHashes();
// -1 for a null or empty name and for any other name.
int32_t GetAllegianceIndexByName(const char* name);
// Empty text for an index other than 0 and 1; never null.
const char* GetAllegianceName(int32_t index);
