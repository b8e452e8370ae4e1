#pragma once

#include <cstdint>

class CMapData;
class CSectorMapper;

struct SWalkRequest
{
    int32_t fromX = -1;
    int32_t fromY = -1;
    int32_t toX = -1;
    int32_t toY = -1;
};

// Walks a land unit from one tile of the grid to another as the game moves
// its units: a destination, an A* path on a finder of the mapper, and the
// moves of each turn (three plain tiles' worth) spent tile by tile, each
// tile tested before the step. After the first turn the unit is saved,
// loaded into a new unit that plans its path anew, and walks on. Prints a
// line a turn. A destination that cannot be reached is walked to the tile
// nearest to it. 1 when the unit arrived within the turn limit; 0 with an
// "ERROR: " line when it could not plan, got stuck or did not load.
int WalkUnitOnGrid(CMapData& map, CSectorMapper& mapper, const SWalkRequest& walk);
