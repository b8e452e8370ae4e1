/*
 * Checks the mapper's grid arithmetic and its pool of path finders, mostly on mappers built within
 * each test. A grid is accepted whole or refused whole, and an accepted one remakes the region
 * records and resizes the finders. Finders are lent out and must come back to the mapper that owns
 * them before their pool can be replaced or destroyed. Refusals are checked through both the
 * returned code and the logged errors.
 */
#include "engine/SectorMapper.h"

#include "engine/AStarPathFinder.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SectorMapper, WorldMapGridFollowsFromTileAndSectorSizes)
{
    CSectorMapper mapper;
    // The arguments run tile size, tiles per sector, sectors, each as width then height. Here 12
    // sectors x 16 tiles = 192 tiles, and 192 x 100 units = 19200.
    ASSERT_EQ(mapper.Setup(100, 100, 16, 16, 12, 8), S_OK);
    EXPECT_EQ(mapper.GetMapWidth(), 192);
    EXPECT_EQ(mapper.GetMapHeight(), 128);
    EXPECT_EQ(mapper.GetSectorCount(), 96);
    EXPECT_EQ(mapper.GetSectorWorldWidth(), 1600);
    EXPECT_EQ(mapper.GetMapWorldWidth(), 19200);
    EXPECT_EQ(mapper.GetMapWorldHeight(), 12800);
    EXPECT_TRUE(mapper.IsInitialized());
    EXPECT_TRUE(mapper.IsTileInBounds(191, 127));
    EXPECT_FALSE(mapper.IsTileInBounds(192, 0));
    EXPECT_FALSE(mapper.IsTileInBounds(0, -1));
}

TEST(SectorMapper, ConvertsBetweenWorldUnitsTilesAndSectors)
{
    // No set-up call is needed: a new mapper already has this default grid.
    CSectorMapper mapper;   // 100-unit tiles, 16-tile sectors
    struct SCase
    {
        int32_t world;
        int32_t tile;
    };
    // World to tile rounds down, not towards zero: -1 is in tile -1 and -101 in tile -2.
    // Truncating division would put -1 in tile 0, on the map.
    const SCase cases[] = {{0, 0}, {99, 0}, {1599, 15}, {1600, 16}, {-1, -1}, {-100, -1}, {-101, -2}};
    for (const SCase& c : cases) {
        EXPECT_EQ(mapper.WorldToTileX(c.world), c.tile) << c.world;
        EXPECT_EQ(mapper.WorldToTileY(c.world), c.tile) << c.world;
    }
    EXPECT_EQ(mapper.GetSectorX(15), 0);
    EXPECT_EQ(mapper.GetSectorX(16), 1);
    EXPECT_EQ(mapper.GetSectorY(63), 3);
    // Centring adds half a tile: 3 x 100 + 50 = 350.
    EXPECT_EQ(mapper.TileXToWorld(3, true), 350);
    EXPECT_EQ(mapper.TileXToWorld(3, false), 300);
    EXPECT_EQ(mapper.TileXToWorld(-1, true), -150);
    EXPECT_EQ(mapper.TileYToWorld(-1, false), -100);
    const SMapPosition centre = mapper.GetTilePosition(2, 5, true);
    EXPECT_FLOAT_EQ(centre.x, 250.0f);
    EXPECT_FLOAT_EQ(centre.y, 550.0f);
    EXPECT_FLOAT_EQ(centre.z, 0.0f);
}

