#pragma once

#include <cstdint>
#include <vector>

class CSaveArchive;

// The river running through one map tile, owned by its CMapTileInfo: the id
// of the river (CMapRiverData) and, per side, whether the river comes in or
// goes out through it. Sides: 0 N (x, y - 1), 1 W (x - 1, y), 2 S (x, y + 1),
// 3 E (x + 1, y). Side values: 0 none, 1 the river comes in, 2 it leaves.
// The side values are derived from the rivers' paths by the map grid.
class CMapTileRiverInfo
{
public:
    static constexpr int32_t NUM_SIDES = 4;

    CMapTileRiverInfo() = default;
    virtual ~CMapTileRiverInfo() = default;

    // Binary form: RiverID (int32), the two flag bytes, the four side bytes
    // (side 0 first), the number of values (int32) and each value (int32).
    // Load appends the values to the list. 1 when the whole form was read;
    // 0 for a null archive or a read past the end of the stream.
    virtual int Load(CSaveArchive* archive);
    // 1 when written, 0 for a null archive.
    virtual int Save(CSaveArchive* archive) const;

    int32_t GetRiverID() const { return m_RiverID; }
    void SetRiverID(int32_t riverID) { m_RiverID = riverID; }
    // 0..255 for sides 0 to 3, -1 for any other side.
    int32_t GetSide(int32_t side) const;
    // Stores the low 8 bits for sides 0 to 3; other sides are ignored.
    void SetSide(int32_t side, int32_t value);
    const std::vector<int32_t>& GetValues() const { return m_Values; }

private:
    int32_t m_RiverID = -1;
    std::vector<int32_t> m_Values;           // carried by the binary form only
    uint8_t m_RiverSides[NUM_SIDES] = {0, 0, 0, 0};
    uint8_t m_FirstFlag = 0;                 // carried by the binary form only
    uint8_t m_SecondFlag = 0;                // carried by the binary form only
};
