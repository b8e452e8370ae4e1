/*
 * Checks how a sector mapper files game objects by tile and answers questions about them: who
 * watches a tile, what the mouse picks, who holds it, which yield badge it shows. Tests on the
 * small fixture place objects through SetTilePosition, which files them with the mapper, then call
 * the mapper and compare its answers and often the objects' reference counts. Move events go from
 * the mapper through the game event centre's queue to recording listeners. The road and yield
 * tests use a live world's own mapper instead. Event centre, listener maker, scene sink and local
 * player index are shared state, so whoever changes one puts it back.
 */
#include "game/Objects/OrvaneSectorMapper.h"

#include "engine/Core/Event.h"
#include "engine/Core/EventListener.h"
#include "engine/Core/SmartPtr.h"
#include "engine/TerritoryGrid.h"
#include "tests/engine/TerritoryTestSupport.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Events/EventData_OnMoveIntoTile.h"
#include "game/Events/GameEventCenter.h"
#include "tests/engine/BasicGameObjectTestDoubles.h"
#include "tests/engine/Core/TestLog.h"
#include "game/Objects/UnitListenerHook.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Shell/GameGlobals.h"
#include "tests/engine/RecordingSceneSink.h"
#include "tests/game/City/CityTestDoubles.h"
#include "tests/game/Map/MapTestGrid.h"
#include "tests/game/Objects/ObjectsTestWorld.h"
#include "tests/game/Player/ScopedAbilityTypes.h"
#include "tests/game/World/LiveWorldTest.h"
#include "tests/game/hud/LiveWorldHudTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t LOCAL_PLAYER = 0;

// An 8 x 8 world map of 100-unit tiles in 2 x 2 sectors of 4 x 4 tiles,
// with the program's world and the local player 0.
class COrvaneSectorMapperTest : public ::testing::Test
{
protected:
    COrvaneSectorMapperTest() : m_Players(LOCAL_PLAYER, {LOCAL_PLAYER}) {}

    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs on a mapper without
        // its tiles.
        ASSERT_EQ(m_Mapper.Initialize(100, 100, 4, 4, 2, 2), S_OK);
        // Two quadrants per axis make each quadrant 50 units wide; the quadrant tests take their
        // coordinates from this.
        m_Mapper.SetQuadrantDivision(2, 2);
    }

    // Returns an object held three times: by the returned pointer and by two filings in the
    // mapper. The tests that expect a count of 3 rely on this. When the pointer goes, the filings
    // still keep the object on its tile.
    SmartPtr<CTestSelectable> Place(int32_t kind, int32_t owner, int32_t x, int32_t y)
    {
        SmartPtr<CTestSelectable> object(new CTestSelectable(kind, owner));
        // The mapper has to be set before the position, because setting the position is what files
        // the object with it.
        object->SetSectorMapper(&m_Mapper);
        object->SetTilePosition(x, y, 0.0f, 0.0f, false);
        return object;
    }

    // A unit of the world's list on the mapper; the world and the mapper hold it.
    CUnit* PlaceUnit(int32_t owner, int32_t x, int32_t y, COrvaneSectorMapper* mapper = nullptr)
    {
        // The id is raised before use, so the first unit gets 101 and no two units of a test share
        // an id.
        CUnit* unit = m_World.AddUnit(++m_LastUnitId, owner);
        unit->SetSectorMapper(mapper != nullptr ? mapper : &m_Mapper);
        unit->SetTilePosition(x, y, 0.0f, 0.0f, false);
        // The caller gets a plain pointer without a reference of its own, so it must not release
        // it.
        return unit;
    }

    // Fog levels for the local player: in sight, or explored and left.
    void See(int32_t x, int32_t y) { m_Mapper.GetVisibilityGrid()->AddSightSource(x, y, 1.0f, LOCAL_PLAYER, 900); }
    void Explore(int32_t x, int32_t y)
    {
        // Adding a source and taking the same one back leaves the tile explored but out of sight.
        // The removal repeats the tile, player and last number of the add, and that number differs
        // from the one in See.
        m_Mapper.GetVisibilityGrid()->AddSightSource(x, y, 1.0f, LOCAL_PLAYER, 901);
        m_Mapper.GetVisibilityGrid()->RemoveSightSource(x, y, LOCAL_PLAYER, 901);
    }

    // The mapper outlives the world: the units it files go with its release.
    COrvaneSectorMapper m_Mapper;
    // Members are destroyed in reverse order of declaration, so this has to stay below m_Mapper
    // for the world to go first.
    CScopedTestWorld m_World;
    CInstalledPlayerQueries m_Players;
    int32_t m_LastUnitId = 100;
};

// One move event as a listener saw it. The object pointer holds no reference, so it may be
// compared only while the test itself keeps the object alive.
struct SMoveDelivery
{
    std::string listener;
    int32_t column;
    int32_t row;
    CBasicGameObject* object;
};

// Appends each move it hears to a list owned elsewhere. The list is held by reference and must
// outlive the listener.
class CMoveListener : public CEventListener
{
public:
    CMoveListener(const char* name, std::vector<SMoveDelivery>& deliveries)
        : CEventListener(name)
        , m_Name(name)
        , m_Deliveries(deliveries)
    {
    }

    void OnEvent(CEvent& event) override
    {
        // The cast gives null for a payload of another type and for no payload at all; such an
        // event is not recorded but is still marked as succeeded below.
        const auto* record = dynamic_cast<const CEventData_OnMoveIntoTile*>(event.GetPayload());
        if (record != nullptr) {
            m_Deliveries.push_back({m_Name, record->GetColumn(), record->GetRow(), record->GetObject()});
        }
        event.MarkSucceeded();
    }

private:
    std::string m_Name;
    std::vector<SMoveDelivery>& m_Deliveries;
};

// The game event centre, with units' listeners made as move listeners that
// record into s_Deliveries.
class CScopedMoveListeners
{
public:
    // Old deliveries are dropped first, since the list is static and would otherwise carry over
    // from an earlier test. The maker is installed last, when there is a centre for its listeners.
    CScopedMoveListeners()
    {
        s_Deliveries.clear();
        CreateGameEventCenter();
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        SetUnitListenerMaker(&Make);
    }
    ~CScopedMoveListeners()
    {
        // The maker is taken out before the centre goes, so no further recording listener can be
        // made for a centre that is being destroyed.
        SetUnitListenerMaker(nullptr);
        DestroyGameEventCenter();
    }
    // A copy would destroy the one shared centre a second time, so copying is ruled out.
    CScopedMoveListeners(const CScopedMoveListeners&) = delete;
    CScopedMoveListeners& operator=(const CScopedMoveListeners&) = delete;

