/*
 * Tests trade routes between cities: what a road and a caravan add to gold and building room, how
 * routes are saved, loaded and dropped, and how treaty records and queued events get roads built.
 * The fixture founds three cities in a small world; its helpers make roads by writing and reading
 * an archive, lay land under the world and hand records straight to the world's listener. Treaty
 * tests call EnableTreaties first, add UseLandMap where a path has to be found, and run
 * ProcessQueue before checking what was only requested. The CityTradeInfo test works on a bare
 * record without a world.
 */
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/City/CityWorldFixture.h"
#include "tests/game/Events/EventRecordsTestSupport.h"
#include "tests/game/Map/MapTestGrid.h"
#include "tests/game/Player/ScopedAbilityTypes.h"

#include "engine/Core/GridPoint.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/Event.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/City/CityTradeInfo.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/RoadLevelDef.h"
#include "game/Defs/TreatyType.h"
#include "game/Defs/TreatyTypeList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/WorldArchiveRecords.h"
#include "game/Events/WorldListener.h"
#include "game/Objects/Caravan.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Road.h"
#include "game/Player/Player.h"
#include "game/Player/Treaty.h"
#include "game/World/IGameContext.h"
#include "platform/os/CrtRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Road levels: 0 plain; 1 from 2 cycles, trade x1.5 and a quarter more
// building room; 2 from 3 cycles.
struct SRouteTestLevel
{
    // The values are text because SetUp passes them through SetField, the way a data file would
    // fill the definition.
    const char* level;
    const char* cycles;
    const char* trade;
    // A fraction of the room, not a count of tiles: 0.25 turns 8 buildable tiles into 10.
    const char* tileBonus;
};
// Only level 1 has a trade multiplier other than 1, so a gold figure that moves with the level can
// come from that row alone. Level 2 is the last, which the caravan trip test uses to show that
// growth stops there.
const SRouteTestLevel ROUTE_TEST_LEVELS[] = {
    {"0", "1", "1", "0"},
    {"1", "2", "1.5", "0.25"},
    {"2", "3", "1", "0.5"},
};

// Players 0 (home) and 1 (abroad); cities Home and Hamlet of player 0,
// Market of player 1.
class CityTradeRoutesTest : public CityMapWorldTest
{
protected:
    // Road levels go in before the cities and roads that look them up. A fatal failure in here
    // makes gtest skip the test body, so the tests use the three cities without checking them
    // again; TearDown still runs.
    void SetUp() override
    {
        CityMapWorldTest::SetUp();
        for (const SRouteTestLevel& level : ROUTE_TEST_LEVELS) {
            CRoadLevelDef* def = CreateRoadLevelDef();
            ASSERT_NE(def, nullptr);
            def->SetField("RoadLevel", level.level);
            def->SetField("CyclesToReachLevel", level.cycles);
            def->SetField("TradeMultiplier", level.trade);
            def->SetField("CityTileMultiplierBonus", level.tileBonus);
            // Gives up only the reference from the creation; the definition stays registered until
            // DeleteAllRoadLevelDefs.
            def->Release();
        }
        // The tests name players by the numbers 0 and 1, so the order of these two calls matters.
        ASSERT_EQ(AddPlayer(), 0);
        ASSERT_EQ(AddPlayer(), 1);
        // Home and Hamlet share column 2, eight rows apart, so a straight planned road between
        // them covers 10 - 2 + 1 = 9 tiles, ends included. Several tests expect that number.
        m_Home = Found(0, 2, 2, "Home");
        m_Hamlet = Found(0, 2, 10, "Hamlet");
        m_Market = Found(1, 10, 2, "Market");
        ASSERT_NE(m_Home, nullptr);
        ASSERT_NE(m_Hamlet, nullptr);
        ASSERT_NE(m_Market, nullptr);
    }
    void TearDown() override
    {
        // Several tests install a context that lives on the test body's stack and is gone by now,
        // so the pointer is cleared before the world's own teardown runs.
        SetGameContext(nullptr);
        // Null in tests that never called EnableTreaties, as is m_Trader below.
        if (m_Faction != nullptr) {
            m_Faction->Release();
        }
        CityMapWorldTest::TearDown();
        // The world let its map go: the grid's terrain types may go now.
        m_Grid.reset();
        if (m_Trader != nullptr) {
            RemoveUnitType(m_Trader);
        }
        // The definitions are shared by the whole process; left in place, the next SetUp would add
        // the same three levels again.
        DeleteAllRoadLevelDefs();
    }

    // Player 0's faction names a trader (the treaty's helper would be one),
    // and events reach the world's listener at once.
    void EnableTreaties()
    {
        m_Trader = new CUnitType();
        m_Trader->SetInternalName("Trader", 1);
        ASSERT_EQ(RegisterUnitType(m_Trader), 1);
        m_Faction = new CFactionConfig();
        // With keep-alive off the reference count decides the faction's life, and the AddRef below
        // is the fixture's own share, which TearDown releases.
        m_Faction->SetKeepAlive(0);
        m_Faction->AddRef();
        // The trader is named by text, so the unit type has to be registered under that same name
        // first.
        m_Faction->SetField("TraderUnitType", "Trader");
        m_World->GetPlayer(0)->SetFaction(m_Faction, 0);
        SetEventDispatchLimit(0);
        ASSERT_NE(GetGameEventCenter(), nullptr);
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
    }

    // true when applied.
    bool DeliverTreaty(CEventData_CreateTradeRouteForTreaty& record)
    {
        CEvent event(CEventData_CreateTradeRouteForTreaty::EVENT_NAME, &record);
        GetGameEventCenter()->DispatchToListener(static_cast<uint32_t>(m_World->GetListenerID()), event);
        return !event.HasFailed();
    }

    // Land everywhere, for roads to be planned over.
    void UseLandMap()
    {
        m_Grid = std::make_unique<CTestGrid>();
        m_Grid->Build(std::vector<std::string>(16, std::string(16, 'L')));
        // The map is part of the grid, yet the world lets go of it at teardown. The extra
        // reference is the one the world gives up, so the grid still holds its map until m_Grid is
        // reset.
        m_Grid->Map().AddRef();
        m_World->MapData = &m_Grid->Map();
    }

