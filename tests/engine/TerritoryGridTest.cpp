#include "engine/TerritoryGrid.h"

#include "tests/engine/TerritoryTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
constexpr float TILE = 100.0f;

// A 10 x 8 grid of tiles of 100 units.
class TerritoryGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Grid.Resize(10, 8);
        m_Grid.SetScale(TILE);
    }

    float Sum(int32_t x, int32_t y, int32_t owner) const { return m_Grid.GetCell(x, y)->GetOwnerInfluence(owner); }

    CTerritoryGrid m_Grid{TILE};
};

// Every point of the polylines lies on the inset square of one of the tiles.
bool OnTileOutline(const SPolylinePoint& point, float scale)
{
    const float fx = std::fmod(point.x / scale, 1.0f);
    const float fy = std::fmod(point.y / scale, 1.0f);
    const auto near = [](float value, float target) { return std::fabs(value - target) < 0.001f; };
    return near(fx, 0.01f) || near(fx, 0.99f) || near(fy, 0.01f) || near(fy, 0.99f);
}
} // namespace

TEST_F(TerritoryGridTest, OutsideTheGridNobodyOwnsAnything)
{
    m_Grid.AddInfluenceToTiles({CGridPoint(0, 0), CGridPoint(9, 7)}, 2, 1, 1.0f);
    struct SCase { int32_t x; int32_t y; int32_t owner; };
    const SCase cases[] = {{0, 0, 2}, {9, 7, 2}, {-1, 0, -1}, {0, -1, -1}, {10, 0, -1}, {0, 8, -1}, {5, 5, -1}};
    for (const SCase& c : cases) {
        EXPECT_EQ(m_Grid.GetTileOwner(c.x, c.y), c.owner) << c.x << "," << c.y;
        EXPECT_EQ(m_Grid.GetTileEnvironment(c.x, c.y), c.owner == -1 ? -1 : 1) << c.x << "," << c.y;
    }
    std::set<int32_t> owners;
    m_Grid.CollectOwnersInRect(owners, -3, -3, 4, 4);
    EXPECT_EQ(owners, std::set<int32_t>{2});
    EXPECT_EQ(m_Grid.AddInfluenceToTiles({}, 1, -1, 1.0f), 0);
}

TEST_F(TerritoryGridTest, InfluenceFallsOffOverTheSquareAroundTheSource)
{
    // ceil(0.4) = 1: the centre 1.1 x, the eight neighbours 0.1 x.
    m_Grid.AddInfluence(4, 4, 1, -1, 2.0f, 0.4f);
    EXPECT_FLOAT_EQ(Sum(4, 4, 1), 2.2f);
    EXPECT_FLOAT_EQ(Sum(3, 5, 1), 0.2f);
    EXPECT_FLOAT_EQ(Sum(2, 4, 1), 0.0f);
    // Radius 4: 1.1 at the centre falling by a quarter a ring to 0.1.
    m_Grid.AddInfluence(0, 0, 2, -1, 1.0f, 4.0f);
    EXPECT_FLOAT_EQ(Sum(0, 0, 2), 1.1f);
    EXPECT_FLOAT_EQ(Sum(2, 1, 2), 0.6f);
    EXPECT_FLOAT_EQ(Sum(4, 0, 2), 0.1f);
    EXPECT_FLOAT_EQ(Sum(5, 0, 2), 0.0f);
    // Below the floor of 0.03 nobody owns the tile.
    m_Grid.AddInfluence(8, 1, 3, 0, 0.2f, 1.0f);
    EXPECT_EQ(m_Grid.GetTileOwner(8, 1), 3);
    EXPECT_EQ(m_Grid.GetTileOwner(9, 1), -1);   // 0.02
    EXPECT_EQ(m_Grid.GetTileEnvironment(9, 1), -1);
}

TEST_F(TerritoryGridTest, StrongestSumOwnsTiesGoToTheFixedOwnerThenTheLowerIndex)
{
    m_Grid.AddInfluence(2, 2, 5, -1, 1.0f, 1.0f);   // the source standing on (2, 2)
    m_Grid.AddInfluence(3, 2, 1, -1, 1.0f, 1.0f);
    // (2, 2): player 5 has 1.1 and player 1 0.1; (3, 2) the reverse.
    EXPECT_EQ(m_Grid.GetTileOwner(2, 2), 5);
    EXPECT_EQ(m_Grid.GetTileOwner(3, 2), 1);
    // Equal sums, no source on the tile: the lower player index.
    m_Grid.AddInfluenceToTiles({CGridPoint(7, 7)}, 4, -1, 0.5f);
    m_Grid.AddInfluence(7, 6, 3, -1, 5.0f, 1.0f);   // 0.5 on (7, 7)
    EXPECT_EQ(m_Grid.GetTileOwner(7, 7), 4);        // 4 holds the tile's source at 0.5
    m_Grid.AddInfluence(1, 7, 2, -1, 5.0f, 1.0f);   // 0.5 on (0, 7)
    m_Grid.AddInfluence(0, 6, 1, -1, 5.0f, 1.0f);   // 0.5 on (0, 7)
    EXPECT_EQ(m_Grid.GetTileOwner(0, 7), 1);
}

