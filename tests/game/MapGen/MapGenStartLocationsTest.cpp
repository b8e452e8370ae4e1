/*
 * Checks how the generator chooses start locations: which tiles qualify, how the spacing between
 * them relaxes, what a saved map contributes and which warning a shortfall logs. Most tests draw a
 * small map, let the world hold it, set the spacing in the global constants and the requested
 * number on the generator, seed the random numbers and run GenerateStartingLocations. The results
 * are read back from the map and from the captured log. The constants and the wildlands service
 * are global, so the fixture installs them before each test and puts them back after it.
 */
#include "game/MapGen/MapGenerator.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Map/MapSaver.h"
#include "game/World/IWorldStartServices.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/MapGen/MapGenTestSupport.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Wildlands on the listed tiles only.
class CWildlandsTiles : public IWorldStartServices
{
public:
    // The key is (x, y). With the set left empty, as in most tests here, no tile counts as
    // wildlands.
    bool IsWildlandsTile(int32_t x, int32_t y) const override { return m_Tiles.count({x, y}) != 0; }
    std::set<std::pair<int32_t, int32_t>> m_Tiles;
};

// Meadow S (a start may go there), heath L, sea W.
void AddStartTypes(CMapGenTestMap& test)
{
    const CScopedTerrainTypes::SField base{"IsBaseTerrain", "1"};
    test.AddType('S', "Meadow", {base, {"Category", "Land"}, {"PassableByLandUnits", "1"},
                                 {"SuitableForStartingLocation", "1"}});
    test.AddType('L', "Heath", {base, {"Category", "Land"}, {"PassableByLandUnits", "1"},
                                {"SuitableForStartingLocation", "0"}});
    test.AddType('W', "Sea", {base, {"Category", "Water"}});
    // Must come before Build, which sizes the generator's region lists by the number of types.
    test.FinishTypes();
}

// The world's hold on a test map, let go before the map's terrain types go.
class CWorldMapHold
{
public:
    // Declare it after the CMapGenTestMap it holds: locals are destroyed in reverse order, so the
    // world then lets go first.
    CWorldMapHold(CWorld* world, CMapData& map) : m_World(world)
    {
        map.AddRef();
        m_World->MapData = &map;
    }
    ~CWorldMapHold()
    {
        // Releases whatever the world holds at this moment, so a test must not put another map
        // there while the hold lives.
        m_World->MapData->Release();
        m_World->MapData = nullptr;
    }

private:
    CWorld* m_World;
};

// The world holds the generated map, so the spacing comes from the game's
// constants ("MinDistanceBetweenStartingPoints"), set per test.
class MapGenStartLocationsTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        COrvaneDefs* defs = GetGlobalDefs();
        // The definitions are global and may already exist; they are created only when there are
        // none.
        if (defs == nullptr) {
            defs = CreateGlobalDefs();
            ASSERT_NE(defs, nullptr);
            // Gives up the reference that came with creation. The object is still used below and
            // in later calls of GetGlobalDefs, so it lives on through the global's own hold.
            defs->Release();
        }
        m_SavedSpacing = defs->MinDistanceBetweenStartingPoints;
        // The world start code now points at a member of this fixture, so TearDown has to clear it
        // before the fixture is destroyed.
        SetWorldStartServices(&m_Wildlands);
    }
    void TearDown() override
    {
        SetWorldStartServices(nullptr);
        GetGlobalDefs()->MinDistanceBetweenStartingPoints = m_SavedSpacing;
        WorldTest::TearDown();
    }

    // Changes the shared constant, so it must be called before the generator runs and stays in
    // force until TearDown.
    static void SetSpacing(int32_t spacing) { GetGlobalDefs()->MinDistanceBetweenStartingPoints = spacing; }

    // Keeps the map's index order, which the saved map test relies on. The preset -1 makes a
    // location that was not filled in show up as (-1, -1).
    static std::vector<CGridPoint> StartLocations(const CMapData& map)
    {
        std::vector<CGridPoint> points;
        for (int32_t i = 0; i < map.GetNumStartLocations(); ++i) {
            int32_t x = -1;
            int32_t y = -1;
            map.GetStartLocation(uint32_t(i), x, y, nullptr, nullptr);
            points.emplace_back(x, y);
        }
        return points;
    }

    CWildlandsTiles m_Wildlands;
    int32_t m_SavedSpacing = 10;
};

// The part shared by all shortfall warnings. Counted alone, it finds one whatever its numbers are;
// with a case's text added, it checks the numbers too.
const char* const MAPGEN_WARNING_PICKED = "WARNING: CMapGenerator::GenerateStartingLocations picked ";
} // namespace

TEST_F(MapGenStartLocationsTest, TheSpacingRelaxesUntilEveryLocationFits)
{
    // Three meadows 3 tiles apart on a heath: at spacing 5 at most two fit,
    // so the passes go down until the third fits at 3, whatever the order
    // the candidates come in.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        // A new map for each seed, because start locations stay on the map they were added to.
        CMapGenTestMap test;
        AddStartTypes(test);
        test.Build({"SLLSLLS"});
        CWorldMapHold hold(m_World, test.Map());
        // At 5, columns 0 and 6 fit together, but column 3 is only 3 away from either. If it is
        // drawn first, a single location fits in that pass.
        SetSpacing(5);
        test.Generator().SetRequestedStartLocations(3);
        CTestLog log;
        platform::CrtSrand(seed);
        test.Generator().GenerateStartingLocations(nullptr);
        // A set, since the seed decides the order in which the columns are picked.
        std::set<int32_t> columns;
        for (const CGridPoint& point : StartLocations(test.Map())) {
            columns.insert(point.m_X);
        }
        EXPECT_EQ(columns, (std::set<int32_t>{0, 3, 6}));
        EXPECT_EQ(log.Count(MAPGEN_WARNING_PICKED), 0u);
        // Starts at 0 so that the -1 checked below must have been written by the call: a randomly
        // picked location belongs to no player.
        int32_t player = 0;
        int32_t x = 0;
        int32_t y = 0;
        test.Map().GetStartLocation(0, x, y, &player, nullptr);
        EXPECT_EQ(player, -1);
    }
}

