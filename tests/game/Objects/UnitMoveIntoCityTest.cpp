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

namespace
{
using UnitMoveIntoCityOrderTest = CArmyTestWorld;

// A move order onto a tile of the unit's own city goes through the listener
// to MoveIntoCity: the unit remembers the city, walks there and is
// stationed on arrival. A later order elsewhere forgets the city.
TEST_F(UnitMoveIntoCityOrderTest, AnOrderOntoACityTileEndsWithTheUnitStationedThere)
{
    SmartPtr<CCity> city = MakeCity(0, "Harrowgate");
    ASSERT_TRUE(city);
    const int32_t hubX = city->GetHubTileX();
    const int32_t hubY = city->GetHubTileY();
    UnitRef unit = MakeUnit(0, hubX - 1, hubY);
    ASSERT_TRUE(unit);
    unit->SetMovesLeft(1000);

    ASSERT_EQ(unit->RequestSetDestination(hubX, hubY, nullptr, 0), 1);
    DeliverEvents();
    EXPECT_EQ(unit->GetDestinationCity(), city.Get());
    for (int32_t frame = 0; frame < 400 && !unit->IsInCity(); ++frame) {
        unit->UpdateMovement(0.05f);
        DeliverEvents();
    }
    EXPECT_TRUE(unit->IsInThisCity(city.Get()));
    EXPECT_EQ(unit->GetDestinationCity(), nullptr) << "the trip is over";

    UnitRef other = MakeUnit(0, hubX - 1, hubY + 1);
    ASSERT_TRUE(other);
    other->SetMovesLeft(1000);
    ASSERT_EQ(other->RequestSetDestination(hubX, hubY, nullptr, 0), 1);
    DeliverEvents();
    ASSERT_EQ(other->GetDestinationCity(), city.Get());
    ASSERT_EQ(other->RequestSetDestination(hubX - 3, hubY + 1, nullptr, 0), 1);
    DeliverEvents();
    EXPECT_EQ(other->GetDestinationCity(), nullptr);
}
} // namespace
