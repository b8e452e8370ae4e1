#include "game/Map/MapData.h"

#include "engine/TerritoryGrid.h"
#include "game/Map/TerritoryOutline.h"
#include "tests/engine/RecordingSceneSink.h"
#include "tests/engine/TerritoryTestSupport.h"
#include "tests/game/Map/MapTestGrid.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(TerritoryOutline, LongSegmentsGetEvenlySpacedPoints)
{
    struct SCase { const char* name; float length; size_t extra; };
    const SCase cases[] = {{"40 gets none", 40.0f, 0}, {"60 gets two", 60.0f, 2}, {"10 gets none", 10.0f, 0},
                           {"100 gets three", 100.0f, 3}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        STerritoryOutline outline;
        DensifyTerritoryOutline({{10.0f, 5.0f}, {10.0f + c.length, 5.0f}}, outline);
        ASSERT_EQ(outline.points.size(), 2 + c.extra);
        const float step = c.length / float(c.extra + 1);
        for (size_t i = 0; i < outline.points.size(); ++i) {
            EXPECT_NEAR(outline.points[i].x, 10.0f + step * float(i), 1e-3f);
        }
        EXPECT_FLOAT_EQ(outline.minX, 10.0f);
        EXPECT_FLOAT_EQ(outline.maxX, 10.0f + c.length);
        EXPECT_FLOAT_EQ(outline.minY, 5.0f);
        EXPECT_FLOAT_EQ(outline.maxY, 5.0f);
    }
}

namespace
{
// An 8 x 8 land map in sections of 2 x 2 tiles, its territory grid, and the
// recording scene sink (made first so that the map's nodes go before it).
class MapDataTerritoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Grid.Build(std::vector<std::string>(8, "LLLLLLLL"), 2);
        m_Territory.Resize(8, 8);
    }

    // Sectors of 4 x 4 tiles, indices counted in rows of the map's width.
    STerritoryBorderRequest Request(std::vector<int32_t> indices, std::vector<int32_t> players) const
    {
        STerritoryBorderRequest request;
        request.sectorIndices = std::move(indices);
        request.indexStride = 8;
        request.sectorTilesX = 4;
        request.sectorTilesY = 4;
        for (int32_t player : players) {
            request.players.push_back(STerritoryBorderPlayer{player, 0xFF00FF00u});
        }
        return request;
    }

    CScopedRecordingSceneSink m_Sink;
    CTestGrid m_Grid;
    CTerritoryGrid m_Territory{100.0f};
};
} // namespace

TEST_F(MapDataTerritoryTest, OutlinesOfEachPlayerAreClosedAndDrawn)
{
    CMapData& map = m_Grid.Map();
    EXPECT_EQ(map.RebuildTerritoryOutlines(nullptr, Request({}, {1})), 0);
    ClaimTiles(m_Territory, 1, {CGridPoint(2, 2), CGridPoint(3, 2), CGridPoint(2, 3)});
    ClaimTiles(m_Territory, 3, {CGridPoint(7, 7)});
    m_Territory.RebuildBorderEdges();
    ASSERT_EQ(map.RebuildTerritoryOutlines(&m_Territory, Request({}, {1, 2, 3})), 1);

    // Player 2 has no territory: no entry until asked for, then an empty one.
    EXPECT_EQ(map.GetTerritoryOutlineOwnerCount(), 2u);
    ASSERT_NE(map.GetTerritoryOutlines(2), nullptr);
    EXPECT_TRUE(map.GetTerritoryOutlines(2)->empty());
    EXPECT_EQ(map.GetTerritoryOutlines(-1), nullptr);
    EXPECT_EQ(map.GetTerritoryOutlines(32), nullptr);

    const std::vector<STerritoryOutline>& outlines = *map.GetTerritoryOutlines(1);
    ASSERT_EQ(outlines.size(), 1u);
    const CPolyline& points = outlines[0].points;
    ASSERT_GE(points.size(), 4u);
    EXPECT_FLOAT_EQ(points.front().x, points.back().x);
    EXPECT_FLOAT_EQ(points.front().y, points.back().y);
    // Closed once: the point before the last is not the first again.
    EXPECT_FALSE(points[points.size() - 2].x == points.front().x && points[points.size() - 2].y == points.front().y);
    for (size_t i = 1; i < points.size(); ++i) {
        EXPECT_LE(std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y), 40.0f);
    }
    EXPECT_GE(outlines[0].minX, 200.0f);
    EXPECT_LE(outlines[0].maxX, 400.0f);

    // The zone-of-control graphics draw the outlines: the map puts no node
    // in the scene.
    EXPECT_EQ(m_Sink.m_Sink.GetLiveNodeCount(), 0);
    EXPECT_TRUE(m_Sink.m_Sink.m_Calls.empty());
    ClaimTiles(m_Territory, 1, {CGridPoint(7, 7)});   // player 3 loses its tile
    m_Territory.RebuildBorderEdges();
    map.RebuildTerritoryOutlines(&m_Territory, Request({}, {1, 3}));
    EXPECT_EQ(map.GetTerritoryOutlines(1)->size(), 2u);
    EXPECT_TRUE(map.GetTerritoryOutlines(3)->empty());
    EXPECT_EQ(m_Sink.m_Sink.GetLiveNodeCount(), 0);
}

TEST_F(MapDataTerritoryTest, ChangedPlayersMarkTheWholeMapUntilARebuildPicksItUp)
{
    CMapData& map = m_Grid.Map();
    struct SStep
    {
        const char* name;
        std::vector<int32_t> players;
        int32_t everywhere;
    };
    const SStep steps[] = {
        {"first players", {1, 2}, 1},
        {"the same again", {1, 2}, 0},
        {"one gone", {1}, 1},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        map.RebuildTerritoryOutlines(&m_Territory, Request({}, step.players));
        EXPECT_EQ(map.IsBorderChangedEverywhere(), step.everywhere);
        // Kept until a graphic notes it picked the mark up, then cleared
        // by the map's next update.
        map.Update(0.1f);
        EXPECT_EQ(map.IsBorderChangedEverywhere(), step.everywhere);
        map.SetBorderRebuildPickedUp(1);
        map.Update(0.1f);
        EXPECT_EQ(map.IsBorderChangedEverywhere(), 0);
    }
}

TEST_F(MapDataTerritoryTest, SectorIndicesMarkTheSectionsUnderThemAndNothingPast)
{
    CMapData& map = m_Grid.Map();
    ASSERT_EQ(map.GetSectionsX(), 4u);
    // Sector (1, 1) is index 1 * 8 + 1; column 2 and row 2 lie off the map,
    // and so do a negative and a huge index.
    map.RebuildTerritoryOutlines(&m_Territory, Request({9, 2, 16, -1, 1 << 30}, {}));
    for (uint32_t sy = 0; sy < 4; ++sy) {
        for (uint32_t sx = 0; sx < 4; ++sx) {
            EXPECT_EQ(map.IsBorderSectionChanged(sx, sy), sx >= 2 && sy >= 2 ? 1 : 0) << sx << "," << sy;
        }
    }
    EXPECT_EQ(map.IsBorderSectionChanged(4, 0), 0);
    map.ClearBorderSectionChanged(3, 3);
    EXPECT_EQ(map.IsBorderSectionChanged(3, 3), 0);
}
