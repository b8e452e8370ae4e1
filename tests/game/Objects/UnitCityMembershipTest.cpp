// A unit and the cities around it: which city it finds next to it, and by
// which tile it leaves the city it is stationed in.
#include "tests/game/City/CityImprovementWorld.h"

#include "engine/Core/SmartPtr.h"
#include "game/Events/SpawnEventRecords.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/World/World.h"
#include "tests/game/Objects/UnitPtr.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// "Town" (player 0, room to build) on (5, 5) and "Hamlet" (player 1, a hub
// type with no buildable tiles, so no room) on (3, 5).
class UnitCityMembershipTest : public CityImprovementWorld
{
protected:
    void SetUp() override
    {
        CityImprovementWorld::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 1);
        m_Types.Add("TinyHub", 15, {{"IsCityHub", 1.0}});
        CCity* hamlet = m_World->CreateCity(1, "Hamlet", -1, 3, 5, "TinyHub", 0, 0, 0, -1, 1, 1);
        ASSERT_NE(hamlet, nullptr);
        hamlet->Release();
        m_Hamlet = hamlet;
        ASSERT_EQ(m_Hamlet->HasRoomToBuild(), 0);
        ASSERT_EQ(m_City->HasRoomToBuild(), 1);
    }

    void TearDown() override
    {
        for (UnitPtr<CUnit>& unit : m_Units) {
            unit->ClearCity();
        }
        m_Units.clear();
        CityImprovementWorld::TearDown();
    }

    // A unit of player 0 on the tile, off the map's lists.
    CUnit* AddUnit(int32_t x, int32_t y)
    {
        UnitPtr<CUnit> unit(new CUnit(nullptr, nullptr, nullptr));
        unit->SetOwner(0);
        unit->SetObjectID(500 + int32_t(m_Units.size()));
        unit->SetSectorMapper(GetWorldSectorMapper());
        unit->SetTilePosition(x, y, 0.0f, 0.0f, false);
        m_Units.push_back(std::move(unit));
        return m_Units.back().get();
    }

    CCity* m_Hamlet = nullptr;
    std::vector<UnitPtr<CUnit>> m_Units;
};
} // namespace

TEST_F(UnitCityMembershipTest, TheFirstCityFoundAroundTheUnitDecides)
{
    struct SCase { const char* name; int32_t x, y; int32_t room, own, orthogonal; const char* city; };
    // Columns are tried left to right, rows top to bottom within each.
    const SCase cases[] = {
        {"between both: the left one first", 4, 5, 0, 0, 0, "Hamlet"},
        {"the first has no room: none, though the next has", 4, 5, 1, 0, 0, nullptr},
        {"own cities only skip the foreign one", 4, 5, 0, 1, 0, "Town"},
        {"beside both, orthogonally", 4, 5, 0, 0, 1, "Hamlet"},
        {"at the corner of both", 4, 4, 0, 0, 0, "Hamlet"},
        {"corners are not orthogonal", 4, 4, 0, 0, 1, nullptr},
        {"on the city's own tile", 5, 5, 0, 0, 0, "Town"},
        {"its own tile is not beside it", 5, 5, 0, 0, 1, nullptr},
        {"nothing around", 12, 12, 0, 0, 0, nullptr},
        {"at the map's corner", 0, 0, 0, 0, 0, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CUnit* unit = AddUnit(c.x, c.y);
        SmartPtr<CCity> found;
        found.Attach(unit->FindAdjacentCity(c.room, c.own, c.orthogonal));
        EXPECT_EQ(found ? found->GetCityName() : std::string("none"), c.city != nullptr ? c.city : "none");
    }
}

TEST_F(UnitCityMembershipTest, AStationedUnitLeavesByTheExitTileNearestItsTarget)
{
    CUnit* outside = AddUnit(9, 9);
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_EQ(outside->GetCityExitTile(9, 5, x, y), 0) << "no city to leave";
    EXPECT_EQ(x, -1);
    EXPECT_EQ(outside->GetMoveTargetTile(9, 5, x, y), 0);

    CUnit* stationed = AddUnit(5, 5);
    stationed->SetCity(m_City);
    // Whole-tile distances: ties keep the row-by-row order, so onto the
    // city itself the first tile around it wins.
    struct SCase { const char* name; int32_t targetX, targetY; int32_t x, y; };
    const SCase cases[] = {
        {"towards the south-east", 9, 9, 6, 6},
        {"towards the south-west", 1, 9, 4, 6},
        {"ordered onto its own city", 5, 5, 4, 4},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stationed->GetMoveTargetTile(c.targetX, c.targetY, x, y), 1);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    EXPECT_EQ(stationed->GetCityExitTile(9, 9, x, y), 1);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 6);

    stationed->SetCityGuardian(1);
    EXPECT_EQ(stationed->GetMoveTargetTile(9, 5, x, y), 0) << "a guardian never leaves";
}

// A guardian spawned for a city is stationed there at once, as a loaded
// game would have it, and carries the record's city-bound flag; without
// the city nothing happens.
TEST_F(UnitCityMembershipTest, ASpawnedGuardianIsStationedInItsCity)
{
    CUnit* guardian = AddUnit(5, 5);
    CEventData_SpawnUnit_CityGuardian(m_City->GetCityID(), "", SSpawnUnitFields{}, 1).FinishSpawnUnitEvent(guardian);
    EXPECT_EQ(m_City->CountStationedObjects(CCity::ANY_OWNER, false), 1);
    EXPECT_TRUE(guardian->IsCityGuardian());
    EXPECT_TRUE(guardian->IsInThisCity(m_City));

    CUnit* stray = AddUnit(9, 9);
    CEventData_SpawnUnit_CityGuardian(9999, "", SSpawnUnitFields{}, 1).FinishSpawnUnitEvent(stray);
    EXPECT_FALSE(stray->IsCityGuardian());
    EXPECT_EQ(m_City->CountStationedObjects(CCity::ANY_OWNER, false), 1);
}
