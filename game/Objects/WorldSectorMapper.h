#pragma once

#include <cstdint>

class COrvaneSectorMapper;

// The world map's sector mapper: made when the game's map is made and
// deleted when it goes. The set-up gives it the A* cost factors 10, 10, 8,
// 8, 8 and the path marks 0xFFFF and 0xFFFE, sizes it (tiles of tileSize
// world units, sectors of sectorSize tiles, sectorsAcross x sectorsDown
// sectors), divides each tile into 2 x 2 quadrants, sets the view margin to
// half a tile, makes 8 path finders, registers city tiles (kind 14) and
// improvements (kind 3: the standalone outposts' own zones of control) as
// influence kinds and makes it the current sector mapper.
//
// Threads: game thread only; other threads may use the mapper between the
// two calls.

static constexpr int32_t WORLD_PATH_FINDER_COUNT = 8;
static constexpr int32_t WORLD_UNREACHED_MARK = 0xFFFF;
static constexpr int32_t WORLD_IMPASSABLE_MARK = 0xFFFE;

// The new mapper (owned by this module; borrowed by the caller). Does
// nothing and returns the world mapper, which may be null, when a current
// sector mapper already exists. Null, with an "ERROR: " line, when the
// sizes are refused; nothing is left behind then.
COrvaneSectorMapper* CreateWorldSectorMapper(int32_t tileSize, int32_t sectorSize, int32_t sectorsAcross,
                                             int32_t sectorsDown);
// Deletes the world mapper and clears the current sector mapper when it was
// that one. Nothing without one.
void DestroyWorldSectorMapper();
// Null outside the two calls.
COrvaneSectorMapper* GetWorldSectorMapper();
