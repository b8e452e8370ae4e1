/*
 * Stores the tiles an object covers in two arrays matched by index, one of packed coordinates and
 * one of quarter records. Clear, AddTile and SetTile change both together, and bad indices get a
 * neutral answer instead of an access.
 */
#include "game/Objects/TileFootprint.h"

#include "engine/Core/DebugLog.h"

// The initial entries count as real tiles: without a Clear first, AddTile appends at index 4,
// behind them.
CTileFootprint::CTileFootprint()
    : m_Tiles(size_t(INITIAL_TILES), 0u)
    , m_QuarterData(size_t(INITIAL_TILES), SubTileData(0))
{
}

uint16_t CTileFootprint::GetTileX(int32_t index) const
{
    if (!IsTileIndexValid(index, "GetTileX")) {
        return 0;
    }
    // Tile 5, 3 is packed as 196613 (3 * 65536 + 5); the low half gives back 5, and the shift in
    // GetTileY gives 3.
    return uint16_t(m_Tiles[size_t(index)] & 0xFFFFu);
}

uint16_t CTileFootprint::GetTileY(int32_t index) const
{
    if (!IsTileIndexValid(index, "GetTileY")) {
        return 0;
    }
    return uint16_t(m_Tiles[size_t(index)] >> 16);
}

SubTileData CTileFootprint::GetQuarterData(int32_t index) const
{
    // Checked against the quarter array itself and, unlike the coordinate getters, without a log
    // line.
    if (index < 0 || size_t(index) >= m_QuarterData.size()) {
        return SubTileData(0);
    }
    return m_QuarterData[size_t(index)];
}

void CTileFootprint::Clear()
{
    m_Tiles.clear();
    m_QuarterData.clear();
}

void CTileFootprint::AddTile(uint16_t x, uint16_t y, SubTileData quarters)
{
    m_Tiles.push_back(PackTile(x, y));
    m_QuarterData.push_back(quarters);
}

int CTileFootprint::SetTile(int32_t index, uint16_t x, uint16_t y, SubTileData quarters)
{
    if (!IsTileIndexValid(index, "SetTile")) {
        return 0;
    }
    m_Tiles[size_t(index)] = PackTile(x, y);
    // The check above covers only m_Tiles, so the quarter array is grown if it is shorter, before
    // the write.
    if (size_t(index) >= m_QuarterData.size()) {
        m_QuarterData.resize(size_t(index) + 1);
    }
    m_QuarterData[size_t(index)] = quarters;
    return 1;
}

int32_t CTileFootprint::GetFurtherValue(int32_t index) const
{
    if (index < 0 || index >= NUM_FURTHER_VALUES) {
        return 0;
    }
    return m_FurtherValues[index];
}

void CTileFootprint::SetFurtherValue(int32_t index, int32_t value)
{
    if (index < 0 || index >= NUM_FURTHER_VALUES) {
        EchoDebugMessage("ERROR: CTileFootprint::SetFurtherValue: index %d out of range", index);
        return;
    }
    m_FurtherValues[index] = value;
}

bool CTileFootprint::IsTileIndexValid(int32_t index, const char* caller) const
{
    if (index < 0 || size_t(index) >= m_Tiles.size()) {
        EchoDebugMessage("ERROR: CTileFootprint::%s: tile index %d out of range (%d entries)", caller, index,
                         int32_t(m_Tiles.size()));
        return false;
    }
    return true;
}
