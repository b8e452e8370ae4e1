#pragma once

#include <cstdint>

class CMapSaver;
class CWorld;

// The world's battle map laid out from a tactical map image: the tactical
// sector mapper and the world's tactical grid (CWorld::TacticalMapData) are
// made anew for each map read, and dropped again when the battle ends.
//
// Threads: game thread only.

// The side in tiles of the open field a battle is fought on when not even
// the generic map can be read.
constexpr int32_t DEFAULT_TACTICAL_MAP_SIZE = 24;

// Releases the world's tactical map data and the image read for it, and
// holds a new empty tactical grid in their place: a battle map can be read
// into the world again.
void CreateTacticalMapData(CWorld& world);

// Takes the objects of the battle map off it: every tactical goodie hut,
// forest and world prop is marked destroyed, unregistered, taken off the
// tactical sector mapper and released, and the lists are emptied. Run when
// a battle map is replaced or left.
void ClearTacticalMapObjects(CWorld& world);

// Lays the image out as the battle map (the old map's objects cleared): a new tactical sector mapper of the
// image's size (100 units a tile, sectors of 16 tiles) and a new tactical
// grid with the image's terrain, heights, blocked tiles, props and start
// tiles, swapped in for the old grid only when complete. 1 when laid out; 0
// without tactical map data, or ("ERROR: ") when no grid or mapper could be
// made for the image's size or the image not applied: the old grid then
// stays, but a mapper or objects already taken down for the new map do not.
int32_t LayOutTacticalMap(CWorld& world, CMapSaver& image);

// Open land of DEFAULT_TACTICAL_MAP_SIZE tiles a side, the attackers' start
// tiles in a column on the west, the defenders' on the east; laid out as
// LayOutTacticalMap does, with the same result.
int32_t LayOutOpenTacticalField(CWorld& world);