    // A road of the given tiles from one city towards the other, listed
    // with the world; the caller's reference.
    static SmartPtr<CRoad> MakeRoad(const CCity* from, const CCity* to, int32_t tiles, int32_t level = 0,
                                    float cycles = 0.0f)
    {
        CSaveArchive out("road", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
        // The order is the one CRoad::Load reads: five integers, the cycles as a float, the tile
        // count, then an x and y pair per tile. A change to the road's format has to be repeated
        // here.
        for (int32_t value : {CRoad::GetNextRoadID(), -1, from->GetCityID(), to->GetCityID(), level}) {
            out.WriteInt32(value);
        }
        out.WriteFloat(cycles);
        out.WriteInt32(tiles);
        for (int32_t i = 0; i < tiles; ++i) {
            out.WriteInt32(from->GetHubTileX() + i);
            out.WriteInt32(from->GetHubTileY());
        }
        // The buffer still belongs to the writing archive, so `out` has to outlive the load below.
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        EXPECT_EQ(out.GetBuffer(&bytes, &length), 1);
        CSaveArchive in("road", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
        EXPECT_EQ(in.OpenFromMemory(bytes, length, 0, 1), 1);
        SmartPtr<CRoad> road(new CRoad());
        EXPECT_EQ(road->Load(&in), 1);
        return road;
    }

    // Home's route to Market with a road of the tiles and a caravan.
    void OpenForeignRoute(int32_t tiles, int32_t level = 0)
    {
        // A route refuses a second road, so the old route goes first. That lets a test call this
        // repeatedly with other lengths and levels; SetTradeRoad then makes the route anew.
        m_Home->RemoveTradeRoute(m_Market);
        SmartPtr<CRoad> road = MakeRoad(m_Home, m_Market, tiles, level);
        m_Home->SetTradeRoad(m_Market, road.Get());
        m_Home->AssignCaravanTo(m_Market->GetCityID(), 1, CARAVAN_ID);
    }

    // Just an id: the helpers create no unit for it. Tests add 1 or 9 to it to mean another
    // caravan.
    static constexpr int32_t CARAVAN_ID = 77;
    std::unique_ptr<CTestGrid> m_Grid;
    CUnitType* m_Trader = nullptr;         // registered; removed at the end
    CFactionConfig* m_Faction = nullptr;   // one reference
    // A member, so it is built before SetUp and destroyed after TearDown. A test that calls
    // TearDown and SetUp itself keeps the same ability types.
    CScopedAbilityTypes m_Abilities{"A_RoadLevel", "A_Merchant", "A_RoadMaking"};
    CCity* m_Home = nullptr;     // the world's
    CCity* m_Hamlet = nullptr;   // the world's
    CCity* m_Market = nullptr;   // the world's
};
} // namespace

TEST_F(CityTradeRoutesTest, ForeignGoldGrowsWithTheRoadsLengthLevelAndMerchants)
{
    struct SCase
    {
        const char* name;
        int32_t tiles;
        int32_t level;
        float merchant;
        float multiplier;
    };
    const SCase cases[] = {
        {"10 tiles: wagons", 10, 0, 0.0f, 3.1f},
        {"9 tiles", 9, 0, 0.0f, 1.09f},
        {"a level's trade bonus", 9, 1, 0.0f, 1.59f},
        {"merchants", 9, 0, 50.0f, 1.59f},
    };
    CPlayer* owner = m_World->GetPlayer(0);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // AdjustAbility adds to the current value, so the difference is passed to land on the
        // case's figure: going from 0 to 50 passes 50, and a later case of 0 would pass -50.
        owner->AdjustAbility("A_Merchant", c.merchant - owner->GetAbilityValue("A_Merchant"));
        OpenForeignRoute(c.tiles, c.level);
        EXPECT_NEAR(m_Home->GetTradeMultiplierWith(m_Market, "Gold"), c.multiplier, 1e-5f);
        // Resource names are matched without regard to case.
        EXPECT_NEAR(m_Home->GetTradeMultiplierWith(m_Market, "gOLD"), c.multiplier, 1e-5f);
    }
    // The last case left 50 merchants and a 9-tile road; both are put back so that the checks
    // below start from a plain 10-tile route worth 3.1.
    owner->AdjustAbility("A_Merchant", -owner->GetAbilityValue("A_Merchant"));
    OpenForeignRoute(10);
    EXPECT_TRUE(m_Home->HasActiveForeignRouteWith(m_Market));

    // Anything else trades at par.
    EXPECT_FLOAT_EQ(m_Home->GetTradeMultiplierWith(m_Market, "Food"), 1.0f);
    // At this point Home has no route to Hamlet at all; the next lines give it one.
    EXPECT_FLOAT_EQ(m_Home->GetTradeMultiplierWith(m_Hamlet, "Gold"), 1.0f);
    // At 12 tiles with its own caravan this road would earn the wagon bonus if it led abroad, so
    // only the shared owner can explain the 1.0.
    SmartPtr<CRoad> domestic = MakeRoad(m_Home, m_Hamlet, 12);
    m_Home->SetTradeRoad(m_Hamlet, domestic.Get());
    m_Home->AssignCaravanTo(m_Hamlet->GetCityID(), 1, CARAVAN_ID + 1);
    EXPECT_FLOAT_EQ(m_Home->GetTradeMultiplierWith(m_Hamlet, "Gold"), 1.0f) << "domestic";
    m_Market->SetUnderSiege(1);
    EXPECT_FLOAT_EQ(m_Home->GetTradeMultiplierWith(m_Market, "Gold"), 1.0f) << "siege abroad";
    m_Market->SetUnderSiege(0);
    m_Home->SetUnderSiege(1);
    EXPECT_FLOAT_EQ(m_Home->GetTradeMultiplierWith(m_Market, "Gold"), 1.0f) << "siege at home";
    m_Home->SetUnderSiege(0);
    // Lifting both sieges brings the full bonus back: a siege suspends the route's gain but takes
    // away neither road nor caravan.
    EXPECT_NEAR(m_Home->GetTradeMultiplierWith(m_Market, "Gold"), 3.1f, 1e-5f);
    // The city's gold multiplier takes the routes' bonuses: the domestic one
    // adds nothing, the foreign one 2.1.
    const float withRoute = m_Home->GetResourceMultiplierSum("Gold", nullptr);
    m_Market->SetUnderSiege(1);
    EXPECT_NEAR(withRoute - m_Home->GetResourceMultiplierSum("Gold", nullptr), 2.1f, 1e-4f);
    m_Market->SetUnderSiege(0);
    // A first argument of 0 after the city, with id -1, takes the caravan off the route while the
    // road stays. The gain needs both.
    m_Home->AssignCaravanTo(m_Market->GetCityID(), 0, -1);
    EXPECT_FLOAT_EQ(m_Home->GetTradeMultiplierWith(m_Market, "Gold"), 1.0f) << "no caravan";
    m_Home->AssignCaravanTo(m_Market->GetCityID(), 1, CARAVAN_ID);
    // Comes last because nothing afterwards makes peace again. The caravan was put back just
    // before, so war alone brings the multiplier down.
    ASSERT_EQ(owner->RequestDeclareWarOn(1, 0), 1);
    EXPECT_FLOAT_EQ(m_Home->GetTradeMultiplierWith(m_Market, "Gold"), 1.0f) << "war";
}

