/*
 * Checks the tile steps of map generation on a sea of 8 x 10 tiles: painting a tile, queuing one
 * for later and computing the vertex heights at the end. PaintTile writes the map's record, lists
 * the tile as painted and, if asked, reserves it in the sector mapper. QueuePendingTile leaves the
 * map alone and fills the generator's pending list and the newest region of that terrain type.
 * Both return 0 and change nothing for a tile they refuse.
 */
#include "game/MapGen/MapGenerator.h"

#include "platform/os/CrtRandom.h"
#include "tests/game/MapGen/MapGenTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class MapGenTilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The two height ranges do not overlap, so a tile's height shows which type it was painted
        // with.
        m_Test.AddType('L', "Grass", {{"Category", "Land"}, {"MinHeight", "40"}, {"MaxHeight", "60"}});
        m_Test.AddType('W', "Sea", {{"Category", "Water"}, {"MinHeight", "-30"}, {"MaxHeight", "-20"}});
        m_Test.FinishTypes();
        // Width and height differ, so a mix-up of x and y shows in the bounds checks.
        m_Test.Build({"WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW",
                      "WWWWWWWW", "WWWWWWWW", "WWWWWWWW"});
    }

    CMapGenTestMap m_Test;
};
} // namespace

TEST_F(MapGenTilesTest, PaintingWritesTheRecordAndReservesAfterTheTerrain)
{
    CMapGenerator& generator = m_Test.Generator();
    CMapData& map = m_Test.Map();
    CTerrainType* grass = m_Test.Type('L');

    // After the position come direction 5, distance 1.5, the reserve flag, name index 7 and extra
    // data 11. The values all differ, so a swapped pair would be noticed.
    EXPECT_EQ(generator.PaintTile(grass, 2, 3, 5, 1.5f, 1, 7, 11), 1);
    EXPECT_EQ(map.GetTileTerrainTypeIndex(2, 3), grass->GetTerrainIndex());
    EXPECT_EQ(map.GetTileDirectionToSpawnPoint(2, 3), 5);
    EXPECT_FLOAT_EQ(map.GetTileDistanceFromSpawnPoint(2, 3), 1.5f);
    EXPECT_EQ(map.GetTileNameIndex(2, 3), 7);
    EXPECT_EQ(map.GetTileExtraData(2, 3), 11);
    EXPECT_GE(map.GetTileHeight(2, 3), 40.0f);
    EXPECT_LE(map.GetTileHeight(2, 3), 60.0f);
    EXPECT_TRUE(m_Test.Mapper().IsTileReserved(2, 3));
    // Reserved now: a second stroke passes it by.
    EXPECT_EQ(generator.PaintTile(m_Test.Type('W'), 2, 3, 8, 0.0f, 0, -1, -1), 0);
    EXPECT_EQ(map.GetTileTerrainTypeIndex(2, 3), grass->GetTerrainIndex());
    // Without the reserve flag the tile stays open.
    EXPECT_EQ(generator.PaintTile(grass, 4, 4, 8, 0.0f, 0, -1, -1), 1);
    EXPECT_FALSE(m_Test.Mapper().IsTileReserved(4, 4));
    // The refused stroke is not listed, and the list keeps the order of painting.
    ASSERT_EQ(generator.GetPaintedTiles().size(), 2u);
    EXPECT_EQ(generator.GetPaintedTiles()[1], CGridPoint(4, 4));
}

TEST_F(MapGenTilesTest, TheHeightIsTheFirstDraw)
{
    // The same seed is set twice: once to work out the expected height, once for PaintTile. Any
    // other draw made before the height would shift the sequence and fail the test.
    platform::CrtSrand(9);
    // The draw is spread over 40 .. 60: 0 gives 40, 16384 about 50 and 32767 gives 60.
    const float expected = 40.0f + 20.0f * float(platform::CrtRand()) / 32767.0f;
    platform::CrtSrand(9);
    ASSERT_EQ(m_Test.Generator().PaintTile(m_Test.Type('L'), 1, 1, 8, 0.0f, 0, -1, -1), 1);
    EXPECT_NEAR(m_Test.Map().GetTileHeight(1, 1), expected, 1e-4);
}

TEST_F(MapGenTilesTest, GuardsRefuseOffMapReservedAndMapperlessTiles)
{
    CMapGenerator& generator = m_Test.Generator();
    CTerrainType* grass = m_Test.Type('L');
    // This tile is on the map, so only the reservation can be the reason for its refusal.
    m_Test.Mapper().ReserveTiles(6, 6, 0);
    struct SCase
    {
        const char* name;
        int32_t x, y;
    };
    // Valid columns are 0 .. 7 and valid rows 0 .. 9, so 8 and 10 are the first values past each
    // end.
    const SCase refused[] = {{"reserved", 6, 6}, {"negative", -1, 2}, {"past the width", 8, 2}, {"past the height", 2, 10}};
    for (const SCase& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(generator.PaintTile(grass, c.x, c.y, 8, 0.0f, 0, -1, -1), 0);
        EXPECT_EQ(generator.QueuePendingTile(grass, c.x, c.y, 8, 0.0f, 0, -1, -1), 0);
    }
    EXPECT_EQ(m_Test.Map().GetTileTerrainTypeIndex(6, 6), m_Test.Type('W')->GetTerrainIndex());
    EXPECT_TRUE(generator.GetPendingTiles().empty());
    EXPECT_TRUE(generator.GetPaintedTiles().empty());

    // Done last, since the cases above need the mapper. Tile (1, 1) is on the map and unreserved,
    // so the absent mapper alone causes the refusal.
    generator.SetSectorMapper(nullptr);
    EXPECT_EQ(generator.PaintTile(grass, 1, 1, 8, 0.0f, 0, -1, -1), 0);
    EXPECT_EQ(generator.QueuePendingTile(grass, 1, 1, 8, 0.0f, 0, -1, -1), 0);
}