    // The unit's listener id, after making its listener.
    static int32_t Listen(CUnit* unit)
    {
        EXPECT_EQ(unit->CreateListener(), 1);
        return int32_t(unit->GetListenerId());
    }

    // Static because the maker is a plain function pointer: Make has no object to reach the list
    // through.
    static inline std::vector<SMoveDelivery> s_Deliveries;

private:
    static CEventListener* Make(const char* name, CUnit*) { return new CMoveListener(name, s_Deliveries); }
};

// A tile may have no set at all, which counts as not watched, so callers can ask about tiles that
// no one has ever watched.
bool IsWatched(COrvaneSectorMapper& mapper, int32_t x, int32_t y, int32_t listener)
{
    const std::set<int32_t>* set = mapper.GetTileSet(x, y);
    return set != nullptr && set->count(listener) != 0;
}
}

TEST_F(COrvaneSectorMapperTest, WatchedAreaIsTheCircleInsideTheMap)
{
    // The tiles follow dx*dx + dy*dy <= radius*radius. For radius 2 round (3, 3), tile (4, 4)
    // gives 1 + 1 = 2 and is in, (2, 5) gives 1 + 4 = 5 and is out, and so is (5, 5) with 8.
    struct SCase { const char* name; int32_t x; int32_t y; int32_t radius; std::vector<CGridPoint> in; std::vector<CGridPoint> out; };
    const SCase cases[] = {
        {"radius 0 is the own tile", 3, 3, 0, {{3, 3}}, {{4, 3}, {3, 4}, {2, 2}}},
        {"radius 2 leaves the corners", 3, 3, 2, {{5, 3}, {3, 1}, {4, 4}, {3, 5}}, {{5, 5}, {1, 1}, {6, 3}, {2, 5}}},
        {"clipped at the map corner", 0, 0, 1, {{0, 0}, {1, 0}, {0, 1}}, {{1, 1}}},
    };
    CScopedMoveListeners listeners;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Units of earlier cases stay on the map. That does no harm, as every check asks for the
        // listener id of this case's unit.
        CUnit* unit = PlaceUnit(0, c.x, c.y);
        const int32_t listener = CScopedMoveListeners::Listen(unit);
        m_Mapper.AddTileListener(unit, c.radius);
        for (const CGridPoint& tile : c.in) {
            EXPECT_TRUE(IsWatched(m_Mapper, tile.m_X, tile.m_Y, listener)) << tile.m_X << "," << tile.m_Y;
        }
        for (const CGridPoint& tile : c.out) {
            EXPECT_FALSE(IsWatched(m_Mapper, tile.m_X, tile.m_Y, listener)) << tile.m_X << "," << tile.m_Y;
        }
        // The removal walks the same circle as the add, so it needs the same radius to reach each
        // tile that was filed.
        m_Mapper.RemoveTileListener(unit, c.radius);
        for (const CGridPoint& tile : c.in) {
            EXPECT_FALSE(IsWatched(m_Mapper, tile.m_X, tile.m_Y, listener));
        }
    }
}

TEST_F(COrvaneSectorMapperTest, ResizingMovesTheWatchedEdge)
{
    CScopedMoveListeners listeners;
    CUnit* unit = PlaceUnit(0, 4, 4);
    const int32_t listener = CScopedMoveListeners::Listen(unit);
    m_Mapper.ResizeTileListener(unit, 0, 1);   // no sets yet: a plain add
    EXPECT_TRUE(IsWatched(m_Mapper, 5, 4, listener));
    // The arguments are the old radius, then the new one. From column 4 a radius of 3 reaches
    // column 7, the last of the map.
    m_Mapper.ResizeTileListener(unit, 1, 3);
    EXPECT_TRUE(IsWatched(m_Mapper, 7, 4, listener));
    // Shrinking has to drop the tiles between the two circles and keep the inner ones: columns 7
    // and 6 go, 5 and the unit's own column 4 stay.
    m_Mapper.ResizeTileListener(unit, 3, 1);
    EXPECT_FALSE(IsWatched(m_Mapper, 7, 4, listener));
    EXPECT_FALSE(IsWatched(m_Mapper, 6, 4, listener));
    EXPECT_TRUE(IsWatched(m_Mapper, 5, 4, listener));
    EXPECT_TRUE(IsWatched(m_Mapper, 4, 4, listener));
}

TEST_F(COrvaneSectorMapperTest, OnlyUnitsWithAListenerWatch)
{
    CScopedMoveListeners listeners;
    SmartPtr<CTestSelectable> hut = Place(GAME_OBJECT_KIND_GOODIE_HUT, 0, 2, 2);
    CUnit* unit = PlaceUnit(0, 2, 2);
    m_Mapper.AddTileListener(hut.Get(), 1);
    m_Mapper.AddTileListener(unit, 1);   // no listener made: -1 must not be filed
    // Null rather than an empty set: neither refused call may even create a set for the tile.
    EXPECT_EQ(m_Mapper.GetTileSet(2, 2), nullptr);
    const int32_t listener = CScopedMoveListeners::Listen(unit);
    // The same call as before now files the unit, so it was the lacking listener that kept it out
    // and not the tile or the radius.
    m_Mapper.AddTileListener(unit, 1);
    EXPECT_TRUE(IsWatched(m_Mapper, 2, 2, listener));
}

TEST_F(COrvaneSectorMapperTest, UnitEnteringAWatchedTileReachesEachWatcher)
{
    // Mover and building are declared outside the block below so that they outlive the event
    // centre, and the mover's count can be read after the queued records are gone.
    SmartPtr<CTestSelectable> mover = Place(GAME_OBJECT_KIND_UNIT, 2, 6, 6);
    SmartPtr<CTestSelectable> building = Place(GAME_OBJECT_KIND_IMPROVEMENT, 2, 6, 6);
    {
        // The records hold the mover until the centre goes with them.
        CScopedMoveListeners listeners;
        CGameEventCenter* centre = GetGameEventCenter();
        ASSERT_NE(centre, nullptr);
        std::vector<SMoveDelivery>& deliveries = CScopedMoveListeners::s_Deliveries;
        // Both watchers are placed before either one watches, so their own arrivals add nothing to
        // the deliveries counted below.
        CUnit* watcherA = PlaceUnit(0, 2, 2);
        CUnit* watcherB = PlaceUnit(1, 3, 2);
        CScopedMoveListeners::Listen(watcherA);
        CScopedMoveListeners::Listen(watcherB);
        m_Mapper.AddTileListener(watcherA, 1);
        m_Mapper.AddTileListener(watcherB, 1);

        // Watcher A at (2, 2) reaches (3, 2) with radius 1, and watcher B stands on it, so this
        // single entry should give two deliveries. The three calls after it should give none.
        m_Mapper.OnObjectEnteredTile(3, 2, mover.Get());      // both watch (3, 2)
        m_Mapper.OnObjectEnteredTile(1, 1, mover.Get());      // neither: diagonal of A's radius 1 is out
        m_Mapper.OnObjectEnteredTile(3, 2, building.Get());   // not a unit
        m_Mapper.OnObjectEnteredTile(-1, 3, mover.Get());     // off the map
        EXPECT_TRUE(deliveries.empty());   // delivered on a later tick, not when posted
        centre->ProcessQueue();
        // Fatal on purpose: the last check of the block indexes the first two deliveries and must
        // not run on a shorter list.
        ASSERT_EQ(deliveries.size(), 2u);
        for (const SMoveDelivery& delivery : deliveries) {
            EXPECT_EQ(delivery.column, 3);
            EXPECT_EQ(delivery.row, 2);
            EXPECT_EQ(delivery.object, mover.Get());
        }
        // Two deliveries alone could also be one watcher told twice; different names show that
        // each watcher heard it once.
        EXPECT_NE(deliveries[0].listener, deliveries[1].listener);
    }
    EXPECT_EQ(mover->GetRefCount(), 3);   // the test's and the two filings: records gave theirs back
}

