/*
 * Turns a mask of tile quarters into a centre offset, half extents and a count. The record's
 * queries and the centre-only functions forward to GetSubTileOffset or CountSubTiles, so one
 * switch decides the geometry. Save and Load move the mask through one int32 without checking its
 * range.
 */
#include "game/Map/SubTileData.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/Vector3.h"

void SubTileData::Save(CSaveArchive* archive) const
{
    if (archive != nullptr) {
        archive->WriteInt32(int32_t(m_Value));
    }
}

void SubTileData::Load(CSaveArchive* archive)
{
    if (archive != nullptr) {
        m_Value = uint32_t(archive->ReadInt32());
    }
}

SVector3 SubTileData::GetOffsetAndExtent(uint32_t tileWidth, uint32_t tileDepth, float& halfX, float& halfZ) const
{
    return GetSubTileOffset(m_Value, tileWidth, tileDepth, halfX, halfZ);
}

uint32_t SubTileData::GetCount() const
{
    return CountSubTiles(m_Value);
}

SVector3 GetSubTileOffset(uint32_t mask, uint32_t tileWidth, uint32_t tileDepth, float& halfX, float& halfZ)
{
    const float w = float(tileWidth) * 0.5f;
    const float d = float(tileDepth) * 0.5f;
    // A quarter's half extent is also its centre's distance from the tile's centre on that axis:
    // tileWidth 8 gives w 4 and q 2.
    const float q = w * 0.5f;
    const float r = d * 0.5f;
    // The offset's y is the height: the quarters lie in the x/z plane.
    switch (mask) {
    case 0:
        halfX = q;
        halfZ = r;
        return SVector3{0.0f, 0.0f, 0.0f};
    case 1:
        halfX = q;
        halfZ = r;
        return SVector3{-q, 0.0f, r};
    case 2:
        halfX = q;
        halfZ = r;
        return SVector3{q, 0.0f, r};
    case 4:
        halfX = q;
        halfZ = r;
        return SVector3{q, 0.0f, -r};
    case 8:
        halfX = q;
        halfZ = r;
        return SVector3{-q, 0.0f, -r};
    // Two quarters side by side: their opposite offsets cancel on one axis and the extent there
    // doubles, so 3 (1 and 2) spans the full width at positive z.
    case 3:
        halfX = w;
        halfZ = r;
        return SVector3{0.0f, 0.0f, r};
    case 6:
        halfX = q;
        halfZ = d;
        return SVector3{q, 0.0f, 0.0f};
    case 12:
        halfX = w;
        halfZ = r;
        return SVector3{0.0f, 0.0f, -r};
    case 9:
        halfX = q;
        halfZ = d;
        return SVector3{-q, 0.0f, 0.0f};
    default:
        // Opposite quarters, three quarters and the whole tile: a mask that
        // is no single block is drawn and highlighted as the whole tile.
        halfX = w;
        halfZ = d;
        return SVector3{0.0f, 0.0f, 0.0f};
    }
}

SVector3 GetSubTileCenter(uint32_t mask, uint32_t tileWidth, uint32_t tileDepth)
{
    float halfX = 0.0f;
    float halfZ = 0.0f;
    return GetSubTileOffset(mask, tileWidth, tileDepth, halfX, halfZ);
}

SVector3 GetSubTileCenterOfRecord(const SubTileData& record, uint32_t tileWidth, uint32_t tileDepth)
{
    return GetSubTileCenter(record.m_Value, tileWidth, tileDepth);
}

uint32_t CountSubTiles(uint32_t mask)
{
    // Load accepts any word, so higher bits can reach this test; the low four bits are then not
    // counted either.
    if (mask > 15) {
        return 0;
    }
    // Mask 11 gives 1 + 1 + 0 + 1 = 3.
    return (mask & 1u) + ((mask >> 1) & 1u) + ((mask >> 2) & 1u) + ((mask >> 3) & 1u);
}
