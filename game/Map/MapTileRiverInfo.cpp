/*
 * Reads, writes and edits the river data of one tile. Load and Save walk the same fields in the
 * same order, so a change to one needs the matching change in the other.
 */
#include "game/Map/MapTileRiverInfo.h"

#include "engine/Core/SaveArchive.h"

int CMapTileRiverInfo::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    m_RiverID = archive->ReadInt32();
    m_FirstFlag = archive->ReadUInt8();
    m_SecondFlag = archive->ReadUInt8();
    for (int32_t side = 0; side < NUM_SIDES; ++side) {
        m_RiverSides[side] = archive->ReadUInt8();
    }
    const uint32_t count = archive->ReadCount(sizeof(int32_t));
    for (uint32_t i = 0; i < count; ++i) {
        // Values already in the list stay ahead of the ones read here, so a second Load into the
        // same object lengthens the list.
        m_Values.push_back(archive->ReadInt32());
    }
    return archive->HasError() ? 0 : 1;
}

int CMapTileRiverInfo::Save(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteInt32(m_RiverID);
    archive->WriteUInt8(m_FirstFlag);
    archive->WriteUInt8(m_SecondFlag);
    for (int32_t side = 0; side < NUM_SIDES; ++side) {
        archive->WriteUInt8(m_RiverSides[side]);
    }
    archive->WriteInt32(int32_t(m_Values.size()));
    for (int32_t value : m_Values) {
        archive->WriteInt32(value);
    }
    return 1;
}

int32_t CMapTileRiverInfo::GetSide(int32_t side) const
{
    if (side < 0 || side >= NUM_SIDES) {
        return -1;
    }
    return m_RiverSides[side];
}

void CMapTileRiverInfo::SetSide(int32_t side, int32_t value)
{
    if (side < 0 || side >= NUM_SIDES) {
        return;
    }
    // The mask wraps instead of clamping: 258 is stored as 2 and -1 as 255, which keeps GetSide's
    // -1 free to mean a bad side.
    m_RiverSides[side] = uint8_t(value & 0xFF);
}