TEST_F(COrvaneSectorMapperTest, PickableFollowsFogAndKind)
{
    struct SCase { const char* name; int32_t kind; int fog; bool shown; };   // fog 0 seen, 1 explored, 2 unexplored
    const SCase cases[] = {
        {"unit in sight", GAME_OBJECT_KIND_UNIT, 0, true},
        {"unit under explored fog", GAME_OBJECT_KIND_UNIT, 1, false},
        {"hut under explored fog", GAME_OBJECT_KIND_GOODIE_HUT, 1, true},
        {"hut unexplored", GAME_OBJECT_KIND_GOODIE_HUT, 2, false},
        {"forest in sight is mouse-ignored", GAME_OBJECT_KIND_FOREST, 0, false},
    };
    int32_t column = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Tiles two apart so that each sight square stays on its own column.
        const int32_t x = column;
        column += 3;
        if (x > 7) {
            break;
        }
        // The object is filed while its tile is still unexplored and the fog is lifted afterwards,
        // so the answer has to come from the fog at the time of the question.
        SmartPtr<CTestSelectable> object = Place(c.kind, 1, x, 6);
        if (c.fog == 0) {
            See(x, 6);
        } else if (c.fog == 1) {
            Explore(x, 6);
        }
        EXPECT_EQ(m_Mapper.IsObjectShownToLocalPlayer(object.Get()), c.shown);
    }
    // A null object is accepted and simply counts as not shown.
    EXPECT_FALSE(m_Mapper.IsObjectShownToLocalPlayer(nullptr));
}

TEST_F(COrvaneSectorMapperTest, PickableEdgeCasesUnderExploredFog)
{
    SmartPtr<CTestSelectable> hut = Place(GAME_OBJECT_KIND_GOODIE_HUT, 1, 5, 5);
    SmartPtr<CTestSelectable> unit = Place(GAME_OBJECT_KIND_UNIT, 1, 5, 5);
    Explore(5, 5);
    // The unit ranks first but cannot be seen: the hut is the pick.
    CBasicGameObject* pick = m_Mapper.UpdateMouseHit(SMapPosition{550.0f, 550.0f, 0.0f});
    EXPECT_EQ(pick, hut.Get());
    if (pick != nullptr) {
        // UpdateMouseHit hands its result over with a reference, which the caller has to give
        // back.
        pick->Release();
    }
    // The unit was looked at and passed over; its count shows that no reference to it was kept on
    // the way.
    EXPECT_EQ(unit->GetRefCount(), 3);
}

TEST_F(COrvaneSectorMapperTest, MouseHitPrefersTheKindPriority)
{
    // The building is filed first, so picking the unit shows that kind decides here and not the
    // order of arrival.
    SmartPtr<CTestSelectable> building = Place(GAME_OBJECT_KIND_IMPROVEMENT, 1, 1, 1);
    SmartPtr<CTestSelectable> unit = Place(GAME_OBJECT_KIND_UNIT, 1, 1, 1);
    See(1, 1);
    CBasicGameObject* pick = m_Mapper.UpdateMouseHit(SMapPosition{150.0f, 150.0f, 0.0f});
    EXPECT_EQ(pick, unit.Get());
    // Stops the test before the Release below would go through a null pointer.
    ASSERT_NE(pick, nullptr);
    pick->Release();
    EXPECT_EQ(unit->GetRefCount(), 3);
    // The loser of the choice is checked as well as the winner, so a reference leaked on either
    // side shows up.
    EXPECT_EQ(building->GetRefCount(), 3);

    // One object alone, unseen: nothing.
    SmartPtr<CTestSelectable> alone = Place(GAME_OBJECT_KIND_UNIT, 1, 7, 7);
    // Being the single candidate does not help: tile (7, 7) was never seen, and the fog test
    // applies to a lone object too.
    EXPECT_EQ(m_Mapper.UpdateMouseHit(SMapPosition{750.0f, 750.0f, 0.0f}), nullptr);
    EXPECT_EQ(alone->GetRefCount(), 3);
}

TEST_F(COrvaneSectorMapperTest, MouseHitTakesTheUnitOverItsCityTileAndTheHutOverTheWildlands)
{
    struct SCase
    {
        const char* name;
        int32_t first;    // placed first
        int32_t second;
        int32_t picked;   // 0 first, 1 second
        // Each case has a column of its own, because the filings keep the objects of earlier cases
        // on their tiles after the smart pointers are gone.
        int32_t x;
    };
    const SCase cases[] = {
        {"city tile, then unit", GAME_OBJECT_KIND_CITY_TILE, GAME_OBJECT_KIND_UNIT, 1, 1},
        {"unit, then city tile", GAME_OBJECT_KIND_UNIT, GAME_OBJECT_KIND_CITY_TILE, 0, 3},
        {"wildlands tile, then hut", GAME_OBJECT_KIND_WILDLANDS_TILE, GAME_OBJECT_KIND_GOODIE_HUT, 1, 5},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CTestSelectable> first = Place(c.first, 1, c.x, 1);
        SmartPtr<CTestSelectable> second = Place(c.second, 1, c.x, 1);
        See(c.x, 1);
        // The middle of the tile: column 3 gives 3 * 100 + 50 = 350.
        CBasicGameObject* pick = m_Mapper.UpdateMouseHit(SMapPosition{float(c.x) * 100.0f + 50.0f, 150.0f, 0.0f});
        EXPECT_EQ(pick, c.picked == 0 ? first.Get() : second.Get());
        if (pick != nullptr) {
            pick->Release();
        }
    }
}

