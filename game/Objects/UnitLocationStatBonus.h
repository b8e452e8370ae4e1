#pragma once

#include <cstdint>
#include <vector>

class CImprovement;
class CMapData;
class CTerrainType;
class CWorldProp;
struct SUnitStatEffect;

// What the place a unit stands on does to one of its stats. Each source
// gives an amount a (modifiers without an operator), a factor m (operator
// "*") and a percentage p (operator "%"): additive += a, multiplier *= m,
// percent += p / 100. With a breakdown, up to three entries in that order,
// each described by the source. Each answers the entries appended (0 for a
// null source).
//
// Threads: the game thread.
namespace UnitStatCalcHelpers
{
// The terrain's "City"/"AdjustDefendingUnit" modifiers for the stat.
int32_t ApplyTerrainStatBonus(const CTerrainType* terrainType, const char* statName, float& additive,
                              float& multiplier, float& percent, std::vector<SUnitStatEffect>* breakdown,
                              bool tactical);
// What the prop's design grants the stat.
int32_t ApplyWorldPropStatBonus(const CWorldProp* worldProp, const char* statName, float& additive,
                                float& multiplier, float& percent, std::vector<SUnitStatEffect>* breakdown);
// The tile's own "City"/"AdjustDefendingUnit" modifiers for the stat;
// nothing off the map.
int32_t ApplyMapTileStatBonus(CMapData* mapData, int32_t x, int32_t y, const char* statName, float& additive,
                              float& multiplier, float& percent, std::vector<SUnitStatEffect>* breakdown);
// A completed improvement's "Unit"/"AdjustUnitStat" type modifiers for the
// stat; nothing while it is being built.
int32_t ApplyImprovementStatBonus(const CImprovement* improvement, const char* statName, float& additive,
                                  float& multiplier, float& percent, std::vector<SUnitStatEffect>* breakdown);
} // namespace UnitStatCalcHelpers
