/*
 * Checks how a river tile turns the codes of its four sides into a piece list, an icon name and a
 * facing, and how a variant number then picks among the icons and the designs of that list. The
 * first test varies the sides with the variant held at 0; the second holds one straight piece and
 * varies the number. The helper fills the four codes for both.
 */
#include "game/Objects/RiverObject.h"

#include "game/Defs/RiverData.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using RiverObject = CDefinitionsTest;

// Short names for the side indices, so that a table row reads as out, in, second out.
constexpr int32_t S = CRiverObject::SIDE_SOUTH;
constexpr int32_t W = CRiverObject::SIDE_WEST;
constexpr int32_t N = CRiverObject::SIDE_NORTH;
constexpr int32_t E = CRiverObject::SIDE_EAST;

// Side codes with the river leaving by one side (2) and entering by
// another (1); -1 for none.
void Sides(int32_t (&sides)[4], int32_t out, int32_t in, int32_t secondOut = -1)
{
    // Clearing first matters because callers reuse or leave the array uninitialised. The way in is
    // written last, so it would win if the same side were also given as a way out.
    sides[0] = sides[1] = sides[2] = sides[3] = 0;
    if (out >= 0) {
        sides[out] = CRiverObject::SIDE_OUT;
    }
    if (secondOut >= 0) {
        sides[secondOut] = CRiverObject::SIDE_OUT;
    }
    if (in >= 0) {
        sides[in] = CRiverObject::SIDE_IN;
    }
}
} // namespace

TEST_F(RiverObject, SideCodesChooseThePieceItsIconAndFacing)
{
    using L = CRiverObject::ERiverPieceList;
    // The facing follows the way in wherever there is one: north 0, east 2, south 4, west 6. A
    // source has no way in and faces by its way out instead: south 0, west 2, north 4, east 6. A
    // bend's icon names its two sides without regard to flow, so Bend_NE1 serves the left turn
    // from north to east (facing 0) and the right turn from east to north (facing 2).
    struct SCase { int32_t out; int32_t in; int32_t secondOut; const char* icon; int32_t facing; L list; };
    const SCase cases[] = {
        {S, N, -1, "Straight_NS1.png", 0, CRiverObject::PIECE_STRAIGHT},
        {N, S, -1, "Straight_NS1.png", 4, CRiverObject::PIECE_STRAIGHT},
        {E, W, -1, "Straight_EW1.png", 6, CRiverObject::PIECE_STRAIGHT},
        {W, E, -1, "Straight_EW1.png", 2, CRiverObject::PIECE_STRAIGHT},
        {E, N, -1, "Bend_NE1.png", 0, CRiverObject::PIECE_LEFT_TURN},
        {S, E, -1, "Bend_SE1.png", 2, CRiverObject::PIECE_LEFT_TURN},
        {W, S, -1, "Bend_SW1.png", 4, CRiverObject::PIECE_LEFT_TURN},
        {N, W, -1, "Bend_NW1.png", 6, CRiverObject::PIECE_LEFT_TURN},
        {W, N, -1, "Bend_NW1.png", 0, CRiverObject::PIECE_RIGHT_TURN},
        {N, E, -1, "Bend_NE1.png", 2, CRiverObject::PIECE_RIGHT_TURN},
        {E, S, -1, "Bend_SE1.png", 4, CRiverObject::PIECE_RIGHT_TURN},
        {S, W, -1, "Bend_SW1.png", 6, CRiverObject::PIECE_RIGHT_TURN},
        {S, -1, -1, "Pond_S.png", 0, CRiverObject::PIECE_SOURCE},
        {W, -1, -1, "Pond_W.png", 2, CRiverObject::PIECE_SOURCE},
        {N, -1, -1, "Pond_N.png", 4, CRiverObject::PIECE_SOURCE},
        {E, -1, -1, "Pond_E.png", 6, CRiverObject::PIECE_SOURCE},
        // Two ways out and one in: a waterfall named opposite its way in.
        {S, N, E, "CliffWaterfall_S.png", 0, CRiverObject::PIECE_CLIFF_END},
        {S, E, N, "CliffWaterfall_W.png", 2, CRiverObject::PIECE_CLIFF_END},
        {-1, S, -1, "CliffWaterfall_N.png", 4, CRiverObject::PIECE_CLIFF_END},
        {-1, W, -1, "CliffWaterfall_E.png", 6, CRiverObject::PIECE_CLIFF_END},
        // No way in and none or two ways out: no piece.
        {-1, -1, -1, "", 0, CRiverObject::PIECE_NONE},
        {S, -1, N, "", 0, CRiverObject::PIECE_NONE},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.icon) + " facing " + std::to_string(c.facing));
        int32_t sides[4];
        Sides(sides, c.out, c.in, c.secondOut);
        const CRiverObject::SRiverPiece piece = CRiverObject::ClassifyRiverSides(sides, 0);
        EXPECT_EQ(piece.list, c.list);
        EXPECT_EQ(piece.icon, c.icon);
        EXPECT_EQ(piece.facing, c.facing);
    }
}

TEST_F(RiverObject, TheVariantPicksTheIconNumberAndTheListEntry)
{
    ReadXml("<?xml version='1.0' encoding='ISO-8859-1'?><Defs>"
            "<RiverData InternalName='DefaultRiverSet'><StraightTile>Straight_A</StraightTile>"
            "<StraightTile>Straight_B</StraightTile><StraightTile>Straight_C</StraightTile></RiverData>"
            "</Defs>");
    CRiverData* set = FindRiverData(CRiverObject::RIVER_SET_NAME);
    ASSERT_NE(set, nullptr);
    int32_t sides[4];
    Sides(sides, S, N);
    // The same number is reduced separately for each choice: modulo 4 plus 1 for the icon, modulo
    // the list length for the design. With three designs, variant 5 gives icon 5 % 4 + 1 = 2 and
    // entry 5 % 3 = 2, Straight_C; 9999 gives icon 4 and entry 0, Straight_A.
    struct SCase { uint32_t variant; const char* icon; const char* design; };
    const SCase cases[] = {
        {0, "Straight_NS1.png", "Straight_A"},
        {1, "Straight_NS2.png", "Straight_B"},
        {5, "Straight_NS2.png", "Straight_C"},
        {9999, "Straight_NS4.png", "Straight_A"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.variant);
        const CRiverObject::SRiverPiece piece = CRiverObject::ClassifyRiverSides(sides, c.variant);
        EXPECT_EQ(piece.icon, c.icon);
        EXPECT_EQ(CRiverObject::GetPieceDesign(set, piece.list, c.variant), c.design);
    }
    // An empty list of the set, no set or no piece: no design.
    EXPECT_EQ(CRiverObject::GetPieceDesign(set, CRiverObject::PIECE_SOURCE, 0), "");
    EXPECT_EQ(CRiverObject::GetPieceDesign(nullptr, CRiverObject::PIECE_STRAIGHT, 0), "");
    EXPECT_EQ(CRiverObject::GetPieceDesign(set, CRiverObject::PIECE_NONE, 0), "");
    set->Release();

    CRiverObject river;
    river.SetKeepAlive(0);
    EXPECT_EQ(river.GetKind(), 16);
    // A new river's variant is checked as a range, 0 to 9999, not as one value; the table above
    // covers both ends of it.
    EXPECT_GE(river.GetPieceVariant(), 0);
    EXPECT_LT(river.GetPieceVariant(), 10000);
}