TEST_F(COrvaneSectorMapperTest, HoverCyclesThroughAStack)
{
    See(2, 2);
    std::vector<SmartPtr<CTestSelectable>> units;
    for (int i = 0; i < 3; ++i) {
        units.push_back(Place(GAME_OBJECT_KIND_UNIT, 1, 2, 2));
    }
    const SMapPosition position{250.0f, 250.0f, 0.0f};
    struct SCase { int selected; int expected; };   // selected -1: none
    // The pick is the unit after the selected one, in order of placing and wrapping at the end: 0
    // gives 1, 2 gives 0 again. With none selected the first unit is taken.
    const SCase cases[] = {{-1, 0}, {0, 1}, {1, 2}, {2, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.selected);
        for (int i = 0; i < 3; ++i) {
            // Writes the flag on all three units, which also clears the selection left by the case
            // before.
            units[size_t(i)]->WriteFlag(CBasicGameObject::FLAG_SELECTED, i == c.selected);
        }
        EXPECT_EQ(m_Mapper.UpdateHoverPick(position, 0, false), units[size_t(c.expected)].Get());
    }
    // Stack, sight and position are as before; the last argument alone turns the answer into no
    // pick.
    EXPECT_EQ(m_Mapper.UpdateHoverPick(position, 0, true), nullptr);
}

// The world's own sector mapper, whose tiles carry the world's stack markers.
TEST_F(COrvaneSectorMapperTest, StackShowsTheSelectedUnitAndCountsTheRest)
{
    CRecordingSceneSink sink;
    // Installed before the mapper and its markers exist, so that their creation is recorded too.
    SetSceneSink(&sink);
    COrvaneSectorMapper* mapper = CreateWorldSectorMapper(100, 4, 2, 2);
    ASSERT_NE(mapper, nullptr);
    CUnit* first = PlaceUnit(1, 4, 4, mapper);
    CUnit* second = PlaceUnit(2, 4, 4, mapper);
    // The units' own arrivals queue their tiles: those are worked off first.
    mapper->ProcessQueuedTiles(nullptr);
    second->WriteFlag(CBasicGameObject::FLAG_SELECTED, true);
    mapper->QueueTileForStackUpdate(4, 4);
    mapper->QueueTileForStackUpdate(4, 4);
    mapper->QueueTileForStackUpdate(9, 4);   // off the map
    // The tile queued twice is held once, and column 9 of an 8-column map is dropped, leaving one
    // entry.
    EXPECT_EQ(mapper->GetQueuedTileCount(), 1);
    mapper->ProcessQueuedTiles(nullptr);
    EXPECT_EQ(mapper->GetQueuedTileCount(), 0);
    // The selected unit is shown although it came second; the other one is hidden beneath it.
    EXPECT_TRUE(second->IsShowRequested());
    EXPECT_TRUE(first->IsHideRequested());
    // Two units under the shown unit's owner (-1 would give none).
    EXPECT_EQ(m_World->TileMarkers.count({4, 4}), 1u);
    EXPECT_EQ(sink.CallsStartingWith("Create HUD_MARKER StackMarker 4,4|HUD_UnitStack_2.png|").size(), 1u);

    // A unit in transit leaves the stack and is shown: one left, no marker.
    second->SetInTransit(1);
    // The last pass emptied the queue, so the tile is queued again to have its stack counted
    // afresh.
    mapper->QueueTileForStackUpdate(4, 4);
    mapper->ProcessQueuedTiles(nullptr);
    EXPECT_EQ(m_World->TileMarkers.count({4, 4}), 0u);
    // Exactly one release: the marker is taken down once, not merely forgotten by the world's
    // table.
    EXPECT_EQ(sink.CallsStartingWith("Release StackMarker 4,4").size(), 1u);
    EXPECT_TRUE(first->IsShowRequested());
    EXPECT_TRUE(second->IsShowRequested());
    EXPECT_EQ(first->GetRefCount(), 3);   // the world's and the two filings
    EXPECT_EQ(second->GetRefCount(), 3);
    // The mapper goes while the sink is still installed, and the sink is then detached because it
    // is a local object that dies with this test.
    DestroyWorldSectorMapper();
    SetSceneSink(nullptr);
}

TEST_F(COrvaneSectorMapperTest, SelectedCityIsTheCityOfTheSelectedImprovement)
{
    m_World.AddPlayer();
    CCity* city = AddCityAt(*m_World, 7, 6, 6, LOCAL_PLAYER);
    SmartPtr<CImprovement> mill(new CImprovement(nullptr));
    mill->SetKeepAlive(0);   // no world list holds it: the filings and the pointer go last
    mill->SetOwner(LOCAL_PLAYER);
    mill->SetSectorMapper(&m_Mapper);
    mill->SetTilePosition(2, 2, 0.0f, 0.0f, false);
    // The mapper finds the city through the selected object, so the improvement must be in the
    // selection before GetSelectedCity can give anything but null.
    ASSERT_TRUE(m_Mapper.AddToSelection(mill.Get(), false, true));
    EXPECT_EQ(m_Mapper.GetSelectedCity(), nullptr) << "an improvement of no city";
    mill->SetOwnerCity(7);
    CCity* selected = m_Mapper.GetSelectedCity();
    EXPECT_EQ(selected, city);
    if (selected != nullptr) {
        EXPECT_EQ(selected->GetRefCount(), 2);   // the world's and the caller's
        selected->Release();
    }
    // The selection is unchanged and just the city id is new, so the answer is looked up on each
    // call and an unknown id gives null.
    mill->SetOwnerCity(9);
    EXPECT_EQ(m_Mapper.GetSelectedCity(), nullptr) << "a city the world does not know";
    // Selection first, then the filings: afterwards the mapper no longer lists the improvement,
    // and the test's own pointer can let it go.
    m_Mapper.RemoveFromSelection(mill.Get());
    m_Mapper.RemoveObject(mill.Get());
}

TEST_F(COrvaneSectorMapperTest, UnitCountIsCachedUntilQueued)
{
    // This first question also fills the cache with a count of zero, which the check after the
    // placing depends on.
    EXPECT_FALSE(m_Mapper.HasUnitsAtTile(3, 3));
    SmartPtr<CTestSelectable> unit = Place(GAME_OBJECT_KIND_UNIT, 1, 3, 3);
    EXPECT_FALSE(m_Mapper.HasUnitsAtTile(3, 3));   // still the cached count
    // Queueing a tile is what makes its cached count stale. Code that changes the units of a tile
    // has to queue it, or this answer stays old.
    m_Mapper.QueueTileForStackUpdate(3, 3);
    EXPECT_TRUE(m_Mapper.HasUnitsAtTile(3, 3));
    EXPECT_FALSE(m_Mapper.HasUnitsAtTile(-1, 3));
    // Columns run from 0 to 7, so 8 is the first one past the edge; both edges answer false.
    EXPECT_FALSE(m_Mapper.HasUnitsAtTile(8, 3));
}