TEST_F(MapGenStartLocationsTest, TooFewCandidatesEndWithTheWarning)
{
    struct SCase
    {
        const char* name;
        std::vector<std::string> rows;
        int32_t spacing, requested, existing;
        const char* warning;
        int32_t placed;
    };
    // The warning gives the number newly placed out of the number still sought, so held locations
    // are left out of both: 6 requested with 2 held gives 4. In the last case the meadows are 6
    // apart at a spacing of 3, so it is the sea, not the distance, that rules out the second.
    const std::vector<SCase> cases = {
        {"one location more than there are meadows", {"SLLSLLS"}, 3, 4, 0,
         "3 random starting positions out of 4 requested", 3},
        {"a request of 0 asks for 32", {"SLLSLLS"}, 3, 0, 0, "3 random starting positions out of 32 requested", 3},
        {"a request of 6 with 2 held seeks 4", {"SLSLSLS"}, 1, 6, 2, "0 random starting positions out of 4 requested",
         0},
        {"spacing 0 places nothing", {"SLLSLLS"}, 0, 2, 0, "0 random starting positions out of 2 requested", 0},
        {"the sea cuts the meadows apart", {"SLLWLLS"}, 3, 2, 0, "1 random starting positions out of 2 requested", 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMapGenTestMap test;
        AddStartTypes(test);
        test.Build(c.rows);
        CWorldMapHold hold(m_World, test.Map());
        SetSpacing(c.spacing);
        test.Generator().SetRequestedStartLocations(c.requested);
        // Held locations go to columns 0 and 2, both meadows in that case's row.
        for (int32_t i = 0; i < c.existing; ++i) {
            test.Map().AddStartLocation(uint32_t(2 * i), 0, i, 1, 0, 0);
        }
        CTestLog log;
        platform::CrtSrand(11);
        test.Generator().GenerateStartingLocations(nullptr);
        // Exactly one: the relaxing passes must not each log their own shortfall.
        EXPECT_EQ(log.Count(std::string(MAPGEN_WARNING_PICKED) + c.warning), 1u) << log.Read();
        // The map's count includes the held locations, so the third case expects 0 + 2 = 2.
        EXPECT_EQ(test.Map().GetNumStartLocations(), c.placed + c.existing);
    }
}

TEST_F(MapGenStartLocationsTest, UnsuitableBlockedAndWildlandsTilesAreSkipped)
{
    // Only (4, 0) is open: (0, 0) is heath, (2, 0) blocked, (6, 0) wildlands.
    CMapGenTestMap test;
    AddStartTypes(test);
    test.Build({"LLSLSLS"});
    test.Map().SetTileBlocked(2, 0, 1);
    m_Wildlands.m_Tiles.insert({6, 0});
    // Called directly, with its limits as arguments, so neither the world's hold nor the spacing
    // constant is needed. No seed is set either, as a single candidate leaves nothing to chance.
    EXPECT_EQ(test.Generator().PlaceRandomStartLocations(2, 3), 1);
    EXPECT_EQ(StartLocations(test.Map()), (std::vector<CGridPoint>{CGridPoint(4, 0)}));
    // A 0 in either argument places nothing.
    EXPECT_EQ(test.Generator().PlaceRandomStartLocations(0, 3), 0);
    EXPECT_EQ(test.Generator().PlaceRandomStartLocations(2, 0), 0);
}

TEST_F(MapGenStartLocationsTest, AMapFilesLocationsComeFirst)
{
    CMapGenTestMap test;
    AddStartTypes(test);
    // Meadows are in row 0 only. Both usable saved locations lie on the heath of row 1, so the
    // suitability rule does not apply to them.
    test.Build({"SLLSLLS", "LLLLLLL"});
    CWorldMapHold hold(m_World, test.Map());
    SetSpacing(3);
    // Two saved locations leave one to find. Meadows (0, 0) and (6, 0) are 1 tile from a saved
    // location, which leaves (3, 0).
    test.Generator().SetRequestedStartLocations(3);
    SmartPtr<CMapSaver> saved(new CMapSaver());
    saved->SetStartLocation(0, 1, 2);
    saved->SetStartLocation(40, 40, 3);   // off the map
    saved->AddRandomStartLocation(6, 1);
    CTestLog log;
    platform::CrtSrand(3);
    test.Generator().GenerateStartingLocations(saved.Get());
    // The location at (40, 40) is dropped with a warning, and the rest of the saved map is still
    // used.
    EXPECT_EQ(log.Count("WARNING: CMapGenerator::GenerateStartingLocations failed to set player start location from "
                        "saved map"),
              1u);
    EXPECT_EQ(log.Count("WARNING: CMapGenerator::GenerateStartingLocations failed to set random start location"), 0u);
    const std::vector<CGridPoint> points = StartLocations(test.Map());
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0], CGridPoint(0, 1));
    EXPECT_EQ(points[1], CGridPoint(6, 1));
    int32_t player = -1;
    int32_t x = 0;
    int32_t y = 0;
    test.Map().GetStartLocation(0, x, y, &player, nullptr);
    // A location saved for a player keeps that player's number.
    EXPECT_EQ(player, 2);
    // One more was wanted: the meadow in the middle, 3 from both.
    EXPECT_EQ(points[2], CGridPoint(3, 0));
}
