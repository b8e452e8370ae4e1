#pragma once

#include "platform/os/HResult.h"

class CMapData;
class CMapSaver;
class CSectorMapper;

// Turns a map image into a map grid the way a game built on the map would
// see its ground: every tile's terrain (by the image's terrain name table,
// else by category), environment, height and road; the rivers; the blocked
// tiles; the start locations and the battle start and escape tiles. Objects,
// spawns and triggers have no place on the grid and are left out.

// The grid with one reference for the caller; null (with an "ERROR: " line)
// when the image's size is no grid's. A terrain name the loaded terrain types
// do not know leaves its tiles without terrain (a "WARNING: " line each name).
CMapData* BuildMapGrid(const CMapSaver& image);

// A mapper of the game's path settings for a map of the grid's size, with
// one path finder. S_OK or the mapper's failure.
HRESULT SetUpMapperForGrid(CSectorMapper& mapper, const CMapData& map);

// The analysis the world runs after its terrain changed: choke-point status,
// continents, water bodies, tile groups, the connections between the groups
// (with a finder of the mapper) and the random tile lists.
void AnalyseMapGrid(CMapData& map, CSectorMapper& mapper);