TEST_F(CityTradeRoutesTest, DomesticRoadsFollowTheRoadLevelAbilityAndWidenTheBuildingRoom)
{
    // The ability is set to 3 so that it is not the smallest of the three limits; Home's level of
    // 2 is, which makes the result depend on the city.
    m_World->GetPlayer(0)->AdjustAbility("A_RoadLevel", 3.0f);
    m_Home->SetLevel(2);
    m_Hamlet->SetLevel(5);
    EXPECT_EQ(m_Home->GetBuildableTiles(), HUB_BUILDABLE_TILES);
    const int32_t freeBefore = m_Home->GetFreeBuildableTiles();

    // min(3, 2, 5) - 1 = level 1, whose bonus widens the room by a quarter.
    SmartPtr<CRoad> road = MakeRoad(m_Hamlet, m_Home, 6);
    m_Home->SetTradeRoad(m_Hamlet, road.Get());
    EXPECT_EQ(road->GetRoadLevel(), 1);
    EXPECT_TRUE(m_Home->HasTradeRoadTo(m_Hamlet));
    // The hub's 8 tiles x 1.25 = 10. ComputeBuildableTiles works the figure out afresh and
    // GetBuildableTiles must agree with it, while the free tiles grow by the same 2.
    EXPECT_EQ(m_Home->ComputeBuildableTiles(), 10);
    EXPECT_EQ(m_Home->GetBuildableTiles(), 10);
    EXPECT_EQ(m_Home->GetFreeBuildableTiles(), freeBefore + 2);
    // A road built from the partner still runs from home to the partner.
    std::deque<CGridPoint> tiles;
    m_Home->GetTradeRoadPathTo(m_Hamlet->GetCityID(), tiles);
    ASSERT_EQ(tiles.size(), 6u);
    // The road was made from Hamlet's hub eastwards over 6 tiles, so its stored path starts at the
    // hub. Asked from Home, the order is reversed: the tile at offset 5 comes first and Hamlet's
    // hub last.
    EXPECT_EQ(tiles.front().m_X, m_Hamlet->GetHubTileX() + 5);
    EXPECT_EQ(tiles.back().m_X, m_Hamlet->GetHubTileX());

    // A second road for the same route is refused; the route goes with its
    // bonus.
    SmartPtr<CRoad> second = MakeRoad(m_Home, m_Hamlet, 3);
    // The return of 0 means the first road stays in place, so swapping roads takes a removed
    // route, as OpenForeignRoute does.
    EXPECT_EQ(m_Home->FindTradeRouteTo(m_Hamlet->GetCityID())->SetRoad(second.Get()), 0);
    m_Home->RemoveTradeRoute(m_Hamlet);
    EXPECT_EQ(m_Home->GetBuildableTiles(), HUB_BUILDABLE_TILES);
    EXPECT_EQ(m_Home->GetFreeBuildableTiles(), freeBefore);

    // Routes both ways between the owner's cities, none abroad.
    m_Home->CreateRoutesToOwnCities();
    EXPECT_NE(m_Home->FindTradeRouteTo(m_Hamlet->GetCityID()), nullptr);
    EXPECT_NE(m_Hamlet->FindTradeRouteTo(m_Home->GetCityID()), nullptr);
    EXPECT_EQ(m_Home->FindTradeRouteTo(m_Market->GetCityID()), nullptr);
    EXPECT_EQ(m_Home->GetTradeRouteCount(), 1);
}

// An A_RoadMaking of 100 doubles what a trip adds, so each return is worth 2 cycles: 5 becomes 7,
// then 9, then 11. The road starts above the 3 cycles that level 2 asks for, yet takes two trips
// to get there.
TEST_F(CityTradeRoutesTest, CaravanTripsGrowTheRoadOneLevelAtATime)
{
    // Enough cycles for two levels still climbs one per trip.
    m_World->GetPlayer(0)->AdjustAbility("A_RoadMaking", 100.0f);
    SmartPtr<CRoad> road = MakeRoad(m_Home, m_Market, 4, 0, 5.0f);
    m_Home->SetTradeRoad(m_Market, road.Get());
    m_Home->OnCaravanReturned(m_Market->GetCityID());
    EXPECT_EQ(road->GetRoadLevel(), 1);
    EXPECT_EQ(m_Home->GetRoadCyclesTo(m_Market->GetCityID()), 7);
    EXPECT_EQ(m_Home->GetBuildableTiles(), 10) << "the new level's room";
    m_Home->OnCaravanReturned(m_Market->GetCityID());
    EXPECT_EQ(road->GetRoadLevel(), 2);
    m_Home->OnCaravanReturned(m_Market->GetCityID());
    EXPECT_EQ(road->GetRoadLevel(), 2) << "no level above the last";
    // Cycles go on counting on the last level even though the level no longer moves.
    EXPECT_EQ(m_Home->GetRoadCyclesTo(m_Market->GetCityID()), 11);
}

