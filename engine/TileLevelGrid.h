#pragma once

#include <cstdint>
#include <vector>

// The optional per-tile level of a map, one float a tile, which object and
// batch graphics read through the world's tile level (GetWorldTileLevel).
// A map without levels has no grid at all; a grid without values answers
// the ground level everywhere.
//
// Threads: filled before the map is shown, then read from the game and the
// graphics threads; it does not change while read.
class CTileLevelGrid
{
public:
    static constexpr int32_t GROUND_LEVEL = 14;

    // values row by row (width values a row); a count other than
    // width * height leaves the grid without values.
    CTileLevelGrid(int32_t width, int32_t height, std::vector<float> values);

    // The tile's value truncated towards zero; GROUND_LEVEL without values
    // or for a tile off the grid.
    int32_t GetValue(int32_t x, int32_t y) const;
    bool HasValues() const { return !m_Values.empty(); }

private:
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    std::vector<float> m_Values;
};
