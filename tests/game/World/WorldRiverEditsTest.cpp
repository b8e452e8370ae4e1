/*
 * Starts, cuts and paints rivers on a small map and compares two records of them: the course of
 * tiles in the map data and the river objects in the world. The helpers copy each record into a
 * plain container, so one comparison covers the whole state. Starting or cutting a river through
 * the world updates both records at once. Tiles added on the map data itself reach the objects
 * later, through RebuildRiverObjects or UpdateMapData, and the tests that paint tiles depend on
 * that order.
 */
#include "game/World/World.h"

#include "tests/game/World/TerrainWorldFixture.h"
#include "game/Map/MapData.h"
#include "game/Map/MapRiverData.h"
#include "game/Objects/RiverObject.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace
{
using RiverEditWorld = TerrainWorld;
using RiverEditTile = std::pair<int32_t, int32_t>;

// The course of the river with the id, as the map keeps it.
std::vector<RiverEditTile> RiverEditCourse(const CMapData& map, int32_t riverID)
{
    std::vector<RiverEditTile> course;
    // An id without a river gives an empty course, which lets the cut cases compare a river that
    // was not made with {}.
    if (const CMapRiverData* river = map.FindRiver(riverID)) {
        for (const SRiverTile& tile : river->GetTiles()) {
            course.emplace_back(int32_t(tile.m_X), int32_t(tile.m_Y));
        }
    }
    return course;
}

// The river id each live river object stands for, by its tile.
std::map<RiverEditTile, int32_t> RiverEditObjects(const CWorld& world)
{
    std::map<RiverEditTile, int32_t> objects;
    for (const CRiverObject* piece : world.RiverObjects) {
        if (piece != nullptr && !piece->IsDestroyed()) {
            // Keyed by tile, so the comparison does not depend on the order of the world's list.
            objects[{piece->GetTileX(), piece->GetTileY()}] = piece->GetRiverValue();
        }
    }
    return objects;
}

// Both ends are included: (8, 2, 5) gives the four tiles from y 2 to y 5.
std::vector<RiverEditTile> RiverEditColumn(int32_t x, int32_t y0, int32_t y1)
{
    std::vector<RiverEditTile> tiles;
    for (int32_t y = y0; y <= y1; ++y) {
        tiles.emplace_back(x, y);
    }
    return tiles;
}
} // namespace

TEST_F(RiverEditWorld, ARiverStartsOnlyOnATileWithNoRiverOnOrBesideIt)
{
    ASSERT_EQ(m_World->StartRiverAtTile(5, 5), 1);
    const int32_t first = m_World->MapData->GetTileRiverID(5, 5);
    EXPECT_EQ(RiverEditCourse(*m_World->MapData, first), (std::vector<RiverEditTile>{{5, 5}}));
    EXPECT_EQ(RiverEditObjects(*m_World), (std::map<RiverEditTile, int32_t>{{{5, 5}, first}}));

    const struct
    {
        int32_t x, y;
        const char* why;
    } refused[] = {{5, 5, "already a river"}, {5, 6, "beside a river"}, {-1, 0, "off the map"}, {16, 3, "off the map"}};
    for (const auto& test : refused) {
        EXPECT_EQ(m_World->StartRiverAtTile(test.x, test.y), 0) << test.why;
    }
    // A diagonal neighbour is no river neighbour: a second river, next id.
    ASSERT_EQ(m_World->StartRiverAtTile(6, 6), 1);
    // The refused starts above took no id, or this one would be higher.
    EXPECT_EQ(m_World->MapData->GetTileRiverID(6, 6), first + 1);
    EXPECT_EQ(m_World->MapData->GetNumRivers(), 2);
}

