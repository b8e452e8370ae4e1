#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Defs/RandomPlacementReqDef.h"

#include <cstdint>
#include <utility>
#include <vector>

class CMapSettings;
class CSectorMapper;

// What the world's random placements share: the requirement definition of a
// category, the shuffled walk over the empty land tiles and the tiles'
// bookkeeping. Game thread only.

// A tile of EmptyLandTiles that a walk used.
inline constexpr int32_t USED_TILE = -1;

// The requirement of the category for the map settings' quantity choice.
// Without one, *missing is set and a default requirement is made (null only
// when even that fails).
SmartPtr<CRandomPlacementReqDef> FindPlacementRequirement(const CMapSettings* settings, int32_t category,
                                                          bool* missing);

// The float truncated toward zero, 0 for a value that is not finite or
// does not fit: a weight or frequency that truncates to 0 never takes part
// in a modulo.
int32_t TruncateWeight(float value);

// The tiles marked used (USED_TILE, USED_TILE) leave the list.
void RemoveUsedTiles(std::vector<std::pair<int32_t, int32_t>>& tiles);

// An order of 0..count-1 drawn with the game's generator.
std::vector<int32_t> ShuffledOrder(size_t count);
