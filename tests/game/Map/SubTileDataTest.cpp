/*
 * Checks how a four-bit mask of tile quarters becomes a centre offset, half extents and a count,
 * through both the free functions and the record class. Further tests use a tile that is not
 * square, and send a record through a save archive and back.
 */
#include "game/Map/SubTileData.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/Vector3.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(SubTileData, EveryMaskGivesItsCentreExtentsAndCount)
{
    struct SCase
    {
        // Bit 1 is the quarter at -x +z, 2 at +x +z, 4 at +x -z and 8 at -x -z. Mask 6 joins 2 and
        // 4, giving x 25, z 0 and half extents 25 by 50.
        uint32_t mask;
        // The extents are those of the box around the chosen quarters. The diagonal pair 5
        // therefore spans the whole tile with a count of 2, while mask 0 keeps the size of one
        // quarter at the centre.
        float x, z, halfX, halfZ;
        uint32_t count;
    };
    // A 100 x 100 tile: a quarter is 25 from the centre with half extents 25.
    const SCase cases[] = {
        {0, 0, 0, 25, 25, 0},     {1, -25, 25, 25, 25, 1}, {2, 25, 25, 25, 25, 1},
        {3, 0, 25, 50, 25, 2},    {4, 25, -25, 25, 25, 1}, {5, 0, 0, 50, 50, 2},
        {6, 25, 0, 25, 50, 2},    {7, 0, 0, 50, 50, 3},    {8, -25, -25, 25, 25, 1},
        {9, -25, 0, 25, 50, 2},   {10, 0, 0, 50, 50, 2},   {11, 0, 0, 50, 50, 3},
        {12, 0, -25, 50, 25, 2},  {13, 0, 0, 50, 50, 3},   {14, 0, 0, 50, 50, 3},
        {15, 0, 0, 50, 50, 4},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.mask);
        // No case expects a negative extent, so an output left unwritten would show.
        float halfX = -1.0f;
        float halfZ = -1.0f;
        const SVector3 offset = GetSubTileOffset(c.mask, 100, 100, halfX, halfZ);
        EXPECT_FLOAT_EQ(offset.x, c.x);
        EXPECT_FLOAT_EQ(offset.y, 0.0f);
        EXPECT_FLOAT_EQ(offset.z, c.z);
        EXPECT_FLOAT_EQ(halfX, c.halfX);
        EXPECT_FLOAT_EQ(halfZ, c.halfZ);
        EXPECT_EQ(CountSubTiles(c.mask), c.count);
        const SubTileData record(c.mask);
        EXPECT_EQ(record.GetCount(), c.count);
        EXPECT_FLOAT_EQ(GetSubTileCenterOfRecord(record, 100, 100).x, c.x);
    }
    // Bit 16 lies above the four quarters and counts for nothing.
    EXPECT_EQ(CountSubTiles(16), 0u);
}

TEST(SubTileData, WidthAndDepthScaleTheirOwnAxes)
{
    float halfX = 0.0f;
    float halfZ = 0.0f;
    // A 200 wide, 60 deep tile: a quarter is 50 along x, 15 along z.
    const SVector3 offset = SubTileData(8).GetOffsetAndExtent(200, 60, halfX, halfZ);
    EXPECT_FLOAT_EQ(offset.x, -50.0f);
    EXPECT_FLOAT_EQ(offset.z, -15.0f);
    EXPECT_FLOAT_EQ(halfX, 50.0f);
    EXPECT_FLOAT_EQ(halfZ, 15.0f);
    EXPECT_FLOAT_EQ(GetSubTileCenter(6, 200, 60).x, 50.0f);
}

TEST(SubTileData, SavedAndLoadedKeepsItsMask)
{
    CSaveArchive writer("subtiles", 1, 0, 1);
    SubTileData(9).Save(&writer);
    // A null archive must be accepted, and nothing from this call may reach the writer, since the
    // second read below expects no more data.
    SubTileData().Save(nullptr);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(writer.GetBuffer(&bytes, &length), 1);
    CSaveArchive reader("subtiles", 1, 0, 0);
    ASSERT_EQ(reader.OpenFromMemory(bytes, length, 0, 1), 1);
    SubTileData read;
    read.Load(&reader);
    EXPECT_EQ(read, SubTileData(9));
    EXPECT_FALSE(reader.HasError());
    // Nothing more is there: a second read overruns and leaves 0.
    read.Load(&reader);
    EXPECT_TRUE(reader.HasError());
    EXPECT_EQ(read.m_Value, 0u);
}
