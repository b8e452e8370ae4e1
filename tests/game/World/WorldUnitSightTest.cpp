#include "game/World/World.h"

#include "engine/Core/SmartPtr.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "tests/game/World/LiveWorldTest.h"

#include <gtest/gtest.h>

namespace
{
class WorldUnitSightTest : public CLiveWorldTest
{
};
} // namespace

// Turn zero and the update after a start put every registered, live unit's
// sight on its tile; a unit off the map or destroyed sees nothing.
TEST_F(WorldUnitSightTest, RegisteredLiveUnitsPutTheirSightOnTheMap)
{
    // Only a human player's sight is kept: a new one, with nothing on the map.
    CPlayer* human = new CPlayer();
    human->SetControllerKind(CPlayer::CONTROLLER_HUMAN);
    const int32_t owner = m_World->AddPlayer(human);
    ASSERT_NE(owner, -1);
    human->SetPlayerIndex(owner);
    CTileVisibilityGrid* grid = GetWorldSectorMapper()->GetVisibilityGrid();
    ASSERT_NE(grid, nullptr);
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName("Human_Male"));
    ASSERT_TRUE(type);
    SmartPtr<CMobileGameObject> made;
    made.Attach(m_World->CreateUnit(owner, "Scout", x + 1, y, type.Get(), 1, -1, -1));
    ASSERT_TRUE(made);
    made->UpdateSightSource(true);
    ASSERT_FALSE(grid->IsTileVisible(x + 1, y, owner));

    const int32_t before = m_World->UpdateRegisteredUnitSight();
    EXPECT_TRUE(grid->IsTileVisible(x + 1, y, owner));
    EXPECT_GE(before, 1);

    // Taken off the map: the unit no longer counts.
    made->UpdateSightSource(true);
    made->SetRegistered(false);
    EXPECT_EQ(m_World->UpdateRegisteredUnitSight(), before - 1);
    EXPECT_FALSE(grid->IsTileVisible(x + 1, y, owner));
    made->SetRegistered(true);
}
