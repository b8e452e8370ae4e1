/*
 * Turns eight neighbour categories into one piece decision by trying fixed tests from the most to
 * the least specific shape: inside corners, straight sides, outside corners, then end pieces. The
 * first test that holds returns, so the order of the tests is part of the result. The choice
 * carries a rotation index and a corner flag, and the rotation function needs both to find the
 * angle. Nothing is stored between calls.
 */
#include "game/SceneNodes/TerrainPieceChoice.h"

namespace
{
constexpr int32_t PIECE_NEIGHBOUR_OFFSETS[8][2] = {{0, -1}, {-1, -1}, {-1, 0}, {-1, 1},
                                                   {0, 1},  {1, 1},   {1, 0},  {1, -1}};
constexpr float PIECE_PI = 3.14159265358979f;

bool IsPieceOpenGround(int32_t category)
{
    return category == 0 || category == 3 || category == 6;
}

// An inside corner's two open sides: a mountain at a accepts anything at b.
bool IsPieceOpenPair(int32_t a, int32_t b)
{
    // The order of the arguments matters: (2, 5) passes, while (0, 2) fails because only a is
    // compared with 2.
    return (IsPieceOpenGround(a) || a == 2) && (IsPieceOpenGround(b) || a == 2);
}

STerrainPieceChoice MakePieceChoice(int32_t row, int32_t group, int32_t corner, int32_t rotation,
                                    int32_t neighbour, int32_t transitionKind)
{
    STerrainPieceChoice choice;
    choice.row = row;
    choice.group = group;
    choice.corner = corner;
    choice.rotation = rotation;
    choice.neighbour = neighbour;
    choice.transitionKind = transitionKind;
    return choice;
}
} // namespace

// The first eight entries repeat the neighbour order and the other sixteen are the ring at
// distance two. Inside a ring they follow the outline, so (-1, -1) comes before (-1, 0).
const int32_t TERRAIN_PIECE_FOG_OFFSETS[24][2] = {
    {0, -1},  {-1, -1}, {-1, 0}, {-1, 1}, {0, 1},  {1, 1},  {1, 0},  {1, -1},
    {1, -2},  {0, -2},  {-1, -2}, {-2, -2}, {-2, -1}, {-2, 0}, {-2, 1}, {-2, 2},
    {-1, 2},  {0, 2},   {1, 2},  {2, 2},  {2, 1},  {2, 0},  {2, -1}, {2, -2},
};

void GetTerrainPieceNeighbourOffset(int32_t k, int32_t& dx, int32_t& dy)
{
    // An index outside 0..7 gives (0, 0), the tile itself, instead of reading past the table.
    dx = k >= 0 && k < 8 ? PIECE_NEIGHBOUR_OFFSETS[k][0] : 0;
    dy = k >= 0 && k < 8 ? PIECE_NEIGHBOUR_OFFSETS[k][1] : 0;
}