TEST_F(COrvaneSectorMapperTest, OwnerGridMarksHeldTiles)
{
    SmartPtr<CTestSelectable> unit = Place(GAME_OBJECT_KIND_UNIT, 0, 1, 1);
    SmartPtr<CTestSelectable> building = Place(GAME_OBJECT_KIND_IMPROVEMENT, 5, 2, 2);
    SmartPtr<CTestSelectable> cityTile = Place(GAME_OBJECT_KIND_CITY_TILE, 3, 6, 1);
    SmartPtr<CTestSelectable> forest = Place(GAME_OBJECT_KIND_FOREST, 3, 3, 3);
    SmartPtr<CTestSelectable> dead = Place(GAME_OBJECT_KIND_UNIT, 2, 4, 4);
    SmartPtr<CTestSelectable> away = Place(GAME_OBJECT_KIND_UNIT, 2, 5, 5);
    // The unit is filed first and destroyed afterwards, so the rebuild has to leave it out by its
    // state. The same goes for the unregistered one below.
    dead->SetDestroyed(true, false);
    away->SetRegistered(false);
    m_Mapper.RebuildOwnerGrid();
    struct SCase { int32_t x; int32_t y; int32_t cell; };
    // A held tile stores -(owner + 1): player 0 gives -1 and player 5 gives -6. The added one
    // keeps player 0 apart from 0, which stands for a tile not held. The forest, the destroyed and
    // the unregistered unit leave 0, as does a tile off the map.
    const SCase cases[] = {{1, 1, -1}, {2, 2, -6}, {6, 1, -4}, {3, 3, 0}, {4, 4, 0}, {5, 5, 0}, {0, 0, 0}, {9, 9, 0}};
    for (const SCase& c : cases) {
        EXPECT_EQ(m_Mapper.GetOwnerGridCell(c.x, c.y), c.cell) << c.x << "," << c.y;
    }
}

TEST_F(COrvaneSectorMapperTest, QuadrantsOfAPointAndBack)
{
    struct SCase { int32_t worldX; int32_t worldY; int32_t tileX; int32_t tileY; int32_t quadrant; };
    // Tile (1, 1) spans 100 to 200 with its centre at 150. Low x and low y give 8, high x and low
    // y 4, low x and high y 1, both high 2. A point on either centre line belongs to no quadrant.
    const SCase cases[] = {
        {150, 150, 1, 1, 99},   // on the centre: the caller's code stays
        {150, 120, 1, 1, 99},
        {120, 130, 1, 1, 8},
        {180, 120, 1, 1, 4},
        {120, 180, 1, 1, 1},
        {180, 180, 1, 1, 2},
    };
    for (const SCase& c : cases) {
        // Presets that no case expects, so a tile index that was not written fails the check. Both
        // are written even where the quadrant is left alone.
        int32_t tileX = -5;
        int32_t tileY = -5;
        int32_t quadrant = 99;
        m_Mapper.WorldToTileQuadrant(c.worldX, c.worldY, tileX, tileY, quadrant);
        EXPECT_EQ(tileX, c.tileX);
        EXPECT_EQ(tileY, c.tileY);
        EXPECT_EQ(quadrant, c.quadrant) << c.worldX << "," << c.worldY;
    }
    struct SBack { int32_t quadrant; bool centre; int32_t worldX; int32_t worldY; };
    // Without the centre flag the result is the quadrant's low corner: quadrant 1 starts at (100,
    // 150). With it, half a quadrant is added: 100 + 50 + 25 = 175 for quadrant 2.
    const SBack back[] = {{8, false, 100, 100}, {1, false, 100, 150}, {2, true, 175, 175}, {4, true, 175, 125}};
    for (const SBack& b : back) {
        int32_t worldX = 0;
        int32_t worldY = 0;
        m_Mapper.QuadrantToWorld(1, 1, b.quadrant, worldX, worldY, b.centre);
        EXPECT_EQ(worldX, b.worldX) << b.quadrant;
        EXPECT_EQ(worldY, b.worldY) << b.quadrant;
    }
}

TEST_F(COrvaneSectorMapperTest, QuadrantMarks)
{
    m_Mapper.SetQuadrantMarks(2, 3, 0, COrvaneSectorMapper::QUADRANT_NEG_X_POS_Y | COrvaneSectorMapper::QUADRANT_POS_X_POS_Y, 1);
    EXPECT_TRUE(m_Mapper.IsQuadrantMarked(2, 3, 0, COrvaneSectorMapper::QUADRANT_POS_X_POS_Y));
    EXPECT_FALSE(m_Mapper.IsQuadrantMarked(2, 3, 0, COrvaneSectorMapper::QUADRANT_POS_X_NEG_Y));
    // Column and row are swapped against the marked tile, which would catch an index that mixes
    // them up.
    EXPECT_FALSE(m_Mapper.IsQuadrantMarked(3, 2, 0, 15));
    // The two sides of the map differ: past the far edge a tile counts as marked, while a negative
    // index counts as not marked.
    EXPECT_TRUE(m_Mapper.IsQuadrantMarked(8, 3, 0, 15));    // no record
    EXPECT_FALSE(m_Mapper.IsQuadrantMarked(-1, 3, 0, 15));  // negative
    m_Mapper.SetQuadrantMarks(9, 9, 0, 15, 1);               // no record: nothing
    // Taking 0 as 1 avoids a division by zero: the width becomes 100 / 1 = 100, a whole tile.
    m_Mapper.SetQuadrantDivision(0, 0);                      // 0 counts as 1; marks cleared
    EXPECT_EQ(m_Mapper.GetQuadrantWidth(), 100);
    EXPECT_FALSE(m_Mapper.IsQuadrantMarked(2, 3, 0, 15));
}

