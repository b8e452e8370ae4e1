#include "game/Player/Player.h"

#include "tests/game/Objects/ArmyTestWorld.h"

#include <gtest/gtest.h>

namespace
{
using PlayerMovingUnitsTest = CArmyTestWorld;

// A unit that sets out reports to its owner's moving list, once however many
// frames it walks, so that the owner's end of turn waits for it; a unit
// that was only told where to go, without a step made, is not moving. The
// owner's next frame finds the unit stopped and lets it go.
TEST_F(PlayerMovingUnitsTest, AUnitThatSetsOutIsOnItsOwnersMovingListUntilItStops)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef walker = MakeUnit(0, x, y);
    UnitRef idle = MakeUnit(0, x + 1, y);
    ASSERT_TRUE(walker && idle);
    CPlayer* owner = m_World->GetPlayer(0);
    ASSERT_NE(owner, nullptr);
    owner->ResetTurnOrders();

    idle->SetMovesLeft(0);
    ASSERT_EQ(idle->SetDestinationTile(x + 2, y), 1);
    idle->UpdateMovement(1.0f);
    EXPECT_EQ(owner->GetMovingUnitsCount(), 0u) << "a unit without moves left makes no step";

    walker->SetMovesLeft(1000);
    ASSERT_EQ(walker->SetDestinationTile(x + 2, y), 1);
    EXPECT_EQ(owner->GetMovingUnitsCount(), 0u) << "a destination alone is no move";
    for (int32_t frame = 0; frame < 30 && walker->HasDestination(); ++frame) {
        walker->UpdateMovement(1.0f);
    }
    EXPECT_EQ(walker->GetTileX(), x + 2);
    EXPECT_EQ(owner->GetMovingUnitsCount(), 1u);

    owner->ProcessUnitOrders(0.1f);
    EXPECT_EQ(owner->GetMovingUnitsCount(), 0u);
    EXPECT_EQ(walker->GetTileX(), x + 2);
}
} // namespace
