#pragma once

#include "game/Map/SubTileData.h"

#include <cstdint>
#include <vector>

// The map tiles, and the quarters of each, that one placed object covers:
// an improvement spread over neighbouring tiles, a building request queued
// in a city, a stamp of the map editor. Each tile entry packs x in its low
// and y in its high 16 bits; the quarter record of the same index says which
// quarters of that tile are covered. A new footprint holds four entries of
// tile (0, 0) with no quarters, as its users expect before they refill it.
// Copied by value.
class CTileFootprint
{
public:
    static constexpr int32_t NUM_FURTHER_VALUES = 5;
    static constexpr int32_t INITIAL_TILES = 4;

    CTileFootprint();

    static uint32_t PackTile(uint16_t x, uint16_t y) { return uint32_t(x) | (uint32_t(y) << 16); }

    int32_t GetNumTiles() const { return int32_t(m_Tiles.size()); }
    // An index outside the entries answers 0 (logged).
    uint16_t GetTileX(int32_t index) const;
    uint16_t GetTileY(int32_t index) const;
    // A record of value 0 for an index outside the quarter records.
    SubTileData GetQuarterData(int32_t index) const;

    // Empties both arrays; the further values and sub-tile data stay.
    void Clear();
    // Appends a tile entry and its quarter record.
    void AddTile(uint16_t x, uint16_t y, SubTileData quarters);
    // 0 (logged) for an index outside the entries, else 1.
    int SetTile(int32_t index, uint16_t x, uint16_t y, SubTileData quarters);

    // A footprint a placement search filled (a city's plot) is valid; a
    // new one is not.
    bool IsValid() const { return m_Valid != 0; }
    void SetValid(bool valid) { m_Valid = valid ? 1 : 0; }
    // The world position the placement was found for; -1 each when none.
    void SetPosition(float x, float y, float z)
    {
        m_Position[0] = x;
        m_Position[1] = y;
        m_Position[2] = z;
    }
    float GetPosition(int32_t axis) const { return axis >= 0 && axis < 3 ? m_Position[axis] : 0.0f; }

    SubTileData GetSubTileData() const { return m_SubTileData; }
    void SetSubTileData(SubTileData data) { m_SubTileData = data; }
    // Index 0..4; 0 outside.
    int32_t GetFurtherValue(int32_t index) const;
    void SetFurtherValue(int32_t index, int32_t value);

private:
    bool IsTileIndexValid(int32_t index, const char* caller) const;

    std::vector<uint32_t> m_Tiles;            // x low 16 bits, y high 16 bits
    std::vector<SubTileData> m_QuarterData;   // parallel to m_Tiles
    SubTileData m_SubTileData;
    int32_t m_FurtherValues[NUM_FURTHER_VALUES] = {};   // meaning fixed by the users
    int32_t m_Valid = 0;
    float m_Position[3] = {-1.0f, -1.0f, -1.0f};
};