TEST_F(COrvaneSectorMapperTest, TerritorySkipsCrazyRadius)
{
    CTestLog log;
    CTerritoryGrid* grid = m_Mapper.GetTerritoryGrid();
    // The sources below are all city tiles, so this kind is registered before the territory is
    // rebuilt.
    m_Mapper.RegisterInfluenceKind(GAME_OBJECT_KIND_CITY_TILE);
    struct SCase { int32_t x; int32_t owner; int32_t radius; bool influence; };
    // One source for each way of being left out: radius 1001 is just above the largest accepted
    // value of 1000, owner -1 is no player, and the last one does not exert influence.
    const SCase cases[] = {{1, 1, 1000, true}, {5, 2, 1001, true}, {3, -1, 2, true}, {4, 3, 2, false}};
    std::vector<SmartPtr<CTestSelectable>> objects;
    for (const SCase& c : cases) {
        objects.push_back(Place(GAME_OBJECT_KIND_CITY_TILE, c.owner, c.x, 0));
        // The name ends up in the log line for a refused radius, so Tile5 identifies the source in
        // column 5.
        objects.back()->SetName("Tile" + std::to_string(c.x));
        objects.back()->SetInfluenceRadius(c.radius);
        objects.back()->SetInfluenceStrength(2.0f);
        objects.back()->SetExertsInfluence(c.influence);
    }
    m_Mapper.SetTerritoryOverlay(true, true);
    EXPECT_TRUE(m_Mapper.RebuildTerritory());
    // Only the first source counts: its huge radius, capped by the map,
    // claims the whole map for player 1.
    EXPECT_EQ(grid->GetTileOwner(1, 0), 1);
    // The refused source does not even hold the tile it stands on.
    EXPECT_EQ(grid->GetTileOwner(5, 0), 1);
    EXPECT_EQ(grid->GetTileOwner(grid->GetWidth() - 1, grid->GetHeight() - 1), 1);
    EXPECT_EQ(log.Count("Your game is about to hang...Object had crazy radius: Tile5"), 1u);
    EXPECT_EQ(grid->GetCell(0, 0)->GetBorderEdges(), 12u);   // the map's edge on two sides

    // Nothing pending once the overlay is cleared.
    m_Mapper.SetTerritoryOverlay(false, false);
    // The return value tells whether a rebuild took place, so false here means that the call found
    // no work.
    EXPECT_FALSE(m_Mapper.RebuildTerritory());
}

TEST_F(COrvaneSectorMapperTest, JoinsALeaderWithRoomElseAFreeUnit)
{
    CScopedAbilityTypes abilities{"A_MaxArmySize"};
    for (int32_t i = 0; i < 3; ++i) {
        m_World.AddPlayer();
    }
    CPlayer* owner = m_World->GetPlayer(1);
    struct SCase { const char* name; int32_t maxArmy; uint32_t members; bool expectLeader; };
    // The leader counts towards the maximum: with 3 members the army is already 4 strong and full,
    // with 2 there is one place left. A maximum of 0 means no limit.
    const SCase cases[] = {
        {"leader one below the maximum is full", 4, 3, false},
        {"leader with room", 4, 2, true},
        {"no maximum", 0, 3, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // AdjustAbility adds to the value, so the difference is passed to reach an absolute one:
        // going from 4 to 0 adds -4.
        owner->AdjustAbility("A_MaxArmySize", float(c.maxArmy) - owner->GetAbilityValue("A_MaxArmySize"));
        ASSERT_EQ(m_World->GetPlayerMaxArmySize(1), c.maxArmy);
        // A member of an army elsewhere is passed over; so is another player's unit.
        CUnit* memberOnly = PlaceUnit(1, 6, 2);
        CUnit* leader = PlaceUnit(1, 6, 2);
        CUnit* free = PlaceUnit(1, 6, 2);
        CUnit* foreign = PlaceUnit(2, 6, 2);
        // Never placed on a tile, so it serves as the army of memberOnly without being a candidate
        // itself.
        CUnit* away = m_World.AddUnit(++m_LastUnitId, 1);
        memberOnly->SetArmy(away);
        std::vector<SmartPtr<CTestSelectable>> members;
        for (uint32_t i = 0; i < c.members; ++i) {
            // Group members get no mapper, so they fill the leader's army without standing on the
            // tile as free units.
            members.push_back(SmartPtr<CTestSelectable>(new CTestSelectable(GAME_OBJECT_KIND_UNIT, 1)));
            ASSERT_EQ(leader->AddToGroup(members.back().Get()), 1);
        }
        CBasicGameObject* found = m_Mapper.FindUnitToJoinAtTile(6, 2, 1);
        EXPECT_EQ(found, c.expectLeader ? static_cast<CBasicGameObject*>(leader) : free);
        if (found != nullptr) {
            found->Release();
        }
        // Undone before the members leave scope, so the leader keeps no group from this case.
        leader->RemoveAllGroupedObjects();
        memberOnly->SetArmy(nullptr);
        for (CUnit* unit : {memberOnly, leader, free, foreign}) {
            // The tile is emptied for the next case. The units stay in the world's list, which
            // does not matter as the search goes by tile, and the last check below needs the tile
            // empty.
            m_Mapper.RemoveObject(unit);
        }
    }
    EXPECT_EQ(m_Mapper.FindUnitToJoinAtTile(6, 2, 1), nullptr);
}

TEST_F(COrvaneSectorMapperTest, WithoutAWorldMapNoRoadAndTheFrustumDecidesTheView)
{
    EXPECT_FLOAT_EQ(m_Mapper.GetHeuristicWeight(2, 3), 1.0f);

    m_Mapper.SetViewRect(0, 800, 800, 0);
    EXPECT_TRUE(m_Mapper.IsPositionInView(SMapPosition{50.0f, 50.0f, 0.0f}));
    SViewFrustum frustum;
    for (auto& plane : frustum.planes) {
        // A point is inside a plane when its dot product with the normal plus this constant is not
        // negative. With a zero normal and 1 here, a plane lets every point through.
        plane[3] = 1.0f;   // always inside
    }
    frustum.planes[0][0] = 1.0f;   // x >= 100
    frustum.planes[0][3] = -100.0f;
    // Component 1 of a plane meets the height, which is the third value of a position: height 5
    // gives -5 + 10 = 5 and passes, height 20 gives -10 and fails.
    frustum.planes[1][1] = -1.0f;  // height <= 10
    frustum.planes[1][3] = 10.0f;
    m_Mapper.SetViewFrustum(&frustum);
    m_Mapper.SetViewFrustum(nullptr);   // changes nothing
    EXPECT_FALSE(m_Mapper.IsPositionInView(SMapPosition{50.0f, 50.0f, 0.0f}));
    // Its y of 5000 lies far outside the view rectangle of 800, so once a frustum is set the
    // rectangle no longer decides.
    EXPECT_TRUE(m_Mapper.IsPositionInView(SMapPosition{150.0f, 5000.0f, 5.0f}));
    EXPECT_FALSE(m_Mapper.IsPositionInView(SMapPosition{150.0f, 50.0f, 20.0f}));
}

TEST_F(COrvaneSectorMapperTest, FreeTilesSkipHeldAndBareTiles)
{
    // Land everywhere but water at (2, 0), where no land unit stands.
    CTestGrid grid;
    std::vector<std::string> rows(8, std::string(8, 'L'));
    // Rows come first: index [0][2] is row 0, column 2, that is tile (2, 0).
    rows[0][2] = 'W';
    grid.Build(rows);
    // The world is given a reference of its own to the grid's map, which ReleaseMapData gives back
    // further down.
    grid.Map().AddRef();
    m_World->MapData = &grid.Map();
    SmartPtr<CTestSelectable> unit = Place(GAME_OBJECT_KIND_UNIT, 1, 0, 0);
    SmartPtr<CTestSelectable> forest = Place(GAME_OBJECT_KIND_FOREST, 1, 1, 0);
    std::vector<CGridPoint> tiles;
    // Of 64 tiles the water and the unit's tile drop out. The forest does not hold its tile, so 62
    // are left.
    EXPECT_EQ(m_Mapper.CollectFreeTiles(tiles), 62);
    EXPECT_FALSE(tiles.empty());
    if (!tiles.empty()) {
        EXPECT_EQ(tiles.front().m_X, 0);
        // (1, 0) is free as well, yet (0, 1) comes first: the tiles are walked down each column
        // before the next one.
        EXPECT_EQ(tiles.front().m_Y, 1);
    }
    bool hasForestTile = false;
    for (const CGridPoint& tile : tiles) {
        EXPECT_FALSE(tile.m_X == 2 && tile.m_Y == 0);
        hasForestTile = hasForestTile || (tile.m_X == 1 && tile.m_Y == 0);
    }
    EXPECT_TRUE(hasForestTile);
    // The grid's terrain types go with it: the world lets go of its map first.
    m_World->ReleaseMapData();
    tiles.clear();
    EXPECT_EQ(m_Mapper.CollectFreeTiles(tiles), 0) << "no map, no ground to stand on";
}

TEST_F(COrvaneSectorMapperTest, TerrainFeaturesAreIgnoredByTheMouse)
{
    for (int32_t kind = 0; kind < 22; ++kind) {
        // Covers the kinds from 0 to 21. Agreement alone would also hold if both functions gave
        // one fixed answer, so the two checks after the loop pin one kind on each side.
        EXPECT_EQ(m_Mapper.IsKindIgnoredForMouse(kind), COrvaneSectorMapper::IsTerrainFeatureKind(kind)) << kind;
    }
    EXPECT_TRUE(COrvaneSectorMapper::IsTerrainFeatureKind(21));
    EXPECT_FALSE(COrvaneSectorMapper::IsTerrainFeatureKind(20));
}

// The world map's roads halve the path estimate of their tiles.
class COrvaneSectorMapperLiveTest : public CLiveWorldTest
{
};

TEST_F(COrvaneSectorMapperLiveTest, RoadsHalveTheEstimate)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    ASSERT_NE(mapper, nullptr);
    m_World->MapData->SetTileRoad(uint32_t(x), uint32_t(y), 1);
    EXPECT_FLOAT_EQ(mapper->GetHeuristicWeight(x, y), COrvaneSectorMapper::ROAD_HEURISTIC_WEIGHT);
    // The neighbour in the same row keeps the plain weight, so the road counts for its own tile
    // and does not spread.
    EXPECT_FLOAT_EQ(mapper->GetHeuristicWeight(x + 1, y), 1.0f);
    EXPECT_FLOAT_EQ(mapper->GetHeuristicWeight(-1, y), 1.0f) << "off the map";
}

