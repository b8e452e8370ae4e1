/*
 * Checks small world queries over a hand-painted grid: road masks, cliff barriers, and tile lists
 * read by index. Each grid string is a row and each letter a column. The indexed queries share one
 * contract: outside the range, or without a map, the answer is an unset point, and without a map
 * the counts are 0. The last test follows an occupancy request that stays pending until a sector
 * mapper exists.
 */
#include "WorldTestSupport.h"

#include "engine/Core/GridPoint.h"
#include "engine/Core/SmartPtr.h"
#include "game/Map/MapData.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/WorldSectorMapper.h"
#include "tests/game/Map/MapTestGrid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// A world over a painted grid (letters of CTestGrid).
class WorldMapThinReadsTest : public WorldTest
{
protected:
    // The map belongs to m_Grid, so the world is given a reference of its own. Tests that take the
    // map away release that reference and null the pointer together.
    void UseGrid(const std::vector<std::string>& rows)
    {
        m_Grid.Build(rows);
        m_Grid.Map().AddRef();
        m_World->MapData = &m_Grid.Map();
    }

    CTestGrid m_Grid;
};

// A mover of a movement type that can or cannot climb onto cliff tiles.
class CThinReadsMover : public CMobileGameObject
{
public:
    CThinReadsMover(int32_t movementType, bool climbs) : m_Climbs(climbs)
    {
        SetKeepAlive(0);
        SetMovementType(movementType);
    }
    // Gives the same answer for every tile, which leaves the barrier rule itself as the only thing
    // that varies between cases.
    bool CanEnterTile(int32_t, int32_t, int32_t) override { return m_Climbs; }

private:
    bool m_Climbs;
};
} // namespace

TEST_F(WorldMapThinReadsTest, RoadMasksFollowTheRoadsLaidAndTakenUp)
{
    UseGrid({"LLLLL", "LLLLL", "LLLLL", "LLLLL"});
    // Bits: 0 N, 1 NW, 2 W, 3 SW, 4 S, 5 SE, 6 E, 7 NE.
    m_World->SetTileRoad(2, 2, 1);
    m_World->SetTileRoad(3, 2, 1);
    m_World->SetTileRoad(3, 3, 1);
    // Rows grow southwards. From (2, 2), the road at (3, 2) lies east, bit 6 or 0x40, and the one
    // at (3, 3) south-east, bit 5 or 0x20.
    EXPECT_EQ(m_World->GetTileRoadMask(2, 2), 0x40 | 0x20);
    EXPECT_EQ(m_World->GetTileRoadMask(3, 2), 0x04 | 0x10);
    EXPECT_EQ(m_World->GetTileRoadMask(3, 3), 0x01 | 0x02);

    // Taking up a road also updates its neighbours: (2, 2) loses its east bit and (3, 3) its north
    // bit. The tile itself reads -1, meaning no road.
    m_World->SetTileRoad(3, 2, 0);
    EXPECT_EQ(m_World->GetTileRoadMask(3, 2), -1);
    EXPECT_EQ(m_World->GetTileRoadMask(2, 2), 0x20);
    EXPECT_EQ(m_World->GetTileRoadMask(3, 3), 0x02);

    m_World->SetTileRoadMask(2, 2, 0x1FF);
    EXPECT_EQ(m_World->GetTileRoadMask(2, 2), 0xFF) << "eight directions, eight bits";
    m_World->SetTileRoadMask(0, 0, 0x1);
    EXPECT_EQ(m_World->GetTileRoadMask(0, 0), -1) << "a tile without road keeps none";
    m_World->SetTileRoadMask(-1, 0, 0x1);
    EXPECT_EQ(m_World->GetTileRoadMask(-1, 0), -1);
    // Column 5 is one past the last of this five-column grid.
    EXPECT_EQ(m_World->GetTileRoadMask(5, 0), -1);
}

TEST_F(WorldMapThinReadsTest, BarrierStepsBlockLandMoversThatCannotClimb)
{
    UseGrid({"LLLL",
             "LCLL",
             "CLLL",
             "LLLL"});
    // Movement type 0 meets barriers and type 2 does not, so the flyer passes even though its
    // CanEnterTile says no.
    SmartPtr<CThinReadsMover> walker(new CThinReadsMover(0, false));
    SmartPtr<CThinReadsMover> climber(new CThinReadsMover(0, true));
    SmartPtr<CThinReadsMover> flyer(new CThinReadsMover(2, false));
    struct SCase
    {
        int32_t x1, y1, x2, y2;
        CMobileGameObject* mover;
        bool blocked;
        const char* why;
    };
    // A diagonal step is judged by the two tiles beside it. From (0, 1) to (1, 2) these are (1, 1)
    // and (0, 2), both cliffs, so it is blocked. From (1, 0) to (2, 1) they are (2, 0) and (1, 1),
    // only one of them a cliff. Without a mover the step is judged as for a walker that cannot
    // climb.
    const SCase cases[] = {
        {0, 1, 1, 2, nullptr, true, "between two cliffs, no mover"},
        {1, 2, 0, 1, nullptr, true, "the same corner the other way"},
        {0, 1, 1, 2, walker.Get(), true, "a walker cannot enter the cliffs"},
        {0, 1, 1, 2, climber.Get(), false, "a climber can"},
        {0, 1, 1, 2, flyer.Get(), false, "only land movers meet barriers"},
        {1, 0, 2, 1, nullptr, false, "one cliff beside the step"},
        {0, 0, 1, 0, nullptr, false, "a straight step"},
        {0, 1, 2, 3, nullptr, false, "no step between neighbours"},
    };
    for (const SCase& test : cases) {
        EXPECT_EQ(m_World->IsStepBlockedByBarrier(test.x1, test.y1, test.x2, test.y2, nullptr, test.mover),
                  test.blocked)
            << test.why;
    }
    m_World->MapData->Release();
    m_World->MapData = nullptr;
    EXPECT_FALSE(m_World->IsStepBlockedByBarrier(0, 1, 1, 2, nullptr, nullptr)) << "no map";
}

