#pragma once
// The order the world map files its units in, across a save. A walk of a
// tile meets its units in that order: a unit stepping onto a tile meets the
// first there first, and attacks it or stops at it. A running game files
// the units of a tile in the order they came to it, across players; a load
// files them as it reads them, player by player, so it restores the saved
// order.
#include <cstdint>
#include <vector>

class CSaveArchive;
class CWorld;

// The saved game's version from which the map's filing order is kept.
constexpr int32_t MAP_FILING_ORDER_SAVE_VERSION = 245;

// The ids of the units the world map files, in its filing order.
void WriteMapFilingOrder(CSaveArchive* archive);
// 1 when read whole; 0 with an "ERROR: " line otherwise.
int32_t ReadMapFilingOrder(CSaveArchive* archive, std::vector<int32_t>& unitIds);
// Files the world's units named again in the saved order. Units it does
// not name (none in a sound save) keep their places before those it does;
// ids of no unit are passed over. Nothing without the world map's mapper.
void ApplyMapFilingOrder(const CWorld& world, const std::vector<int32_t>& unitIds);