// The last argument of RemoveCaravanFrom picks the outcome: 1 starts a countdown of
// TurnsToRespawnCaravan turns, 0 gives up the caravan and frees the route at once.
TEST_F(CityTradeRoutesTest, ALostCaravanRespawnsAfterItsTurnsOrFreesTheRoute)
{
    m_Defs->TurnsToRespawnCaravan = 2;
    OpenForeignRoute(5);
    const int32_t market = m_Market->GetCityID();
    int32_t turns = 0;

    // An id that is not the route's caravan changes nothing, so a late report about some other
    // unit cannot start a countdown.
    m_Home->RemoveCaravanFrom(market, CARAVAN_ID + 9, 1);
    EXPECT_EQ(m_Home->GetRespawnTurnsTo(market, turns), 0) << "another caravan";
    m_Home->RemoveCaravanFrom(market, CARAVAN_ID, 1);
    EXPECT_EQ(m_Home->GetRespawnTurnsTo(market, turns), 1);
    EXPECT_EQ(turns, 2);
    EXPECT_EQ(m_Home->GetTradeRouteWith(market), 1) << "the route keeps its caravan while it waits";
    // The countdown runs 2, 1, then ends. Once it has ended the query returns 0 and sets turns to
    // -1, so callers have to test the return value before using turns.
    m_Home->TickCaravanRespawns();
    EXPECT_EQ(m_Home->GetRespawnTurnsTo(market, turns), 1);
    EXPECT_EQ(turns, 1);
    m_Home->TickCaravanRespawns();
    EXPECT_EQ(m_Home->GetRespawnTurnsTo(market, turns), 0);
    EXPECT_EQ(turns, -1);

    m_Home->AssignCaravanTo(market, 1, CARAVAN_ID + 1);
    m_Home->RemoveCaravanFrom(market, CARAVAN_ID + 1, 0);
    EXPECT_EQ(m_Home->GetTradeRouteWith(market), 0) << "lost without respawn";
    EXPECT_EQ(m_Home->GetRespawnTurnsTo(market, turns), 0);
}

TEST_F(CityTradeRoutesTest, RouteRecordsTravelWithTheCityAndDamagedOnesAreRefused)
{
    m_Defs->TurnsToRespawnCaravan = 3;
    OpenForeignRoute(5);
    // Leaves a countdown of 3 running, so the saved record holds a value that differs from the -1
    // of a route that is not waiting.
    m_Home->RemoveCaravanFrom(m_Market->GetCityID(), CARAVAN_ID, 1);
    // A second route without road or caravan, to have one full and one bare entry in the same
    // section.
    m_Home->CreateTradeRoute(m_Hamlet, nullptr);
    const std::vector<uint8_t> saved = SaveToBytes(*m_Home, TEST_ARCHIVE_VERSION);

    // Read into a fresh city as the saved game makes one; the routes find
    // their partners and road once the world has loaded.
    CCity* loaded = Found(0, 12, 12, "Loaded");
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(LoadFromBytes(*loaded, saved), 1);
    EXPECT_EQ(loaded->GetTradeRouteCount(), 2);
    int32_t turns = 0;
    EXPECT_EQ(loaded->GetRespawnTurnsTo(m_Market->GetCityID(), turns), 1);
    EXPECT_EQ(turns, 3);
    EXPECT_EQ(loaded->GetTradeRouteWith(m_Market->GetCityID()), 1);
    // Loading restores only the ids and counters. The road is found in
    // ResolveTradeRoutesAfterLoad, which has to run after the cities and roads are back in the
    // world.
    EXPECT_FALSE(loaded->HasTradeRoadTo(m_Market));
    loaded->ResolveTradeRoutesAfterLoad();
    EXPECT_TRUE(loaded->HasTradeRoadTo(m_Market));
    EXPECT_FALSE(loaded->HasTradeRoadTo(m_Hamlet));
    // The route section (count, then per route flag, partner and seven
    // words) closes the record and is written back as it was read.
    const std::vector<uint8_t> again = SaveToBytes(*loaded, TEST_ARCHIVE_VERSION);
    // With seven-word records this is 4 + 2 x (8 + 28) = 76 bytes. Only these last bytes are
    // compared, not the rest of the two city records.
    const size_t routeBytes = 4 + 2 * (4 + 4 + CCityTradeInfo::RECORD_BYTES);
    ASSERT_EQ(again.size(), saved.size());
    ASSERT_GT(saved.size(), routeBytes);
    EXPECT_TRUE(std::equal(again.end() - std::ptrdiff_t(routeBytes), again.end(),
                           saved.end() - std::ptrdiff_t(routeBytes)));

    // The route section closes the city's record: a city without routes
    // ends in a count of 0, which the cases below replace.
    const std::vector<uint8_t> bare = SaveToBytes(*m_Market, TEST_ARCHIVE_VERSION);
    ASSERT_GE(bare.size(), 4u);
    // Replaces the closing count of 0 with the given words, lowest byte first, and then appends
    // zeroBytes zeros. The words start with the count; a used entry has flag 1, the partner's id
    // and seven words that begin with the home and partner ids. It captures `bare` by reference,
    // so `bare` has to stay alive.
    auto withRoutes = [&bare](const std::vector<int32_t>& words, size_t zeroBytes = 0) {
        std::vector<uint8_t> bytes(bare.begin(), bare.end() - 4);
        for (int32_t word : words) {
            for (int shift = 0; shift < 32; shift += 8) {
                // The cast to unsigned comes before the shift so that -1 goes out as four bytes of
                // 255.
                bytes.push_back(uint8_t(uint32_t(word) >> shift));
            }
        }
        bytes.insert(bytes.end(), zeroBytes, 0);
        return bytes;
    };
    // The bytes keep Market's own id: its routes name it as their home.
    const int32_t self = m_Market->GetCityID();
    const int32_t partner = m_Home->GetCityID();
    struct SCase
    {
        const char* name;
        std::vector<uint8_t> bytes;
        int loads;
        int32_t routes;
    };
    // The first four cases load, though not always with as many routes as the count says: an entry
    // with flag 0, a foreign home id or a repeated partner is read and left out. The last four
    // fail the whole load and have to log an error.
    const SCase cases[] = {
        {"an empty entry", withRoutes({1, 0}), 1, 0},
        {"a route", withRoutes({1, 1, partner, self, partner, 5, -1, 0, 1, 1}), 1, 1},
        {"a route of another home is left out", withRoutes({1, 1, partner, self + 50, partner, 5, -1, 0, 0, 0}), 1,
         0},
        {"the same partner twice keeps the first",
         withRoutes({2, 1, partner, self, partner, 5, -1, 0, 0, 1, 1, partner, self, partner, 6, -1, 0, 0, 1}), 1, 1},
        {"an entry flag of 7", withRoutes({1, 7}), 0, 0},
        {"a route cut short", withRoutes({1, 1, partner, self, partner}), 0, 0},
        {"a count past the bytes left", withRoutes({1000000}), 0, 0},
        {"a count past the cap", withRoutes({5000}, 5000 * 4), 0, 0},
    };
    int32_t row = -1;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        // Column 14, with rows 1, 3, 5 and so on up to 15 for the eight cases, gives each city its
        // own spot inside the 16 by 16 grid.
        CCity* fresh = Found(1, 14, row += 2, "Fresh");
        ASSERT_NE(fresh, nullptr);
        std::vector<uint8_t> bytes = c.bytes;
        EXPECT_EQ(LoadFromBytes(*fresh, bytes), c.loads);
        if (c.loads == 1) {
            EXPECT_EQ(fresh->GetTradeRouteCount(), c.routes);
        } else {
            EXPECT_GE(log.Count("ERROR: "), 1u);
        }
    }

    // A partner the saved game does not hold: the route is read, then
    // dropped once the cities are back.
    CTestLog log;
    CCity* orphaned = Found(1, 12, 5, "Orphaned");
    ASSERT_NE(orphaned, nullptr);
    // Id 999 belongs to no city here. Loading accepts it because partners may simply not be loaded
    // yet; a missing one can only be told in ResolveTradeRoutesAfterLoad, which logs a warning and
    // drops the route.
    ASSERT_EQ(LoadFromBytes(*orphaned, withRoutes({1, 1, 999, self, 999, 5, -1, 0, 0, 1})), 1);
    EXPECT_EQ(orphaned->GetTradeRouteCount(), 1);
    orphaned->ResolveTradeRoutesAfterLoad();
    EXPECT_EQ(orphaned->GetTradeRouteCount(), 0);
    EXPECT_EQ(log.Count("WARNING: Couldn't create CCityTradeInfo for city"), 1u);
}

