// A unit meeting cities and objects on its way, the tile tests of the
// nearest-tile searches, and road work on a tile.
#include "tests/game/City/CityWorldFixture.h"
#include "tests/game/Map/MapTestGrid.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Objects/UnitTilePredicates.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/World/World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Players 0 and 1; Home (2, 2) of player 0 and Market (10, 2) of player 1.
class UnitMapContactsTest : public CityMapWorldTest
{
protected:
    void SetUp() override
    {
        CityMapWorldTest::SetUp();
        // The players come before the cities because Found names an owner by index. Later cases
        // rely on these numbers: 0 is the unit's own side, 1 the foreign one.
        ASSERT_EQ(AddPlayer(), 0);
        ASSERT_EQ(AddPlayer(), 1);
        m_Home = Found(0, 2, 2, "Home");
        m_Market = Found(1, 10, 2, "Market");
        ASSERT_NE(m_Home, nullptr);
        ASSERT_NE(m_Market, nullptr);
    }

    void TearDown() override
    {
        // The grid goes last: the road test points the world's MapData at the map inside it, so
        // that map has to stay alive while the base tears the world down.
        CityMapWorldTest::TearDown();
        m_Grid.reset();
    }

    // A unit on the map and in the world's lists, which free it.
    CUnit* Place(int32_t owner, int32_t x, int32_t y)
    {
        auto* unit = new CUnit(nullptr, nullptr, nullptr);
        unit->SetKeepAlive(0);
        // Ids count up from 400, so no two units placed in one test share an id.
        unit->SetObjectID(m_NextId++);
        unit->SetOwner(owner);
        unit->SetSectorMapper(GetWorldSectorMapper());
        // The position is set before AddObject, so the unit already stands on its tile when the
        // mapper takes it in.
        unit->SetTilePosition(x, y, 0.0f, 0.0f, false);
        GetWorldSectorMapper()->AddObject(unit);
        unit->SetRegistered(true);
        m_World->AddUnit(unit);
        return unit;
    }

    // The city's tile object on its hub, borrowed (the city keeps it).
    CBasicGameObject* HubTile(const CCity* city)
    {
        std::vector<CBasicGameObject*> objects;
        m_Mapper->CollectObjectsAtTile(city->GetHubTileX(), city->GetHubTileY(), GAME_OBJECT_KIND_CITY_TILE,
                                       objects);
        CBasicGameObject* tile = objects.empty() ? nullptr : objects.front();
        // Each collected object comes with a reference of its own, so all are released, the
        // returned one too. The result is then good only while the city holds its tile; with
        // nothing on the hub it is null, which the callers assert against.
        for (CBasicGameObject* object : objects) {
            object->Release();
        }
        return tile;
    }

    // The unit's move ends on the tile.
    static void HeadFor(CUnit& unit, int32_t x, int32_t y) { unit.SetRoute(std::deque<CGridPoint>{{x, y}}); }

    CCity* m_Home = nullptr;     // the world's
    CCity* m_Market = nullptr;   // the world's
    std::unique_ptr<CTestGrid> m_Grid;
    int32_t m_NextId = 400;
};
} // namespace