// The city-site markers of the sample game, drawn from the HUD's
// total-yield badges.
class COrvaneSectorMapperYieldTest : public CLiveWorldHudTest
{
protected:
    // A coordinate of -1 means that no such tile has been found yet; the search below tests for
    // it.
    struct SSectorTiles
    {
        int32_t sectorX = -1;
        int32_t sectorY = -1;
        CGridPoint site{-1, -1};       // explored, the local player may found a city there
        CGridPoint refused{-1, -1};    // explored, refused
        CGridPoint unexplored{-1, -1};
    };

    bool IsExplored(int32_t x, int32_t y) const
    {
        // Full fog has an alpha of 1; the limit just below it allows for rounding. The answer
        // depends on LocalPlayerIndex, so a test that changes the index must restore it before
        // asking.
        return m_Mapper->GetTileFogAlpha(x, y, m_World->LocalPlayerIndex) < 0.9999f;
    }

    // Whether the local player may found a city on the tile, and the yields.
    bool IsSite(int32_t x, int32_t y, HUDYieldMap& yields) const
    {
        std::string reason;
        // The yields are filled in by the same call that judges the site, so a caller that needs
        // them has to make it. The reason for a refusal is not used.
        return m_World->GetLocalPlayer()->CheckCityFoundingSite(x, y, reason, yields) != 0;
    }

    // The first sector, columns first, holding a site, a refused explored
    // tile and an unexplored tile.
    bool FindMixedSector(SSectorTiles& found) const
    {
        for (int32_t sx = 0; sx < m_Mapper->GetSectorsAcross(); ++sx) {
            for (int32_t sy = 0; sy < m_Mapper->GetSectorsDown(); ++sy) {
                SSectorTiles tiles;
                tiles.sectorX = sx;
                tiles.sectorY = sy;
                for (int32_t x = m_Mapper->SectorXToTile(sx); x < m_Mapper->SectorXToTile(sx + 1); ++x) {
                    for (int32_t y = m_Mapper->SectorYToTile(sy); y < m_Mapper->SectorYToTile(sy + 1); ++y) {
                        // A sector's tile range may reach past the map's edge, so such tiles are
                        // left out before fog or site is asked for.
                        if (!m_World->IsTileOnMap(x, y)) {
                            continue;
                        }
                        HUDYieldMap yields;
                        // Fog is tested first, so the founding rules are asked for explored tiles
                        // alone. An explored tile then counts as a site or as refused.
                        CGridPoint& slot = !IsExplored(x, y) ? tiles.unexplored
                                           : IsSite(x, y, yields) ? tiles.site
                                                                  : tiles.refused;
                        // The first tile of each sort is kept and later ones are passed over, so
                        // the result does not depend on the sector's last tiles.
                        if (slot.m_X == -1) {
                            slot = CGridPoint{x, y};
                        }
                    }
                }
                if (tiles.site.m_X != -1 && tiles.refused.m_X != -1 && tiles.unexplored.m_X != -1) {
                    // Written on success only; a caller's struct stays as it was when no sector
                    // has all three.
                    found = tiles;
                    return true;
                }
            }
        }
        return false;
    }

    // A marker of another texture, as an earlier refresh left it.
    static void PlaceStaleMarker(const CGridPoint& tile)
    {
        const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        ASSERT_EQ(SetTileYieldIcon("Stale", tile.m_X, tile.m_Y, 64.0f, 32.0f, white, 0.0f, 50.0f), 0);
    }

    // The name of the HUD's total-yield texture for the yields.
    static std::string YieldTextureName(const HUDYieldMap& yields)
    {
        SmartPtr<CTextureWrapper> texture;
        texture.Attach(CHUDManager::GetTotalYieldHUDTexture(yields));
        // No texture gives an empty string, which is also what MarkerAt gives for a bare tile, so
        // the two can be compared directly.
        return texture ? texture->GetName() : std::string();
    }
};

