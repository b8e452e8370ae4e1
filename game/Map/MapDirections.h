#pragma once

#include <cstdint>

// Directions from a tile to a neighbour. The codes are shared by the map
// grid, its searches, the road masks and the saved forms, so they must not
// be renumbered: 0 N (0, -1), 1 NW (-1, -1), 2 W (-1, 0), 3 SW (-1, 1),
// 4 S (0, 1), 5 SE (1, 1), 6 E (1, 0), 7 NE (1, -1), and 8 for the tile
// itself.
enum EMapDirection : int32_t
{
    MAP_DIR_N = 0,
    MAP_DIR_NW = 1,
    MAP_DIR_W = 2,
    MAP_DIR_SW = 3,
    MAP_DIR_S = 4,
    MAP_DIR_SE = 5,
    MAP_DIR_E = 6,
    MAP_DIR_NE = 7,
    MAP_DIR_SAME = 8
};

// The neighbour directions, 0..7; the tile itself is not among them.
constexpr int32_t MAP_DIRECTION_COUNT = 8;

// (dx, dy) of directions 0..7.
inline constexpr int32_t MAP_DIRECTION_DX[MAP_DIRECTION_COUNT] = {0, -1, -1, -1, 0, 1, 1, 1};
inline constexpr int32_t MAP_DIRECTION_DY[MAP_DIRECTION_COUNT] = {-1, -1, 0, 1, 1, 1, 0, -1};
