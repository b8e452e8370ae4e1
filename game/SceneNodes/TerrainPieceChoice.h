#pragma once

#include <cstdint>

// Which rim piece a cliff tile (category 5) or a chasm-edge tile (category
// 9) takes, from the terrain categories of its eight neighbours, and how it
// is turned. Both graphics share the decision; they differ in the category
// that continues the rim and in their piece files.
//
// Neighbour order k = 0..7 as (dx, dy) in map tiles: (0, -1), (-1, -1),
// (-1, 0), (-1, +1), (0, +1), (+1, +1), (+1, 0), (+1, -1); a category of -1
// stands for a tile outside the map. Open ground is category 0, 3 or 6.

enum ETerrainPieceGroup : int32_t
{
    TERRAIN_PIECE_NONE = 0,
    TERRAIN_PIECE_SIDE,
    TERRAIN_PIECE_OUTSIDE_CORNER,
    TERRAIN_PIECE_INSIDE_CORNER,
    TERRAIN_PIECE_END_LEFT,
    TERRAIN_PIECE_END_RIGHT,
};

struct STerrainPieceChoice
{
    int32_t row = 0;                 // 1..16 of the decision table, 0 when none held
    int32_t group = TERRAIN_PIECE_NONE;
    int32_t corner = 0;              // 1 when rotation indexes the corner turns, 0 the side turns
    int32_t rotation = 0;            // 0..3
    int32_t neighbour = -1;          // rows 1-12 the compared neighbour, 13-16 the one whose environment it takes
    int32_t transitionKind = -1;     // rows 1-12 only, 0..11
};

// The first row of the table whose test holds; rows 13-16 end the decision
// as soon as their edge test holds, also when they place nothing.
STerrainPieceChoice ChooseTerrainPiece(const int32_t categories[8], int32_t edgeCategory);

// The turn about the world y axis, in radians: the side turns by the side of
// the open neighbour ((x, y-1), (x-1, y), (x, y+1), (x+1, y)) are pi/2, pi,
// 3pi/2 and 0; the corner turns 0, pi/2, pi and 3pi/2.
float GetTerrainPieceRotation(const STerrainPieceChoice& choice);

// The (dx, dy) of neighbour k.
void GetTerrainPieceNeighbourOffset(int32_t k, int32_t& dx, int32_t& dy);

// The 24 tiles round a tile, nearest first, whose exploration lets a rim
// piece morph out of the fog; the tile itself is not among them.
extern const int32_t TERRAIN_PIECE_FOG_OFFSETS[24][2];
