#pragma once

#include <cstdint>

// The quarters of one tile that something covers, as a bit mask in one word
// (1, 2, 4 and 8 the single quarters, 15 the whole tile). Copied by value.
struct SubTileData
{
    SubTileData() = default;
    explicit SubTileData(uint32_t value) : m_Value(value) {}

    bool operator==(const SubTileData& other) const = default;

    uint32_t m_Value = 0;
};
