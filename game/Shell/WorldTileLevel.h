#pragma once

// The level of the world-map tile under a position, which the object and
// batch graphics query: 14 (the ground level) without a sector mapper, in
// the editors, while the tactical screen is shown or the map view shows its
// cloth map, off the map, and on a map without a level grid (the sector
// mapper's CTileLevelGrid; no map file carries levels yet). With a grid a
// tile answers the grid's value, or 12 when unitTest is given and units
// stand on it.
//
// Threads: the game thread and the graphics thread (nothing is changed).

constexpr float GROUND_TILE_LEVEL = 14.0f;
constexpr float TILE_LEVEL_WITH_UNITS = 12.0f;

// worldX and worldY in world units along the map's width and height;
// unitTest only counts as given or not.
float GetWorldTileLevel(float worldX, float worldY, const void* unitTest);
