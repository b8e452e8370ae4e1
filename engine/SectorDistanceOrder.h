#pragma once

#include <cstdint>
#include <unordered_map>

// Orders sector indices by their larger-axis distance, in sectors, from one
// sector of the current map (CSectorMapper::GetCurrentSectorMapper), nearest
// first; mobile objects sort the sectors they search with it. Each index's
// distance is computed once and cached, so a sort of many sectors costs one
// computation per sector. Without a current mapper nothing is less than
// anything.
//
// Threads: one sort at a time; the cache is not locked.
class CSectorDistanceOrder
{
public:
    CSectorDistanceOrder(int32_t sectorX, int32_t sectorY);

    bool operator()(int32_t a, int32_t b) const;
    // -1 without a current mapper.
    int32_t GetDistance(int32_t sector) const;

private:
    int32_t m_SectorX;
    int32_t m_SectorY;
    // Shared between the copies std::sort makes would be nicer; each copy
    // keeps its own instead, which only costs recomputation.
    mutable std::unordered_map<int32_t, int32_t> m_Cache;
};
