/*
 * Runs tables of neighbour categories through ChooseTerrainPiece and compares the chosen row,
 * group, rotation, neighbour and transition with the expected ones. Each case describes the eight
 * tiles around one tile, and the edge argument says which category continues the cliff or rim. One
 * helper serves both tests, which differ in that category: 5 for cliffs and 9 for chasms.
 */
#include "game/SceneNodes/TerrainPieceChoice.h"

#include <gtest/gtest.h>

namespace
{
constexpr float PIECE_TEST_PI = 3.14159265358979f;
// Neighbour order: (0,-1) (-1,-1) (-1,0) (-1,+1) (0,+1) (+1,+1) (+1,0) (+1,-1).
struct SPieceCase
{
    const char* name;
    int32_t categories[8];
    int32_t row;
    int32_t group;
    // In radians; not compared when the group is TERRAIN_PIECE_NONE.
    float rotation;
    // Index into categories, or -1 for none. Wherever a case expects an index, that neighbour has
    // the edge category.
    int32_t neighbour;
    int32_t transitionKind;
};

void ExpectPieceCases(const SPieceCase* cases, size_t count, int32_t edge)
{
    for (size_t i = 0; i < count; ++i) {
        const SPieceCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const STerrainPieceChoice choice = ChooseTerrainPiece(c.categories, edge);
        EXPECT_EQ(choice.row, c.row);
        EXPECT_EQ(choice.group, c.group);
        // A choice without a piece has no rotation to compare, though its row and neighbour are
        // still checked: a row can match and yield no piece.
        if (choice.group != TERRAIN_PIECE_NONE) {
            EXPECT_FLOAT_EQ(GetTerrainPieceRotation(choice), c.rotation);
        }
        EXPECT_EQ(choice.neighbour, c.neighbour);
        EXPECT_EQ(choice.transitionKind, c.transitionKind);
    }
}
} // namespace

TEST(TerrainPieceChoice, CliffTableRows)
{
    // In the first straight edge, entries 0, 1 and 7 are open, which are the three neighbours at
    // y-1, and the other five are cliff; that gives row 5, a side piece turned a quarter.
    const SPieceCase cases[] = {
        {"all-cliff neighbours get nothing", {5, 5, 5, 5, 5, 5, 5, 5}, 13, TERRAIN_PIECE_NONE, 0.0f, 6, -1},
        {"straight edge open to (x, y-1)", {0, 0, 5, 5, 5, 5, 5, 0}, 5, TERRAIN_PIECE_SIDE, PIECE_TEST_PI / 2.0f, 2, 0},
        {"straight edge open to (x+1, y)", {5, 5, 5, 5, 5, 0, 0, 0}, 8, TERRAIN_PIECE_SIDE, 0.0f, 0, 3},
        {"inside corner open east and north", {0, 5, 5, 5, 5, 5, 0, 5}, 1, TERRAIN_PIECE_INSIDE_CORNER, 0.0f, 2, 10},
        {"mountain east accepts anything north", {1, 5, 5, 5, 5, 5, 2, 5}, 1, TERRAIN_PIECE_INSIDE_CORNER, 0.0f, 2,
         10},
        {"water east is no inside corner", {0, 5, 5, 5, 5, 5, 1, 5}, 15, TERRAIN_PIECE_END_RIGHT,
         PIECE_TEST_PI / 2.0f, 2, -1},
        {"outside corner open at (+1, -1)", {5, 5, 5, 5, 5, 5, 5, 0}, 9, TERRAIN_PIECE_OUTSIDE_CORNER, 0.0f, 0, 4},
        {"end piece right, cliff only at (x+1, y)", {0, 0, 0, 0, 0, 0, 5, 0}, 13, TERRAIN_PIECE_END_RIGHT,
         3.0f * PIECE_TEST_PI / 2.0f, 6, -1},
        {"end piece left, cliff at (x+1, y), open north", {0, 1, 1, 1, 1, 1, 5, 1}, 13, TERRAIN_PIECE_END_LEFT,
         PIECE_TEST_PI / 2.0f, 6, -1},
        {"end row holds without an open side", {1, 1, 1, 1, 1, 1, 5, 1}, 13, TERRAIN_PIECE_NONE, 0.0f, 6, -1},
        {"outside the map is neither open nor cliff", {-1, -1, -1, -1, -1, -1, -1, -1}, 0, TERRAIN_PIECE_NONE, 0.0f,
         -1, -1},
    };
    ExpectPieceCases(cases, sizeof(cases) / sizeof(cases[0]), 5);
}

TEST(TerrainPieceChoice, ChasmEdgeTakesItsOwnCategory)
{
    const SPieceCase cases[] = {
        {"straight rim open to (x, y-1)", {0, 0, 9, 9, 9, 9, 9, 0}, 5, TERRAIN_PIECE_SIDE, PIECE_TEST_PI / 2.0f, 2, 0},
        {"cliffs do not continue a rim", {0, 0, 5, 5, 5, 5, 5, 0}, 0, TERRAIN_PIECE_NONE, 0.0f, -1, -1},
        {"end piece right", {0, 0, 0, 0, 0, 0, 9, 0}, 13, TERRAIN_PIECE_END_RIGHT, 3.0f * PIECE_TEST_PI / 2.0f, 6,
         -1},
    };
    // With 9 as the edge, the pattern that gave a side piece for cliffs gives one for 9s, and
    // nothing for 5s.
    ExpectPieceCases(cases, sizeof(cases) / sizeof(cases[0]), 9);
}
