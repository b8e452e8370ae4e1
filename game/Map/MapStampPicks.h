#pragma once

#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <string>
#include <vector>

class CMapStamp;

// The random map generator's choice of map stamps from the stamp list
// (MapStampList.h) by usage rules, frequency, kind and how often each was
// placed. Random draws use platform::CrtRand.
//
// Threads: game thread.

// How many placements a frequency allows per unit of a pick's factor:
// 0, 1, 3, 5, 7, 0 for frequencies 0 .. 5; 0 for any other value.
float GetMapStampFrequencyFactor(int32_t frequency);

// The internal name of a stamp drawn with CrtRand() % candidates among those
// whose rules share a bit with ruleMask and whose placed count is below
// factor x the frequency factor; empty when there is none. One draw only
// when a candidate exists.
std::string PickRandomMapStamp(uint32_t ruleMask, float factor);

// Appends, in list order, each stamp whose rules share a bit with ruleMask
// (any when 0), whose frequency is the one asked (6 for any) and which is
// not of frequency 0 unless includeZero. With allowRepeats every such stamp
// comes, except one of frequency 5 already placed; without, only stamps
// never placed. Returns how many were appended.
int32_t CollectMapStamps(std::vector<SmartPtr<CMapStamp>>& out, uint32_t ruleMask, int32_t frequency,
                         bool allowRepeats, bool includeZero);

// Appends the never-placed stamps of the kind (CMapStamp::KIND_WILDLANDS or
// KIND_LAND_BRIDGE; any other appends nothing). Returns how many.
int32_t CollectMapStampsByKind(std::vector<SmartPtr<CMapStamp>>& out, int32_t kind);