TEST_F(RiverEditWorld, CuttingARiverGivesTheDownstreamPartTheNextIdAndItsObjects)
{
    struct SCase
    {
        int32_t cutY;
        std::vector<RiverEditTile> upstream;     // keeps the river's id
        std::vector<RiverEditTile> downstream;   // a new river; empty for none
    };
    // The cut tile goes to neither part: of the eleven tiles from y 2 to y 12, a cut at 6 leaves
    // four upstream and six downstream. A cut at the source leaves ten tiles that keep the old id,
    // since no second part splits off.
    const SCase cases[] = {
        {6, RiverEditColumn(8, 2, 5), RiverEditColumn(8, 7, 12)},
        {2, RiverEditColumn(8, 3, 12), {}},   // at the source: shorter only
        {12, RiverEditColumn(8, 2, 11), {}},  // at the mouth
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.cutY);
        // The cases share one world, so the rivers and the marks on column 8 are reset before
        // each.
        m_World->MapData->ReleaseAllRivers();
        for (int32_t y = 0; y < MAP_TILES; ++y) {
            m_World->MapData->SetTileRiver(8, uint32_t(y), 0, -1);
        }
        ASSERT_EQ(m_World->StartRiverAtTile(8, 2), 1);
        for (int32_t y = 3; y <= 12; ++y) {
            ASSERT_EQ(m_World->MapData->AddRiverTile(8, uint32_t(y)), 1) << y;
            m_World->MapData->UpdateRivers();
        }
        m_World->RebuildRiverObjects();
        const int32_t id = m_World->MapData->GetTileRiverID(8, 2);
        // Read before the cut, because the cut uses this id up when it makes a downstream river.
        const int32_t next = m_World->MapData->GetNextRiverID();

        ASSERT_EQ(m_World->CutRiverAtTile(8, test.cutY), 1);
        EXPECT_EQ(m_World->MapData->TileHasRiver(8, uint32_t(test.cutY)), 0);
        EXPECT_EQ(RiverEditCourse(*m_World->MapData, id), test.upstream);
        EXPECT_EQ(RiverEditCourse(*m_World->MapData, next), test.downstream);
        EXPECT_EQ(m_World->MapData->GetNumRivers(), test.downstream.empty() ? 1 : 2);

        std::map<RiverEditTile, int32_t> expected;
        for (const RiverEditTile& tile : test.upstream) {
            expected[tile] = id;
        }
        for (const RiverEditTile& tile : test.downstream) {
            expected[tile] = next;
            EXPECT_EQ(m_World->MapData->GetTileRiverID(uint32_t(tile.first), uint32_t(tile.second)), next);
        }
        // Comparing the whole map also catches a piece left on the cut tile or still under the old
        // id.
        EXPECT_EQ(RiverEditObjects(*m_World), expected);
    }
    EXPECT_EQ(m_World->CutRiverAtTile(3, 3), 0) << "no river there";
    EXPECT_EQ(m_World->CutRiverAtTile(-1, 3), 0);
}

TEST_F(RiverEditWorld, CuttingAOneTileRiverDropsIt)
{
    ASSERT_EQ(m_World->StartRiverAtTile(4, 4), 1);
    ASSERT_EQ(m_World->CutRiverAtTile(4, 4), 1);
    EXPECT_EQ(m_World->MapData->GetNumRivers(), 0);
    EXPECT_TRUE(RiverEditObjects(*m_World).empty());
}

TEST_F(RiverEditWorld, TheMapsUpdateBringsTheRiverObjectsInStepWithItsOwnEdits)
{
    // The map editor paints river tiles on the map data directly.
    ASSERT_EQ(m_World->MapData->AddRiverTile(3, 3), 1);
    ASSERT_EQ(m_World->MapData->AddRiverTile(3, 4), 1);
    EXPECT_TRUE(RiverEditObjects(*m_World).empty());
    m_World->UpdateMapData(0.1f);
    const int32_t id = m_World->MapData->GetTileRiverID(3, 3);
    // Both tiles carry the id read from (3, 3): neighbouring painted tiles form one river.
    EXPECT_EQ(RiverEditObjects(*m_World), (std::map<RiverEditTile, int32_t>{{{3, 3}, id}, {{3, 4}, id}}));
    EXPECT_EQ(m_World->MapData->AreRiversChanged(), 0) << "the report is cleared";
}
