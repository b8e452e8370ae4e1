/*
 * Checks the world's tile searches: random picks in a ring or near a tile, starting tiles, the
 * nearest tile of a terrain, connected land and empty tiles. The tests paint terrain with Fill so
 * that the possible answers are known beforehand, often just one. Where a pick is random, the
 * generator is seeded before each draw, which makes a failing seed repeatable. Results come back
 * through x and y, so these are set to a known value before a search to show whether it wrote to
 * them.
 */
#include "game/World/World.h"

#include "game/Objects/OrvaneSectorMapper.h"
#include "tests/game/World/TerrainWorldFixture.h"
#include "engine/Core/GridPoint.h"
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Defs/Terrain/ForestType.h"
#include "game/Map/MapData.h"
#include "platform/os/CrtRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
using TileSearchWorld = TerrainWorld;

// Counts the larger of the two offsets, so a diagonal neighbour is at distance 1 and a ring is
// square: (8,8) to (10,9) gives 2.
int32_t Distance(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return std::max(std::abs(x1 - x0), std::abs(y1 - y0));
}
} // namespace

TEST_F(TileSearchWorld, TheRingLeavesOutItsInnerSquareAndReservesItsPick)
{
    // This tile is at distance 2 from (8,8) and 1 from (8,7), so it lies within both random
    // searches below and is left out only because it is water.
    Fill(8, 6, 8, 6, "Submerged");
    CSectorMapper* mapper = GetWorldSectorMapper();
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        platform::CrtSrand(seed);
        int32_t x = -1;
        int32_t y = -1;
        // The last argument is 0 here, so no pick is reserved and all 60 draws choose from the
        // same tiles.
        ASSERT_EQ(m_World->PickRandomTileInRing(8, 8, 2, 3, x, y, 0, nullptr, 0), 1);
        const int32_t distance = Distance(8, 8, x, y);
        EXPECT_TRUE(distance == 2 || distance == 3) << x << "," << y;
        EXPECT_FALSE(x == 8 && y == 6) << "water is no candidate";
    }
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        platform::CrtSrand(seed);
        int32_t x = -1;
        int32_t y = -1;
        ASSERT_EQ(m_World->PickRandomTileNear(8, 7, 1, x, y, 1, nullptr), 1);
        // The centre is land as well, yet it must not come up, so the distance has to be exactly
        // 1.
        EXPECT_EQ(Distance(8, 7, x, y), 1);
        EXPECT_FALSE(x == 8 && y == 6) << "water is no candidate";
    }
    int32_t x = -1;
    int32_t y = -1;
    ASSERT_EQ(m_World->PickRandomTileInRing(8, 8, 2, 3, x, y, 0, "Land", 1), 0) << "every land tile excluded";
    // The terrain name is matched without regard to case.
    EXPECT_EQ(m_World->PickRandomTileNear(8, 8, 3, x, y, 0, "LAND"), 0);
    EXPECT_EQ(x, -1);
    // A ring from 0 to 0 holds the centre alone. Reserving it leaves the same search with no
    // candidate the second time.
    ASSERT_EQ(m_World->PickRandomTileInRing(8, 8, 0, 0, x, y, 0, nullptr, 1), 1);
    EXPECT_TRUE(mapper->IsTileReserved(8, 8));
    EXPECT_EQ(m_World->PickRandomTileInRing(8, 8, 0, 0, x, y, 0, nullptr, 1), 0) << "the reserved tile is gone";
    EXPECT_EQ(m_World->PickRandomTileInRing(-1, 8, 0, 3, x, y, 0, nullptr, 0), 0);
}

TEST_F(TileSearchWorld, FindEmptyTileNearTriesAllEightNeighbours)
{
    // Water all round but one neighbour: whatever the start drawn, that one
    // neighbour is found.
    const int32_t dx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    const int32_t dy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
    for (int32_t open = 0; open < 8; ++open) {
        // Floods the whole 3 x 3 block again, which removes the tile opened in the previous pass,
        // and then opens one neighbour: pass 0 opens (4,4), pass 7 opens (6,6).
        Fill(4, 4, 6, 6, "Submerged");
        Fill(5 + dx[open], 5 + dy[open], 5 + dx[open], 5 + dy[open], "Land");
        for (uint32_t seed = 1; seed <= 14; ++seed) {
            platform::CrtSrand(seed);
            int32_t x = -1;
            int32_t y = -1;
            ASSERT_EQ(m_World->FindEmptyTileNear(5, 5, x, y, 1), 1) << "open " << open << " seed " << seed;
            EXPECT_EQ(x, 5 + dx[open]);
            EXPECT_EQ(y, 5 + dy[open]);
        }
    }
    Fill(4, 4, 6, 6, "Submerged");
    // Starting from 0 shows that the -1 expected below is written by the failed search itself.
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_EQ(m_World->FindEmptyTileNear(5, 5, x, y, 1), 0);
    EXPECT_EQ(x, -1);
}