// In the path search, 1 means the path may not go on over the tile and 0 that it may. From (6, 2)
// a goal at (14, 2) leads across Market at (10, 2) and is stopped, while a goal of (10, 2) itself
// is let through. The unit's own city never stops it here.
TEST_F(UnitMapContactsTest, APathStopsShortOfForeignCitiesItDoesNotHeadFor)
{
    CBasicGameObject* market = HubTile(m_Market);
    CBasicGameObject* home = HubTile(m_Home);
    ASSERT_NE(market, nullptr);
    ASSERT_NE(home, nullptr);
    struct SCase { const char* name; CBasicGameObject* tile; int32_t endX, endY; int answer; };
    const SCase cases[] = {
        {"a foreign city on the way", market, 14, 2, 1},
        {"the foreign city it heads for", market, 10, 2, 0},
        {"its own city on the way", home, 14, 2, 0},
        {"its own city as the goal, room to spare", home, 2, 2, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new unit, so the stopped state read below can only come from this one
        // call.
        CUnit* unit = Place(0, 6, 2);
        HeadFor(*unit, c.endX, c.endY);
        EXPECT_EQ(unit->OnMeetCityTile(c.tile, c.tile->GetPosition(), CMobileGameObject::COLLISION_PATH_SEARCH),
                  c.answer);
        EXPECT_EQ(unit->IsInteractionStopped(), c.answer != 0);
    }
}

// A foreign city as the goal passes the path search with 0, but the step into it is still answered
// with 1. So the route may end on the city while the unit stays on the tile beside it, in peace
// and in war alike.
TEST_F(UnitMapContactsTest, BeforeAStepIntoAForeignCityTheMoveEndsOrTheCityIsAttacked)
{
    CBasicGameObject* market = HubTile(m_Market);
    ASSERT_NE(market, nullptr);
    // At peace, heading for the city: the move stops beside it.
    CUnit* visitor = Place(0, 9, 2);
    HeadFor(*visitor, 10, 2);
    EXPECT_EQ(visitor->OnMeetCityTile(market, market->GetPosition(), CMobileGameObject::COLLISION_BEFORE_STEP), 1);
    EXPECT_TRUE(visitor->IsInteractionStopped());
    // At war: the unit attacks (no event centre here) and stops as well.
    ASSERT_EQ(m_World->GetPlayer(0)->RequestDeclareWarOn(1, 0), 1);
    CUnit* raider = Place(0, 9, 3);
    HeadFor(*raider, 10, 2);
    EXPECT_EQ(raider->OnMeetCityTile(market, market->GetPosition(), CMobileGameObject::COLLISION_BEFORE_STEP), 1);
    EXPECT_TRUE(raider->IsInteractionStopped());
    // A tile object without buildings is never met.
    EXPECT_EQ(raider->OnMeetCityTile(nullptr, market->GetPosition(), CMobileGameObject::COLLISION_BEFORE_STEP), 0);
}

// All tiles tested lie in row 5: x = 6 holds an own unit, 7 a foreign and an own one, 8 a
// destroyed foreign one, and 9 nothing.
TEST_F(UnitMapContactsTest, DestinationSearchesAcceptOwnObjectsAndRefuseForeignOnes)
{
    CUnit* unit = Place(0, 5, 5);
    Place(0, 6, 5);
    Place(1, 7, 5);
    Place(0, 7, 5);
    // The test does not take the destroyed unit off the mapper itself; its tile must count as
    // empty for all four searches.
    CUnit* dead = Place(1, 8, 5);
    dead->SetDestroyed(true, false);

    // These two differ only in their last two arguments, and x = 6 tells them apart: the first
    // accepts a tile with an own unit, the second does not. At x = 7 the own unit does not help,
    // since one foreign unit is enough for both to refuse.
    CIsTileValidDestinationCheckEmptyFunctor ownAllowed(unit, 1, 1, 1, 1);
    CIsTileValidDestinationCheckEmptyFunctor emptyOnly(unit, 1, 1, 0, 0);
    // This search ignores who stands on a tile; it still refuses a tile off the map, and every
    // tile when it has no unit.
    CIsTileValidDestinationFunctor anyTile(unit, 0);
    CIsTileValidForMoveOutOfTerritoryFunctor moveOut(unit, 0);
    struct SCase { const char* name; int32_t x; bool ownAllowed, emptyOnly, any, moveOut; };
    const SCase cases[] = {
        {"empty", 9, true, true, true, true},
        {"own unit", 6, true, false, true, true},
        {"a foreign unit among own", 7, false, false, true, false},
        {"a destroyed foreign unit", 8, true, true, true, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ownAllowed.TestTile(c.x, 5), c.ownAllowed);
        EXPECT_EQ(emptyOnly.TestTile(c.x, 5), c.emptyOnly);
        EXPECT_EQ(anyTile.TestTile(c.x, 5), c.any);
        EXPECT_EQ(moveOut.TestTile(c.x, 5), c.moveOut);
    }
    EXPECT_FALSE(anyTile.TestTile(-1, 5)) << "off the map";
    EXPECT_TRUE(ownAllowed.m_FindBest);
    EXPECT_FALSE(moveOut.m_FindBest);
    CIsTileValidDestinationFunctor none(nullptr, 0);
    EXPECT_FALSE(none.TestTile(9, 5)) << "without a unit";
}

TEST_F(UnitMapContactsTest, RoadWorkLaysTheRoadOnceTheWorkIsDone)
{
    m_Grid = std::make_unique<CTestGrid>();
    m_Grid->Build(std::vector<std::string>(16, std::string(16, 'L')));
    // MapData is assigned directly, so the reference that goes with it is added by hand first. The
    // map itself remains part of m_Grid.
    m_Grid->Map().AddRef();
    m_World->MapData = &m_Grid->Map();
    CUnit* worker = Place(0, 5, 5);
    // Starting from a known 8 makes any move spent by the work visible in the last check.
    worker->SetMovesLeft(8);
    ASSERT_EQ(m_World->TileHasRoad(5, 5), 0);
    // Open land asks for no work: the road is there at once.
    worker->StartRoadWork();
    EXPECT_EQ(m_World->TileHasRoad(5, 5), 1);
    EXPECT_EQ(worker->GetWorkOrder(), CUnit::WORK_NONE);
    EXPECT_EQ(worker->GetAnimationStatus(), 0);
    worker->DoTileWork();
    EXPECT_EQ(worker->GetMovesLeft(), 8) << "no work order: no moves spent";
}

// The search and the step are asked separately because their answers can differ. A neighbour's
// improvement as the goal gives 0 and then 1: the path may end there, but the step is stopped. An
// enemy city's improvement gives 1 and then 0.
TEST_F(UnitMapContactsTest, AnotherOwnersImprovementStopsThePathUnlessAnEnemyLeftItUnguarded)
{
    SmartPtr<CImprovement> free(MakeImprovement(901));
    free->SetOwner(1);
    free->SetTilePosition(6, 5, 0.0f, 0.0f, false);
    SmartPtr<CImprovement> ofCity(MakeImprovement(902));
    ofCity->SetOwner(1);
    ofCity->SetTilePosition(6, 6, 0.0f, 0.0f, false);
    // The link to Market is what sets this improvement apart from the first one; in war it alone
    // still stops the path search.
    ofCity->SetOwnerCity(m_Market->GetCityID());
    SmartPtr<CImprovement> own(MakeImprovement(903));
    own->SetOwner(0);
    own->SetTilePosition(6, 7, 0.0f, 0.0f, false);

    struct SCase { const char* name; CImprovement* improvement; bool war; bool atTarget; int search; int step; };
    const SCase cases[] = {
        {"its own", own.Get(), false, false, 0, 0},
        {"a neighbour's, on the way", free.Get(), false, false, 1, 1},
        {"a neighbour's, the goal", free.Get(), false, true, 0, 1},
        // War, once declared, stays for the cases below.
        {"an enemy's, on the way", free.Get(), true, false, 0, 0},
        {"an enemy city's, on the way", ofCity.Get(), true, false, 1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayer* owner = m_World->GetPlayer(0);
        // The fourth case declares the war; the fifth finds it already on and skips the request.
        if (c.war && !owner->IsAtWarWith(1)) {
            ASSERT_EQ(owner->RequestDeclareWarOn(1, 0), 1);
        }
        CUnit* unit = Place(0, 4, c.improvement->GetTileY());
        // The improvement stands at x = 6 and the unit at x = 4, so a goal of 6 ends on it and a
        // goal of 9 leads past it.
        HeadFor(*unit, c.atTarget ? 6 : 9, c.improvement->GetTileY());
        const SVector3& at = c.improvement->GetPosition();
        EXPECT_EQ(unit->OnMeetImprovement(c.improvement, at, CMobileGameObject::COLLISION_PATH_SEARCH), c.search);
        EXPECT_EQ(unit->OnMeetImprovement(c.improvement, at, CMobileGameObject::COLLISION_BEFORE_STEP), c.step);
    }
}

// The search answers 1 when the group is the goal, whoever owns it, and 0 when the path only
// passes. Before the step it is ownership and goal together that count: only the unit's own group,
// headed for, gives 0.
TEST_F(UnitMapContactsTest, AGroupObjectStopsThePathAtItAndTakesTheUnitInOnArrival)
{
    SmartPtr<CSelectableObject> ownGroup(new CSelectableObject());
    ownGroup->SetOwner(0);
    ownGroup->SetTilePosition(6, 5, 0.0f, 0.0f, false);
    SmartPtr<CSelectableObject> foreignGroup(new CSelectableObject());
    foreignGroup->SetOwner(1);
    foreignGroup->SetTilePosition(6, 6, 0.0f, 0.0f, false);

    struct SCase { const char* name; CSelectableObject* group; bool atTarget; int search; int step; };
    const SCase cases[] = {
        {"passed on the way", ownGroup.Get(), false, 0, 1},
        {"its own, the goal", ownGroup.Get(), true, 1, 0},
        {"another owner's, the goal", foreignGroup.Get(), true, 1, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CUnit* unit = Place(0, 4, c.group->GetTileY());
        HeadFor(*unit, c.atTarget ? 6 : 9, c.group->GetTileY());
        const SVector3& at = c.group->GetPosition();
        EXPECT_EQ(unit->InteractWithGroupObject(c.group, at, CMobileGameObject::COLLISION_PATH_SEARCH), c.search);
        EXPECT_EQ(unit->InteractWithGroupObject(c.group, at, CMobileGameObject::COLLISION_BEFORE_STEP), c.step);
    }
    // This unit already stands on the group's tile, as it would at the end of its move; the
    // arrival call is what puts it into the group.
    CUnit* joining = Place(0, 6, 5);
    EXPECT_EQ(joining->InteractWithGroupObject(ownGroup.Get(), ownGroup->GetPosition(),
                                               CMobileGameObject::COLLISION_ARRIVAL),
              1);
    EXPECT_EQ(ownGroup->GetGroupedObjectCount(), 1u);
    // The group now holds the unit. Its links are cut by hand while both still exist, before the
    // local pointer lets the group go.
    ownGroup->DropObjectLinks();
}
