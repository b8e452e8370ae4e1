#pragma once

#include <cstdint>

class CSaveArchive;
struct SVector3;

// The quarters of one tile that something covers, as a bit mask in one word
// (1, 2, 4 and 8 the single quarters, 15 the whole tile). Copied by value.
//
// Quarters in the tile's local x/z plane, the tile's centre at the origin:
// 1 is negative x and positive z, 2 positive x and positive z, 4 positive x
// and negative z, 8 negative x and negative z.
struct SubTileData
{
    SubTileData() = default;
    explicit SubTileData(uint32_t value) : m_Value(value) {}

    bool operator==(const SubTileData& other) const = default;

    // The mask as one int32; nothing for a null archive.
    void Save(CSaveArchive* archive) const;
    // Reads what Save wrote; nothing for a null archive. A short stream
    // leaves the archive's error set and the mask 0.
    void Load(CSaveArchive* archive);

    // GetSubTileOffset for this mask.
    SVector3 GetOffsetAndExtent(uint32_t tileWidth, uint32_t tileDepth, float& halfX, float& halfZ) const;
    // CountSubTiles for this mask.
    uint32_t GetCount() const;

    uint32_t m_Value = 0;
};

// The centre of the occupied part of a tile of that size (world units),
// relative to the tile's centre, with the height 0 in y; halfX and halfZ
// get its half extents. Two adjacent quarters give a half tile; two
// opposite quarters, three quarters and masks above 15 count as the whole
// tile; mask 0 answers the centre with a quarter's extents.
SVector3 GetSubTileOffset(uint32_t mask, uint32_t tileWidth, uint32_t tileDepth, float& halfX, float& halfZ);
// GetSubTileOffset without the extents.
SVector3 GetSubTileCenter(uint32_t mask, uint32_t tileWidth, uint32_t tileDepth);
SVector3 GetSubTileCenterOfRecord(const SubTileData& record, uint32_t tileWidth, uint32_t tileDepth);
// The occupied quarters, 0 to 4; 0 for a mask above 15.
uint32_t CountSubTiles(uint32_t mask);