TEST_F(TileSearchWorld, TheLastStartingTileTryWaivesSightButNotTheExcludedTerrain)
{
    // One land tile left, and the local player sees it.
    Fill(0, 0, MAP_TILES - 1, MAP_TILES - 1, "Submerged");
    Fill(3, 3, 3, 3, "Land");
    m_World->LocalPlayerIndex = 0;
    CSectorMapper* mapper = GetWorldSectorMapper();
    ASSERT_NE(mapper->GetVisibilityGrid(), nullptr);
    mapper->GetVisibilityGrid()->AddSightSource(3, 3, 2.0f, 0, 1);
    // Without this the next pick would prove nothing, since a hidden tile is acceptable without
    // waiving sight.
    ASSERT_FALSE(mapper->IsTileHiddenFromPlayer(3, 3, 0));

    int32_t x = -1;
    int32_t y = -1;
    EXPECT_EQ(m_World->PickRandomStartingTile(x, y, 0, 1, 0, nullptr, 0, 1), 1);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 3);
    // The same seen tile, now with its terrain excluded, gives no result.
    EXPECT_EQ(m_World->PickRandomStartingTile(x, y, 0, 0, 0, "land", 0, 1), 0);

    // With a hidden land tile beside it, the hidden one wins every time.
    Fill(12, 12, 12, 12, "Land");
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        platform::CrtSrand(seed);
        // Two land tiles remain, (3,3) in sight and (12,12) hidden. They differ in x, so checking
        // x is enough to tell which was taken.
        ASSERT_EQ(m_World->PickRandomStartingTile(x, y, 0, 1, 0, nullptr, 0, 1), 1);
        EXPECT_EQ(x, 12);
    }
}

TEST_F(TileSearchWorld, RingWalksAndConnectivity)
{
    CTerrainType* hills = FindTerrainType("HillsTerrain");
    ASSERT_NE(hills, nullptr);
    int32_t x = -1;
    int32_t y = -1;
    // The map has no hills yet. This search reports failure as -1, where the random picks return
    // 0.
    EXPECT_EQ(m_World->FindNearestTileOfTerrain(2, 2, x, y, hills), -1);
    Fill(12, 2, 12, 2, "HillsTerrain");
    EXPECT_EQ(m_World->FindNearestTileOfTerrain(2, 2, x, y, hills), -1) << "ten tiles away";
    EXPECT_EQ(x, -1);
    // A diagonal neighbour of (2,2), well within reach, unlike the hills at (12,2).
    Fill(3, 1, 3, 1, "HillsTerrain");
    EXPECT_EQ(m_World->FindNearestTileOfTerrainName(2, 2, x, y, "HillsTerrain"), 1);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(m_World->FindNearestTileOfTerrainName(2, 2, x, y, "NoSuchTerrain"), -1);
    EXPECT_EQ(m_World->FindNearestTileOfTerrain(2, 2, x, y, nullptr), -1);
    // The lookup by name handed out a reference, which is given back after the last use of the
    // type.
    hills->Release();

    EXPECT_TRUE(m_World->AreTilesConnected(0, 0, 15, 15, 2, nullptr));
    // A column of water from the top edge to the bottom one leaves no land route between the two
    // sides.
    Fill(7, 0, 7, MAP_TILES - 1, "Submerged");
    CMapData& map = *m_World->MapData;
    // Continent ids and group flags are derived from the terrain, so both are reset and worked out
    // anew after the painting and before connectivity is asked.
    map.ResetContinentIDs();
    map.GenerateContinentIDs();
    map.ResetTileGroupFlags();
    map.CalculateTileGroupFlags();
    EXPECT_FALSE(m_World->AreTilesConnected(0, 0, 15, 15, 0, nullptr)) << "water splits the land";
    // Both tiles lie left of column 7, so the water does not part them.
    EXPECT_TRUE(m_World->AreTilesConnected(0, 0, 5, 15, 0, nullptr));
}

TEST_F(TileSearchWorld, ForestsLeaveATileClearWhereAShardDoesNot)
{
    CForestType* grove = FindForestType("Forest_Pinewood");
    ASSERT_NE(grove, nullptr);
    ASSERT_NE(m_World->CreateForest(nullptr, 2, 2, grove, 1.0f, 5, 0, 0), nullptr);
    grove->Release();
    EXPECT_TRUE(m_World->IsTileClearOfObjects(2, 2));

    CCountedHoard* shard = new CCountedHoard(41, 4, 4, GAME_OBJECT_KIND_ORVANE_SHARD);
    CSectorMapper* mapper = GetWorldSectorMapper();
    shard->SetSectorMapper(mapper);
    mapper->AddObject(shard);
    // The centre of tile 4 is 4 * 100 + 50 = 450. The constructor already put the shard there, but
    // the position is set again now that it has a mapper.
    shard->SetPosition(450.0f, 450.0f, 0.0f);
    shard->SetRegistered(true);
    m_World->AddShard(shard);
    EXPECT_FALSE(m_World->IsTileClearOfObjects(4, 4));
    // Only the first flag concerns the shard: with it alone the tile counts as occupied, and with
    // every flag but that one the tile counts as empty.
    EXPECT_FALSE(m_World->IsTileEmpty(4, 4, true, false, false, false, false, false, false, false, false));
    EXPECT_TRUE(m_World->IsTileEmpty(4, 4, false, true, true, true, true, true, true, true, true));
    int32_t x = -1;
    int32_t y = -1;
    // Leaves two land tiles next to (3,3): (2,2) with the forest and (4,4) with the shard. Around
    // (5,5) the shard's tile is the only land, so the last search finds nothing.
    Fill(1, 1, 6, 6, "Submerged");
    Fill(4, 4, 4, 4, "Land");
    Fill(2, 2, 2, 2, "Land");
    EXPECT_EQ(m_World->PickRandomTileNear(3, 3, 1, x, y, 1, nullptr), 1);
    EXPECT_EQ(x, 2) << "the forest's tile, not the shard's";
    EXPECT_EQ(m_World->PickRandomTileNear(5, 5, 1, x, y, 1, nullptr), 0);
}
