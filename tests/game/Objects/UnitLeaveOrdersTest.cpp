// Sending units out of their city or army from the screens: whether a unit
// may go, and the companions its order takes along, in a live headless game.
#include "tests/game/Objects/ArmyTestWorld.h"

#include "tests/engine/Core/TestLog.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace
{
class UnitLeaveOrdersTest : public CArmyTestWorld
{
protected:
    // The unit is stationed in the city with moves to leave.
    void Station(CCity& city, CUnit& unit)
    {
        ASSERT_EQ(city.StationUnit(&unit), 1);
        unit.SetMovesLeft(16);
    }
};
} // namespace

// A stationed unit may leave by a free tile beside its city, towards a tile
// or by any exit; without moves, or outside a city, it may not. A unit on
// the map may go where a path leads; an army's member too, though it is off
// the map's lists.
TEST_F(UnitLeaveOrdersTest, WhoMayLeaveAndMove)
{
    SmartPtr<CCity> city = MakeCity(0, "Gatehold");
    ASSERT_TRUE(city);
    const int32_t hubX = city->GetHubTileX();
    const int32_t hubY = city->GetHubTileY();
    UnitRef stationed = MakeUnit(0, hubX, hubY);
    Station(*city, *stationed);
    EXPECT_TRUE(stationed->CanLeaveCityTo(-1, -1));
    EXPECT_TRUE(stationed->CanLeaveCityTo(hubX + 3, hubY));
    EXPECT_FALSE(stationed->CanMoveToTile(hubX + 3, hubY)) << "a unit in a city leaves it first";
    stationed->SetMovesLeft(0);
    EXPECT_FALSE(stationed->CanLeaveCityTo(-1, -1));

    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef walker = MakeUnit(0, x, y);
    UnitRef member = MakeUnit(0, x, y);
    walker->SetMovesLeft(16);
    member->SetMovesLeft(16);
    EXPECT_FALSE(walker->CanLeaveCityTo(x + 1, y));
    EXPECT_TRUE(walker->CanMoveToTile(x + 2, y));
    EXPECT_TRUE(walker->CanMoveToTile(x, y)) << "its own tile";
    EXPECT_FALSE(walker->CanMoveToTile(-1, -1));
    EXPECT_FALSE(walker->CanMoveToTile(m_World->GetMapWidth(), y)) << "off the map";
    ASSERT_EQ(walker->AddArmyMember(member.Get(), 1), 1);
    EXPECT_FALSE(member->IsRegistered());
    EXPECT_TRUE(member->CanMoveToTile(x + 2, y));
    member->SetMovesLeft(0);
    EXPECT_FALSE(member->CanMoveToTile(x + 2, y));
}

// The companions of a leave order go out with the unit as its army; a unit
// of another owner, or one in no city of the unit's, is left where it is.
TEST_F(UnitLeaveOrdersTest, CompanionsLeaveTheCityAsTheUnitsArmy)
{
    SmartPtr<CCity> city = MakeCity(0, "Gatehold");
    SmartPtr<CCity> other = MakeCity(0, "Farhold");
    ASSERT_TRUE(city);
    ASSERT_TRUE(other);
    UnitRef leader = MakeUnit(0, city->GetHubTileX(), city->GetHubTileY());
    UnitRef companion = MakeUnit(0, city->GetHubTileX(), city->GetHubTileY());
    UnitRef elsewhere = MakeUnit(0, other->GetHubTileX(), other->GetHubTileY());
    Station(*city, *leader);
    Station(*city, *companion);
    Station(*other, *elsewhere);
    CTestLog log;
    leader->RequestLeaveCitySetDestination(-1, -1, nullptr, 0, std::deque<CGridPoint>(),
                                           {companion->GetObjectID(), elsewhere->GetObjectID()});
    DeliverEvents();
    EXPECT_FALSE(leader->IsInCity());
    EXPECT_FALSE(companion->IsInCity());
    EXPECT_EQ(companion->GetArmy(), leader.Get());
    EXPECT_TRUE(elsewhere->IsInThisCity(other.Get())) << "a unit of another city keeps its city";
    EXPECT_EQ(elsewhere->GetArmy(), nullptr);
    EXPECT_EQ(log.Count("which is not its owner's unit in its city; left out"), 1u);
}

// An army's member leaving its army takes its companions along: they form
// its new army, and the old leader keeps the rest. Another player's unit
// named among them stays in its own army.
TEST_F(UnitLeaveOrdersTest, CompanionsFormTheNewArmyOfAUnitLeavingItsArmy)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef leader = MakeUnit(0, x, y);
    std::vector<UnitRef> members;
    for (int32_t i = 0; i < 3; ++i) {
        members.push_back(MakeUnit(0, x, y));
        ASSERT_EQ(leader->AddArmyMember(members.back().Get(), 1), 1);
    }
    int32_t farX = 0;
    int32_t farY = 0;
    ASSERT_TRUE(FindOpenRow(farX, farY));
    UnitRef foreignLeader = MakeUnit(1, farX, farY);
    UnitRef foreign = MakeUnit(1, farX, farY);
    ASSERT_EQ(foreignLeader->AddArmyMember(foreign.Get(), 1), 1);
    leader->SetMovesLeft(16);
    CTestLog log;
    members[0]->RequestLeaveArmySetDestination(x + 2, y, nullptr, std::deque<CGridPoint>(),
                                               {members[1]->GetObjectID(), foreign->GetObjectID()});
    DeliverEvents();
    EXPECT_EQ(members[0]->GetArmy(), nullptr);
    EXPECT_EQ(members[1]->GetArmy(), members[0].Get());
    EXPECT_EQ(members[2]->GetArmy(), leader.Get());
    EXPECT_EQ(leader->GetArmyMemberCount(), 1u);
    EXPECT_EQ(foreign->GetArmy(), foreignLeader.Get());
    EXPECT_EQ(log.Count("which is not its owner's unit on the map; left out"), 1u);
}