TEST_F(TerritoryGridTest, AbsoluteClaimsAndSumsThatNeverGoNegative)
{
    struct SCase { const char* name; std::vector<float> amounts; float sum; };
    const SCase cases[] = {
        {"claim replaces", {2.0f, FLT_MAX}, FLT_MAX},
        {"claim stays against more", {FLT_MAX, 3.0f}, FLT_MAX},
        {"claim falls on zero", {FLT_MAX, 0.0f}, 0.0f},
        {"claim falls on a withdrawal", {FLT_MAX, -1.0f}, 0.0f},
        {"withdrawing more than added", {1.0f, -3.0f}, 0.0f},
        {"then adding again", {1.0f, -3.0f, 0.5f}, 0.5f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTerritoryCell cell;
        for (float amount : c.amounts) {
            cell.AddInfluence(1, 0, amount);
        }
        EXPECT_FLOAT_EQ(cell.GetOwnerInfluence(1), c.sum);
    }
}

TEST_F(TerritoryGridTest, ANewSourceOnATileWithdrawsTheOldOnesSpreadFirst)
{
    m_Grid.AddInfluence(4, 4, 1, 0, 1.0f, 2.0f);
    m_Grid.AddInfluence(4, 4, 2, 0, 1.0f, 1.0f);
    // The old spread is gone under the centre's owner, the new one laid.
    EXPECT_FLOAT_EQ(Sum(4, 4, 1), 0.0f);
    EXPECT_FLOAT_EQ(Sum(6, 4, 1), 0.0f);
    EXPECT_FLOAT_EQ(Sum(4, 4, 2), 1.1f);
    EXPECT_EQ(m_Grid.GetTileOwner(6, 4), -1);
    EXPECT_EQ(m_Grid.GetCell(4, 4)->GetFixedOwner(), 2);
    // A withdrawal never replaces a source; by another owner it keeps it.
    m_Grid.AddInfluence(4, 4, 7, 0, -1.0f, 1.0f);
    EXPECT_EQ(m_Grid.GetCell(4, 4)->GetFixedOwner(), 2);
    m_Grid.AddInfluence(4, 4, 2, 0, -1.0f, 1.0f);
    EXPECT_EQ(m_Grid.GetCell(4, 4)->GetFixedOwner(), -1);
    EXPECT_EQ(m_Grid.GetTileOwner(4, 4), -1);
}

TEST_F(TerritoryGridTest, RadiusZeroOrBelowIsTheCentreAlone)
{
    struct SCase { const char* name; float radius; };
    const SCase cases[] = {{"zero", 0.0f}, {"negative", -3.0f}, {"not a number", std::nanf("")}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Grid.ClearInfluences();
        m_Grid.AddInfluence(5, 5, 1, 0, 2.0f, c.radius);
        EXPECT_FLOAT_EQ(Sum(5, 5, 1), 2.0f);
        EXPECT_FALSE(std::isnan(Sum(5, 5, 1)));
        EXPECT_EQ(m_Grid.GetTileOwner(5, 6), -1);
        EXPECT_EQ(m_Grid.GetTileOwner(9, 7), -1);   // not the whole map
        m_Grid.AddInfluence(5, 5, 1, 0, -2.0f, c.radius);
        EXPECT_FLOAT_EQ(Sum(5, 5, 1), 0.0f);
        EXPECT_EQ(m_Grid.GetTileOwner(5, 5), -1);
    }
    // A tile's own source (radius 0) replaced by a spreading one is taken
    // back at its tile: nothing of it stays.
    m_Grid.ClearInfluences();
    m_Grid.AddInfluenceToTiles({CGridPoint(2, 2)}, 3, 0, 1.0f);
    m_Grid.AddInfluence(2, 2, 4, 0, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(Sum(2, 2, 3), 0.0f);
    EXPECT_FLOAT_EQ(Sum(2, 2, 4), 1.1f);
}

TEST_F(TerritoryGridTest, ChangedCellsAreSortedOnceAndOutliveAReset)
{
    EXPECT_FALSE(m_Grid.HasChanges());
    m_Grid.AddInfluenceToTiles({CGridPoint(3, 1)}, 1, -1, 1.0f);
    m_Grid.AddInfluenceToTiles({CGridPoint(1, 2)}, 1, -1, 1.0f);
    m_Grid.AddInfluenceToTiles({CGridPoint(3, 1)}, 1, -1, -1.0f);
    ASSERT_EQ(m_Grid.GetChangedCells().size(), 3u);
    EXPECT_TRUE(m_Grid.HasChanges());
    EXPECT_EQ(m_Grid.GetChangedCells(), (std::vector<CGridPoint>{CGridPoint(1, 2), CGridPoint(3, 1)}));
    m_Grid.ClearInfluences();
    EXPECT_EQ(m_Grid.GetChangedCells().size(), 2u);
    EXPECT_EQ(m_Grid.GetTileOwner(1, 2), -1);
    m_Grid.ClearChangedCells();
    EXPECT_FALSE(m_Grid.HasChanges());
}

TEST_F(TerritoryGridTest, ACellChangedAfterTheSortStaysForTheNextUpdate)
{
    m_Grid.AddInfluenceToTiles({CGridPoint(3, 1)}, 1, -1, 1.0f);
    ASSERT_TRUE(m_Grid.HasChanges());
    // Another turn changes a tile while the world applies (3, 1).
    m_Grid.AddInfluenceToTiles({CGridPoint(6, 6)}, 2, -1, 1.0f);
    EXPECT_EQ(m_Grid.ClearChangedCells(), 1u);
    EXPECT_EQ(m_Grid.GetChangedCells(), std::vector<CGridPoint>{CGridPoint(6, 6)});
    ASSERT_TRUE(m_Grid.HasChanges());
    EXPECT_EQ(m_Grid.ClearChangedCells(), 0u);
    EXPECT_FALSE(m_Grid.HasChanges());
}

TEST_F(TerritoryGridTest, ARebuildListsExactlyTheCellsItChangedAndReadersSeeTheOldOwnersMeanwhile)
{
    m_Grid.AddInfluence(2, 2, 1, 5, 1.0f, 1.0f);   // 3 x 3 of player 1, environment 5
    m_Grid.AddInfluence(7, 5, 2, -1, 1.0f, 0.5f);  // 3 x 3 of player 2
    ASSERT_TRUE(m_Grid.HasChanges());
    m_Grid.ClearChangedCells();

    m_Grid.BeginRebuild();
    // Player 1's source stays, player 2's moves one tile left, a third
    // owner takes a tile nobody held.
    m_Grid.AddInfluence(2, 2, 1, 5, 1.0f, 1.0f);
    m_Grid.AddInfluence(6, 5, 2, -1, 1.0f, 0.5f);
    m_Grid.AddInfluenceToTiles({CGridPoint(0, 7)}, 3, -1, 1.0f);
    EXPECT_EQ(m_Grid.GetTileOwner(8, 5), 2);
    EXPECT_EQ(m_Grid.GetTileOwner(5, 5), -1);
    EXPECT_TRUE(m_Grid.GetChangedCells().empty());
    m_Grid.EndRebuild();

    EXPECT_EQ(m_Grid.GetTileOwner(8, 5), -1);
    EXPECT_EQ(m_Grid.GetTileOwner(5, 5), 2);
    EXPECT_EQ(m_Grid.GetTileEnvironment(2, 2), 5);
    EXPECT_FLOAT_EQ(Sum(2, 2, 1), 1.1f);   // laid once, not on top of the old sums
    ASSERT_TRUE(m_Grid.HasChanges());
    // Column 8 lost its owner, column 5 gained one, (0, 7) is new; player
    // 1's unchanged tiles are not listed.
    const std::vector<CGridPoint> expected = {CGridPoint(0, 7), CGridPoint(5, 4), CGridPoint(5, 5),
                                              CGridPoint(5, 6), CGridPoint(8, 4), CGridPoint(8, 5),
                                              CGridPoint(8, 6)};
    EXPECT_EQ(m_Grid.GetChangedCells(), expected);

    // The same sources laid again change nothing.
    m_Grid.ClearChangedCells();
    m_Grid.BeginRebuild();
    m_Grid.AddInfluenceToTiles({CGridPoint(0, 7)}, 3, -1, 1.0f);
    m_Grid.AddInfluence(6, 5, 2, -1, 1.0f, 0.5f);
    m_Grid.AddInfluence(2, 2, 1, 5, 1.0f, 1.0f);
    m_Grid.EndRebuild();
    EXPECT_FALSE(m_Grid.HasChanges());
    // A rebuild lays its cells afresh, whatever an earlier rebuild left in
    // them: no sum is counted twice, and a source left out is gone.
    EXPECT_FLOAT_EQ(Sum(2, 2, 1), 1.1f);
    EXPECT_FLOAT_EQ(Sum(0, 7, 3), 1.0f);
    m_Grid.BeginRebuild();
    m_Grid.AddInfluence(2, 2, 1, 5, 1.0f, 1.0f);
    m_Grid.EndRebuild();
    EXPECT_EQ(m_Grid.GetTileOwner(5, 5), -1);
    EXPECT_EQ(m_Grid.GetTileOwner(0, 7), -1);
    EXPECT_FLOAT_EQ(Sum(0, 7, 3), 0.0f);
    EXPECT_FLOAT_EQ(Sum(2, 2, 1), 1.1f);
}

// Turn threads add their cities' influence side by side while others read
// owners; every addition is taken back, so the grid must end as it began,
// with every change listed. Run under ThreadSanitizer this is the check of
// the grid's locking.
TEST_F(TerritoryGridTest, ThreadsAddInfluenceWhileOthersReadOwners)
{
    constexpr int32_t ROUNDS = 300;
    std::atomic<bool> writing{true};
    std::atomic<int32_t> badOwners{0};
    std::vector<std::thread> readers;
    for (int32_t r = 0; r < 2; ++r) {
        readers.emplace_back([&] {
            while (writing) {
                std::set<int32_t> owners;
                m_Grid.CollectOwnersInRect(owners, 0, 0, 9, 7);
                for (int32_t x = 0; x < m_Grid.GetWidth(); ++x) {
                    const int32_t owner = m_Grid.GetTileOwner(x, 4);
                    badOwners += owner < -1 || owner > 2 ? 1 : 0;
                }
                badOwners += owners.size() > 3 ? 1 : 0;
            }
        });
    }
    std::vector<std::thread> writers;
    for (int32_t player = 0; player < 3; ++player) {
        writers.emplace_back([this, player] {
            for (int32_t round = 0; round < ROUNDS; ++round) {
                m_Grid.AddInfluence(3 + player, 4, player, -1, 1.0f, 2.0f);
                m_Grid.AddInfluence(3 + player, 4, player, -1, -1.0f, 2.0f);
                m_Grid.AddInfluenceToTiles({CGridPoint(player, 0)}, player, -1, 2.0f);
                m_Grid.AddInfluenceToTiles({CGridPoint(player, 0)}, player, -1, -2.0f);
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    writing = false;
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(badOwners.load(), 0);
    std::set<int32_t> owners;
    m_Grid.CollectOwnersInRect(owners, 0, 0, 9, 7);
    EXPECT_TRUE(owners.empty());
    for (int32_t player = 0; player < 3; ++player) {
        EXPECT_FLOAT_EQ(Sum(player, 0, player), 0.0f) << player;
        EXPECT_FLOAT_EQ(Sum(4, 4, player), 0.0f) << player;
    }
    // Columns 1 to 7 of rows 2 to 6 (the spreads) and the three tiles of row 0.
    ASSERT_TRUE(m_Grid.HasChanges());
    EXPECT_EQ(m_Grid.GetChangedCells().size(), 7u * 5u + 3u);
}

// A reader that looked the grid up before a Resize reads the old cells,
// never freed memory (AddressSanitizer and ThreadSanitizer check this run).
TEST_F(TerritoryGridTest, ReadersRaceAResizeSafely)
{
    std::atomic<bool> resizing{true};
    std::thread reader([&] {
        while (resizing) {
            for (int32_t x = 0; x < 12; ++x) {
                m_Grid.GetTileOwner(x, 5);
            }
            std::set<int32_t> owners;
            m_Grid.CollectOwnersInRect(owners, 0, 0, 11, 11);
        }
    });
    for (int32_t round = 0; round < 200; ++round) {
        m_Grid.Resize(10 + round % 3, 8 + round % 2);
        m_Grid.AddInfluenceToTiles({CGridPoint(9, 5)}, 1, -1, 1.0f);
    }
    resizing = false;
    reader.join();
    EXPECT_EQ(m_Grid.GetWidth(), 10 + 199 % 3);
    EXPECT_EQ(m_Grid.GetTileOwner(9, 5), 1);
    EXPECT_EQ(m_Grid.GetTileOwner(0, 0), -1);
}

TEST_F(TerritoryGridTest, BorderEdgesMarkTheSidesFacingAnotherOwner)
{
    // Player 1 holds (1, 1), (2, 1) and (1, 2); the map's edge counts as -1.
    ClaimTiles(m_Grid, 1, {CGridPoint(1, 1), CGridPoint(2, 1), CGridPoint(1, 2), CGridPoint(0, 0)});
    m_Grid.RebuildBorderEdges();
    EXPECT_EQ(m_Grid.GetCell(1, 1)->GetBorderEdges(), 4u | 8u);
    EXPECT_EQ(m_Grid.GetCell(2, 1)->GetBorderEdges(), 1u | 2u | 4u);
    EXPECT_EQ(m_Grid.GetCell(1, 2)->GetBorderEdges(), 1u | 2u | 8u);
    EXPECT_EQ(m_Grid.GetCell(0, 0)->GetBorderEdges(), 15u);
    EXPECT_EQ(m_Grid.GetCell(5, 5)->GetBorderEdges(), 0u);   // nobody's among nobody's
    EXPECT_EQ(m_Grid.GetCell(0, 1)->GetBorderEdges(), 2u | 4u);   // the map's edge is nobody's too
}

TEST_F(TerritoryGridTest, EveryEdgeMaskOutlinesItsSides)
{
    // Points per mask 1 to 15, and the middle of each side the mask names.
    const size_t counts[16] = {0, 3, 3, 4, 3, 6, 4, 7, 3, 4, 6, 7, 4, 7, 5, 8};
    const SPolylinePoint middles[4] = {{0.5f, 0.99f}, {0.99f, 0.5f}, {0.5f, 0.01f}, {0.01f, 0.5f}};
    for (uint32_t mask = 0; mask < 16; ++mask) {
        SCOPED_TRACE(mask);
        CPolyline points;
        CTerritoryGrid::AppendCellOutline(2, 3, mask, 1.0f, points);
        ASSERT_EQ(points.size(), counts[mask]);
        for (int side = 0; side < 4; ++side) {
            if ((mask & (1u << side)) == 0) {
                continue;
            }
            bool found = false;
            for (const SPolylinePoint& point : points) {
                found = found || (std::fabs(point.x - 2.0f - middles[side].x) < 1e-5f &&
                                  std::fabs(point.y - 3.0f - middles[side].y) < 1e-5f);
            }
            EXPECT_TRUE(found) << "side " << side;
        }
        for (const SPolylinePoint& point : points) {
            EXPECT_TRUE(point.x > 2.0f && point.x < 3.0f && point.y > 3.0f && point.y < 4.0f);
        }
    }
}

TEST_F(TerritoryGridTest, OutlinesChainByNearestPointAndBreakAtGaps)
{
    std::vector<CPolyline> out(1);
    EXPECT_EQ(m_Grid.BuildOwnerOutline(1, out), 1);
    EXPECT_TRUE(out.empty());

    // A lone tile: one polyline round its square, from its first point.
    ClaimTiles(m_Grid, 1, {CGridPoint(1, 1)});
    m_Grid.RebuildBorderEdges();
    m_Grid.BuildOwnerOutline(1, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FLOAT_EQ(out[0].front().x, 150.0f);
    EXPECT_FLOAT_EQ(out[0].front().y, 199.0f);
    EXPECT_GE(out[0].size(), 4u);
    for (const SPolylinePoint& point : out[0]) {
        EXPECT_TRUE(OnTileOutline(point, TILE));
    }

    // A second lone tile more than 3 tiles away: two polylines.
    ClaimTiles(m_Grid, 1, {CGridPoint(7, 6)});
    m_Grid.RebuildBorderEdges();
    m_Grid.BuildOwnerOutline(1, out);
    EXPECT_EQ(out.size(), 2u);

    // A last point alone after a gap makes no polyline of its own.
    m_Grid.ChainOutlinePoints({{0, 0}, {10, 0}, {20, 5}, {2000, 0}}, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FLOAT_EQ(out[0].back().x, 20.0f);
}

TEST_F(TerritoryGridTest, TheGapLimitIsEachGridsOwn)
{
    // Points 50 units apart: within 3 tiles of 100, beyond 3 tiles of 10.
    const CPolyline points = {{0, 0}, {50, 0}, {100, 40}, {150, 0}};
    CTerritoryGrid fine(10.0f);
    std::vector<CPolyline> out;
    m_Grid.ChainOutlinePoints(points, out);
    EXPECT_EQ(out.size(), 1u);
    fine.ChainOutlinePoints(points, out);
    EXPECT_EQ(out.size(), 3u);   // three single points; the last alone makes none
    m_Grid.ChainOutlinePoints(points, out);
    EXPECT_EQ(out.size(), 1u);
}
