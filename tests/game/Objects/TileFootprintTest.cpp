/*
 * Exercises CTileFootprint through its public calls: the state a new one starts in, how a
 * coordinate pair is packed into 32 bits, what a copy carries, and how an index outside the
 * entries is answered and logged. Each test builds its own footprint, so none depends on another's
 * run.
 */
#include "game/Objects/TileFootprint.h"

#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>

TEST(TileFootprint, NewFootprintHoldsFourEmptyTiles)
{
    const CTileFootprint footprint;
    ASSERT_EQ(footprint.GetNumTiles(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(footprint.GetTileX(i), 0);
        EXPECT_EQ(footprint.GetTileY(i), 0);
        EXPECT_EQ(footprint.GetQuarterData(i).m_Value, 0u);
    }
    EXPECT_EQ(footprint.GetSubTileData().m_Value, 0u);
    for (int32_t i = 0; i < CTileFootprint::NUM_FURTHER_VALUES; ++i) {
        EXPECT_EQ(footprint.GetFurtherValue(i), 0);
    }
}

TEST(TileFootprint, TilesPackXLowAndYHigh)
{
    struct SCase
    {
        const char* name;
        uint16_t x, y;
        uint32_t quarters;
        uint32_t packed;
    };
    const SCase cases[] = {
        {"origin", 0, 0, 15, 0x00000000u},
        {"widest x", 65535, 3, 1, 0x0003FFFFu},
        {"widest y", 2, 65535, 2, 0xFFFF0002u},
        {"both", 65535, 65535, 8, 0xFFFFFFFFu},
    };
    CTileFootprint footprint;
    // A new footprint already holds four zero tiles. Clearing it first makes the four appended
    // cases the whole list, which the copy's count of 4 relies on.
    footprint.Clear();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The x goes in the low 16 bits and the y in the high 16: (65535, 3) becomes 0x0003FFFF.
        EXPECT_EQ(CTileFootprint::PackTile(c.x, c.y), c.packed);
        footprint.AddTile(c.x, c.y, SubTileData(c.quarters));
        const int32_t last = footprint.GetNumTiles() - 1;
        EXPECT_EQ(footprint.GetTileX(last), c.x);
        EXPECT_EQ(footprint.GetTileY(last), c.y);
        EXPECT_EQ(footprint.GetQuarterData(last).m_Value, c.quarters);
    }
    // A copy carries both arrays and the further values.
    footprint.SetFurtherValue(3, 42);
    footprint.SetSubTileData(SubTileData(4));
    const CTileFootprint copy = footprint;
    EXPECT_EQ(copy.GetNumTiles(), 4);
    EXPECT_EQ(copy.GetTileX(1), 65535);
    EXPECT_EQ(copy.GetFurtherValue(3), 42);
    EXPECT_EQ(copy.GetSubTileData(), SubTileData(4));
}

TEST(TileFootprint, IndexesOutsideTheEntriesAreRefused)
{
    CTestLog log;
    CTileFootprint footprint;
    EXPECT_EQ(footprint.SetTile(2, 7, 9, SubTileData(15)), 1);
    EXPECT_EQ(footprint.GetTileX(2), 7);
    EXPECT_EQ(footprint.GetTileY(2), 9);
    // The values are one below the range, the first index past four entries, and one far beyond.
    // Reads answer 0 and SetTile returns 0, where the valid call above returned 1.
    for (int32_t index : {-1, 4, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(footprint.GetTileX(index), 0);
        EXPECT_EQ(footprint.GetTileY(index), 0);
        EXPECT_EQ(footprint.GetQuarterData(index).m_Value, 0u);
        EXPECT_EQ(footprint.SetTile(index, 1, 1, SubTileData(1)), 0);
        EXPECT_EQ(footprint.GetFurtherValue(index), 0);
    }
    footprint.SetFurtherValue(5, 1);
    EXPECT_EQ(footprint.GetNumTiles(), 4);
    footprint.Clear();
    // After Clear even index 0 is outside the list, so the read falls back to 0.
    EXPECT_EQ(footprint.GetTileX(0), 0);
    const std::string text = log.Read();
    EXPECT_NE(text.find("ERROR: CTileFootprint::GetTileX: tile index 4 out of range (4 entries)"), std::string::npos);
    EXPECT_NE(text.find("ERROR: CTileFootprint::SetFurtherValue: index 5 out of range"), std::string::npos);
}
