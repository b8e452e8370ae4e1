#pragma once

#include "platform/os/HResult.h"

#include <cstdint>

class CSectorMapper;

// The sector mapper of the tactical battle map: the tactical battle sets it
// when it builds its map and clears it when the map goes; the game object
// manager gives it to every tactical unit it creates. Borrowed: the battle
// owns the mapper.
//
// Threads: game thread only.
void SetTacticalSectorMapper(CSectorMapper* sectorMapper);
// Null while no tactical map exists.
CSectorMapper* GetTacticalSectorMapper();

// ---- The mapper owned here for a battle map ----
// The A* estimate's factors on a tactical map: level descent, level ascent,
// y step, x step, diagonal step.
static constexpr int32_t TACTICAL_PATH_COST_FACTORS[5] = {10, 10, 20, 20, 30};
static constexpr int32_t TACTICAL_UNREACHED_MARK = 0xFFFF;
static constexpr int32_t TACTICAL_IMPASSABLE_MARK = 0xFFFE;
static constexpr int32_t TACTICAL_PATH_FINDER_COUNT = 1;

// Makes the tactical mapper for a map of mapWidth x mapHeight tiles of
// tileSize world units, in sectors of sectorSize tiles (a map that does not
// fill its last sector gets a whole one): the tactical cost factors and
// marks, one path finder, every tile revealed. It becomes the tactical
// mapper. S_OK, also when a tactical mapper exists already (nothing made);
// E_INVALIDARG for sizes below 1, E_OUTOFMEMORY when no mapper or finder
// could be had; each failure with an "ERROR: " line, the global left null.
HRESULT CreateTacticalSectorMapper(int32_t tileSize, int32_t sectorSize, int32_t mapWidth, int32_t mapHeight);
// Deletes the mapper made by CreateTacticalSectorMapper and clears the
// global when it points at it; nothing otherwise.
void DestroyTacticalSectorMapper();