// A record of version 71 has six words, one fewer than today's seven. Reading the seventh anyway
// would run past its end, so the load has to go by the archive's version and leave the countdown
// unset.
TEST(CityTradeInfo, RecordsBeforeVersion72LackTheRespawnCountdown)
{
    CCityTradeInfo route;
    route.AssignCaravan(1, 41);
    route.OnCaravanLost(41, 0);
    const std::vector<uint8_t> current = SaveToBytes(route, TEST_ARCHIVE_VERSION);

    // LoadFromBytes takes no version, so the 71 given here has to reach the reader through the
    // buffer itself.
    CSaveArchive old("route", 71, TEST_ARCHIVE_BUILD, 1);
    for (int32_t value : {3, 4, 41, 1, 1, 1}) {
        old.WriteInt32(value);
    }
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(old.GetBuffer(&bytes, &length), 1);
    CCityTradeInfo read;
    ASSERT_EQ(LoadFromBytes(read, std::vector<uint8_t>(bytes, bytes + length)), 1);
    EXPECT_EQ(read.GetHomeCityId(), 3);
    EXPECT_EQ(read.GetTradeCityId(), 4);
    EXPECT_EQ(read.GetCaravanId(), 41);
    int32_t turns = 0;
    EXPECT_EQ(read.GetRespawnTurns(turns), 0);
    EXPECT_EQ(read.IsConnected(), 1);
    EXPECT_EQ(read.HasCaravan(), 1);

    // The same fields from the current version read back as written.
    CCityTradeInfo again;
    ASSERT_EQ(LoadFromBytes(again, current), 1);
    // Comparing the saved bytes covers every stored field at once, including those without a
    // getter.
    EXPECT_EQ(SaveToBytes(again, TEST_ARCHIVE_VERSION), current);
}

// Goes through the roles in turn: a deciding machine without a map, a client given no road, and a
// client given the host's road. After the two refusals Home must still be without a road, or the
// later checks would prove nothing.
TEST_F(CityTradeRoutesTest, ATreatyRoadFromTheHostJoinsBothCitiesOnce)
{
    EnableTreaties();
    auto deliver = [this](CEventData_CreateTradeRouteForTreaty& record) { return DeliverTreaty(record); };

    {
        // The deciding machine plans the road itself: over no map it finds
        // no path and builds nothing.
        CTestLog log;
        CEventData_CreateTradeRouteForTreaty planned(m_Home, m_Hamlet);
        EXPECT_FALSE(deliver(planned));
        EXPECT_EQ(log.Count("Failed to create new road between Home and Hamlet"), 1u);
        EXPECT_FALSE(m_Home->HasTradeRoadTo(m_Hamlet));
    }

    CTestGameContext client;
    // m_Host is left alone here; the host tests set it to true.
    client.m_GameType = IGameContext::GAME_NETWORKED;
    SetGameContext(&client);
    {
        // Only the host plans roads: a client's record without one builds
        // nothing.
        CTestLog log;
        CEventData_CreateTradeRouteForTreaty bare(m_Home, m_Hamlet);
        EXPECT_FALSE(deliver(bare));
        EXPECT_EQ(log.Count("ERROR: Event_CreateTradeRouteForTreaty"), 1u);
        EXPECT_FALSE(m_Home->HasTradeRoadTo(m_Hamlet));
    }

    // The host's record carries its road: the client takes that very road.
    SmartPtr<CRoad> hostRoad = MakeRoad(m_Home, m_Hamlet, 7);
    // Making the road also listed it with this world, while a client does not know the host's road
    // yet. The smart pointer keeps the object alive so that it can still be saved and compared
    // below.
    m_World->RemoveRoad(hostRoad.Get(), true);
    EXPECT_EQ(m_World->AreCitiesConnected(m_Home, m_Hamlet), 0);
    CEventData_CreateTradeRouteForTreaty sent(m_Home, m_Hamlet);
    ASSERT_EQ(hostRoad->Save(sent.CreateRoadBlock()), 1);
    const RecordBytes wire = Encode(sent);
    // A separate record filled from the encoded bytes, so what the client gets is just what
    // travels over the wire.
    CEventData_CreateTradeRouteForTreaty received;
    ASSERT_EQ(received.Deserialize(wire.data(), uint32_t(wire.size())), 1);
    // Counted after the removal, so the one road added can only be the one from the record.
    const int32_t roads = m_World->GetNumRoads();
    EXPECT_TRUE(deliver(received));
    EXPECT_EQ(m_World->GetNumRoads(), roads + 1);
    SmartPtr<CRoad> homeRoad;
    // Attach takes over the reference that the getter returns; assigning it as a plain pointer
    // would count it twice.
    homeRoad.Attach(m_Home->GetTradeRoadTo(m_Hamlet->GetCityID()));
    SmartPtr<CRoad> hamletRoad;
    hamletRoad.Attach(m_Hamlet->GetTradeRoadTo(m_Home->GetCityID()));
    ASSERT_NE(homeRoad.Get(), nullptr);
    // Both routes hold one and the same road object, so later growth of the road shows from either
    // city.
    EXPECT_EQ(homeRoad.Get(), hamletRoad.Get());
    EXPECT_EQ(homeRoad->GetRoadID(), hostRoad->GetRoadID());
    EXPECT_EQ(homeRoad->GetPath().size(), 7u);
    EXPECT_EQ(m_World->AreCitiesConnected(m_Home, m_Hamlet), 1);
    EXPECT_EQ(m_World->AreCitiesConnected(m_Home, m_Market), 0);

    // Cities joined already build nothing more.
    CEventData_CreateTradeRouteForTreaty again;
    ASSERT_EQ(again.Deserialize(wire.data(), uint32_t(wire.size())), 1);
    EXPECT_FALSE(deliver(again));
    EXPECT_EQ(m_World->GetNumRoads(), roads + 1);
}