STerrainPieceChoice ChooseTerrainPiece(const int32_t categories[8], int32_t edgeCategory)
{
    const int32_t* c = categories;
    bool open[8];
    bool edge[8];
    // A category of -1 is not open ground, and it continues the rim only if edgeCategory is -1
    // too.
    for (int32_t k = 0; k < 8; ++k) {
        open[k] = IsPieceOpenGround(c[k]);
        edge[k] = c[k] == edgeCategory;
    }
    // Orthogonals: 0 (x, y-1), 2 (x-1, y), 4 (x, y+1), 6 (x+1, y).
    if (IsPieceOpenPair(c[6], c[0]) && edge[4] && edge[2]) {
        return MakePieceChoice(1, TERRAIN_PIECE_INSIDE_CORNER, 1, 0, 2, 10);
    }
    if (IsPieceOpenPair(c[2], c[0]) && edge[4] && edge[6]) {
        return MakePieceChoice(2, TERRAIN_PIECE_INSIDE_CORNER, 1, 1, 4, 11);
    }
    if (IsPieceOpenPair(c[2], c[4]) && edge[0] && edge[6]) {
        return MakePieceChoice(3, TERRAIN_PIECE_INSIDE_CORNER, 1, 2, 6, 8);
    }
    if (IsPieceOpenPair(c[6], c[4]) && edge[0] && edge[2]) {
        return MakePieceChoice(4, TERRAIN_PIECE_INSIDE_CORNER, 1, 3, 0, 9);
    }
    // Sides come before outside corners because both can hold. With neighbours 0, 4 and 6 on the
    // rim and 2 and 7 open, row 6 is taken and row 9 is never reached.
    if (open[0] && edge[6] && edge[2]) {
        return MakePieceChoice(5, TERRAIN_PIECE_SIDE, 0, 0, 2, 0);
    }
    if (open[2] && edge[4] && edge[0]) {
        return MakePieceChoice(6, TERRAIN_PIECE_SIDE, 0, 1, 4, 1);
    }
    if (open[4] && edge[6] && edge[2]) {
        return MakePieceChoice(7, TERRAIN_PIECE_SIDE, 0, 2, 6, 2);
    }
    if (open[6] && edge[4] && edge[0]) {
        return MakePieceChoice(8, TERRAIN_PIECE_SIDE, 0, 3, 0, 3);
    }
    // For both corner groups the rotation names the open diagonal: 0 is (+1, -1), 1 is (-1, -1), 2
    // is (-1, +1) and 3 is (+1, +1).
    if (open[7] && edge[6] && edge[0]) {
        return MakePieceChoice(9, TERRAIN_PIECE_OUTSIDE_CORNER, 1, 0, 0, 4);
    }
    if (open[1] && edge[2] && edge[0]) {
        return MakePieceChoice(10, TERRAIN_PIECE_OUTSIDE_CORNER, 1, 1, 2, 5);
    }
    if (open[3] && edge[2] && edge[4]) {
        return MakePieceChoice(11, TERRAIN_PIECE_OUTSIDE_CORNER, 1, 2, 4, 6);
    }
    if (open[5] && edge[6] && edge[4]) {
        return MakePieceChoice(12, TERRAIN_PIECE_OUTSIDE_CORNER, 1, 3, 6, 7);
    }
    // An end piece: the rim goes on at neighbour `along`; the open side
    // `right` gives the right end, else `left` the left one.
    struct SEndRow
    {
        int32_t along;
        int32_t right;
        int32_t rightSide;
        int32_t left;
        int32_t leftSide;
    };
    // Each side value is half its neighbour index, which matches the rotations of rows 5 to 8:
    // open neighbour 4 gives side 2.
    const SEndRow ends[4] = {{6, 4, 2, 0, 0}, {0, 6, 3, 2, 1}, {2, 0, 0, 4, 2}, {4, 2, 1, 6, 3}};
    for (int32_t i = 0; i < 4; ++i) {
        const SEndRow& end = ends[i];
        if (!edge[end.along]) {
            continue;
        }
        if (open[end.right]) {
            return MakePieceChoice(13 + i, TERRAIN_PIECE_END_RIGHT, 0, end.rightSide, end.along, -1);
        }
        if (open[end.left]) {
            return MakePieceChoice(13 + i, TERRAIN_PIECE_END_LEFT, 0, end.leftSide, end.along, -1);
        }
        // This return keeps later rows from being tried. With the rim at 6 and 0 and neighbour 4
        // not open, the answer is row 13 without a piece, but still with neighbour 6.
        return MakePieceChoice(13 + i, TERRAIN_PIECE_NONE, 0, 0, end.along, -1);
    }
    return STerrainPieceChoice();
}

float GetTerrainPieceRotation(const STerrainPieceChoice& choice)
{
    const float sideTurns[4] = {PIECE_PI / 2.0f, PIECE_PI, 3.0f * PIECE_PI / 2.0f, 0.0f};
    const float cornerTurns[4] = {0.0f, PIECE_PI / 2.0f, PIECE_PI, 3.0f * PIECE_PI / 2.0f};
    // The mask keeps the index within the four turns. Rotation 0 gives pi/2 for a side but 0 for a
    // corner, so the corner flag must stay with the rotation.
    const int32_t r = choice.rotation & 3;
    return choice.corner != 0 ? cornerTurns[r] : sideTurns[r];
}
