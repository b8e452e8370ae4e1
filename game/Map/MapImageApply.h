#pragma once

#include "platform/os/HResult.h"

#include <cstdint>

class CMapData;
class CMapSaver;
class CSectorMapper;

// The grid side of turning a map image into a live map, shared by the
// world's application of an image (CMapSaver::ApplyToMapData) and the
// developer tools that build a grid from a map file without a world.

// The part of an image that lands on a map grid, with the image's apply
// window: every tile's terrain (by the image's terrain name table, else by
// category), environment, height and road at its offset position; then,
// for the records inside the window, the rivers; and the blocked tiles,
// start locations and battle start and escape tiles as the switches say.
// Positions off the grid are skipped. A terrain name the loaded terrain
// types do not know leaves its tiles without terrain (a "WARNING: " line
// for each such name).
struct SMapImageGridPass
{
    bool tiles = true;
    bool rivers = true;
    bool blockedTiles = true;
    bool startLocations = true;     // the image's start locations and random start points
    bool battleStarts = true;       // attacker and defender start points
    bool escapeTiles = true;
    // The whole image, unmoved, in place of the image's apply window.
    bool wholeImage = false;
    // Called for every tile that received the world's swamp terrain
    // ("SwampTerrain"); may be null.
    void (*onSwampTile)(void* context, int32_t x, int32_t y) = nullptr;
    void* onSwampTileContext = nullptr;
};
void ApplyMapImageToGrid(const CMapSaver& image, CMapData& map, const SMapImageGridPass& pass);

// A new grid of the image's size with everything of the image applied that
// lives on a grid (the window taken as the whole image). The grid with one
// reference for the caller; null (with an "ERROR: " line) when the image's
// size is no grid's.
CMapData* BuildMapGrid(const CMapSaver& image);

// A new grid of the given size in tiles, with sections of the given size
// (clamped to the map), ready to take an image. One reference for the
// caller; null when the size is refused.
CMapData* CreateEmptyMapGrid(int32_t tileWidth, int32_t tileHeight, int32_t tilesPerSectionX,
                             int32_t tilesPerSectionY, int32_t tactical);

// A mapper of the game's path settings for a map of the grid's size, with
// one path finder. S_OK or the mapper's failure.
HRESULT SetUpMapperForGrid(CSectorMapper& mapper, const CMapData& map);

// The analysis the world runs after its terrain changed: choke-point status,
// continents, water bodies, tile groups, the connections between the groups
// (with a finder of the mapper) and the random tile lists.
void AnalyseMapGrid(CMapData& map, CSectorMapper& mapper);

// The whole part of a point's coordinate, as the game takes it; -1 for a
// value no tile has.
int32_t PointCoordinate(float value);