TEST_F(CityTradeRoutesTest, TheHostPlansATreatyRoadAndKeepsItInTheRecord)
{
    EnableTreaties();
    UseLandMap();
    CTestGameContext host;
    host.m_GameType = IGameContext::GAME_NETWORKED;
    host.m_Host = true;
    SetGameContext(&host);

    // A request made from two cities carries no road. The host fills it in during delivery, which
    // is why the same record is encoded only afterwards.
    CEventData_CreateTradeRouteForTreaty request(m_Home, m_Hamlet);
    EXPECT_FALSE(request.GetRoad().IsPresent());
    EXPECT_TRUE(DeliverTreaty(request));
    SmartPtr<CRoad> road;
    road.Attach(m_Home->GetTradeRoadTo(m_Hamlet->GetCityID()));
    ASSERT_NE(road.Get(), nullptr);
    // From home (2, 2) down to the hamlet (2, 10), level 0, on both routes.
    EXPECT_EQ(road->GetFromCityId(), m_Home->GetCityID());
    EXPECT_EQ(road->GetPath().size(), 9u);
    EXPECT_EQ(road->GetRoadLevel(), 0);
    EXPECT_TRUE(m_Hamlet->HasTradeRoadTo(m_Home));
    EXPECT_EQ(m_World->AreCitiesConnected(m_Home, m_Hamlet), 1);
    // The other machines get this road with the record.
    ASSERT_TRUE(request.GetRoad().IsPresent());
    const RecordBytes wire = Encode(request);
    CEventData_CreateTradeRouteForTreaty received;
    ASSERT_EQ(received.Deserialize(wire.data(), uint32_t(wire.size())), 1);
    SmartPtr<CRoad> copy(new CRoad());
    ASSERT_EQ(copy->Load(received.GetRoad().GetArchive()), 1);
    EXPECT_EQ(copy->GetRoadID(), road->GetRoadID());
    EXPECT_EQ(copy->GetPath().size(), 9u);
    // Loading the copy listed a second road under the same id, so it is taken out of the world
    // again.
    m_World->RemoveRoad(copy.Get(), false);
}

// An outpost has no trade routes to look the road up in, so this test counts the world's roads and
// takes the newest one instead.
TEST_F(CityTradeRoutesTest, AnOutpostRoadIsPlannedByTheHostAndTakenFromTheRecordElsewhere)
{
    EnableTreaties();
    UseLandMap();
    CTestGameContext host;
    host.m_GameType = IGameContext::GAME_NETWORKED;
    host.m_Host = true;
    SetGameContext(&host);
    // Any map object the world knows will do as the outpost: the hamlet's hub.
    SmartPtr<CImprovement> outpost;
    outpost.Attach(m_World->GetImprovementByID(m_Hamlet->GetHubObjectId()));
    ASSERT_NE(outpost.Get(), nullptr);

    const int32_t roads = m_World->GetNumRoads();
    CEventData_CreateTradeRouteForTreaty request(m_Home, outpost.Get());
    EXPECT_TRUE(DeliverTreaty(request));
    EXPECT_EQ(m_World->GetNumRoads(), roads + 1);
    ASSERT_TRUE(request.GetRoad().IsPresent()) << "kept for the other machines";
    const RecordBytes wire = Encode(request);
    // Asked again (the road level reached once more): no second road.
    CEventData_CreateTradeRouteForTreaty again(m_Home, outpost.Get());
    EXPECT_FALSE(DeliverTreaty(again));
    EXPECT_EQ(m_World->GetNumRoads(), roads + 1);

    // The same world now plays the client and still lists the host's road. The record that brings
    // a road is applied all the same, whereas the host's repeated request above was refused.
    CTestGameContext client;
    client.m_GameType = IGameContext::GAME_NETWORKED;
    SetGameContext(&client);
    CEventData_CreateTradeRouteForTreaty bare(m_Home, outpost.Get());
    EXPECT_FALSE(DeliverTreaty(bare)) << "a client plans no road";
    CEventData_CreateTradeRouteForTreaty received;
    ASSERT_EQ(received.Deserialize(wire.data(), uint32_t(wire.size())), 1);
    EXPECT_TRUE(DeliverTreaty(received));
    SmartPtr<CRoad> last;
    // New roads go to the end of the world's list, so the last index is the one just received.
    last.Attach(m_World->GetRoad(m_World->GetNumRoads() - 1));
    ASSERT_NE(last.Get(), nullptr);
    EXPECT_EQ(last->GetPath().size(), 9u) << "from home (2, 2) to the outpost (2, 10)";
}

