/*
 * Tests how a city treats the units grouped at its hub: which tile one leaves by, how many armies
 * an ejection forms, and which units the city finds or accepts as its own. The fixture wires a
 * hub, a city and two players by hand on a small terrain map, and its unit helper files each unit
 * on the shared sector mapper. The tests then call the city directly and check its return values,
 * so no turn has to run.
 */
#include "game/City/City.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/CityTileObject.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/World/IGameContext.h"

#include "tests/game/City/CityTestDoubles.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/Player/ScopedAbilityTypes.h"
#include "tests/game/World/TerrainWorldFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A 16 x 16 land map with a city of player 0 whose hub stands on (4, 6),
// and units of the test on the map's sector mapper.
class CityStationedUnitsTest : public TerrainWorld
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base method only returns from that method, so the fatal-failure
        // check after it keeps this setup from going on with a half-made world.
        TerrainWorld::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 0);
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 1);
        RegisterCityTileObjectFactory();
        hub->SetOwner(0);
        hub->SetName("Emberfall");
        hub->SetTilePosition(4, 6, 0.0f, 0.0f, false);
        city = SmartPtr<CCity>(new CCity(3));
        city->SetCityHub(hub.Get());
    }
    void TearDown() override
    {
        // Units come off the mapper and out of the hub's group while they are still alive;
        // clearing the vector first would leave both to work on units the fixture had let go.
        for (const UnitPtr<CUnit>& unit : m_Units) {
            GetWorldSectorMapper()->RemoveObject(unit.get());
        }
        hub->RemoveAllGroupedObjects();
        city = SmartPtr<CCity>();
        m_Units.clear();
        SetGameContext(nullptr);
        TerrainWorld::TearDown();
    }

    // A land unit of the owner on the tile, filed on the map; stationed
    // units stand on the hub's tile and are grouped at the hub.
    CUnit* AddUnit(int32_t owner, int32_t x, int32_t y, bool stationed)
    {
        UnitPtr<CUnit> unit(new CUnit(nullptr, nullptr, nullptr));
        unit->SetOwner(owner);
        // The vector does not shrink during a test, so ids run 100, 101, 102 without repeats.
        unit->SetObjectID(100 + int32_t(m_Units.size()));
        unit->SetSectorMapper(GetWorldSectorMapper());
        unit->SetTilePosition(x, y, 0.0f, 0.0f, false);
        unit->SetRegistered(true);
        GetWorldSectorMapper()->AddObject(unit.get());
        if (stationed) {
            hub->SetGrouped({unit.get()});
        }
        m_Units.push_back(std::move(unit));
        // The pointer is borrowed: the vector keeps the unit until TearDown, and its growth moves
        // the handles, not the units.
        return m_Units.back().get();
    }

    SmartPtr<CTestHub> hub{new CTestHub()};
    SmartPtr<CCity> city;
    std::vector<UnitPtr<CUnit>> m_Units;
};

// Networked and not host together make this machine one that does not decide.
class CClientContext : public IGameContext
{
public:
    int32_t GetGameType() const override { return GAME_NETWORKED; }
    bool IsHost() const override { return false; }
};
} // namespace

TEST_F(CityStationedUnitsTest, ExitTileIsTheNearestFreeTileBesideTheCityTowardsTheTarget)
{
    CUnit* leaving = AddUnit(0, 4, 6, true);
    // For target (8, 6) the tiles (5, 5), (5, 6) and (5, 7) lie 3.16, 3 and 3.16 away, all
    // truncated to 3, so the upper row wins with (5, 5); when that tile is barred, (5, 6) follows.
    struct SCase { const char* name; int32_t targetX, targetY; bool water; bool foreign; int32_t noForeign;
                   int32_t x, y; int32_t movement = 0; };
    // Distances are whole tiles (the Euclidean distance truncated); ties
    // keep the row-by-row order.
    const SCase cases[] = {
        {"towards the hub", -1, -1, false, false, 1, 3, 5},
        {"towards the target", 8, 6, false, false, 1, 5, 5},
        {"water is passed over", 8, 6, true, false, 1, 5, 6},
        {"a boat leaves by the water", 8, 6, true, false, 1, 5, 5, 1},
        {"a foreign unit keeps it out", 8, 6, false, true, 1, 5, 6},
        {"unless foreign units are allowed", 8, 6, false, true, 0, 5, 5},
        {"far side of the target", 0, 0, false, false, 1, 3, 5},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Refilled on every pass, so water from one case does not reach the next.
        Fill(5, 5, 5, 5, c.water ? "Submerged" : "Land");
        CUnit* stranger = c.foreign ? AddUnit(1, 5, 5, false) : nullptr;
        leaving->SetMovementType(c.movement);
        int32_t x = -1;
        int32_t y = -1;
        city->FindExitTile(x, y, leaving, c.targetX, c.targetY, c.noForeign);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        if (stranger != nullptr) {
            // Taken off the map so the next case finds (5, 5) free again; the object itself stays
            // in the fixture's vector.
            GetWorldSectorMapper()->RemoveObject(stranger);
            stranger->SetDestroyed(true, false);
        }
    }
    int32_t x = -1;
    int32_t y = -1;
    city->FindExitTile(x, y, nullptr, 8, 6, 1);
    EXPECT_EQ(x, 4) << "without a unit the hub's tile";
    EXPECT_EQ(y, 6);
}

TEST_F(CityStationedUnitsTest, EjectionFormsGroupsOfTheArmySizeAndLeavesGuardians)
{
    CScopedAbilityTypes abilities{"A_MaxArmySize"};
    // The size counts the leader too.
    m_World->GetPlayer(0)->AdjustAbility("A_MaxArmySize", 3.0f);
    for (int32_t i = 0; i < 5; ++i) {
        AddUnit(0, 4, 6, true);
    }
    AddUnit(0, 4, 6, true)->SetCityGuardian(1);
    // A leader and two more, then the remaining two.
    EXPECT_EQ(city->EjectStationedUnits(), 2);

    CClientContext client;
    SetGameContext(&client);
    EXPECT_EQ(city->EjectStationedUnits(), 0) << "only the deciding machine sends units out";
}

TEST_F(CityStationedUnitsTest, FindsConsumesAndRecognisesItsUnits)
{
    CUnit* own = AddUnit(0, 4, 6, true);
    CUnit* visitor = AddUnit(1, 4, 6, true);
    // Both units are grouped at the hub, but just this one is linked to the city. The visitor is
    // therefore not recognised as stationed, yet the search by player still finds it.
    own->SetCity(city.Get());
    EXPECT_TRUE(city->IsUnitStationedHere(own));
    EXPECT_FALSE(city->IsUnitStationedHere(visitor));
    EXPECT_FALSE(city->IsUnitStationedHere(nullptr));
    EXPECT_FALSE(city->IsSovereignStationedHere());

    SmartPtr<CUnit> found;
    found.Attach(city->FindUnitForPlayer(1));
    EXPECT_EQ(found.Get(), visitor);
    found.Attach(city->FindUnitForPlayer(2));
    EXPECT_EQ(found.Get(), nullptr);

    EXPECT_EQ(city->ConsumeStationedUnitOfType("Swordsmen"), 0) << "units of no type are never consumed";
    // The test made this link itself, so it undoes it before TearDown lets the city go.
    own->SetCity(nullptr);
}