TEST_F(MapGenTilesTest, QueuingKeepsTheFirstRecordAndWidensTheRegionOnce)
{
    CMapGenerator& generator = m_Test.Generator();
    CTerrainType* grass = m_Test.Type('L');
    ASSERT_NE(generator.BeginTerrainRegion(grass, 5, 7), nullptr);
    EXPECT_EQ(generator.QueuePendingTile(grass, 5, 7, 8, 0.0f, 0, 3, -1), 1);
    EXPECT_EQ(generator.QueuePendingTile(grass, 3, 9, 1, 2.0f, 0, -1, -1), 1);
    // A repeated tile still returns 1, so that result does not mean a record was added. The
    // direction stays 1 and the distance 2, not 4 and 9.
    EXPECT_EQ(generator.QueuePendingTile(grass, 3, 9, 4, 9.0f, 1, 5, 5), 1);

    ASSERT_EQ(generator.GetPendingTiles().size(), 2u);
    EXPECT_EQ(generator.GetPendingTiles()[1].m_Direction, 1);
    EXPECT_FLOAT_EQ(generator.GetPendingTiles()[1].m_Distance, 2.0f);
    const std::vector<STerrainRegion>& regions = generator.GetTerrainRegions(grass->GetTerrainIndex());
    ASSERT_EQ(regions.size(), 1u);
    const STerrainRegion& region = regions[0];
    // Two tiles for three calls: the repeat is not added to the region either.
    EXPECT_EQ(region.m_Tiles.size(), 2u);
    EXPECT_EQ(region.m_SeedX, 5);
    EXPECT_EQ(region.m_SeedY, 7);
    // The box covers (5, 7) and (3, 9): x runs from 3 to 5 and y from 7 to 9. The seed stays where
    // the region began.
    EXPECT_EQ(region.m_MinX, 3);
    EXPECT_EQ(region.m_MinY, 7);
    EXPECT_EQ(region.m_MaxX, 5);
    EXPECT_EQ(region.m_MaxY, 9);
    // Queuing paints nothing.
    EXPECT_EQ(m_Test.Map().GetTileTerrainTypeIndex(3, 9), m_Test.Type('W')->GetTerrainIndex());
}

TEST_F(MapGenTilesTest, QueuingBeforeAnyRegionStartsOne)
{
    CMapGenerator& generator = m_Test.Generator();
    CTerrainType* grass = m_Test.Type('L');
    // With no BeginTerrainRegion before it, the call opens a region itself, whose box is this one
    // tile.
    EXPECT_EQ(generator.QueuePendingTile(grass, 4, 2, 8, 0.0f, 0, -1, -1), 1);
    const std::vector<STerrainRegion>& regions = generator.GetTerrainRegions(grass->GetTerrainIndex());
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].m_Tiles.size(), 1u);
    EXPECT_EQ(regions[0].m_MinX, 4);
    EXPECT_EQ(regions[0].m_MaxY, 2);
    // A later region takes the later tiles.
    generator.BeginTerrainRegion(grass, 0, 0);
    generator.QueuePendingTile(grass, 0, 0, 8, 0.0f, 0, -1, -1);
    // The list is fetched again after it has grown; a reference to one of its elements taken
    // earlier may no longer be valid.
    ASSERT_EQ(generator.GetTerrainRegions(grass->GetTerrainIndex()).size(), 2u);
    EXPECT_EQ(generator.GetTerrainRegions(grass->GetTerrainIndex())[0].m_Tiles.size(), 1u);
    EXPECT_EQ(generator.GetTerrainRegions(grass->GetTerrainIndex())[1].m_Tiles.size(), 1u);
}

TEST_F(MapGenTilesTest, VertexHeightsEndTheGeneration)
{
    CMapData& map = m_Test.Map();
    // Makes sure there is something to clear; otherwise the zeros checked at the end would prove
    // nothing.
    ASSERT_EQ(map.IsTileChanged(1, 1), 1);   // painted by the set-up
    m_Test.Generator().CalculateVertexHeights();
    EXPECT_EQ(map.IsVertexDataReady(), 1);
    // Open water lies flat at the water height; the changed-tile map is clear.
    const SMapVertex* centre = map.GetVertex(3, 3);
    ASSERT_NE(centre, nullptr);
    // The vertex takes the fixed water height, whatever height the sea tiles around it drew when
    // they were painted.
    EXPECT_FLOAT_EQ(centre->m_BaseHeight, CMapData::WATER_HEIGHT);
    for (uint32_t x = 0; x < map.GetWidth(); ++x) {
        for (uint32_t y = 0; y < map.GetHeight(); ++y) {
            EXPECT_EQ(map.IsTileChanged(x, y), 0);
        }
    }
}