TEST_F(COrvaneSectorMapperYieldTest, ExploredFoundingSitesGetTheirYieldBadge)
{
    SSectorTiles tiles;
    ASSERT_TRUE(FindMixedSector(tiles));
    // Without these old markers an empty result would prove nothing: the refresh has to take them
    // away, not just leave the tiles alone.
    PlaceStaleMarker(tiles.refused);
    PlaceStaleMarker(tiles.unexplored);
    m_Mapper->RefreshTileYieldMarkers(tiles.sectorX, tiles.sectorY);

    // Every tile of the sector: a site has its yields' badge at the ground's
    // height, 50 wide; any other tile has none.
    int32_t sites = 0;
    for (int32_t x = m_Mapper->SectorXToTile(tiles.sectorX); x < m_Mapper->SectorXToTile(tiles.sectorX + 1); ++x) {
        for (int32_t y = m_Mapper->SectorYToTile(tiles.sectorY); y < m_Mapper->SectorYToTile(tiles.sectorY + 1);
             ++y) {
            if (!m_World->IsTileOnMap(x, y)) {
                continue;
            }
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            HUDYieldMap yields;
            SClothMapIconRecord icon;
            const std::string marker = MarkerAt(x, y, &icon);
            // The order matters: IsSite runs for explored tiles and fills the yields that the
            // badge checks below read.
            if (!IsExplored(x, y) || !IsSite(x, y, yields)) {
                EXPECT_EQ(marker, "");
                continue;
            }
            ++sites;
            EXPECT_EQ(marker, YieldTextureName(yields));
            // The check above would pass if both names were empty. Building the name from the
            // yield key settles which badge it is.
            EXPECT_EQ(marker, "HUDTexture_TotalYield_" + CHUDManager::MakeYieldKey(yields));
            const float centreX = float(m_Mapper->TileXToWorld(x, true));
            const float centreY = float(m_Mapper->TileYToWorld(y, true));
            EXPECT_FLOAT_EQ(icon.groundHeight, GetMapHeightAtPosition(centreX, centreY, 0));
            EXPECT_FLOAT_EQ(icon.width, 50.0f);
            EXPECT_FLOAT_EQ(icon.colour[0] + icon.colour[1] + icon.colour[2] + icon.colour[3], 4.0f) << "white";
        }
    }
    // Makes sure that the loop really met a site, as its badge checks are otherwise skipped.
    EXPECT_GT(sites, 0);
    EXPECT_EQ(MarkerAt(tiles.refused.m_X, tiles.refused.m_Y), "") << "a refused site loses its marker";
    EXPECT_EQ(MarkerAt(tiles.unexplored.m_X, tiles.unexplored.m_Y), "") << "an unexplored tile loses its marker";
    // The sector alone: no other sector got a marker.
    uint32_t markers = 0;
    for (const std::string& name : GetClothMapIconSetNames(1)) {
        SClothMapIconSetState state;
        GetClothMapIconSetState(name.c_str(), 1, state);
        markers += uint32_t(state.icons.size());
    }
    // Counts the icons of every listed set: one more than the sites would mean a leftover or a
    // marker in another sector.
    EXPECT_EQ(markers, uint32_t(sites));
}

TEST_F(COrvaneSectorMapperYieldTest, NothingChangesWithoutTheOptionALocalPlayerOrTheSector)
{
    SSectorTiles tiles;
    ASSERT_TRUE(FindMixedSector(tiles));
    struct SCase { const char* name; int32_t option; bool local; int32_t sectorX; int32_t sectorY; };
    const SCase cases[] = {
        {"the option off", 0, true, tiles.sectorX, tiles.sectorY},
        {"no local player", 1, false, tiles.sectorX, tiles.sectorY},
        {"a sector left of the map", 1, true, -1, tiles.sectorY},
        {"a sector past the map", 1, true, m_Mapper->GetSectorsAcross(), tiles.sectorY},
    };
    const int32_t local = m_World->LocalPlayerIndex;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A refresh that did run would show twice: it would remove this marker from the unexplored
        // tile and put a badge on the site.
        PlaceStaleMarker(tiles.unexplored);
        SetCitySiteOverlayOption(c.option);
        m_World->LocalPlayerIndex = c.local ? local : -1;
        m_Mapper->RefreshTileYieldMarkers(c.sectorX, c.sectorY);
        // Option and index are put back before anything is checked, so a failed check cannot carry
        // changed state into the next case.
        m_World->LocalPlayerIndex = local;
        SetCitySiteOverlayOption(1);
        EXPECT_EQ(MarkerAt(tiles.site.m_X, tiles.site.m_Y), "");
        EXPECT_EQ(MarkerAt(tiles.unexplored.m_X, tiles.unexplored.m_Y), "Stale") << "left as it stood";
    }
}

TEST_F(COrvaneSectorMapperYieldTest, TheMapEditorMarksEveryTileWithTheSummedYields)
{
    SSectorTiles tiles;
    ASSERT_TRUE(FindMixedSector(tiles));
    const int32_t local = m_World->LocalPlayerIndex;
    m_World->MapData->SetMapEditorMode(1);
    // The editor's refresh has to work without a local player, where the ordinary one changes
    // nothing.
    m_World->LocalPlayerIndex = -1;
    m_Mapper->RefreshTileYieldMarkers(tiles.sectorX, tiles.sectorY);
    // Restored before the loop, because IsExplored reads the fog of the player at this index.
    m_World->LocalPlayerIndex = local;
    m_World->MapData->SetMapEditorMode(0);
    // Explored or not, allowed or not: the sum round the tile, without the
    // founding rules; a tile whose sum is empty has no badge.
    int32_t unexploredMarked = 0;
    for (int32_t x = m_Mapper->SectorXToTile(tiles.sectorX); x < m_Mapper->SectorXToTile(tiles.sectorX + 1); ++x) {
        for (int32_t y = m_Mapper->SectorYToTile(tiles.sectorY); y < m_Mapper->SectorYToTile(tiles.sectorY + 1);
             ++y) {
            if (!m_World->IsTileOnMap(x, y)) {
                continue;
            }
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            HUDYieldMap yields;
            m_World->SumTileYieldsAround(yields, x, y);
            const std::string marker = MarkerAt(x, y);
            EXPECT_EQ(marker, yields.empty() ? std::string() : YieldTextureName(yields));
            unexploredMarked += !marker.empty() && !IsExplored(x, y) ? 1 : 0;
        }
    }
    // At least one badge on an unexplored tile is needed to show that the editor ignores the fog.
    EXPECT_GT(unexploredMarked, 0);
}
