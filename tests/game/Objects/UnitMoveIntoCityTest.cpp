#include "game/Objects/Unit.h"

#include "tests/game/Objects/ArmyTestWorld.h"

#include <gtest/gtest.h>

namespace
{
using UnitMoveIntoCityTest = CArmyTestWorld;

// A unit sent into a city heads for the city's tile when the position given
// lies nowhere on the map, drops the unit it followed and remembers the
// city; a missing city only ends the move under way.
TEST_F(UnitMoveIntoCityTest, TheUnitSetsOutForTheCityOrOnlyStops)
{
    SmartPtr<CCity> city = MakeCity(0, "Harrowgate");
    ASSERT_TRUE(city);
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef unit = MakeUnit(0, x, y);
    UnitRef leader = MakeUnit(0, x + 1, y);
    ASSERT_TRUE(unit && leader);
    unit->SetMovesLeft(1000);
    unit->FollowUnitObject(leader.Get());
    ASSERT_EQ(unit->GetFollowedUnitId(), leader->GetObjectID());

    const SVector3 offTheMap{-1.0e6f, -1.0e6f, 0.0f};
    EXPECT_EQ(unit->MoveIntoCity(city.Get(), offTheMap), 1);
    EXPECT_EQ(unit->GetDestinationCity(), city.Get());
    EXPECT_EQ(unit->GetFollowedUnitId(), -1);
    EXPECT_EQ(unit->IsSettingDestinationInternally(), 0);
    ASSERT_TRUE(unit->HasDestination());
    EXPECT_EQ(unit->GetDestination().m_X, city->GetHubTileX());
    EXPECT_EQ(unit->GetDestination().m_Y, city->GetHubTileY());

    EXPECT_EQ(unit->MoveIntoCity(nullptr, offTheMap), 0);
    EXPECT_FALSE(unit->HasDestination());
}
} // namespace
