#include "game/Battle/TacticalCoverGrid.h"

#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "tests/game/Battle/TacticalMoveTestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class TacticalCoverGridTest : public CTacticalMoveTestWorld
{
protected:
    // The grid answers, for every tile of the map and a ring around it,
    // what the walks over the battle's units answer.
    void ExpectGridAgreesWithTheWalks(CTacticalUnit& self)
    {
        const CTacticalCoverGrid grid(*m_Battle, self, MAP_SIZE, MAP_SIZE);
        EXPECT_EQ(grid.GetBaseStepCost(), self.GetBaseStepCost());
        for (int32_t y = -1; y <= MAP_SIZE; ++y) {
            for (int32_t x = -1; x <= MAP_SIZE; ++x) {
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
                const bool onMap = x >= 0 && y >= 0 && x < MAP_SIZE && y < MAP_SIZE;
                EXPECT_EQ(grid.FindUnitStandingOn(x, y), onMap ? m_Battle->FindUnitAtTile(x, y, 0) : nullptr);
                EXPECT_EQ(grid.IsEnemyAdjacentToTile(x, y), self.IsEnemyAdjacentToTile(x, y));
                CTacticalUnit* covering = nullptr;
                for (CTacticalUnit* unit : m_Battle->GetUnits()) {
                    if (covering == nullptr && unit != &self && unit->IsRegistered() &&
                        std::abs(unit->CBasicGameObject::GetTileX() - x) <= unit->GetFootprintRadius() &&
                        std::abs(unit->CBasicGameObject::GetTileY() - y) <= unit->GetFootprintRadius()) {
                        covering = unit;
                    }
                }
                EXPECT_EQ(grid.FindOtherUnitCovering(x, y), onMap ? covering : nullptr);
            }
        }
    }
};
} // namespace

// One-tile units, at the map's edge and apart: the unit itself stands on its
// tile but covers nothing for itself; the enemy's ring is adjacent to it.
TEST_F(TacticalCoverGridTest, AgreesWithTheWalksForOneTileUnits)
{
    Place(A(), 0, 0);
    Place(E(), 5, 4);
    ExpectGridAgreesWithTheWalks(A());
    ExpectGridAgreesWithTheWalks(E());
    const CTacticalCoverGrid grid(*m_Battle, A(), MAP_SIZE, MAP_SIZE);
    EXPECT_EQ(grid.FindUnitStandingOn(0, 0), &A());
    EXPECT_EQ(grid.FindOtherUnitCovering(0, 0), nullptr);
    EXPECT_EQ(grid.FindOtherUnitCovering(5, 4), &E());
    EXPECT_EQ(grid.IsEnemyAdjacentToTile(6, 5), 1);
    EXPECT_EQ(grid.IsEnemyAdjacentToTile(5, 4), 0) << "the enemy's own tile is not next to it";
    EXPECT_EQ(grid.IsEnemyAdjacentToTile(7, 4), 0);
}

// Units with a footprint of radius 1, one of them half off the map; a unit
// out of play is seen by neither the walks nor the grid.
TEST_F(TacticalCoverGridTest, AgreesWithTheWalksForLargeAndDepartedUnits)
{
    CUnitType* type = A().GetWorldUnit()->GetUnitType();
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(type->GetTileRadius(), 0);
    type->SetField("TileRadius", "1");
    Place(A(), 0, 6);
    Place(E(), 3, 6);
    ExpectGridAgreesWithTheWalks(A());
    ExpectGridAgreesWithTheWalks(E());
    EXPECT_EQ(CTacticalCoverGrid(*m_Battle, A(), MAP_SIZE, MAP_SIZE).FindOtherUnitCovering(2, 7), &E());

    E().SetRegistered(false);
    ExpectGridAgreesWithTheWalks(A());
    EXPECT_EQ(CTacticalCoverGrid(*m_Battle, A(), MAP_SIZE, MAP_SIZE).FindOtherUnitCovering(3, 6), nullptr);
    E().SetRegistered(true);
    type->SetField("TileRadius", "0");
}