TEST(SectorMapper, RefusedGridLeavesTheOldOneInPlace)
{
    struct SCase
    {
        const char* name;
        int32_t values[6];
    };
    // The last two cases have valid single values but overflowing products: 100000 x 1000 x 1000
    // is 10^11 world units, and 50000 x 50000 is 2.5 x 10^9 sectors, above the 32-bit limit of
    // 2147483647.
    const SCase cases[] = {
        {"tile width 0", {0, 100, 16, 16, 4, 4}},
        {"negative sectors down", {100, 100, 16, 16, 4, -2}},
        {"sector height 0", {100, 100, 16, 0, 4, 4}},
        {"world width beyond 32 bits", {100000, 100, 1000, 16, 1000, 4}},
        {"sector count beyond 32 bits", {1, 1, 1, 1, 50000, 50000}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        CSectorMapper mapper;
        ASSERT_EQ(mapper.Initialize(50, 50, 8, 8, 3, 2), S_OK);
        const int32_t* v = c.values;
        EXPECT_EQ(mapper.Initialize(v[0], v[1], v[2], v[3], v[4], v[5]), E_INVALIDARG);
        EXPECT_EQ(log.Count("ERROR: CSectorMapper::Initialize"), 1u);
        // The first grid must survive the refusal: 3 x 8 = 24 tiles across, 2 x 8 = 16 down, and
        // 120 / 50 gives tile 2.
        EXPECT_EQ(mapper.GetMapWidth(), 24);
        EXPECT_EQ(mapper.GetMapHeight(), 16);
        EXPECT_EQ(mapper.WorldToTileX(120), 2);
    }
}

TEST(SectorMapper, RegionGridKeepsOneRecordPerSector)
{
    CSectorMapper mapper;
    ASSERT_EQ(mapper.Initialize(100, 100, 16, 16, 3, 2), S_OK);
    // A column count of 0 is raised to 1. The records number one per sector, 3 x 2 = 6, whatever
    // the region grid is.
    mapper.SetRegionGrid(0, 2);
    EXPECT_EQ(mapper.GetRegionColumns(), 1);
    EXPECT_EQ(mapper.GetRegionRows(), 2);
    ASSERT_EQ(mapper.GetRegions().size(), 6u);
    // Records run row by row: index 4 is 1 x 3 + 1, so column 1 of row 1.
    EXPECT_EQ(mapper.GetRegions()[4].column, 1);
    EXPECT_EQ(mapper.GetRegions()[4].row, 1);
    // A new grid remakes the records for its sectors.
    ASSERT_EQ(mapper.Initialize(100, 100, 16, 16, 4, 4), S_OK);
    EXPECT_EQ(mapper.GetRegions().size(), 16u);
}

TEST(SectorMapper, PoolHandsOutEachFinderOnceUntilItIsGivenBack)
{
    CSectorMapper mapper;
    ASSERT_EQ(mapper.Initialize(100, 100, 4, 4, 2, 2), S_OK);
    ASSERT_EQ(mapper.CreatePathFinders(3), S_OK);
    std::vector<CAStarPathFinder*> taken;
    for (int32_t i = 0; i < 3; ++i) {
        taken.push_back(mapper.AcquirePathFinder());
        ASSERT_NE(taken.back(), nullptr);
        EXPECT_EQ(taken.back()->GetPoolIndex(), i);
    }
    // An empty pool answers null at once and does not grow.
    EXPECT_EQ(mapper.AcquirePathFinder(), nullptr);
    EXPECT_EQ(mapper.CountPathFindersInUse(), 3);

    // A finder of no pool, or of another mapper's, gives nothing back.
    CSectorMapper other;
    ASSERT_EQ(other.CreatePathFinders(1), S_OK);
    // This finder has pool index 0, a valid index in the first mapper too. Releasing by index
    // without checking the owner would free a finder that is still in use.
    CAStarPathFinder* foreign = other.AcquirePathFinder();
    mapper.ReleasePathFinder(foreign);
    CAStarPathFinder loose(&mapper, -1);
    mapper.ReleasePathFinder(&loose);
    mapper.ReleasePathFinder(nullptr);
    EXPECT_EQ(mapper.CountPathFindersInUse(), 3);
    other.ReleasePathFinder(foreign);

    mapper.ReleasePathFinder(taken[1]);
    // The finder just returned is the one free entry, so it must be handed out again.
    EXPECT_EQ(mapper.AcquirePathFinder(), taken[1]);
    for (CAStarPathFinder* finder : taken) {
        mapper.ReleasePathFinder(finder);
    }
    EXPECT_EQ(mapper.CountPathFindersInUse(), 0);
}

TEST(SectorMapper, PoolIsNotReplacedUnderATakenFinder)
{
    CTestLog log;
    CSectorMapper mapper;
    ASSERT_EQ(mapper.CreatePathFinders(2), S_OK);
    EXPECT_EQ(mapper.CreatePathFinders(-1), E_INVALIDARG);
    CAStarPathFinder* taken = mapper.AcquirePathFinder();
    ASSERT_NE(taken, nullptr);
    // While a finder is out, both replacing and destroying the pool are refused, since either
    // would leave its holder with a dead pointer.
    EXPECT_EQ(mapper.CreatePathFinders(5), E_FAIL);
    EXPECT_EQ(mapper.DestroyPathFinders(), E_FAIL);
    EXPECT_EQ(mapper.GetPathFinderCount(), 2);
    // One error each for the negative count, the refused replacement and the refused destruction.
    EXPECT_EQ(log.Count("ERROR: CSectorMapper"), 3u);
    mapper.ReleasePathFinder(taken);
    EXPECT_EQ(mapper.CreatePathFinders(5), S_OK);
    EXPECT_EQ(mapper.GetPathFinderCount(), 5);
    EXPECT_EQ(mapper.DestroyPathFinders(), S_OK);
    EXPECT_EQ(mapper.GetPathFinderCount(), 0);
    EXPECT_EQ(mapper.AcquirePathFinder(), nullptr);
}

TEST(SectorMapper, FindersFollowTheMapSizeAndMarksSetAfterThem)
{
    CSectorMapper mapper;
    ASSERT_EQ(mapper.CreatePathFinders(2), S_OK);   // for the default 64 x 64 map
    ASSERT_EQ(mapper.Initialize(100, 100, 16, 16, 12, 8), S_OK);
    ASSERT_EQ(mapper.SetPathMarks(0xFFFF, 0xFFFE), S_OK);
    EXPECT_EQ(mapper.GetPathFinderCount(), 2);
    CAStarPathFinder* finder = mapper.AcquirePathFinder();
    ASSERT_NE(finder, nullptr);
    // The finders were made for 64 x 64 tiles; the new grid has to resize them, or tile 191,127
    // below would lie outside their arrays.
    EXPECT_EQ(finder->GetWidth(), 192);
    EXPECT_EQ(finder->GetHeight(), 128);
    EXPECT_EQ(finder->GetUnreachedMark(), 0xFFFFu);
    // No search has run yet, so even the map's last tile reports the unreached mark.
    EXPECT_EQ(finder->GetTileCost(191, 127, false), 0xFFFFu);
    mapper.ReleasePathFinder(finder);

    CTestLog log;
    // Equal marks could not be told apart, so the pair is refused and the earlier marks stay.
    EXPECT_EQ(mapper.SetPathMarks(7, 7), E_INVALIDARG);
    EXPECT_EQ(mapper.GetUnreachedMark(), 0xFFFF);
    EXPECT_EQ(log.Count("ERROR: CSectorMapper::SetPathMarks"), 1u);
}
