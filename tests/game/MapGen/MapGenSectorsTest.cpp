/*
 * Checks how the generator splits the map's sectors into an inner and an outer list, how many
 * inner sectors it plans as water, and how it counts their use. The sector tests first set a
 * generator up over a mapper and then call InitSectorQuotas, which fills the lists and counts that
 * rebuilding and use counting change later. The water percentage comes from the caller or from a
 * draw over the map style's range, and the draw is tested on its own with a fixed seed.
 */
#include "game/MapGen/MapGenerator.h"

#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Map/MapTypeStyleData.h"
#include "platform/os/CrtRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// A generator over a mapper of sectorsAcross x sectorsDown sectors of
// tilesPerSector tiles, with the border given in tiles.
void SetUpSectors(CMapGenerator& generator, CSectorMapper& mapper, int32_t sectorsAcross, int32_t sectorsDown,
                  int32_t tilesPerSector, int32_t border)
{
    // The generator is given the mapper's address, so the tests declare the mapper first and it is
    // destroyed after the generator.
    ASSERT_TRUE(SUCCEEDED(mapper.Initialize(100, 100, tilesPerSector, tilesPerSector, sectorsAcross, sectorsDown)));
    generator.SetSectorMapper(&mapper);
    generator.SetDimensions(sectorsAcross * tilesPerSector, sectorsDown * tilesPerSector, 5, 5, 100.0f, 100.0f,
                            tilesPerSector, tilesPerSector);
    generator.SetBorder(border, border);
}

bool HasSector(const std::vector<SMapGenSector>& list, int32_t x, int32_t y)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const SMapGenSector& s) { return s.m_SectorX == x && s.m_SectorY == y; });
}
} // namespace

TEST(MapGenSectors, QuotasFollowTheBorderAndTheWaterPercentage)
{
    struct SCase
    {
        const char* name;
        int32_t sectorsAcross, sectorsDown, tilesPerSector, border;
        float percentage;
        // inner is the number the water share is taken from, innerListed the length of the list,
        // and they can differ: with a border of 1 on 4 x 4 sectors, inner is (4 - 2) x (4 - 2) =
        // 4, while the list holds sectors 1 to 3 each way, which is 9.
        int32_t inner, water, innerListed;
    };
    // A border of 8 tiles takes one sector off each side: (9 - 2) x (4 - 2) = 14, and 50 percent
    // of that is 7. A border of 20 tiles counts as 3 sectors, and 4 - 6 is negative, so inner
    // stays at 0. 33 percent of 14 is 4.62, which gives 4.
    const SCase cases[] = {
        {"one sector of border on 9 x 4", 9, 4, 8, 8, 50.0f, 14, 7, 14},
        {"a partial border sector counts whole", 9, 4, 8, 3, 50.0f, 14, 7, 14},
        // The limits are inclusive: with a border of one tile the last sector
        // (tiles 24..31 of 32) ends exactly on the line and is listed.
        {"touching the border line is inner", 4, 4, 8, 1, 0.0f, 4, 0, 9},
        {"no border leaves out a row and a column", 4, 4, 8, 0, 25.0f, 9, 2, 16},
        {"a border of half the map leaves none", 4, 4, 8, 16, 50.0f, 0, 0, 0},
        {"a border beyond half the map never goes negative", 4, 4, 8, 20, 50.0f, 0, 0, 0},
        {"percentage 0", 9, 4, 8, 8, 0.0f, 14, 0, 14},
        {"negative percentage is 0", 9, 4, 8, 8, -5.0f, 14, 0, 14},
        {"drawn without a style is 0", 9, 4, 8, 8, CMapGenerator::DRAW_WATER_PERCENTAGE, 14, 0, 14},
        {"water is truncated", 9, 4, 8, 8, 33.0f, 14, 4, 14},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSectorMapper mapper;
        CMapGenerator generator;
        SetUpSectors(generator, mapper, c.sectorsAcross, c.sectorsDown, c.tilesPerSector, c.border);
        generator.InitSectorQuotas(c.percentage);
        EXPECT_EQ(generator.GetInnerSectorCount(), c.inner);
        EXPECT_EQ(generator.GetWaterSectorCount(), c.water);
        EXPECT_EQ(int32_t(generator.GetInnerSectors().size()), c.innerListed);
        // Straight after InitSectorQuotas the two lists add up to the whole grid; a rebuild can
        // make them overlap.
        EXPECT_EQ(generator.GetInnerSectors().size() + generator.GetOuterSectors().size(),
                  size_t(c.sectorsAcross * c.sectorsDown));
        EXPECT_GE(generator.GetWaterPercentage(), 0.0f);
    }
}