TEST_F(WorldMapThinReadsTest, StartingPointsAndMountainTilesAreTheMapsTilesByIndex)
{
    UseGrid({"WLM", "WWL"});
    ASSERT_EQ(m_World->GetNumMountainTiles(0), 1);
    EXPECT_EQ(m_World->GetMountainTileAt(0), CGridPoint(2, 0));
    // The grid has a single mountain, so 1 is already one past the end.
    for (int32_t index : {-1, 1}) {
        EXPECT_TRUE(m_World->GetMountainTileAt(index).IsUnset()) << index;
    }
    const int32_t count = m_World->GetNumRandomStartingPoints();
    ASSERT_EQ(count, 2);
    std::vector<CGridPoint> points;
    for (int32_t index = 0; index < count; ++index) {
        points.push_back(m_World->GetRandomStartingPointAt(index));
    }
    // The points come in random order, so either arrangement is right; what counts is that neither
    // land tile is missing or repeated.
    EXPECT_TRUE((points == std::vector<CGridPoint>{{1, 0}, {2, 1}}) ||
                (points == std::vector<CGridPoint>{{2, 1}, {1, 0}}))
        << "the land tiles, each once";
    for (int32_t index : {-1, count, 1000}) {
        EXPECT_TRUE(m_World->GetRandomStartingPointAt(index).IsUnset()) << index;
    }
    m_World->MapData->Release();
    m_World->MapData = nullptr;
    // The points were already read once from this map, so this also shows that no earlier list
    // outlives it.
    EXPECT_EQ(m_World->GetNumRandomStartingPoints(), 0);
    EXPECT_TRUE(m_World->GetRandomStartingPointAt(0).IsUnset());
    EXPECT_EQ(m_World->GetNumMountainTiles(1), 0);
    EXPECT_TRUE(m_World->GetMountainTileAt(0).IsUnset());
}

TEST_F(WorldMapThinReadsTest, WaterTilesRunByColumnThenRow)
{
    UseGrid({"WLM", "WWL"});
    const int32_t count = m_World->GetNumWaterTiles();
    ASSERT_EQ(count, 3);
    std::vector<CGridPoint> tiles;
    for (int32_t index = 0; index < count; ++index) {
        tiles.push_back(m_World->GetWaterTileAt(index));
    }
    // Column 0 gives rows 0 and 1, then column 1 gives row 1.
    EXPECT_EQ(tiles, (std::vector<CGridPoint>{{0, 0}, {0, 1}, {1, 1}}));
    for (int32_t index : {-1, count}) {
        EXPECT_TRUE(m_World->GetWaterTileAt(index).IsUnset()) << index;
    }
    m_World->MapData->Release();
    m_World->MapData = nullptr;
    EXPECT_EQ(m_World->GetNumWaterTiles(), 0);
    EXPECT_TRUE(m_World->GetWaterTileAt(0).IsUnset());
}

TEST_F(WorldMapThinReadsTest, AnOccupancyRequestWaitsForTheSectorMapper)
{
    // The mapper is shared beyond this fixture, so the test first makes sure that none is left
    // over; with one present the request would be served at once.
    ASSERT_EQ(GetWorldSectorMapper(), nullptr);
    m_World->RequestOccupancyRefresh(1);
    EXPECT_EQ(m_World->OccupancyRefreshRequested, 1) << "kept until a mapper can rebuild";
    ASSERT_NE(CreateWorldSectorMapper(100, 4, 1, 1), nullptr);
    // Serves the pending request now that a mapper exists, and clears the flag.
    m_World->ServiceOccupancyRefresh();
    EXPECT_EQ(m_World->OccupancyRefreshRequested, 0);
    m_World->RequestOccupancyRefresh(1);
    EXPECT_EQ(m_World->OccupancyRefreshRequested, 0) << "done at once with a mapper";
    // Leaves no mapper behind for tests that expect to start without one.
    DestroyWorldSectorMapper();
}