// Follows the answers in order: 0 for a missing player or city, 1 for an owner whose faction names
// no trader, then 0 or 1 by whether the trader finds land. EnableTreaties and UseLandMap are
// called midway because each changes the next answer.
TEST_F(CityTradeRoutesTest, ATradeRouteCanBePlannedWhenTheOwnersCaravansFindAWay)
{
    CPlayer* home = m_World->GetPlayer(0);
    CPlayer* abroad = m_World->GetPlayer(1);
    EXPECT_EQ(CCaravan::CanPathfindTradeRouteBetweenCities(nullptr, m_Home, m_Market), 0);
    EXPECT_EQ(CCaravan::CanPathfindTradeRouteBetweenCities(home, m_Home, nullptr), 0);
    EXPECT_EQ(CCaravan::CanPathfindTradeRouteBetweenCities(abroad, m_Market, m_Home), 1) << "no trader to ask";
    EnableTreaties();
    RegisterUnitFactories();
    EXPECT_EQ(CCaravan::CanPathfindTradeRouteBetweenCities(home, m_Home, m_Market), 0) << "no land to cross";
    UseLandMap();
    EXPECT_EQ(CCaravan::CanPathfindTradeRouteBetweenCities(home, m_Home, m_Market), 1);
    EXPECT_FALSE(m_Home->HasTradeRoadTo(m_Market)) << "only planned, nothing built";
}

TEST_F(CityTradeRoutesTest, RoutesGoWithTheirPartnerCities)
{
    // Routes in both directions between Home and Market, plus one to Hamlet, so the two ways of
    // losing a partner can be told apart.
    OpenForeignRoute(5);
    m_Market->CreateTradeRoute(m_Home, nullptr);
    m_Home->CreateTradeRoute(m_Hamlet, nullptr);
    const int32_t market = m_Market->GetCityID();

    // A partner whose hub is destroyed is dropped by the home's turn pass.
    SmartPtr<CImprovement> hamletHub;
    hamletHub.Attach(m_World->GetImprovementByID(m_Hamlet->GetHubObjectId()));
    ASSERT_NE(hamletHub.Get(), nullptr);
    // Only the hub is destroyed; Hamlet itself stays in the world. Nothing happens to the route
    // until DropRoutesToGoneCities runs.
    hamletHub->SetDestroyed(true, false);
    EXPECT_EQ(m_Home->DropRoutesToGoneCities(), 1);
    EXPECT_EQ(m_Home->FindTradeRouteTo(m_Hamlet->GetCityID()), nullptr);
    EXPECT_NE(m_Home->FindTradeRouteTo(market), nullptr);

    // A city leaving the game takes its partners' routes to it along.
    SmartPtr<CCity> kept(m_Market);
    m_World->RemoveCity(m_Market, -1);
    EXPECT_EQ(m_Home->FindTradeRouteTo(market), nullptr);
    EXPECT_EQ(m_Home->GetTradeRouteCount(), 0);
    EXPECT_EQ(kept->GetTradeRouteCount(), 0);
    EXPECT_FLOAT_EQ(m_Home->GetTradeMultiplierWith(kept.Get(), "Gold"), 1.0f);
    // The world no longer has this city, so the fixture's pointer must not outlive `kept`.
    m_Market = nullptr;
}

TEST_F(CityTradeRoutesTest, CutOrScrambledRouteSectionsAreReadSafely)
{
    OpenForeignRoute(5);
    m_Home->CreateTradeRoute(m_Hamlet, nullptr);
    const std::vector<uint8_t> saved = SaveToBytes(*m_Home, TEST_ARCHIVE_VERSION);
    const size_t routeBytes = 4 + 2 * (4 + 4 + CCityTradeInfo::RECORD_BYTES);
    ASSERT_GT(saved.size(), routeBytes);
    // Changes below stay at or after this offset, so any refusal comes from the route section and
    // not from the city data before it.
    const size_t start = saved.size() - routeBytes;
    CCity* reader = Found(0, 12, 12, "Reader");
    ASSERT_NE(reader, nullptr);

    // Every cut inside the section ends the stream early: refused.
    for (size_t cut = 1; cut < routeBytes; ++cut) {
        SCOPED_TRACE(cut);
        const std::vector<uint8_t> bytes(saved.begin(), saved.end() - std::ptrdiff_t(cut));
        EXPECT_EQ(LoadFromBytes(*reader, bytes), 0);
    }
    // Scrambled bytes are refused or read as at most the entries there are.
    platform::CrtSrand(4242);
    for (int32_t round = 0; round < 200; ++round) {
        std::vector<uint8_t> bytes = saved;
        // Overwrites 1 to 4 bytes. A new byte may equal the old one or hit the same place twice,
        // so a round may well load intact; that is why success is allowed and only the count is
        // bounded.
        for (int32_t flips = 1 + platform::CrtRand() % 4; flips > 0; --flips) {
            bytes[start + size_t(platform::CrtRand()) % routeBytes] = uint8_t(platform::CrtRand());
        }
        if (LoadFromBytes(*reader, bytes) == 1) {
            // One city takes every round, so a load has to replace its routes: entries left from
            // earlier rounds with other partner ids would push the count above 2.
            EXPECT_LE(reader->GetTradeRouteCount(), 2) << "round " << round;
        }
    }
    // After all the refused loads the same city still reads the intact bytes in full.
    ASSERT_EQ(LoadFromBytes(*reader, saved), 1);
    EXPECT_EQ(reader->GetTradeRouteCount(), 2);
}

// UpdateTradeRoads only posts requests and ProcessQueue carries them out, so a check placed
// between the two would see no road. With an A_RoadLevel of 0 no road comes of it; 1 is enough.
TEST_F(CityTradeRoutesTest, DomesticRoutesAskForTheirRoadsOnceTheOwnerCanBuildThem)
{
    EnableTreaties();
    UseLandMap();
    CGameEventCenter* centre = GetGameEventCenter();
    m_Home->CreateTradeRoute(m_Hamlet, nullptr);
    m_Home->UpdateTradeRoads();
    centre->ProcessQueue();
    EXPECT_FALSE(m_Home->HasTradeRoadTo(m_Hamlet)) << "no road level yet";

    m_World->GetPlayer(0)->AdjustAbility("A_RoadLevel", 1.0f);
    m_Home->UpdateTradeRoads();
    centre->ProcessQueue();
    EXPECT_TRUE(m_Home->HasTradeRoadTo(m_Hamlet));
    // The request came from Home alone, yet Hamlet gets the road too.
    EXPECT_TRUE(m_Hamlet->HasTradeRoadTo(m_Home));
    EXPECT_FALSE(m_Home->HasTradeRoadTo(m_Market));
    // A route opened now asks at once.
    CCity* village = Found(0, 10, 10, "Village");
    ASSERT_NE(village, nullptr);
    // CreateRoutesToOwnCities posts its road requests itself because the owner already has the
    // level, so no UpdateTradeRoads is needed before the queue runs.
    village->CreateRoutesToOwnCities();
    centre->ProcessQueue();
    EXPECT_TRUE(village->HasTradeRoadTo(m_Home));
    EXPECT_TRUE(village->HasTradeRoadTo(m_Hamlet));
}