TEST(MapGenSectors, ARebuildKeepsNamedCountsAndTurnsTheRestToWater)
{
    CSectorMapper mapper;
    CMapGenerator generator;
    SetUpSectors(generator, mapper, 9, 4, 8, 8);
    generator.InitSectorQuotas(50.0f);
    ASSERT_EQ(generator.GetInnerSectorCount(), 14);
    ASSERT_EQ(generator.GetWaterSectorCount(), 7);

    // Ten of the fourteen inner sectors named (x 1..5, y 1..2), one of them
    // used twice; a sector of the border named as well stays outer.
    std::vector<SMapGenSector> named;
    for (int32_t x = 1; x <= 5; ++x) {
        for (int32_t y = 1; y <= 2; ++y) {
            named.push_back(SMapGenSector{x, y, x == 2 && y == 1 ? 2 : 0});
        }
    }
    generator.RebuildSectorLists(named);
    // The four inner sectors that are not named join the 7 already planned as water: 7 + 4 = 11.
    EXPECT_EQ(generator.GetWaterSectorCount(), 11);
    EXPECT_EQ(generator.GetInnerSectors().size(), 14u);
    EXPECT_EQ(generator.GetSectorUse(2, 1), 2);
    EXPECT_EQ(generator.GetSectorUse(1, 1), 0);
    // The four left out are inner and outer at once: kept out of placement.
    for (int32_t x = 6; x <= 7; ++x) {
        for (int32_t y = 1; y <= 2; ++y) {
            EXPECT_TRUE(HasSector(generator.GetInnerSectors(), x, y));
            EXPECT_TRUE(HasSector(generator.GetOuterSectors(), x, y));
        }
    }
    // The 22 border sectors and the four that stand in both lists make 26.
    EXPECT_EQ(generator.GetOuterSectors().size(), 36u - 14u + 4u);
}

TEST(MapGenSectors, UseCountsOnlyInnerSectors)
{
    CSectorMapper mapper;
    CMapGenerator generator;
    SetUpSectors(generator, mapper, 9, 4, 8, 8);
    generator.InitSectorQuotas(0.0f);
    generator.CountSectorUseBySector(3, 2);
    generator.CountSectorUseBySector(3, 2);
    generator.CountSectorUseBySector(0, 0);    // border
    generator.CountSectorUseBySector(40, 40);  // off the grid
    // Counting a border sector or one off the grid has no effect, and asking for its use gives 0.
    EXPECT_EQ(generator.GetSectorUse(3, 2), 2);
    EXPECT_EQ(generator.GetSectorUse(0, 0), 0);
    EXPECT_EQ(generator.GetSectorUse(40, 40), 0);
}

TEST(MapGenSectors, WaterDrawStaysInItsRangeAndNeverDividesByZero)
{
    struct SCase
    {
        const char* name;
        float min, max;
        bool draws;
        float low, high;   // the result lies in [low, high]
    };
    // The range is cut into steps of 0.001. From 30 to 30.0005 is half a step, which truncates to
    // none, and a remainder by 0 steps cannot be taken, so the minimum comes back. From 0 to 0.002
    // there are two steps, so the results are 0 and 0.001; the maximum itself is not drawn.
    const SCase cases[] = {
        {"equal", 30.0f, 30.0f, false, 30.0f, 30.0f},
        {"nearly equal", 30.0f, 30.00005f, false, 30.0f, 30.0f},
        {"less than a step apart", 30.0f, 30.0005f, false, 30.0f, 30.0f},
        {"a range", 30.0f, 40.0f, true, 30.0f, 39.999f},
        {"an inverted range", 40.0f, 30.0f, true, 30.0f, 39.999f},
        {"a narrow range", 0.0f, 0.002f, true, 0.0f, 0.001f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::CrtSrand(77);
        const float drawn = CMapGenerator::DrawWaterPercentage(c.min, c.max);
        EXPECT_GE(drawn, c.low);
        EXPECT_LE(drawn, c.high);
        // A draw used exactly one number of the sequence; no draw used none.
        platform::CrtSrand(77);
        // From the same seed, the number after the call tells how many it used: the first if none,
        // the second if one. This matters because the sequence is shared, and an extra draw would
        // shift what later callers get.
        const int first = platform::CrtRand();
        const int second = platform::CrtRand();
        platform::CrtSrand(77);
        CMapGenerator::DrawWaterPercentage(c.min, c.max);
        EXPECT_EQ(platform::CrtRand(), c.draws ? second : first);
    }
    // Steps of 0.001 from the minimum: the draw r gives min + (r % steps) / 1000.
    platform::CrtSrand(5);
    const int r = platform::CrtRand();
    platform::CrtSrand(5);
    // With r = 12345, for example, 2345 + 30000 = 32345 thousandths, so the result is 32.345.
    EXPECT_FLOAT_EQ(CMapGenerator::DrawWaterPercentage(30.0f, 40.0f), float((r % 10000 + 30000) / 1000.0));
}

TEST(MapGenSectors, TheStyleGivesTheDrawnPercentage)
{
    SmartPtr<CMapTypeStyleData> style(new CMapTypeStyleData());
    // With equal ends the draw uses no random number, so the result is exact and no seed is
    // needed.
    style->SetWaterPercentageRange(30.0f, 30.0f);
    CSectorMapper mapper;
    CMapGenerator generator;
    SetUpSectors(generator, mapper, 9, 4, 8, 8);
    generator.SetMapStyle(style.Get());
    generator.InitSectorQuotas(CMapGenerator::DRAW_WATER_PERCENTAGE);
    EXPECT_FLOAT_EQ(generator.GetWaterPercentage(), 30.0f);
    EXPECT_EQ(generator.GetWaterSectorCount(), 4);   // trunc(14 * 0.3)
}