TEST_F(CityTradeRoutesTest, ATradeRouteTreatyKeepsItsRouteToOneCaravanTurnAfterTurn)
{
    const struct
    {
        const char* name;
        bool land;          // a road can be planned between the capitals
        int32_t caravans;   // of player 0 on every turn after the signing
    } cases[] = {
        {"the road stands: one caravan runs it", true, 1},
        {"no road can be planned: no caravan is sent", false, 0},
    };
    bool first = true;
    // gtest sets the fixture up once for the whole test, so the second case rebuilds the world by
    // hand. The last TearDown is left to gtest, which keeps the calls paired.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        // Needed in both passes: TearDown releases the faction and removes the trader without
        // clearing the members, and this gives the rebuilt fixture new ones.
        EnableTreaties();
        if (c.land) {
            UseLandMap();
        }
        // The types have to be known before the XML is read, and EndLoadAllTreatyTypes has to
        // follow before a treaty type is looked up by name.
        RegisterDataDefTypes();
        const std::string text = ReadDataFile("Treaties.xml");
        ASSERT_EQ(GenericLoadXMLBuffer(text.data(), text.size(), "Treaties.xml", nullptr, nullptr, 0), S_OK);
        ASSERT_EQ(EndLoadAllTreatyTypes(), 1);
        // The treaty's road runs between the two capitals, so they are named before the signing.
        m_Home->SetCapital(1);
        m_Market->SetCapital(1);
        auto caravans = [this] {
            int32_t count = 0;
            for (CUnit* unit : m_World->HoldUnits()) {
                count += unit->IsCaravan() && !unit->IsDestroyed() && unit->GetOwner() == 0 ? 1 : 0;
                // HoldUnits hands out a reference for each unit, so it is released here whether or
                // not the unit was counted.
                unit->Release();
            }
            return count;
        };
        SmartPtr<CTreatyType> trade;
        trade.Attach(FindTreatyTypeByName("TradeRouteTreaty"));
        ASSERT_TRUE(trade);
        ASSERT_EQ(SignTreaty(m_World->GetPlayer(0), m_World->GetPlayer(1), trade.Get()), 1);
        // Signing queues the request for the road; it is built, or fails for want of land, only
        // here.
        GetGameEventCenter()->ProcessQueue();
        EXPECT_EQ(m_Home->HasTradeRoadTo(m_Market), c.land);

        // The treaty steps every turn; the route's caravan stays the one.
        SmartPtr<CUnit> served;
        // Turn 1 sends the caravan and the next three must find it still serving. Without land
        // both pointers stay null and the comparison holds as well.
        for (uint32_t turn = 1; turn <= 4; ++turn) {
            m_World->GetPlayer(0)->UpdateTreaties(turn);
            m_World->GetPlayer(1)->UpdateTreaties(turn);
            GetGameEventCenter()->ProcessQueue();
            EXPECT_EQ(caravans(), c.caravans) << "turn " << turn;
            SmartPtr<CUnit> now;
            now.Attach(m_Home->GetCaravanTo(m_Market));
            if (turn > 1) {
                EXPECT_EQ(now.Get(), served.Get()) << "turn " << turn;
            }
            // Keeping a reference also keeps the address in use, so a replacement caravan could
            // not pass for the old one in the comparison above.
            served = now;
        }
        if (served) {
            // A caravan lost for good frees the route: the treaty sends one
            // new caravan.
            served->Destroy(1, 0);
            ASSERT_EQ(m_Home->GetTradeRouteWith(m_Market->GetCityID()), 0);
            m_World->GetPlayer(0)->UpdateTreaties(5);
            GetGameEventCenter()->ProcessQueue();
            EXPECT_EQ(caravans(), 1);
        }
        // The treaty types are shared by the process, and the next pass loads the same file again.
        UnloadAllTreatyTypes();
    }
}

// A partner city leaving the game has the route's caravan disbanded through
// the caravan's own request, which its listener carries out.
TEST_F(CityTradeRoutesTest, APartnerLeavingTheGameHasTheCaravanAskedToDisband)
{
    EnableTreaties();
    // A treaty sends its caravan only where a road can be planned, so the land is needed to have a
    // caravan at all.
    UseLandMap();
    RegisterDataDefTypes();
    const std::string text = ReadDataFile("Treaties.xml");
    ASSERT_EQ(GenericLoadXMLBuffer(text.data(), text.size(), "Treaties.xml", nullptr, nullptr, 0), S_OK);
    ASSERT_EQ(EndLoadAllTreatyTypes(), 1);
    m_Home->SetCapital(1);
    m_Market->SetCapital(1);
    SmartPtr<CTreatyType> trade;
    trade.Attach(FindTreatyTypeByName("TradeRouteTreaty"));
    ASSERT_TRUE(trade);
    ASSERT_EQ(SignTreaty(m_World->GetPlayer(0), m_World->GetPlayer(1), trade.Get()), 1);
    GetGameEventCenter()->ProcessQueue();
    m_World->GetPlayer(0)->UpdateTreaties(1);
    // The treaty step only asks for the caravan; until the queue runs, GetCaravanTo has nothing to
    // return.
    GetGameEventCenter()->ProcessQueue();
    SmartPtr<CUnit> caravan;
    // This reference keeps the unit readable after it is disbanded, so IsDestroyed can be asked at
    // the end.
    caravan.Attach(m_Home->GetCaravanTo(m_Market));
    ASSERT_TRUE(caravan);

    m_World->RemoveCity(m_Market, -1);
    m_Market = nullptr;
    EXPECT_FALSE(caravan->IsDestroyed()) << "the request waits for its turn in the queue";
    GetGameEventCenter()->ProcessQueue();
    EXPECT_TRUE(caravan->IsDestroyed());
    UnloadAllTreatyTypes();
}
